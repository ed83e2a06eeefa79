// A JPEG photo's size and the way up the camera held it, read from its first
// bytes alone, for files as cameras write them and as they arrive damaged.

#include "platform/loader/jpeg_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/photo_fixtures.h"

namespace meadow {
namespace {

using Bytes = std::vector<unsigned char>;

// The start of an image, the blocks given, then a baseline frame header.
Bytes Jpeg(std::uint16_t width, std::uint16_t height, const Bytes& before_frame = {}) {
    Bytes bytes = {0xFF, 0xD8};
    bytes.insert(bytes.end(), {0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F'});  // a short JFIF block
    bytes.insert(bytes.end(), before_frame.begin(), before_frame.end());
    bytes.insert(bytes.end(), {0xFF, 0xC0, 0x00, 0x0B, 8, static_cast<unsigned char>(height >> 8),
                               static_cast<unsigned char>(height), static_cast<unsigned char>(width >> 8),
                               static_cast<unsigned char>(width), 1, 1, 0x11, 0});
    bytes.insert(bytes.end(), {0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9});
    return bytes;
}

struct Case {
    const char* what;
    Bytes file;
    std::string problem;  // a fragment; empty: none
    std::uint32_t width, height;
    int orientation;
};

TEST(JpegHeader, ReadsSizeAndOrientationAndRefusesWhatCannotBeDecodedSafely) {
    const Bytes turned_big = testing::ExifOrientation(6, true);
    const Bytes turned_little = testing::ExifOrientation(8, false);
    Bytes cut = Jpeg(640, 480);
    cut.resize(14);
    Bytes bad_exif = testing::ExifOrientation(6);
    bad_exif[10] = 'X';  // not a TIFF block: shown as stored
    const Case cases[] = {
        {"a plain photo", Jpeg(640, 480), "", 640, 480, 1},
        {"turned, big-endian EXIF", Jpeg(640, 480, turned_big), "", 640, 480, 6},
        {"turned, little-endian EXIF", Jpeg(300, 200, turned_little), "", 300, 200, 8},
        {"damaged EXIF", Jpeg(300, 200, bad_exif), "", 300, 200, 1},
        {"20000 x 20000", Jpeg(20000, 20000), "more than the 8192 a side", 20000, 20000, 1},
        {"8192 x 8000", Jpeg(8192, 8000), "million a picture may have", 8192, 8000, 1},
        {"no size", Jpeg(0, 480), "of 0 x 480", 0, 480, 1},
        {"cut short", cut, "cut short", 0, 0, 1},
        {"not a JPEG", testing::PngHeaderOnly(10, 10), "not a JPEG", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const JpegHeader header = ReadJpegHeader(c.file);
        if (c.problem.empty()) EXPECT_EQ(header.problem, "");
        else EXPECT_NE(header.problem.find(c.problem), std::string::npos) << header.problem;
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        EXPECT_EQ(header.orientation, c.orientation);
    }
}

}  // namespace
}  // namespace meadow
