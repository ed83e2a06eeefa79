#pragma once
// How long a sound file plays, read from its headers before any of it is
// decoded. SDL_mixer decodes a short clip whole, in the frame that first
// plays it: an hour of silence in a click's place would take a gigabyte
// and freeze the game for seconds. Known first, its length lets the mixer
// refuse it unheard. Reads the game's two kinds of sound file, Ogg Vorbis
// and WAV.

#include <optional>
#include <span>
#include <string>

namespace meadow {

struct SoundLength {
    // What the file says it lasts.
    double seconds = 0;
    // The most sound decoding it can make, whatever the file says: a WAV
    // file's length; for an Ogg file every packet counted as a long block,
    // about its length, more when it has short blocks (at most the ratio of
    // its two block sizes, eight in the game's files).
    double most_seconds = 0;
};

// Nothing, with `why` saying so, when the file is neither kind of sound
// file or its headers are broken.
std::optional<SoundLength> ReadSoundLength(std::span<const unsigned char> file, std::string& why);

}  // namespace meadow
