#pragma once
// The headless game: the real game on the virtual clock, with no window and
// no sound, doing what the command line asks at given moments of game time
// (taps, screenshots, state dumps). Scripts and play tests drive the game
// this way on machines without a screen.
//
// An action "@T" happens on the first frame that starts at or after T:
// a tap is delivered in that frame, a screenshot shows that frame, and a
// dump describes the game after it. A tap due while a scene is about to
// load waits for the frame that loads it, as a finger would.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/game_definition.h"
#include "platform/app/launch_options.h"
#include "platform/app/log.h"
#include "platform/engine/shot_target.h"

namespace meadow {

class HeadlessRunner {
public:
    // Makes a picture of the given size to draw one frame into; null, with
    // `error` saying why, when it cannot.
    using ShotTargetFactory = std::function<std::unique_ptr<ShotTarget>(int width, int height, std::string& error)>;

    // Without --run, a game that never asks to quit stops after this much
    // game time, so a forgotten script cannot run for ever.
    static constexpr double kSafetyStopSeconds = 3600;

    // Everything given must outlive the runner.
    HeadlessRunner(const LaunchOptions& options, const GameDefinition& game, ShotTargetFactory make_shot_target,
                   Log& log);

    // Plays the game to its end and returns the process exit code: 0, or 1
    // when the first scene did not load or a screenshot or dump was not
    // written (each logged with its reason). A later scene that fails shows
    // the error screen, and the run goes on. SIGTERM or SIGINT end the run
    // after the frame under way, with the quit notice, as a closed window
    // ends the game.
    int Run();

private:
    const LaunchOptions& options_;
    const GameDefinition& game_;
    ShotTargetFactory make_shot_target_;
    Log& log_;
};

}  // namespace meadow
