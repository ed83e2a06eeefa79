#pragma once
// What a finger or a key can press, as one rule that follows the tap itself
// (Engine::HitTest, then the hit object's button). The keyboard focus, the
// autoplayers, the headless taps, the state dump and the touch-target test
// all ask the engine through it, so a press a test makes is a press a child
// can make. The engine's side of it (Engine::PressableObjects and the rest)
// is in press_query.cpp.

namespace meadow {

class SceneObject;

// A tap that reaches the object runs its command: it has a button, enabled,
// with a command bound.
bool TakesPresses(const SceneObject& object);

// A press taken by `taker` counts as a press of `object`: it is the object
// itself, or the object's own child drawn over it (the pill over a
// difficulty's highlight carries the same command as the highlight).
bool PressCountsFor(const SceneObject& taker, const SceneObject& object);

}  // namespace meadow
