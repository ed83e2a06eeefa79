#include "platform/sdl/sdl_input.h"

namespace meadow {
namespace {

// Points to pixels along one axis; a window that reports no size (being
// minimised) is taken as unscaled rather than divided by.
float PointsToPixels(int points, int window_extent, int output_extent) {
    if (window_extent <= 0 || output_extent <= 0) return static_cast<float>(points);
    return static_cast<float>(points) * static_cast<float>(output_extent) / static_cast<float>(window_extent);
}

}  // namespace

std::optional<ScreenPoint> TapFromEvent(const SDL_Event& event, const PointerSpace& space) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: {
            const SDL_MouseButtonEvent& press = event.button;
            if (press.button != SDL_BUTTON_LEFT || press.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return ScreenPoint{PointsToPixels(press.x, space.window_width, space.output_width),
                               PointsToPixels(press.y, space.window_height, space.output_height)};
        }
        case SDL_FINGERDOWN: {
            const SDL_TouchFingerEvent& touch = event.tfinger;
            // SDL can also turn mouse clicks into touches; the click is
            // already a tap of its own.
            if (touch.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            // Touch positions come normalised to the window, 0..1.
            return ScreenPoint{touch.x * static_cast<float>(space.output_width),
                               touch.y * static_cast<float>(space.output_height)};
        }
        default:
            return std::nullopt;
    }
}

std::optional<Key> KeyFromEvent(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return std::nullopt;
    const SDL_Keysym& key = event.key.keysym;
    std::optional<Key> result;
    switch (key.sym) {
        case SDLK_TAB: result = (key.mod & KMOD_SHIFT) ? Key::Previous : Key::Next; break;
        case SDLK_LEFT: result = Key::Left; break;
        case SDLK_RIGHT: result = Key::Right; break;
        case SDLK_UP: result = Key::Up; break;
        case SDLK_DOWN: result = Key::Down; break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE: result = Key::Press; break;
        case SDLK_ESCAPE: result = Key::Back; break;
        default: return std::nullopt;
    }
    if (event.key.repeat && (*result == Key::Press || *result == Key::Back)) return std::nullopt;
    return result;
}

}  // namespace meadow
