#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

namespace meadow {
namespace {

// Whether the system has a graphics device a GL driver could draw with.
// Without one, GL is drawn by the processor (a virtual screen, a server, a
// virtual machine): its shader compiler alone costs more memory than the
// whole game, and its threads more processor time than SDL's own software
// renderer, which also draws only what changed.
bool GraphicsDeviceFound() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    // A driver that keeps devices of its own.
    return std::filesystem::exists("/dev/nvidia0", error);
#else
    return true;
#endif
}

std::optional<SDL_Rect> DisplayBounds(int display) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return std::nullopt;
    return bounds;
}

// Moves and sizes the window itself. Without a window manager nothing else
// will, and full screen alone would leave it at its old size while the game
// draws for the whole display.
void Cover(SDL_Window* window, const SDL_Rect& area) {
    SDL_SetWindowPosition(window, area.x, area.y);
    SDL_SetWindowSize(window, area.w, area.h);
}

// A renderer of the kind asked for, or null with SDL's reason in `problem`.
SdlRendererPtr MakeRenderer(SDL_Window* window, Uint32 flags, std::string& problem) {
    SdlRendererPtr renderer(SDL_CreateRenderer(window, -1, flags));
    if (!renderer) problem = SDL_GetError();
    return renderer;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Settings& settings, Log& log) {
    // A child's first tap on a window that is not yet in front should
    // still turn a card, not just bring the window forward.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const WindowRect windowed{settings.place.x, settings.place.y, std::max(1, settings.place.width),
                              std::max(1, settings.place.height)};
    SDL_Rect opens_at{windowed.x, windowed.y, windowed.width, windowed.height};
    if (settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Opened as large as the display, where full screen puts it: with a
        // window manager or without one.
        if (const auto display = DisplayBounds(0)) opens_at = *display;
    }
    WindowPtr window(
        SDL_CreateWindow(settings.title.c_str(), opens_at.x, opens_at.y, opens_at.w, opens_at.h, flags));
    if (!window) {
        log.Error(std::string("cannot open the game window: ") + SDL_GetError());
        return nullptr;
    }

    // A renderer named by the user (SDL_RENDER_DRIVER) is SDL's to find.
    const bool want_software = !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && !GraphicsDeviceFound();
    SdlRendererPtr renderer;
    std::string accelerated_problem = "no graphics device";
    if (!want_software)
        renderer =
            MakeRenderer(window.get(), SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, accelerated_problem);
    if (!renderer) {
        const std::string why =
            "no accelerated renderer (" + accelerated_problem + "); drawing with the software renderer";
        if (want_software)
            log.Info(why);
        else
            log.Warning(why);
        // The window's own pixels, shown as they are: otherwise SDL would
        // bring GL back to show them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        std::string software_problem;
        renderer = MakeRenderer(window.get(), SDL_RENDERER_SOFTWARE, software_problem);
        if (!renderer) {
            log.Error("cannot draw into the game window: " + software_problem);
            return nullptr;
        }
    }

    SDL_RendererInfo info{};
    const bool known = SDL_GetRendererInfo(renderer.get(), &info) == 0;
    const bool presents_wait = known && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    const bool software = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    int output_width = 0;
    int output_height = 0;
    SDL_GetRendererOutputSize(renderer.get(), &output_width, &output_height);
    log.Info(std::string("drawing with the ") + (known ? info.name : "unknown") + " renderer (" +
             (software ? "software" : "accelerated") + ", " + (presents_wait ? "vsync" : "no vsync") + ", " +
             std::to_string(output_width) + "x" + std::to_string(output_height) + " pixels)");
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(window), std::move(renderer), presents_wait, software,
                                                    windowed, settings.fullscreen));
}

SdlWindow::SdlWindow(WindowPtr window, SdlRendererPtr renderer, bool presents_wait, bool software,
                     WindowRect windowed, bool fullscreen)
    : window_(std::move(window)),
      renderer_(std::move(renderer)),
      presents_wait_(presents_wait),
      software_(software),
      windowed_(windowed),
      fullscreen_(fullscreen) {}

std::vector<WindowRect> SdlWindow::UsableDisplays() {
    std::vector<WindowRect> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(i, &usable) == 0 && usable.w > 0 && usable.h > 0)
            displays.push_back({usable.x, usable.y, usable.w, usable.h});
    }
    return displays;
}

void SdlWindow::SetFullscreen(bool fullscreen, Log& log) {
    if (fullscreen == fullscreen_) return;
    SDL_Window* window = window_.get();
    if (fullscreen) {
        NoteWindowedPlace();
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
        if (const auto bounds = DisplayBounds(display)) Cover(window, *bounds);
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            log.Warning(std::string("cannot go full screen: ") + SDL_GetError());
            Cover(window, {windowed_.x, windowed_.y, windowed_.width, windowed_.height});
            return;
        }
        fullscreen_ = true;
        log.Info("full screen");
        return;
    }
    if (SDL_SetWindowFullscreen(window, 0) != 0) log.Warning(std::string("cannot leave full screen: ") + SDL_GetError());
    fullscreen_ = false;
    Cover(window, {windowed_.x, windowed_.y, windowed_.width, windowed_.height});
    log.Info("in a window again");
}

void SdlWindow::NoteWindowedPlace() {
    if (fullscreen_) return;
    SDL_Window* window = window_.get();
    // A window going to or from full screen, or minimised, says nothing of
    // where it stands as a window.
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
    WindowRect place;
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.width, &place.height);
    if (place.width > 0 && place.height > 0) windowed_ = place;
}

double SdlWindow::refresh_seconds() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 0;
    return 1.0 / mode.refresh_rate;
}

PointerSpace SdlWindow::pointer_space() const {
    PointerSpace space;
    SDL_GetWindowSize(window_.get(), &space.window_width, &space.window_height);
    if (SDL_GetRendererOutputSize(renderer_.get(), &space.output_width, &space.output_height) != 0) {
        space.output_width = space.window_width;
        space.output_height = space.window_height;
    }
    return space;
}

void SdlWindow::FitCamera(Camera& camera, Log& log) const {
    const PointerSpace space = pointer_space();
    if (space.output_width == camera.pixel_width() && space.output_height == camera.pixel_height()) return;
    if (space.output_width <= 0 || space.output_height <= 0) return;
    camera.SetViewport(space.output_width, space.output_height);
    log.Debug("drawing at " + std::to_string(space.output_width) + "x" + std::to_string(space.output_height) +
              " pixels");
}

}  // namespace meadow
