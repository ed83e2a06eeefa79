/*
 * Works out the window's rectangle by arithmetic alone. ChooseWindowPlace goes from the saved
 * place, to the saved size, to a fresh size, and returns the first that will do. A rectangle's y
 * lies below the title bar, so the helpers count kTitleBarRoom on top of the height.
 */
#include "platform/sdl/window_place.h"

#include <algorithm>

namespace meadow {

namespace {

constexpr WindowRect kDesignWindow{0, kTitleBarRoom, 540, 960};

bool SizeFits(int width, int height, const WindowRect& display) {
    return width <= display.width && height + kTitleBarRoom <= display.height;
}

bool WhollyOn(const WindowRect& window, const WindowRect& display) {
    return window.x >= display.x && window.x + window.width <= display.x + display.width &&
           window.y - kTitleBarRoom >= display.y && window.y + window.height <= display.y + display.height;
}

// On a display of 1920 x 1080 at 0, 0, a 540 x 960 window gets x = 690 and y = 48 + 72 / 2 = 84.
WindowRect CentredOn(const WindowRect& display, int width, int height) {
    return {display.x + (display.width - width) / 2,
            display.y + kTitleBarRoom + (display.height - kTitleBarRoom - height) / 2, width, height};
}

}  // namespace

WindowRect ChooseWindowPlace(const std::vector<WindowRect>& usable, const std::optional<WindowRect>& saved) {
    if (usable.empty()) return kDesignWindow;
    const bool saved_size_sane =
        saved && saved->width >= kSmallestWindowSide && saved->height >= kSmallestWindowSide;
    if (saved_size_sane &&
        std::any_of(usable.begin(), usable.end(), [&](const WindowRect& d) { return WhollyOn(*saved, d); }))
        return *saved;

    const WindowRect& first = usable.front();
    if (saved_size_sane && SizeFits(saved->width, saved->height, first))
        return CentredOn(first, saved->width, saved->height);

    // The tallest 9:16 that fits below the title bar, narrowed if the
    // display is narrower still.
    int height = std::min(first.height - kTitleBarRoom, first.width * 16 / 9);
    // For 1920 x 1080 the height is 1032 and the width 580, rounded down. On a tiny display the
    // lower limit wins, even if the window then sticks out.
    height = std::max(height, kSmallestWindowSide);
    const int width = std::max(height * 9 / 16, kSmallestWindowSide);
    return CentredOn(first, width, height);
}

// With no display known, the size asked for goes at the design window's corner.
WindowRect CentredWindow(const std::vector<WindowRect>& usable, int width, int height) {
    if (usable.empty()) return {kDesignWindow.x, kDesignWindow.y, width, height};
    return CentredOn(usable.front(), width, height);
}

}  // namespace meadow
