#pragma once
// Where the windowed game keeps the child's progress when the command line
// names no folder: the user's data folder by the XDG rules, the same folder
// as it has always been for an ordinary setup
// ($XDG_DATA_HOME/MemoryMeadow/memory-meadow, else
// $HOME/.local/share/MemoryMeadow/memory-meadow). A variable that is empty or
// names a folder relative to wherever the game was started from is no folder
// at all: it would scatter progress over the root folder or the working
// folder of the moment, so the next start would not find it.

#include <filesystem>

namespace meadow {

// From the two variables as the environment holds them (null when unset).
// Empty when neither names an absolute folder.
std::filesystem::path UserDataFolder(const char* xdg_data_home, const char* home);

// The same, from this process's environment.
std::filesystem::path UserDataFolder();

}  // namespace meadow
