#pragma once
// What a JPEG photo's first bytes say before any of it is decoded: its size,
// so that a photo too large to decode safely is refused as a PNG picture is
// (see png_header.h), and which way up the camera held it, from the
// orientation tag of its EXIF block. The reader walks the markers up to the
// frame header and never reads past the bytes it is given.

#include <cstdint>
#include <span>
#include <string>

namespace meadow {

struct JpegHeader {
    // Empty when the photo may be decoded; otherwise why not.
    std::string problem;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The EXIF orientation, 1 to 8; 1 (as stored) when the file has none.
    int orientation = 1;
};

// Whether the bytes begin as a JPEG file (its start-of-image marker).
bool LooksLikeJpeg(std::span<const unsigned char> file);

JpegHeader ReadJpegHeader(std::span<const unsigned char> file);

}  // namespace meadow
