#pragma once
// Starting and stopping the SDL libraries the game draws, loads pictures and
// writes text with, and owning handles for what they hand out.
//
// Only what the run needs is started: a headless run that saves screenshots
// wants neither video nor audio, and a machine without a sound device still
// gets its window. Everything made with these libraries (renderers, textures,
// fonts) must be gone before the SdlLibraries that started them.

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

#include "platform/app/log.h"

namespace meadow {

class SdlLibraries {
public:
    struct Wants {
        bool video = false;
        bool audio = false;
    };

    SdlLibraries(Log& log, Wants wants);
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;

    bool video_ok() const { return video_ok_; }
    bool audio_ok() const { return audio_ok_; }
    // PNG decoding and saving.
    bool images_ok() const { return images_ok_; }
    bool fonts_ok() const { return fonts_ok_; }

private:
    bool core_ok_ = false;
    bool video_ok_ = false;
    bool audio_ok_ = false;
    bool images_ok_ = false;
    bool fonts_ok_ = false;
};

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct SdlTextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
struct SdlRendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TtfFontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, TtfFontDeleter>;

}  // namespace meadow
