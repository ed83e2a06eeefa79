#pragma once
// The game in a browser tab: SDL draws into the page's canvas and plays the
// sound, the browser paces the frames, and the child's progress lives in
// IndexedDB (web/pre.js mounts it before main() runs).

#include "platform/app/launch_options.h"
#include "platform/app/log.h"
#include "platform/engine/game_definition.h"

namespace meadow {

// Where web/pre.js mounts the IndexedDB-backed folder for the progress.
inline constexpr const char* kBrowserProgressFolder = "/progress";

// Starts the game and hands the page's events to it. On success it does not
// return: main() stays where it is, its objects alive, while the browser
// calls the game for every frame and every event. Returns 1 when the game
// cannot start, after saying why.
int RunInBrowser(const LaunchOptions& options, const GameDefinition& game, Log& log);

}  // namespace meadow
