#include "platform/sdl/picture_scaling.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace meadow {
namespace {

// Where each color sits in a pixel of 3 or 4 whole bytes.
struct ByteLayout {
    int bytes_per_pixel;
    int red, green, blue;
    int alpha;  // negative: none
};

int ByteOf(Uint32 mask, int bytes_per_pixel) {
    int shift = 0;
    while (shift < 32 && ((mask >> shift) & 0xffu) != 0xffu) shift += 8;
    const int byte = shift / 8;
    return SDL_BYTEORDER == SDL_LIL_ENDIAN ? byte : bytes_per_pixel - 1 - byte;
}

bool WholeByte(Uint32 mask) {
    for (int shift = 0; shift < 32; shift += 8)
        if (mask == (0xffu << shift)) return true;
    return false;
}

// The layout of the formats pictures are decoded in (RGB24, RGBA32 and
// their orders); none for anything else, which is converted first.
std::optional<ByteLayout> LayoutOf(const SDL_PixelFormat& format) {
    const int bytes = format.BytesPerPixel;
    if (format.palette || (bytes != 3 && bytes != 4)) return std::nullopt;
    if (!WholeByte(format.Rmask) || !WholeByte(format.Gmask) || !WholeByte(format.Bmask)) return std::nullopt;
    if (format.Amask != 0 && !WholeByte(format.Amask)) return std::nullopt;
    return ByteLayout{bytes, ByteOf(format.Rmask, bytes), ByteOf(format.Gmask, bytes), ByteOf(format.Bmask, bytes),
                      format.Amask ? ByteOf(format.Amask, bytes) : -1};
}

// The source pixels that fall into each pixel of the result along one
// direction: result pixel i takes source pixels [first[i], first[i + 1]).
std::vector<int> Spans(int source, int result) {
    std::vector<int> first(static_cast<std::size_t>(result) + 1);
    for (int i = 0; i <= result; ++i)
        first[static_cast<std::size_t>(i)] = static_cast<int>(static_cast<std::int64_t>(i) * source / result);
    return first;
}

const Uint8* Row(const SDL_Surface& surface, int y) {
    return static_cast<const Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
}

Uint32* Row(SDL_Surface& surface, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface.pixels) +
                                     static_cast<std::ptrdiff_t>(y) * surface.pitch);
}

Uint32 Rounded(std::uint64_t total, std::uint64_t count) { return static_cast<Uint32>((total + count / 2) / count); }

// Dividing by a pixel count, as a multiplication: the counts are few and
// the divisions many.
constexpr int kInverseBits = 24;
std::uint64_t Inverse(std::uint64_t count) { return ((std::uint64_t{1} << kInverseBits) + count / 2) / count; }
Uint32 Scaled(std::uint64_t total, std::uint64_t inverse) {
    return static_cast<Uint32>((total * inverse + (std::uint64_t{1} << (kInverseBits - 1))) >> kInverseBits);
}

