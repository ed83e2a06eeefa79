#pragma once
// The game's pictures and clips by id ("animal/lion", "ui/Ui_13"), read from
// the media manifest that sits at the top of the media folder:
//
//   {"pictures": {"animal/lion": {"name": "lion", "file": "pictures/animal/lion.png",
//                                 "width": 1.6, "height": 1.6}},
//    "clips": {"ui/Ui_13": {"name": "Ui_13", "file": "sounds/ui/Ui_13.ogg", "duration": 0.21}},
//    "sets": {"objects/animal": ["animal/lion", ...]},
//    "banks": {"ui": ["ui/Ui_13", ...]},
//    "calls": {"objects/animal/lion": "calls/animal/lion"}}
//
// Sets are ordered lists of picture ids, banks ordered lists of clip ids;
// a scene names one where a designer field takes a list ({"set": "..."}).
// `name` is what the game speaks or looks up (several ids may share one);
// `file` is relative to the manifest's folder and may not leave it. Picture
// sizes default to 1 world unit; a clip's duration to 0 seconds. A picture
// may name the ids of its look-alikes ("look_alikes": ["bird/swan"]), which
// the deal keeps off its board; they are kept by name.
// `calls` (optional) gives the animals and birds that have one the clip of
// their call.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/log.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/components.h"

namespace meadow {

class MediaCatalogue {
public:
    // Returns nothing when the manifest cannot be read or has a bad entry;
    // `error` says which, and the same line is logged as a warning.
    static std::optional<MediaCatalogue> FromManifestFile(const std::filesystem::path& manifest, Log& log,
                                                          std::string& error);
    static std::optional<MediaCatalogue> FromManifestText(std::string_view json,
                                                          std::filesystem::path media_folder, Log& log,
                                                          std::string& error);

    // `base` with the entries of a language's overlay manifest, each
    // replacing the base entry of its id (a set or bank as a whole); the
    // overlay's files are relative to its own folder and may not leave it.
    // Nothing, as above, when the overlay cannot be read: `base` is untouched.
    static std::optional<MediaCatalogue> WithOverlay(const MediaCatalogue& base,
                                                     const std::filesystem::path& manifest, Log& log,
                                                     std::string& error);

    // Null when the id is unknown.
    PictureRef FindPicture(std::string_view id) const;
    ClipRef FindClip(std::string_view id) const;

    // For tests and media the game makes itself; an existing id is replaced.
    void AddPicture(std::string id, Picture picture);
    void AddClip(std::string id, AudioClip clip);

    // An ordered list of ids, or null when there is none of that name. Every
    // id of a set names a picture, every id of a bank a clip.
    const std::vector<std::string>* FindSet(std::string_view id) const;
    const std::vector<std::string>* FindBank(std::string_view id) const;
    void AddSet(std::string id, std::vector<std::string> pictures) { sets_[std::move(id)] = std::move(pictures); }
    void AddBank(std::string id, std::vector<std::string> clips) { banks_[std::move(id)] = std::move(clips); }
    const std::map<std::string, std::vector<std::string>, std::less<>>& sets() const { return sets_; }
    const std::map<std::string, std::vector<std::string>, std::less<>>& banks() const { return banks_; }

    // The call of each picture that has one, by picture id.
    void AddCall(std::string picture, std::string clip) { calls_[std::move(picture)] = std::move(clip); }
    const std::map<std::string, std::string, std::less<>>& calls() const { return calls_; }

    const std::map<std::string, ClipRef, std::less<>>& clips() const { return clips_; }
    std::size_t picture_count() const { return pictures_.size(); }
    std::size_t clip_count() const { return clips_.size(); }

private:
    std::map<std::string, PictureRef, std::less<>> pictures_;
    std::map<std::string, ClipRef, std::less<>> clips_;
    std::map<std::string, std::vector<std::string>, std::less<>> sets_;
    std::map<std::string, std::vector<std::string>, std::less<>> banks_;
    std::map<std::string, std::string, std::less<>> calls_;
};

}  // namespace meadow
