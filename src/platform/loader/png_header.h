#pragma once
// Whether a PNG picture may be decoded, read from its first bytes before
// any of it is: a 27000-pixel square of one color fits in two megabytes of
// file, but decoded it takes gigabytes, and past 2 GiB SDL_image crashes.
// The game's pictures are all PNG files; anything else is refused too.

#include <cstdint>
#include <span>
#include <string>

namespace meadow {

inline constexpr std::uint32_t kMostPictureSide = 8192;
inline constexpr std::uint64_t kMostPicturePixels = 64'000'000;

// Empty when `file` begins as a PNG picture within the limits above;
// otherwise why it is not to be decoded.
std::string PngHeaderProblem(std::span<const unsigned char> file);

}  // namespace meadow
