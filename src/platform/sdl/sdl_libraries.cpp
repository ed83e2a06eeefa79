#include "platform/sdl/sdl_libraries.h"

#include <SDL_image.h>

#include <string>

namespace meadow {
namespace {

bool StartSubsystem(Uint32 flag, const char* what, Log& log) {
    if (SDL_InitSubSystem(flag) == 0) return true;
    log.Error(std::string("SDL could not start ") + what + ": " + SDL_GetError());
    return false;
}

}  // namespace

SdlLibraries::SdlLibraries(Log& log, Wants wants) {
    // Pictures are scaled to every window size; linear filtering keeps their
    // edges smooth. Textures take the hint when they are made, so it comes
    // before any renderer.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");

    core_ok_ = StartSubsystem(SDL_INIT_EVENTS | SDL_INIT_TIMER, "events and timers", log);
    // Each on its own, so a missing sound device does not cost the window.
    if (wants.video) video_ok_ = StartSubsystem(SDL_INIT_VIDEO, "video", log);
    if (wants.audio) audio_ok_ = StartSubsystem(SDL_INIT_AUDIO, "audio", log);

    images_ok_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!images_ok_) log.Error(std::string("SDL_image could not start PNG support: ") + IMG_GetError());

    fonts_ok_ = TTF_Init() == 0;
    if (!fonts_ok_) log.Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
}

SdlLibraries::~SdlLibraries() {
    if (fonts_ok_) TTF_Quit();
    if (images_ok_) IMG_Quit();
    if (audio_ok_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (video_ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (core_ok_) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
    // SDL's own bookkeeping goes only when nobody else still uses SDL (the
    // sound code may have started a subsystem of its own).
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

}  // namespace meadow
