#pragma once
// What the game's scene folder holds, read straight from its files: the
// scenes (a file of {"objects": [...]}; the folder also keeps the game's
// settings file, which is no scene), how many objects each one builds, and
// the names of the templates' objects.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace meadow::testing {

inline nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// An object and all of its children, however deep.
inline int CountObjects(const nlohmann::json& object) {
    int count = 1;
    if (object.contains("children"))
        for (const nlohmann::json& child : object["children"]) count += CountObjects(child);
    return count;
}

// Each scene file's scene name with the number of objects it builds.
inline std::map<std::string, int> SceneObjectCounts(const std::filesystem::path& folder) {
    std::map<std::string, int> counts;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const nlohmann::json file = ReadJsonFile(entry.path());
        if (!file.is_object() || !file.contains("objects")) continue;
        int count = 0;
        for (const nlohmann::json& object : file["objects"]) count += CountObjects(object);
        counts[entry.path().stem().string()] = count;
    }
    return counts;
}

inline std::vector<std::string> SceneNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& [name, count] : SceneObjectCounts(folder)) names.push_back(name);
    return names;  // in name order, from the map
}

// The name of every template's object (what a copy of it is called).
inline std::vector<std::string> TemplateObjectNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "templates")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const nlohmann::json file = ReadJsonFile(entry.path());
        if (file.is_object() && file.contains("object") && file["object"].contains("name"))
            names.push_back(file["object"]["name"].get<std::string>());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace meadow::testing
