#include "platform/loader/picture_file.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/app/media_file.h"
#include "platform/loader/png_header.h"

namespace meadow {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
// What PNG decoders accept as a side at most.
constexpr std::uint32_t kMaxSide = 1'000'000;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

std::uint32_t Crc(const unsigned char* bytes, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t BigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           bytes[3];
}

// The bit depths PNG allows for each colour type.
bool SoundDepth(unsigned color_type, unsigned depth) {
    switch (color_type) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
    }
    return false;
}

bool SoundHeader(const unsigned char* data) {
    const std::uint32_t width = BigEndian(data), height = BigEndian(data + 4);
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && SoundDepth(data[9], data[8]) &&
           data[10] == 0 && data[11] == 0 && data[12] <= 1;
}

std::string Check(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin(),
                    [](char expected, unsigned char byte) { return static_cast<unsigned char>(expected) == byte; }))
        return "is not a PNG picture";
    // Too large to decode is as bad as damaged: the window would never show it.
    if (std::string problem = PngHeaderProblem(bytes); !problem.empty()) return "is " + problem;
    bool header_seen = false, palette_seen = false, data_seen = false, palette_needed = false;
    for (std::size_t at = kSignature.size();;) {
        // A chunk: its length, its type, its data, its check sum.
        if (bytes.size() - at < 12) return "is cut short";
        const std::uint32_t length = BigEndian(&bytes[at]);
        if (length > bytes.size() - at - 12) return "is cut short";
        const unsigned char* type = &bytes[at + 4];
        const unsigned char* data = type + 4;
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        // A decoder stops at a damaged chunk it cannot do without (its
        // type starts with a capital) and passes over any other.
        const bool critical = type[0] >= 'A' && type[0] <= 'Z';
        if (critical && Crc(type, length + 4) != BigEndian(data + length)) return "is damaged (a check sum is wrong)";
        if (!header_seen) {
            if (name != "IHDR" || length != 13 || !SoundHeader(data)) return "has no sound PNG header";
            header_seen = true;
            palette_needed = data[9] == 3;
        } else if (name == "PLTE") {
            palette_seen = true;
        } else if (name == "IDAT") {
            if (palette_needed && !palette_seen) return "has no palette for its colours";
            data_seen = true;
        } else if (name == "IEND") {
            return data_seen ? "" : "holds no picture data";
        }
        at += 12 + std::size_t{length};
    }
}

}  // namespace

bool IsWholePictureFile(const std::string& file, std::string& why) {
    // Never a plain open: a pipe in a card's place would hold the deal for ever.
    std::string unread;
    const std::optional<MediaBytes> bytes = ReadMediaFile(file, kMostPictureFileBytes, unread);
    if (!bytes) {
        why = "cannot be read (" + unread + ")";
        return false;
    }
    why = Check(*bytes);
    return why.empty();
}

}  // namespace meadow
