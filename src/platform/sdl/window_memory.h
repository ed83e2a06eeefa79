#pragma once
// The window's size and place between sessions: a tiny text file of its own
// in the game's data folder (never the progress file, which holds only the
// child's progress), read as the game opens and written as it closes.
//
//   # Memory Meadow window, as it was when the game last closed
//   x=410
//   y=88
//   width=405
//   height=720

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/app/log.h"
#include "platform/sdl/window_place.h"

namespace meadow {

inline constexpr std::string_view kWindowMemoryFile = "window.txt";

// The window as it was saved; none when there is no file yet, or (after one
// line in the log) when the file does not read as a window.
std::optional<WindowRect> ReadWindowMemory(const std::filesystem::path& file, Log& log);

// Saves the window, replacing the file whole; false after a line in the log.
bool WriteWindowMemory(const std::filesystem::path& file, const WindowRect& window, Log& log);

}  // namespace meadow
