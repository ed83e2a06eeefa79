#pragma once
// Family photos made in the test: small PNG and JPEG files of four coloured
// quarters (so a crop or a turn shows in the copy), one with an EXIF
// orientation, and damaged ones. Needs SDL's image library started.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_libraries.h"

namespace meadow::testing {

inline constexpr SDL_Color kTopLeft{230, 40, 40, 255}, kTopRight{40, 200, 40, 255}, kBottomLeft{40, 60, 230, 255},
    kBottomRight{240, 220, 40, 255};

// `width` x `height` pixels in four quarters of kTopLeft ... kBottomRight,
// with a black band of `band` pixels down the left edge.
inline SurfacePtr Quarters(int width, int height, int band = 0) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
    auto fill = [&](int x, int y, int w, int h, SDL_Color c) {
        SDL_Rect rect{x, y, w, h};
        SDL_FillRect(surface.get(), &rect, SDL_MapRGB(surface->format, c.r, c.g, c.b));
    };
    fill(0, 0, width / 2, height / 2, kTopLeft);
    fill(width / 2, 0, width - width / 2, height / 2, kTopRight);
    fill(0, height / 2, width / 2, height - height / 2, kBottomLeft);
    fill(width / 2, height / 2, width - width / 2, height - height / 2, kBottomRight);
    if (band > 0) fill(0, 0, band, height, SDL_Color{0, 0, 0, 255});
    return surface;
}

inline std::vector<unsigned char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// An EXIF block (APP1) holding only the orientation tag, in either byte order.
inline std::vector<unsigned char> ExifOrientation(int orientation, bool big_endian = true) {
    auto u16 = [&](std::vector<unsigned char>& out, unsigned value) {
        if (big_endian) out.insert(out.end(), {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)});
        else out.insert(out.end(), {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)});
    };
    auto u32 = [&](std::vector<unsigned char>& out, std::uint32_t value) {
        if (big_endian) { u16(out, value >> 16); u16(out, value & 0xFFFF); }
        else { u16(out, value & 0xFFFF); u16(out, value >> 16); }
    };
    std::vector<unsigned char> body = {'E', 'x', 'i', 'f', 0, 0};
    body.push_back(big_endian ? 'M' : 'I');
    body.push_back(big_endian ? 'M' : 'I');
    u16(body, 42);
    u32(body, 8);   // the first directory follows the header
    u16(body, 1);   // one entry
    u16(body, 0x0112);
    u16(body, 3);   // a short
    u32(body, 1);
    u16(body, static_cast<unsigned>(orientation));
    u16(body, 0);
    u32(body, 0);   // no next directory
    std::vector<unsigned char> segment(body.size() + 4);
    segment[0] = 0xFF;
    segment[1] = 0xE1;
    segment[2] = static_cast<unsigned char>((body.size() + 2) >> 8);
    segment[3] = static_cast<unsigned char>(body.size() + 2);
    std::copy(body.begin(), body.end(), segment.begin() + 4);
    return segment;
}

inline void SavePng(SDL_Surface& picture, const std::filesystem::path& file) {
    IMG_SavePNG(&picture, file.string().c_str());
}

// A JPEG of `picture`, with an EXIF orientation right after its start when
// `orientation` is given.
inline void SaveJpeg(SDL_Surface& picture, const std::filesystem::path& file, int orientation = 0) {
    IMG_SaveJPG(&picture, file.string().c_str(), 95);
    if (orientation == 0) return;
    std::vector<unsigned char> bytes = Bytes(file);
    const std::vector<unsigned char> exif = ExifOrientation(orientation);
    bytes.insert(bytes.begin() + 2, exif.begin(), exif.end());
    WriteBytes(file, bytes);
}

// The first bytes of a PNG file that says it is `width` x `height`.
inline std::vector<unsigned char> PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

}  // namespace meadow::testing
