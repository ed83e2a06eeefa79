#include "platform/sdl/media_stream.h"

#include <SDL_ttf.h>

namespace meadow {

SdlStreamPtr OpenMediaStream(const std::filesystem::path& file, std::size_t most_bytes, std::string& why) {
    std::FILE* stream = OpenMediaFileStream(file, most_bytes, why);
    if (!stream) return nullptr;
    SdlStreamPtr sdl_stream(SDL_RWFromFP(stream, SDL_TRUE));
    if (!sdl_stream) {
        why = SDL_GetError();
        std::fclose(stream);
    }
    return sdl_stream;
}

FontPtr OpenFontFile(const std::filesystem::path& file, int pixel_size, std::string& why) {
    SdlStreamPtr stream = OpenMediaStream(file, kMostFontFileBytes, why);
    if (!stream) return nullptr;
    // The font keeps the stream, and closes it when it is closed or fails.
    FontPtr font(TTF_OpenFontRW(stream.release(), 1, pixel_size));
    if (!font) why = TTF_GetError();
    return font;
}

}  // namespace meadow
