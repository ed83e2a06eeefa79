#include "platform/loader/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "platform/app/log.h"
#include "platform/sdl/sdl_libraries.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;


struct DamageCase {
    const char* what;
    std::function<std::string(std::string)> damage;  // of the whole file's bytes
    bool decodes;  // in the window
    bool shown;    // by the rule: never where the window cannot decode it
};

// The rule tells from the file alone what the window's decoder cannot show,
// so the headless run refuses the same pictures the window would leave
// blank; it may refuse a little more, never less.
TEST(PictureFileTest, RefusesEveryFileTheDecoderCannotShow) {
    CapturedLog captured;
    SdlLibraries libraries(captured.log(), SdlLibraries::Wants{});
    ASSERT_TRUE(libraries.images_ok());
    const testing::ScratchFolder scratch("picture");
    const fs::path& folder = scratch.path();
    ASSERT_FALSE(folder.empty()) << "no scratch folder";

    // A picture with some colour in it, so its data does not pack to nothing.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(surface);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const SDL_Rect dot{x, y, 1, 1};
            SDL_FillRect(surface.get(), &dot, SDL_MapRGBA(surface->format, Uint8(x * 6), Uint8(y * 8), 90, 255));
        }
    const fs::path whole_file = folder / "whole.png";
    ASSERT_EQ(IMG_SavePNG(surface.get(), whole_file.string().c_str()), 0) << IMG_GetError();
    const std::string whole = testing::ReadBytes(whole_file);
    ASSERT_GT(whole.size(), 100u);

    const DamageCase cases[] = {
        {"whole", [](std::string b) { return b; }, true, true},
        {"empty", [](std::string) { return std::string(); }, false, false},
        {"cut to half", [](std::string b) { return b.substr(0, b.size() / 2); }, false, false},
        // The decoder passes over this one; the rule is stricter.
        {"without its end marker", [](std::string b) { return b.substr(0, b.size() - 12); }, true, false},
        {"a byte of its picture data changed",
         [](std::string b) {
             b[b.find("IDAT") + 10] ^= 0x5a;
             return b;
         },
         false, false},
        {"its header cut out", [](std::string b) { return b.substr(0, 8) + b.substr(8 + 25); }, false, false},
        {"text named .png", [](std::string) { return std::string("not a picture at all\n"); }, false, false},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / "damaged.png";
        testing::WriteBytes(file, c.damage(whole));
        SurfacePtr decoded(IMG_Load(file.string().c_str()));
        EXPECT_EQ(decoded != nullptr, c.decodes) << "the decoder";
        std::string why;
        EXPECT_EQ(IsWholePictureFile(file.string(), why), c.shown) << why;
        EXPECT_EQ(why.empty(), c.shown) << why;
    }
    std::string why;
    EXPECT_FALSE(IsWholePictureFile((folder / "missing.png").string(), why));
    EXPECT_EQ(why, "cannot be read (No such file or directory)");
    // A pipe in a card's place is refused at once, never waited on.
    const fs::path pipe = folder / "pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(IsWholePictureFile(pipe.string(), why));
    EXPECT_EQ(why, "cannot be read (a pipe, not a regular file)");
}

}  // namespace
}  // namespace meadow
