/*
 * Chooses the progress folder by trying two environment values in turn, without creating it or
 * checking that it exists.
 */
#include "platform/host/data_folder.h"

#include <cstdlib>
#include <string_view>

namespace meadow {

namespace {

constexpr const char* kGameFolder = "MemoryMeadow/memory-meadow";

bool IsAbsoluteFolder(const char* value) { return value && std::string_view(value).starts_with('/'); }

}  // namespace

std::filesystem::path UserDataFolder(const char* xdg_data_home, const char* home) {
    // With "data" and "/home/u", the first is relative, so the result is
    // /home/u/.local/share/MemoryMeadow/memory-meadow.
    if (IsAbsoluteFolder(xdg_data_home)) return std::filesystem::path(xdg_data_home) / kGameFolder;
    if (IsAbsoluteFolder(home)) return std::filesystem::path(home) / ".local/share" / kGameFolder;
    return {};
}

std::filesystem::path UserDataFolder() { return UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

}  // namespace meadow
