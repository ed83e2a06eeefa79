#pragma once
// Where the game finds its files. Scenes and media sit beside the program
// (the build puts them there, and so does an installed copy), so the game
// runs from any working folder.

#include <filesystem>

#include "platform/app/launch_options.h"

namespace meadow {

// The folder holding the running program: from the system's own record of
// it where there is one, else from how it was started (`argv0`), else the
// working folder.
std::filesystem::path ExecutableFolder(const char* argv0);

struct GamePaths {
    std::filesystem::path scenes;    // scene files
    std::filesystem::path media;     // pictures, sounds, fonts
    std::filesystem::path manifest;  // the media catalogue's manifest
    std::filesystem::path font;      // the game's default font
};

// The folders the command line names, or their places beside the program.
GamePaths ResolveGamePaths(const LaunchOptions& options, const std::filesystem::path& executable_folder);

}  // namespace meadow
