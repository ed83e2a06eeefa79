#pragma once
// Play without pointing: a focus that keys and switches move between the
// buttons a finger could press, and a key that presses the focused one.
// A child who cannot aim at a card still reaches every one of them, and a
// turned card keeps the focus, so the next arrow goes on from there.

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
    // can press now (Engine::PressableObjects), row by row from the top,
    // left to right, and the screen's own tools (Button::read_last) after
    // them. A lit highlight under its pill is one stop, the pill.
    std::vector<SceneObject*> Focusable() const;

    // Moves the focus or presses through it. On a new screen the first key
    // only puts the focus on the first button (Shift+Tab: the last), and
    // nothing is pressed by surprise. Tab and Shift+Tab go on in reading
    // order, the arrows to the nearest button that way. When the focused
    // button stops taking presses (a turned card, Play! gone), the focus
    // keeps its place: the next move starts from there, and Enter moves it
    // to the next button in reading order without pressing. Press and Back
    // press a button through a tap queued at its centre.
    void Handle(Key key);

    // A pointer was used: the ring gives way until the next key.
    void HideRing() { ring_shown_ = false; }
    // A new scene: nothing of the old one can keep the focus.
    void Clear();

    SceneObject* focused() const { return focused_.get(); }
    bool ring_shown() const { return ring_shown_; }
    // Draws the ring around the focused button while keys are in use, and
    // around a pressed one for as long as it is still shown.
    void DrawRing(Renderer& renderer) const;

    // Where the focus is on the screen: the place in reading order and the
    // point the arrows measure from.
    struct Place {
        ScreenPoint centre;
        float height = 0;  // in pixels, for telling rows apart
        bool read_last = false;
    };

private:
    void FocusOn(SceneObject* object, const Place& place);

    Engine& engine_;
    ObjectRef focused_;
    // Where the focused button was last seen taking presses; kept when it
    // stops, so the focus goes on from there. None until the first key on
    // a screen.
    std::optional<Place> place_;
    bool ring_shown_ = false;
};

}  // namespace meadow
