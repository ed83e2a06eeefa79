/*
 * Turns a media manifest's JSON into a MediaCatalogue and answers lookups by id. The three static
 * functions each hand Load a call of ReadManifest, and Load turns a DataProblem thrown beneath it
 * into an empty result, an error text and a warning. ReadManifest fills its own copy of a
 * catalogue, so one bad entry loses the whole manifest but leaves a base catalogue as it was.
 * Pictures and clips go in first because sets, banks and calls are checked against the ids already
 * there.
 */
#include "platform/loader/media_catalogue.h"

#include <functional>
#include <memory>
#include <utility>

#include "platform/loader/json_reading.h"

namespace meadow {
namespace fs = std::filesystem;

namespace {

// Thousands of entries fit in a fraction of this.
constexpr std::uintmax_t kMaxManifestBytes = 16 * 1024 * 1024;

// The media file under the manifest's folder. A manifest must not make the
// game open files elsewhere on the device, so a path that could leave the
// folder is refused rather than cleaned up.
std::string MediaPath(const Json& entry, const fs::path& folder, const std::string& where) {
    const std::string& file = ReadString(RequireKey(entry, "file", where), where + ".file");
    const std::string problem_with = "file " + Quoted(file);
    // An empty path has no root and no steps, so it would pass the checks below and name the
    // folder itself.
    if (file.empty()) throw DataProblem(where + ": the file is empty");
    // Windows takes a backslash as a separator and other systems as part of a name, so one
    // manifest would mean different files.
    if (file.find('\\') != std::string::npos)
        throw DataProblem(where + ": " + problem_with + " uses '\\'; folders are separated by '/'");
    const fs::path relative(file);
    // Joining an absolute path with `/` drops the folder on the left. A Windows drive without a
    // slash, as in "C:a.png", has a root path too and is refused.
    if (relative.has_root_path())
        throw DataProblem(where + ": " + problem_with + " is absolute; give it relative to the media folder");
    // Whole steps are compared: "a..b/c.png" passes, while "a/../c.png" is refused although it
    // would end up inside the folder.
    for (const fs::path& step : relative)
        if (step == "..") throw DataProblem(where + ": " + problem_with + " reaches outside the media folder");
    return (folder / relative).string();
}

// A missing key gives 1, but a size that is given as 0 or less is an error, not a request for the
// default.
float ReadSize(const Json& entry, std::string_view key, const std::string& where) {
    const Json* value = FindKey(entry, key);
    if (!value) return 1;
    const std::string at = where + "." + std::string(key);
    const float size = ReadFloat(*value, at);
    if (size <= 0) throw DataProblem(at + ": expected a size above 0");
    return size;
}

Picture ReadPicture(const Json& entry, const fs::path& folder, const std::string& where) {
    // "look_alikes" is accepted here but left unread: its ids can be resolved only once every
    // picture is known, in ReadManifest's second pass.
    CheckKeys(entry, {"name", "file", "width", "height", "look_alikes"}, where);
    Picture picture;
    picture.name = ReadString(RequireKey(entry, "name", where), where + ".name");
    picture.file = MediaPath(entry, folder, where);
    picture.width = ReadSize(entry, "width", where);
    picture.height = ReadSize(entry, "height", where);
    return picture;
}

AudioClip ReadClip(const Json& entry, const fs::path& folder, const std::string& where) {
    // "loudness" is the media build's record of the clip's level, for the
    // mix check; the game plays the file as it is and does not read it.
    CheckKeys(entry, {"name", "file", "duration", "loudness"}, where);
    AudioClip clip;
    clip.name = ReadString(RequireKey(entry, "name", where), where + ".name");
    clip.file = MediaPath(entry, folder, where);
    if (const Json* duration = FindKey(entry, "duration")) {
        clip.duration_seconds = ReadDouble(*duration, where + ".duration");
        if (clip.duration_seconds < 0) throw DataProblem(where + ".duration: expected 0 seconds or more");
    }
    return clip;
}

// Calls `add(id, entry)` for each entry of the section, if it is there.
template <class Add>
void ForEachEntry(const Json& manifest, std::string_view section, Add add) {
    const Json* entries = FindKey(manifest, section);
    if (!entries) return;
    RequireObject(*entries, section);
    for (const auto& [id, entry] : entries->items()) {
        if (id.empty()) throw DataProblem(std::string(section) + ": an id is empty");
        add(id, entry);
    }
}

// A named list of ids, each of which must already be in the catalogue.
std::vector<std::string> ReadIdList(const Json& list, const std::string& where,
                                    const std::function<bool(const std::string&)>& known) {
    RequireArray(list, where);
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Counted from 0, so a bad third id is reported at "[2]".
        const std::string at = where + "[" + std::to_string(i) + "]";
        const std::string& id = ReadString(list[i], at);
        if (!known(id)) throw DataProblem(at + ": no such entry " + Quoted(id));
        ids.push_back(id);
    }
    return ids;
}

// A picture's look-alikes, named by id in the manifest, kept by their names.
// A look-alike may be one of the manifest's own pictures or, in a language's
// overlay, one of the base pictures it builds on.
std::vector<std::string> ReadLookAlikes(const Json& entry, const std::string& where,
                                        const std::map<std::string, Picture, std::less<>>& pictures,
                                        const MediaCatalogue& base) {
    const Json* list = FindKey(entry, "look_alikes");
    if (!list) return {};
    std::vector<std::string> names;
    // ReadIdList has refused unknown ids, so the base lookup cannot give null here. The manifest's
    // own picture is tried first, so an overlay that replaces a picture also supplies its name.
    for (const std::string& id :
         ReadIdList(*list, where + ".look_alikes",
                    [&](const std::string& other) { return pictures.contains(other) || base.FindPicture(other); }))
        names.push_back(pictures.contains(id) ? pictures.find(id)->second.name : base.FindPicture(id)->name);
    return names;
}

// The manifest's entries added to `catalogue`, each replacing the entry of
// the same id (a set or bank as a whole).
MediaCatalogue ReadManifest(std::string_view text, const fs::path& folder, MediaCatalogue catalogue = {}) {
    const Json manifest = ParseJson(text);
    CheckKeys(manifest, {"pictures", "clips", "sets", "banks", "calls"}, "");
    const MediaCatalogue base = catalogue;
    // Look-alikes may name pictures further down, so every picture is read first.
    std::map<std::string, Picture, std::less<>> pictures;
    ForEachEntry(manifest, "pictures", [&](const std::string& id, const Json& entry) {
        pictures[id] = ReadPicture(entry, folder, "picture " + Quoted(id));
    });
    ForEachEntry(manifest, "pictures", [&](const std::string& id, const Json& entry) {
        // A copy, not a move: entries later in this pass may name this picture as a look-alike and
        // still need its name from the map.
        Picture picture = pictures[id];
        picture.look_alikes = ReadLookAlikes(entry, "picture " + Quoted(id), pictures, base);
        catalogue.AddPicture(id, std::move(picture));
    });
    ForEachEntry(manifest, "clips", [&](const std::string& id, const Json& entry) {
        catalogue.AddClip(id, ReadClip(entry, folder, "clip " + Quoted(id)));
    });
    // Ids are looked up in the catalogue being built, so an overlay's set may mix its own pictures
    // with those of the base.
    ForEachEntry(manifest, "sets", [&](const std::string& id, const Json& list) {
        catalogue.AddSet(id, ReadIdList(list, "set " + Quoted(id),
                                        [&](const std::string& p) { return catalogue.FindPicture(p) != nullptr; }));
    });
    ForEachEntry(manifest, "banks", [&](const std::string& id, const Json& list) {
        catalogue.AddBank(id, ReadIdList(list, "bank " + Quoted(id),
                                         [&](const std::string& c) { return catalogue.FindClip(c) != nullptr; }));
    });
    // The key is a picture id and the value a clip id. Calls already in an overlay's base stay
    // unless the overlay gives that picture another.
    ForEachEntry(manifest, "calls", [&](const std::string& picture, const Json& clip) {
        const std::string where = "call of " + Quoted(picture);
        if (!catalogue.FindPicture(picture)) throw DataProblem(where + ": no such picture");
        const std::string& id = ReadString(clip, where);
        if (!catalogue.FindClip(id)) throw DataProblem(where + ": no such clip " + Quoted(id));
        catalogue.AddCall(picture, id);
    });
    return catalogue;
}

// `read` runs inside the try, so file, parsing and entry problems raised as DataProblem end the
// same way; other exceptions pass through. On success `error` is left as the caller had it.
template <class Read>
std::optional<MediaCatalogue> Load(const std::string& label, Log& log, std::string& error, Read read) {
    try {
        MediaCatalogue catalogue = read();
        // For an overlay these count the merged catalogue: a base of 100 pictures with 2 replaced
        // and 1 added logs 101.
        log.Info(label + ": " + std::to_string(catalogue.picture_count()) + " pictures, " +
                 std::to_string(catalogue.clip_count()) + " clips");
        return catalogue;
    } catch (const DataProblem& problem) {
        error = label + ": " + problem.what();
        log.Warning(error);
        return std::nullopt;
    }
}

}  // namespace

