#pragma once
// Where the game's window opens, worked out from the displays alone, so it
// can be tested without one: the largest tall window (9:16, the shape of a
// phone held upright) that fits on the screen with its title bar, or the
// size and place the window had when the game last closed, while those
// still fit. A window that opened with its title bar off the screen could
// not be moved by a parent at all.

#include <optional>
#include <vector>

namespace meadow {

// In the desktop's points; x and y are the top-left corner of what the game
// draws in, below any title bar.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// Kept free above the window for a window manager's title bar.
inline constexpr int kTitleBarRoom = 48;
// A saved window smaller than this on either side is not ours.
inline constexpr int kSmallestWindowSide = 120;

// `usable` holds each display's usable bounds (less the panels and docks),
// the display a new window goes to first. The saved window is used as it
// was when it lies wholly on one display with room for its title bar; a
// saved size that still fits the first display is kept, centred there;
// otherwise the largest 9:16 window that fits, centred. With no display
// known, the game's own 540 x 960.
WindowRect ChooseWindowPlace(const std::vector<WindowRect>& usable, const std::optional<WindowRect>& saved);

// A window of the size asked for (--window), centred below the title bar
// on the first display, even where it does not fit: the size was asked for.
WindowRect CentredWindow(const std::vector<WindowRect>& usable, int width, int height);

}  // namespace meadow
