/*
 * Writes the catalogue out as indented JSON text, with the ids in sets, banks and calls resolved
 * to names and durations. Sets, banks and calls come straight from the catalogue's maps and so are
 * sorted by id, while ids within a set or bank keep their listed order. The languages follow, with
 * DescribeOverlay asked about each one after the first.
 */
#include "platform/loader/media_listing.h"

#include <nlohmann/json.hpp>

#include "platform/app/languages.h"
#include "platform/loader/language_media.h"

namespace meadow {

std::string DescribeMedia(const MediaCatalogue& media, const std::filesystem::path& media_folder, Log& log) {
    // Made up front so that an empty catalogue still shows all three sections; ordered_json keeps
    // them in this order.
    nlohmann::ordered_json listing = {{"sets", nlohmann::ordered_json::object()},
                                      {"banks", nlohmann::ordered_json::object()},
                                      {"calls", nlohmann::ordered_json::object()}};
    for (const auto& [set, ids] : media.sets()) {
        auto& names = listing["sets"][set] = nlohmann::ordered_json::array();
        for (const std::string& id : ids) names.push_back(media.FindPicture(id)->name);
    }
    for (const auto& [bank, ids] : media.banks()) {
        auto& clips = listing["banks"][bank] = nlohmann::ordered_json::array();
        for (const std::string& id : ids) {
            const ClipRef clip = media.FindClip(id);
            clips.push_back({{"name", clip->name}, {"seconds", clip->duration_seconds}});
        }
    }
    // Which pictures have a call, and how long it sounds.
    for (const auto& [picture, clip_id] : media.calls()) {
        const PictureRef shown = media.FindPicture(picture);
        const ClipRef clip = media.FindClip(clip_id);
        if (!shown || !clip) continue;  // a manifest never has these; one made in code might
        listing["calls"][picture] = {{"name", shown->name}, {"call", clip_id}, {"seconds", clip->duration_seconds}};
    }
    // ordered_json stores its keys in a vector, so this reference holds only while no further key
    // is added to `listing`.
    auto& languages = listing["languages"] = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < Languages().size(); ++i) {
        const Language& language = Languages()[i];
        // The first language has no overlay to read, so it counts as present with all of the
        // catalogue's clips.
        const LanguageOverlay overlay = i == 0 ? LanguageOverlay{{}, true, media.clip_count()}
                                               : DescribeOverlay(media, media_folder, language.code, log);
        languages.push_back({{"code", std::string(language.code)},
                             {"name", std::string(language.own_name)},
                             {"overlay", overlay.present},
                             {"clips", overlay.clip_count}});
    }
    return listing.dump(1) + "\n";
}

}  // namespace meadow
