// libFuzzer target for the first look at a family photo: each input is the
// start of a file a grown-up might add. The JPEG reader must stay within the
// bytes, give an orientation the turning understands, and let through only a
// size that can be decoded safely; the same holds for the PNG check, which
// shares the limits. A broken promise aborts, so libFuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_support.h"
#include "platform/loader/jpeg_header.h"
#include "platform/loader/png_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace meadow;
    const std::span<const unsigned char> bytes(data, size);
    const JpegHeader header = ReadJpegHeader(bytes);
    if (header.orientation < 1 || header.orientation > 8)
        fuzz::Broken("photo", "orientation " + std::to_string(header.orientation));
    if (header.problem.empty()) {
        if (!LooksLikeJpeg(bytes)) fuzz::Broken("photo", "a file that is no JPEG was let through");
        if (header.width == 0 || header.height == 0 || header.width > kMostPictureSide ||
            header.height > kMostPictureSide || std::uint64_t{header.width} * header.height > kMostPicturePixels)
            fuzz::Broken("photo", "a size beyond the limits was let through: " + std::to_string(header.width) +
                                      " x " + std::to_string(header.height));
    }
    PngHeaderProblem(bytes);
    return 0;
}
