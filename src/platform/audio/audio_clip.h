#pragma once
// A sound the game can play, looked up by name (a click, a coin, a picture's
// spoken name, the meadow music). Clips are shared and never change once
// loaded, so a source can keep one while the catalogue is rebuilt.

#include <memory>
#include <string>

namespace meadow {

struct AudioClip {
    std::string name;
    double duration_seconds = 0;
    // The decoded media for a real backend; tests and the headless game
    // leave it empty.
    std::string file;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace meadow
