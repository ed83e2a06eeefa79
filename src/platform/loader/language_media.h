#pragma once
// The media and words of the chosen language. The media folder is English;
// each other language has an overlay folder, languages/<code>/, with a
// manifest whose entries replace the English ones of the same id (its
// voices, its letters) and the compiled catalogue of its on-screen texts:
//
//   media/languages/de/media.json
//   media/languages/de/memory-meadow.mo
//
// Choosing a language rebuilds the live catalogue from the English one and
// that language's overlay only, so no other language's clips are ever
// loaded. A missing or damaged overlay leaves the English media, with a
// log line; a good catalogue still gives the language's texts.

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/app/log.h"
#include "platform/loader/media_catalogue.h"
#include "platform/loader/mo_catalogue.h"

namespace meadow {

inline constexpr const char* kLanguagesFolder = "languages";
inline constexpr const char* kTextsCatalogueFile = "memory-meadow.mo";

// What one language has in a media folder, for --list-media.
struct LanguageOverlay {
    std::filesystem::path manifest;
    bool present = false;        // its manifest reads, on top of `english`
    std::size_t clip_count = 0;  // the clips the overlay gives
};
LanguageOverlay DescribeOverlay(const MediaCatalogue& english, const std::filesystem::path& media_folder,
                                std::string_view code, Log& log);

class LanguageMedia {
public:
    // `live` is the catalogue the scenes are built from; it must outlive
    // this object. What it holds now is taken as the English media.
    LanguageMedia(MediaCatalogue& live, std::filesystem::path media_folder, Log& log);

    // Makes the live catalogue the English media with the language's
    // overlay, and returns the language's texts (none for English, or when
    // its catalogue cannot be read).
    MoEntries Apply(std::size_t language);

    // Whether the language's overlay is in the media folder: English and
    // every language on a desktop; in a browser, only once fetched.
    bool HasOverlay(std::size_t language) const;

    const MediaCatalogue& live() const { return live_; }
    const std::filesystem::path& media_folder() const { return media_folder_; }

private:
    MediaCatalogue& live_;
    const MediaCatalogue english_;
    std::filesystem::path media_folder_;
    Log& log_;
};

}  // namespace meadow
