#pragma once
// Writes a small file of the game's (the window's place) whole or not at
// all, the way the progress is written: a new temporary file of this
// process's own, never through a link planted at its name, renamed over the
// old one.

#include <filesystem>
#include <string>
#include <string_view>

namespace meadow {

// False, with `why` saying why, when the file could not be replaced.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view content, std::string& why);

}  // namespace meadow
