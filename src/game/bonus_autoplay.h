#pragma once
// The game playing the bonus scene by itself: it taps the egg three times
// the way a child would, once the egg has landed and stopped shaking, with
// a short pause between taps, through the same tap path a finger takes.

namespace meadow {

class Engine;

// On the bonus scene: may queue one tap on the egg for the coming frame and
// returns true (the frame is handled). `next_tap_time` is the game time of
// the next tap; it is moved on after each tap. On any other scene it does
// nothing and returns false.
bool AutoplayBonus(Engine& engine, double& next_tap_time);

}  // namespace meadow
