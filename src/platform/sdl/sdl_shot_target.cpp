/*
 * Puts together a surface in memory, a software renderer that draws on it and an SdlRenderer on
 * top, so frames can be saved as PNG without a window. SavePng flushes before it reads the pixels.
 */
#include "platform/sdl/sdl_shot_target.h"

#include <SDL_image.h>

namespace meadow {

std::unique_ptr<SdlShotTarget> SdlShotTarget::Create(int width, int height, const std::filesystem::path& font_file,
                                                     Log& log, std::string& error) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Checked before SDL is called, so 0 by 600 fails with "0x600" in the message.
    if (width <= 0 || height <= 0) {
        error = "a screenshot cannot be " + size + " pixels";
        return nullptr;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        error = "no " + size + " screenshot surface: " + SDL_GetError();
        return nullptr;
    }
    SdlRendererPtr sdl_renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!sdl_renderer) {
        error = "no renderer for the " + size + " screenshot surface: " + SDL_GetError();
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<SdlShotTarget>(
        new SdlShotTarget(std::move(surface), std::move(sdl_renderer), font_file, log));
}

// renderer_ is built from the member, because the parameter is already empty after the move.
SdlShotTarget::SdlShotTarget(SurfacePtr surface, SdlRendererPtr sdl_renderer, const std::filesystem::path& font_file,
                             Log& log)
    : surface_(std::move(surface)),
      sdl_renderer_(std::move(sdl_renderer)),
      renderer_(std::make_unique<SdlRenderer>(sdl_renderer_.get(), font_file, log)) {
    // Nothing shows the surface: it is read or saved instead.
    renderer_->set_present_on_end(false);
}

void SdlShotTarget::Flush() { SDL_RenderFlush(sdl_renderer_.get()); }

// Call it after EndFrame: until then a frame is only a list of commands, not pixels. `error` is
// written only on failure.
bool SdlShotTarget::SavePng(const std::filesystem::path& file, std::string& error) {
    Flush();
    if (IMG_SavePNG(surface_.get(), file.string().c_str()) != 0) {
        error = "could not save the screenshot \"" + file.string() + "\": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace meadow
