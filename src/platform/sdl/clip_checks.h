#pragma once
// What every mixer checks of a sound file it decodes whole: before, that
// its headers do not promise more sound than such a clip may make (an hour
// of silence in a click's place would take a gigabyte); after, that it was
// not cut short (half a spoken word is worse than none). Shared by the
// window's mixer and the browser's, so a child hears the same clips on both.

#include <string>

#include "platform/sdl/sound_length.h"

namespace meadow {

// How much sound a clip's file may make when decoded whole: what it says it
// lasts, and what its packets could make whatever it says.
struct DecodeAllowance {
    double longest_seconds = 0;
    double most_seconds = 0;
    const char* kind = "a clip";  // for the log line: "a short clip"
};

// Why the file is too long to decode whole; empty when it is not.
std::string TooLongToDecode(const SoundLength& length, DecodeAllowance allowance);

// A file cut short still decodes what it has, or nothing at all.
bool DecodedCutShort(double decoded_seconds, double expected_seconds);

// "1.5 s", for log lines.
std::string SecondsText(double seconds);

}  // namespace meadow
