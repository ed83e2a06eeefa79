#include "platform/sdl/picture_scaling.h"

#include <gtest/gtest.h>

#include <vector>

namespace meadow {
namespace {

// A picture of `width` x `height` pixels in `format` (3 or 4 bytes a
// pixel), filled row by row.
SurfacePtr Picture(int width, int height, Uint32 format, const std::vector<SDL_Color>& pixels) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(format), format));
    const int bytes = surface->format->BytesPerPixel;
    for (int i = 0; i < width * height; ++i) {
        const SDL_Color c = pixels[static_cast<std::size_t>(i)];
        const Uint32 value = SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
        Uint8* at = static_cast<Uint8*>(surface->pixels) + (i / width) * surface->pitch + (i % width) * bytes;
        SDL_memcpy(at, &value, static_cast<std::size_t>(bytes));  // the low bytes, on a little-endian machine
    }
    return surface;
}

SDL_Color PixelAt(const SDL_Surface& surface, int x, int y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
    SDL_Color c;
    SDL_GetRGBA(row[x], surface.format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

void ExpectColor(SDL_Color actual, SDL_Color expected) {
    EXPECT_EQ(actual.r, expected.r);
    EXPECT_EQ(actual.g, expected.g);
    EXPECT_EQ(actual.b, expected.b);
    EXPECT_EQ(actual.a, expected.a);
}

TEST(ScaledPictureTest, AveragesEachBoxOfAnOpaquePicture) {
    // Halved across, from the three bytes a pixel PNG pictures without
    // transparency decode to: each result pixel is the mean of two.
    const SurfacePtr source = Picture(4, 1, SDL_PIXELFORMAT_RGB24,
                                      {{200, 0, 0, 255}, {100, 0, 0, 255}, {0, 40, 80, 255}, {0, 60, 100, 255}});
    const SurfacePtr result = ScaledPicture(*source, 2, 1);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->format->format, kOpaquePictureFormat);
    ASSERT_EQ(result->w, 2);
    ExpectColor(PixelAt(*result, 0, 0), {150, 0, 0, 255});
    ExpectColor(PixelAt(*result, 1, 0), {0, 50, 90, 255});
}

TEST(ScaledPictureTest, ClearPixelsDoNotDarkenTheColorBesideThem) {
    // One red pixel beside a clear black one: half as opaque, still red.
    const SurfacePtr source = Picture(2, 2, SDL_PIXELFORMAT_ABGR8888,
                                      {{255, 0, 0, 255}, {0, 0, 0, 0}, {255, 0, 0, 255}, {0, 0, 0, 0}});
    const SurfacePtr result = ScaledPicture(*source, 1, 1);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->format->format, kPictureFormat);
    ExpectColor(PixelAt(*result, 0, 0), {255, 0, 0, 128});
}

TEST(ScaledPictureTest, NeverEnlargesAndKeepsTheSourceWhenAskedForMore) {
    const SurfacePtr source = Picture(3, 2, SDL_PIXELFORMAT_ABGR8888, std::vector<SDL_Color>(6, {10, 20, 30, 40}));
    const SurfacePtr result = ScaledPicture(*source, 30, 1);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->w, 3);
    EXPECT_EQ(result->h, 1);
    ExpectColor(PixelAt(*result, 2, 0), {10, 20, 30, 40});
}

TEST(FlatColorTest, OnlyAPictureOfOneColorHasOne) {
    const SurfacePtr flat = Picture(2, 2, kPictureFormat, std::vector<SDL_Color>(4, {0, 0, 0, 140}));
    const auto color = FlatColor(*flat);
    ASSERT_TRUE(color);
    ExpectColor(*color, {0, 0, 0, 140});

    const SurfacePtr spotted =
        Picture(2, 2, kPictureFormat, {{0, 0, 0, 140}, {0, 0, 0, 140}, {0, 0, 0, 140}, {0, 0, 0, 141}});
    EXPECT_FALSE(FlatColor(*spotted));
}

}  // namespace
}  // namespace meadow
