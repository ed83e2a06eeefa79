#pragma once
// Turns SDL's mouse and touch events into the game's taps. A tap acts on
// the press, not the release: a small child's finger often slides or lifts
// slowly, and the card should turn the moment it is touched.

#include <SDL.h>

#include <optional>

#include "platform/app/keys.h"
#include "platform/scene/types.h"

namespace meadow {

// The window's size in points and its drawing surface's size in pixels;
// on a high-density screen the surface has more pixels than the window has
// points, and the game's camera works in those pixels.
struct PointerSpace {
    int window_width = 0;
    int window_height = 0;
    int output_width = 0;
    int output_height = 0;
};

// Where a press lands in drawing-surface pixels (origin top-left); nothing
// when the event is not a press: a release, a motion, another mouse button,
// or a mouse press that SDL made up from a touch (the touch itself is the
// tap, so one finger is one tap).
std::optional<ScreenPoint> TapFromEvent(const SDL_Event& event, const PointerSpace& space);

// The game's key for a key press: Tab (with Shift: back), the arrows, Enter
// or Space, Escape; nothing for other keys and releases. A held arrow or Tab
// repeats, so the focus can travel; a held Enter, Space or Escape presses
// once, as a switch held down by a child must not keep pressing.
std::optional<Key> KeyFromEvent(const SDL_Event& event);

}  // namespace meadow