// Averages `from` into the smaller ARGB8888 (or, opaque, RGB888) `to`. An
// opaque source is a plain average; otherwise each color counts as much as
// its pixel is opaque.
template <int kStep, bool kWeighted>
void Average(const SDL_Surface& from, const ByteLayout& layout, SDL_Surface& to) {
    const std::vector<int> columns = Spans(from.w, to.w);
    const std::vector<int> rows = Spans(from.h, to.h);
    std::vector<int> widths(static_cast<std::size_t>(to.w));
    for (std::size_t x = 0; x < widths.size(); ++x) widths[x] = columns[x + 1] - columns[x];
    // Per result column: alpha, then red, green and blue (each times alpha
    // when weighted). A box of an opaque picture stays far below 2^32 / 255
    // pixels; weighted sums may not.
    using Sum = std::conditional_t<kWeighted, std::uint64_t, std::uint32_t>;
    const std::size_t n = static_cast<std::size_t>(to.w);
    std::vector<Sum> sums(n * 4);
    Sum* const sa = sums.data();
    Sum* const sr = sa + n;
    Sum* const sg = sr + n;
    Sum* const sb = sg + n;
    const int red = layout.red, green = layout.green, blue = layout.blue, alpha = layout.alpha;
    for (int y = 0; y < to.h; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const int top = rows[static_cast<std::size_t>(y)], bottom = rows[static_cast<std::size_t>(y) + 1];
        for (int sy = top; sy < bottom; ++sy) {
            // The columns' spans follow one another, so one pointer walks
            // the row.
            const Uint8* p = Row(from, sy);
            for (std::size_t x = 0; x < n; ++x) {
                Sum a = 0, r = 0, g = 0, b = 0;
                for (int k = widths[x]; k > 0; --k, p += kStep) {
                    if constexpr (kWeighted) {
                        const Sum opacity = p[alpha];
                        a += opacity;
                        r += opacity * p[red];
                        g += opacity * p[green];
                        b += opacity * p[blue];
                    } else {
                        r += p[red];
                        g += p[green];
                        b += p[blue];
                    }
                }
                if constexpr (kWeighted) sa[x] += a;
                sr[x] += r;
                sg[x] += g;
                sb[x] += b;
            }
        }
        Uint32* result = Row(to, y);
        const std::uint64_t height = static_cast<std::uint64_t>(bottom - top);
        std::uint64_t last_count = 0, inverse = 0;
        for (std::size_t x = 0; x < n; ++x) {
            const std::uint64_t count = height * static_cast<std::uint64_t>(widths[x]);
            if (count != last_count) inverse = Inverse(last_count = count);
            if constexpr (kWeighted) {
                if (sa[x] == 0) {
                    result[x] = 0;
                    continue;
                }
                result[x] = (Rounded(sa[x], count) << 24) | (Rounded(sr[x], sa[x]) << 16) |
                            (Rounded(sg[x], sa[x]) << 8) | Rounded(sb[x], sa[x]);
            } else {
                result[x] = 0xff000000u | (Scaled(sr[x], inverse) << 16) | (Scaled(sg[x], inverse) << 8) |
                            Scaled(sb[x], inverse);
            }
        }
    }
}

}  // namespace

bool IsOpaqueFormat(const SDL_Surface& surface) {
    if (surface.format->Amask != 0) return false;
    if (SDL_HasColorKey(const_cast<SDL_Surface*>(&surface))) return false;
    // A palette may carry transparency of its own.
    if (const SDL_Palette* palette = surface.format->palette)
        for (int i = 0; i < palette->ncolors; ++i)
            if (palette->colors[i].a != 255) return false;
    return true;
}

SurfacePtr ScaledPicture(SDL_Surface& source, int width, int height) {
    const bool opaque = IsOpaqueFormat(source);
    const Uint32 format = opaque ? kOpaquePictureFormat : kPictureFormat;
    const int w = std::clamp(width, 1, source.w);
    const int h = std::clamp(height, 1, source.h);
    if (w == source.w && h == source.h) return SurfacePtr(SDL_ConvertSurfaceFormat(&source, format, 0));

    // Palettes, color keys and unusual layouts are first made plain pixels.
    SurfacePtr converted;
    SDL_Surface* from = &source;
    std::optional<ByteLayout> layout = LayoutOf(*source.format);
    if (!layout || SDL_HasColorKey(&source)) {
        converted.reset(SDL_ConvertSurfaceFormat(&source, kPictureFormat, 0));
        if (!converted) return nullptr;
        from = converted.get();
        layout = LayoutOf(*from->format);
        if (!layout) return nullptr;
    }
    SurfacePtr result(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    if (!result) return nullptr;
    if (SDL_MUSTLOCK(from)) SDL_LockSurface(from);
    const bool three = layout->bytes_per_pixel == 3;
    if (opaque && three)
        Average<3, false>(*from, *layout, *result);
    else if (opaque)
        Average<4, false>(*from, *layout, *result);
    else if (three)
        Average<3, true>(*from, *layout, *result);
    else
        Average<4, true>(*from, *layout, *result);
    if (SDL_MUSTLOCK(from)) SDL_UnlockSurface(from);
    return result;
}

std::optional<SDL_Color> FlatColor(const SDL_Surface& picture) {
    if (picture.format->BytesPerPixel != 4 || picture.w <= 0 || picture.h <= 0) return std::nullopt;
    const Uint32 first = *static_cast<const Uint32*>(picture.pixels);
    for (int y = 0; y < picture.h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(Row(picture, y));
        for (int x = 0; x < picture.w; ++x)
            if (row[x] != first) return std::nullopt;
    }
    SDL_Color color;
    SDL_GetRGBA(first, picture.format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

}  // namespace meadow
