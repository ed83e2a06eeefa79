#pragma once
// The windowed game: a resizable window (or full screen), mouse and touch,
// sound through SDL2_mixer, saved progress in the user's data folder.

#include "platform/engine/game_definition.h"
#include "platform/app/launch_options.h"
#include "platform/app/log.h"

namespace meadow {

// Runs until the window is closed or the game asks to quit; returns the
// process exit code. Without a display it logs why and returns non-zero.
int RunWindowed(const LaunchOptions& options, const GameDefinition& game, Log& log);

}  // namespace meadow
