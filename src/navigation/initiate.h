#pragma once
// Starts a scene change behind a cover of one color (see Fader). The caller
// goes on at once; the change happens over the following frames.

#include <string>

#include "platform/scene/types.h"

namespace meadow {

class Engine;

struct Initiate {
    // Starts the change and returns true. `damp` sets the speed: 6 covers in
    // about 0.4 s, 2.5 in about 1 s. One cover is ever drawn: while another
    // change is still on its way to its scene, the screen is going somewhere
    // already, so this does nothing and returns false; a cover that is
    // clearing over the scene it brought turns back for this change.
    static bool Fade(Engine& engine, std::string scene, Color col, float damp);

    // Whether a change is on its way: its cover is growing, or full and
    // waiting for the scene. A press that would change the screen again, or
    // pay for a change, must wait until it has arrived.
    static bool Underway(const Engine& engine);
};

}  // namespace meadow
