/*
 * Walks a JPEG file segment by segment to its first frame header, which gives the size, and picks
 * up the orientation from an EXIF segment met on the way. ReadJpegHeader measures each segment
 * against the bytes at hand before slicing out its body, because Read16 and Read32 check nothing
 * themselves. Trouble on the way to the size, or a size over the limits, ends up in `problem`; a
 * damaged EXIF block only leaves the orientation at 1.
 */
#include "platform/loader/jpeg_header.h"

#include "platform/loader/png_header.h"

namespace meadow {
namespace {

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kStartOfScan = 0xDA;
constexpr unsigned char kExifSegment = 0xE1;  // APP1
constexpr std::uint16_t kOrientationTag = 0x0112;

// The caller makes sure that `at + 1` lies inside `bytes`. The bytes 01 12 read as 0x0112 in
// big-endian order and as 0x1201 in the other.
std::uint16_t Read16(std::span<const unsigned char> bytes, std::size_t at, bool big_endian) {
    return big_endian ? static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1])
                      : static_cast<std::uint16_t>(bytes[at + 1] << 8 | bytes[at]);
}

std::uint32_t Read32(std::span<const unsigned char> bytes, std::size_t at, bool big_endian) {
    // Held as 32-bit unsigned values so that the shift by 16 below cannot run into the sign bit of
    // an int.
    const std::uint32_t high = Read16(bytes, at, big_endian), low = Read16(bytes, at + 2, big_endian);
    return big_endian ? high << 16 | low : low << 16 | high;
}

// Frame headers: baseline, extended, progressive and lossless, in both
// codings; 0xC4 (Huffman tables), 0xC8 and 0xCC are not frames.
bool IsFrameHeader(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The orientation in an EXIF segment's body ("Exif\0\0" then a TIFF block),
// or 1 when it has none or is damaged: a photo shown as stored is better
// than one refused for a tag.
int OrientationIn(std::span<const unsigned char> body) {
    constexpr unsigned char kExifName[] = {'E', 'x', 'i', 'f', 0, 0};
    // Six bytes of name and the eight of the TIFF header; with these present, the reads of tiff[0]
    // to tiff[7] below are in range.
    if (body.size() < sizeof kExifName + 8) return 1;
    for (std::size_t i = 0; i < sizeof kExifName; ++i)
        if (body[i] != kExifName[i]) return 1;
    const std::span<const unsigned char> tiff = body.subspan(sizeof kExifName);
    bool big_endian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M') big_endian = true;
    else if (tiff[0] != 'I' || tiff[1] != 'I') return 1;
    // The offset counts from the start of the TIFF block, not of the segment, hence the subspan
    // above.
    const std::uint32_t directory = Read32(tiff, 4, big_endian);
    // Compared by subtraction, after the first test has ruled out wrapping below zero; `directory
    // + 2` could itself wrap for an offset near the top of 32 bits.
    if (directory > tiff.size() || tiff.size() - directory < 2) return 1;
    const std::uint16_t entries = Read16(tiff, directory, big_endian);
    for (std::uint32_t entry = 0; entry < entries; ++entry) {
        // Entries of 12 bytes follow the two-byte count: with the directory at 8 they start at 10,
        // 22, 34 and so on.
        const std::size_t at = directory + 2 + std::size_t{entry} * 12;
        if (at + 12 > tiff.size()) return 1;
        if (Read16(tiff, at, big_endian) != kOrientationTag) continue;
        // An entry is a tag (2 bytes), a type (2), a count (4) and a value field (4). A 16-bit
        // value sits in the first two bytes of that field in either byte order.
        const std::uint16_t value = Read16(tiff, at + 8, big_endian);
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

}  // namespace

bool LooksLikeJpeg(std::span<const unsigned char> file) {
    return file.size() >= 3 && file[0] == kMarker && file[1] == kStartOfImage && file[2] == kMarker;
}

JpegHeader ReadJpegHeader(std::span<const unsigned char> file) {
    JpegHeader header;
    if (!LooksLikeJpeg(file)) {
        header.problem = "not a JPEG picture";
        return header;
    }
    std::size_t at = 2;
    while (true) {
        // Four bytes are the marker and the segment's length, the least that must be there to go
        // on.
        if (at + 4 > file.size() || file[at] != kMarker) {
            header.problem = "a JPEG picture cut short or damaged before its size";
            return header;
        }
        const unsigned char marker = file[at + 1];
        if (marker == kMarker) {  // fill bytes between segments
            ++at;
            continue;
        }
        // The length counts its own two bytes but not the marker: a length of 16 means a body of
        // 14, with the next marker 18 bytes after this one.
        const std::size_t length = Read16(file, at + 2, true);
        // A length under 2 would make `length - 2` wrap round. Reaching the scan means the picture
        // data begins with no frame header before it.
        if (length < 2 || at + 2 + length > file.size() || marker == kStartOfScan) {
            header.problem = "a JPEG picture cut short or damaged before its size";
            return header;
        }
        const std::span<const unsigned char> body = file.subspan(at + 4, length - 2);
        if (marker == kExifSegment) header.orientation = OrientationIn(body);
        if (IsFrameHeader(marker)) {
            if (body.size() < 5) {
                header.problem = "a JPEG picture with a damaged frame header";
                return header;
            }
            // Byte 0 of the body is the sample precision; the height comes before the width.
            header.height = Read16(body, 1, true);
            header.width = Read16(body, 3, true);
            break;
        }
        at += 2 + length;
    }
    const std::string size = std::to_string(header.width) + " x " + std::to_string(header.height) + " pixels";
    if (header.width == 0 || header.height == 0)
        header.problem = "a JPEG picture of " + size;
    else if (header.width > kMostPictureSide || header.height > kMostPictureSide)
        header.problem = size + ", more than the " + std::to_string(kMostPictureSide) + " a side a picture may have";
    else if (std::uint64_t{header.width} * header.height > kMostPicturePixels)
        header.problem = size + ", more than the " + std::to_string(kMostPicturePixels / 1'000'000) +
                         " million a picture may have";
    return header;
}

}  // namespace meadow
