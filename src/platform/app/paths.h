#pragma once
// Where the game finds its files. In the build tree the scenes and media sit
// beside the program; an installed copy keeps them in the shared data folder
// of its prefix (bin/memory-meadow beside share/memory-meadow/). Either way
// they are found from the program's own place, so the game runs from any
// working folder.

#include <filesystem>

#include "platform/app/launch_options.h"

namespace meadow {

// The folder holding the running program: from the system's own record of
// it where there is one, else from how it was started (`argv0`), else the
// working folder.
std::filesystem::path ExecutableFolder(const char* argv0);

// The shared data folder of an installed copy, relative to its program.
inline constexpr const char* kInstalledDataFolder = "../share/memory-meadow";

struct GamePaths {
    std::filesystem::path scenes;    // scene files
    std::filesystem::path media;     // pictures, sounds, fonts
    std::filesystem::path manifest;  // the media catalogue's manifest
    std::filesystem::path font;      // the game's default font
};

// The folders the command line names; else each one beside the program when
// it is there, else in the installed data folder when that is there, else
// beside the program (where the loaders then say what is missing).
GamePaths ResolveGamePaths(const LaunchOptions& options, const std::filesystem::path& executable_folder);

}  // namespace meadow
