#pragma once
// Frames drawn into an RGBA surface by SDL's software renderer and saved as
// PNG files. It needs no video driver, so headless runs on a server can take
// screenshots; SDL_image and SDL_ttf must be started (SdlLibraries without
// video or audio is enough) and outlive it.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/log.h"
#include "platform/engine/shot_target.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/sdl_renderer.h"

namespace meadow {

class SdlShotTarget : public ShotTarget {
public:
    // A colour no picture of the game has, for the game's screenshots to
    // clear with: a part of the window a scene leaves bare shows at once
    // (tests/play/window_shapes_test.sh looks for it).
    static constexpr Color kBareColor{1, 0, 1, 1};

    // Null, with `error` saying why, when the surface or its renderer cannot
    // be made (a size that is not positive, too little memory).
    static std::unique_ptr<SdlShotTarget> Create(int width, int height, const std::filesystem::path& font_file,
                                                 Log& log, std::string& error);

    Renderer& renderer() override { return *renderer_; }
    bool SavePng(const std::filesystem::path& file, std::string& error) override;

    SdlRenderer& sdl_renderer() { return *renderer_; }
    // The drawn pixels; call Flush first to read what was just drawn.
    SDL_Surface* surface() { return surface_.get(); }
    // Finishes the drawing SDL may still hold back.
    void Flush();

private:
    SdlShotTarget(SurfacePtr surface, SdlRendererPtr sdl_renderer, const std::filesystem::path& font_file,
                  Log& log);

    // In this order: the textures go before their renderer, the renderer
    // before the surface it draws on.
    SurfacePtr surface_;
    SdlRendererPtr sdl_renderer_;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace meadow
