#pragma once
// Play without pointing: a focus that keys and switches move between the
// buttons a finger could press, and a key that presses the focused one.
// A child who cannot aim at a card still reaches every one of them.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/app/keys.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/types.h"

namespace meadow {

class Engine;
class Renderer;
class SceneObject;


class KeyboardFocus {
public:
    explicit KeyboardFocus(Engine& engine);

    // The buttons the focus can rest on, in reading order: what a finger
    // can press now (Engine::PressableObjects).
    std::vector<SceneObject*> Focusable() const;

    // Moves the focus or presses through it. The first key with nothing
    // focused, or with the focused button gone or no longer pressable, only
    // puts the focus somewhere (nothing is pressed by surprise). Press and
    // Back press a button through a tap queued at its centre.
    void Handle(Key key);

    // A pointer was used: the ring gives way until the next key.
    void HideRing() { ring_shown_ = false; }
    // A new scene: nothing of the old one can keep the focus.
    void Clear();

    SceneObject* focused() const { return focused_.get(); }
    bool ring_shown() const { return ring_shown_; }
    // Draws the ring around the focused button while keys are in use.
    void DrawRing(Renderer& renderer) const;

private:
    ScreenPoint CentreOf(const SceneObject& object) const;
    void FocusOn(SceneObject* object);

    Engine& engine_;
    ObjectRef focused_;
    // Where the focused button was last seen, to find the nearest one when
    // it goes away.
    std::optional<ScreenPoint> last_place_;
    bool ring_shown_ = false;
};

}  // namespace meadow
