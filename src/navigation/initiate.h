#pragma once
// Starts a scene change behind a cover of one colour (see Fader). The caller
// goes on at once; the change happens over the following frames.

#include <string>

#include "platform/scene/types.h"

namespace meadow {

class Engine;

struct Initiate {
    // Every call makes a fader of its own, even while another one runs.
    // `damp` sets the speed: 6 covers in about 0.4 s, 2.5 in about 1 s.
    static void Fade(Engine& engine, std::string scene, Color col, float damp);
};

}  // namespace meadow