// Media paths are joined to the manifest's own folder: "media/list.json" with the file "ui/a.png"
// gives "media/ui/a.png".
std::optional<MediaCatalogue> MediaCatalogue::FromManifestFile(const fs::path& manifest, Log& log,
                                                               std::string& error) {
    return Load(manifest.string(), log, error, [&] {
        return ReadManifest(ReadDataFile(manifest, kMaxManifestBytes), manifest.parent_path());
    });
}

std::optional<MediaCatalogue> MediaCatalogue::FromManifestText(std::string_view json, fs::path media_folder,
                                                               Log& log, std::string& error) {
    // There is no path to name in messages, hence the fixed label. The media files themselves are
    // not opened, so a missing one goes unnoticed here.
    return Load("media manifest", log, error, [&] { return ReadManifest(json, media_folder); });
}

std::optional<MediaCatalogue> MediaCatalogue::WithOverlay(const MediaCatalogue& base, const fs::path& manifest,
                                                          Log& log, std::string& error) {
    return Load(manifest.string(), log, error, [&] {
        // `base` is copied into ReadManifest's parameter, and its entries keep the paths already
        // joined to their own folder, so the result can point into two folders.
        return ReadManifest(ReadDataFile(manifest, kMaxManifestBytes), manifest.parent_path(), base);
    });
}

