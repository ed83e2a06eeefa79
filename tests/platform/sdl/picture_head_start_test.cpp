/*
 * Checks pictures that are decoded ahead of need and later handed to PictureDecoder. The tests
 * tell a decoded copy from a fresh read by colour: a red picture is decoded ahead, its file is
 * overwritten with blue, and the colour that comes back shows where the pixels came from.
 * WaitUntilDecoded has to come before the overwriting, or the early read might already find blue.
 */
#include "platform/sdl/picture_head_start.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/log.h"
#include "platform/sdl/picture_decoder.h"
#include "platform/sdl/sdl_libraries.h"
#include "support/scratch_folder.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

constexpr SDL_Color kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

class PictureHeadStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver chosen from outside. This has to be set before SDL
        // starts, which is why libraries_ is built here and not as a plain member.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_FALSE(scratch_.path().empty()) << "no scratch folder";
        libraries_ = std::make_unique<SdlLibraries>(captured_.log(), SdlLibraries::Wants{});
    }

    // A 64 pixel square PNG of one colour.
    std::string WritePicture(const std::string& name, SDL_Color color) {
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
        const std::string file = (scratch_.path() / (name + ".png")).string();
        EXPECT_EQ(IMG_SavePNG(surface.get(), file.c_str()), 0) << IMG_GetError();
        return file;
    }

    static SDL_Color FirstPixel(const PictureDecoder::Result& result) {
        SDL_Color c{};
        if (!result.pixels) return c;
        // Reads a whole 32-bit pixel, so it needs results with four bytes a pixel. A result
        // without pixels gives zeros, which match neither red nor blue.
        const Uint32 value = *static_cast<const Uint32*>(result.pixels->pixels);
        SDL_GetRGBA(value, result.pixels->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    static bool Same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

    CapturedLog captured_;
    testing::ScratchFolder scratch_{"head-start"};
    std::unique_ptr<SdlLibraries> libraries_;
};

TEST_F(PictureHeadStartTest, APictureDecodedAheadIsShrunkFromThereOnceAndThenReadFromItsFile) {
    const std::string file = WritePicture("background", kRed);
    PictureHeadStart ahead({file});
    ahead.WaitUntilDecoded();
    WritePicture("background", kBlue);  // the file changes after it was read

    const PictureDecoder::Result first = PictureDecoder::Decode({file, 32, 32}, &ahead);
    ASSERT_TRUE(first.pixels) << first.error;
    EXPECT_EQ(first.pixels->w, 32);
    // The size in the file is still reported as 64 although the pixels were shrunk to 32.
    EXPECT_EQ(first.file_width, 64);
    EXPECT_TRUE(Same(FirstPixel(first), kRed)) << "decoded ahead, not read again";

    const PictureDecoder::Result second = PictureDecoder::Decode({file, 32, 32}, &ahead);
    EXPECT_TRUE(Same(FirstPixel(second), kBlue)) << "handed out once; later asks read the file";
}

TEST_F(PictureHeadStartTest, AfterADropEveryPictureIsReadFromItsFile) {
    const std::string file = WritePicture("title", kRed);
    PictureHeadStart ahead({file});
    ahead.WaitUntilDecoded();
    // The decoded red copy exists by now, so blue below shows that Drop let go of a finished
    // picture.
    ahead.Drop();
    WritePicture("title", kBlue);
    EXPECT_TRUE(Same(FirstPixel(PictureDecoder::Decode({file, 0, 0}, &ahead)), kBlue));
}

// A file the head start could not decode says why, as its own decoding does.
TEST_F(PictureHeadStartTest, AMissingFileGivesTheReasonItsOwnDecodingGives) {
    const std::string missing = (scratch_.path() / "missing.png").string();
    PictureHeadStart ahead({missing});
    // There is no wait first, so Decode may ask before the head start has finished with the file;
    // the answer must be the same either way.
    const PictureDecoder::Result result = PictureDecoder::Decode({missing, 0, 0}, &ahead);
    EXPECT_FALSE(result.pixels);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.error, PictureDecoder::Decode({missing, 0, 0}).error);
}

}  // namespace
}  // namespace meadow
