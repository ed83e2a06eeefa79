/*
 * Turns one JSON object into text settings, all or nothing: a DataProblem or a Json exception from
 * any step of the reading ends in one warning and an empty map.
 */
#include "platform/loader/settings_file.h"

#include "platform/loader/json_reading.h"

namespace meadow {

namespace {

// A settings file holds a handful of lines; anything larger is not one.
constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

}  // namespace

TextSettings ReadTextSettings(const std::filesystem::path& file, std::initializer_list<std::string_view> known_keys,
                              Log& log) {
    try {
        const Json json = ParseJson(ReadDataFile(file, kMaxSettingsBytes));
        RequireObject(json, "");
        CheckKeys(json, known_keys, "");
        // Lives inside the try, so when the second of three values is not text, the first is
        // dropped too.
        TextSettings values;
        for (const auto& [key, value] : json.items()) values[key] = ReadString(value, key);
        return values;
    } catch (const DataProblem& problem) {
        log.Warning(Printable(file.string()) + ": " + problem.what() + "; going on without its settings");
    } catch (const Json::exception& problem) {
        log.Warning(Printable(file.string()) + ": " + Printable(problem.what()) + "; going on without its settings");
    }
    return {};
}

}  // namespace meadow