PictureRef MediaCatalogue::FindPicture(std::string_view id) const {
    const auto it = pictures_.find(id);
    return it == pictures_.end() ? nullptr : it->second;
}

ClipRef MediaCatalogue::FindClip(std::string_view id) const {
    const auto it = clips_.find(id);
    return it == clips_.end() ? nullptr : it->second;
}

// The pointer leads into the map: adding other ids leaves it valid, while AddSet with the same id
// changes the list behind it. An empty set gives an empty list, not null.
const std::vector<std::string>* MediaCatalogue::FindSet(std::string_view id) const {
    const auto it = sets_.find(id);
    return it == sets_.end() ? nullptr : &it->second;
}

const std::vector<std::string>* MediaCatalogue::FindBank(std::string_view id) const {
    const auto it = banks_.find(id);
    return it == banks_.end() ? nullptr : &it->second;
}

void MediaCatalogue::AddPicture(std::string id, Picture picture) {
    // Puts a new object in this catalogue's slot instead of changing the old one, so a catalogue
    // this one was copied from keeps its own picture.
    pictures_[std::move(id)] = std::make_shared<const Picture>(std::move(picture));
}

void MediaCatalogue::AddClip(std::string id, AudioClip clip) {
    clips_[std::move(id)] = std::make_shared<const AudioClip>(std::move(clip));
}

}  // namespace meadow
