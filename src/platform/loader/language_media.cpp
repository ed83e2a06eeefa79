/*
 * Lays one language's manifest over the English catalogue, either to describe the result or to
 * make it the live one. LanguageMedia keeps its own untouched copy of the English media, and Apply
 * goes back to it on each call, so languages never pile up on one another. Language 0 is English
 * and needs no overlay; an index past the end of the list is treated as having none.
 */
#include "platform/loader/language_media.h"

#include <optional>
#include <system_error>
#include <utility>

#include "platform/app/languages.h"
#include "platform/app/log_text.h"

namespace meadow {
namespace fs = std::filesystem;

namespace {

fs::path OverlayFolder(const fs::path& media_folder, std::string_view code) {
    return media_folder / kLanguagesFolder / std::string(code);
}

}  // namespace

LanguageOverlay DescribeOverlay(const MediaCatalogue& english, const fs::path& media_folder, std::string_view code,
                                Log& log) {
    LanguageOverlay overlay;
    overlay.manifest = OverlayFolder(media_folder, code) / "media.json";
    std::error_code error;
    if (!fs::exists(overlay.manifest, error)) return overlay;
    std::string problem;
    // The trial reading logs nothing of its own; if it fails, the one warning below tells why.
    Log quiet([](LogLevel, std::string_view) {});
    if (auto read = MediaCatalogue::WithOverlay(english, overlay.manifest, quiet, problem)) {
        overlay.present = true;
        for (const auto& [id, clip] : read->clips())
            if (english.FindClip(id) != clip) ++overlay.clip_count;
    } else {
        log.Warning(problem);
    }
    return overlay;
}

// The copy in `english_` is taken here, so `live` has to hold the plain English media at this
// moment.
LanguageMedia::LanguageMedia(MediaCatalogue& live, fs::path media_folder, Log& log)
    : live_(live), english_(live), media_folder_(std::move(media_folder)), log_(log) {}

bool LanguageMedia::HasOverlay(std::size_t language) const {
    if (language == 0) return true;
    if (language >= Languages().size()) return false;
    std::error_code error;
    return fs::is_regular_file(OverlayFolder(media_folder_, std::string(Languages()[language].code)) / "media.json",
                               error);
}

MoEntries LanguageMedia::Apply(std::size_t language) {
    // Reset before anything can fail: a missing overlay then leaves English, not the language
    // chosen before.
    live_ = english_;
    if (language == 0 || language >= Languages().size()) return {};
    const std::string code(Languages()[language].code);
    const fs::path folder = OverlayFolder(media_folder_, code);

    const fs::path manifest = folder / "media.json";
    std::string error;
    if (std::optional<MediaCatalogue> media = MediaCatalogue::WithOverlay(english_, manifest, log_, error)) {
        live_ = std::move(*media);
    } else {
        log_.Warning("no media for language " + Quoted(code) + "; its pictures and voices stay English");
    }
    // Read whether or not the manifest was good; pictures and texts fail separately.
    std::optional<MoEntries> texts = ReadMoCatalogue(folder / kTextsCatalogueFile, log_);
    return texts ? std::move(*texts) : MoEntries{};
}

}  // namespace meadow
