#pragma once
// The game's streamed media (the music, the font) opened for SDL through the
// same checks as every media file: a regular file of a sane size.

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/media_file.h"
#include "platform/sdl/sdl_libraries.h"

namespace meadow {

struct SdlStreamCloser {
    void operator()(SDL_RWops* stream) const { SDL_RWclose(stream); }
};
using SdlStreamPtr = std::unique_ptr<SDL_RWops, SdlStreamCloser>;

// The file as a stream for what SDL reads a little at a time, or null, with
// `why` saying why.
SdlStreamPtr OpenMediaStream(const std::filesystem::path& file, std::size_t most_bytes, std::string& why);

// The font at `pixel_size`, or null, with `why` saying why.
FontPtr OpenFontFile(const std::filesystem::path& file, int pixel_size, std::string& why);

}  // namespace meadow
