#pragma once
// The game's window and the renderer that draws into it.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/log.h"
#include "platform/engine/camera.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/window_place.h"

namespace meadow {

class SdlWindow {
public:
    struct Settings {
        std::string title;
        WindowRect place{0, kTitleBarRoom, 540, 960};  // in points, when not full screen
        bool fullscreen = false;  // the whole display, without changing its mode
    };

    // The usable bounds of every display (less panels and docks), the
    // first display first. SDL video must be running.
    static std::vector<WindowRect> UsableDisplays();

    // Opens a resizable window with a renderer: accelerated and in step with
    // the display where there is a graphics device for it, else SDL's
    // software renderer. Null, after logging why, when neither can be had.
    // SDL video must be running.
    static std::unique_ptr<SdlWindow> Open(const Settings& settings, Log& log);

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_.get(); }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    Uint32 id() const { return SDL_GetWindowID(window_.get()); }
    // Whether presenting a frame waits for the display's refresh.
    bool presents_wait() const { return presents_wait_; }
    // Whether the renderer draws with the processor into the window's own
    // pixels, which keep the last frame.
    bool software() const { return software_; }
    // Seconds between refreshes of the display the window is on; 0 when
    // the display does not say.
    double refresh_seconds() const;

    // The window in points and its drawing surface in pixels, now.
    PointerSpace pointer_space() const;
    // Gives the camera the drawing surface's size in pixels, which changes
    // with the window's size and with the density of the screen it is on;
    // a minimised window keeps the last shape.
    void FitCamera(Camera& camera, Log& log) const;

    // Full screen covers the display the window is on; back from it, the
    // window returns to its size and place. Both work with and without a
    // window manager (a kiosk has none to make the window cover the screen).
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen, Log& log);
    // The window moved or changed its size: remembered while it is not full
    // screen, as the place to return to and to save.
    void NoteWindowedPlace();
    WindowRect windowed_place() const { return windowed_; }

private:
    struct WindowDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

    SdlWindow(WindowPtr window, SdlRendererPtr renderer, bool presents_wait, bool software, WindowRect windowed,
              bool fullscreen);

    WindowPtr window_;
    SdlRendererPtr renderer_;  // declared after, so it goes before the window it draws into
    bool presents_wait_;
    bool software_;
    WindowRect windowed_;
    bool fullscreen_;
};

}  // namespace meadow
