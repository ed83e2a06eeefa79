/*
 * Judges a PNG from its first 24 bytes: the signature, the start of the header chunk, then the two
 * sides, with no pixel touched. Each test leans on the ones before it, so their order matters: no
 * side is read until the length is known to suffice.
 */
#include "platform/loader/png_header.h"

#include <algorithm>
#include <array>

namespace meadow {
namespace {

constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The header chunk comes first: its length (13), its type, then the width
// and the height, each four bytes, most significant first.
constexpr std::array<unsigned char, 8> kHeaderStart = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
constexpr std::size_t kSizeAt = kSignature.size() + kHeaderStart.size();

std::uint32_t BigEndian(std::span<const unsigned char> four) {
    return std::uint32_t{four[0]} << 24 | std::uint32_t{four[1]} << 16 | std::uint32_t{four[2]} << 8 | four[3];
}

bool StartsWith(std::span<const unsigned char> bytes, std::span<const unsigned char> start) {
    return bytes.size() >= start.size() && std::equal(start.begin(), start.end(), bytes.begin());
}

}  // namespace

std::string PngHeaderProblem(std::span<const unsigned char> file) {
    if (!StartsWith(file, kSignature)) return "not a PNG picture";
    if (file.size() < kSizeAt + 8 || !StartsWith(file.subspan(kSignature.size()), kHeaderStart))
        return "a PNG picture without its header";
    const std::uint32_t width = BigEndian(file.subspan(kSizeAt, 4));
    const std::uint32_t height = BigEndian(file.subspan(kSizeAt + 4, 4));
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width == 0 || height == 0) return "a PNG picture of " + size;
    if (width > kMostPictureSide || height > kMostPictureSide)
        return size + ", more than the " + std::to_string(kMostPictureSide) + " a side a picture may have";
    // The product is taken in 64 bits, and only once both sides are within their limit. 8192 x
    // 8192 is 67,108,864, so a picture can pass on its sides and still be refused here; 8000 x
    // 8000 is exactly 64,000,000 and passes.
    if (std::uint64_t{width} * height > kMostPicturePixels)
        return size + ", more than the " + std::to_string(kMostPicturePixels / 1'000'000) +
               " million a picture may have";
    return {};
}

}  // namespace meadow
