/*
 * Draws small scenes through the SDL renderer into an off-screen shot and checks the pixels, cache
 * counts and log lines that come out. The shared fixture starts the libraries, makes a temporary
 * folder and a target, and writes test PNGs there. A test then passes draw calls through Frame,
 * which brackets them with BeginFrame and EndFrame, and reads the result back with PixelAt, which
 * flushes first. The target must exist before anything is drawn and must go before the libraries
 * do. Parameterized suites reuse the fixture with a table of named cases, and two plain tests at
 * the end start and stop the libraries themselves.
 */
#include "platform/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/app/log.h"
#include "platform/engine/camera.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/sdl_shot_target.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

// Channels hold byte values, 0 to 255, as ints, so the differences in Near and the sums in the
// text test are ordinary signed arithmetic.
struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};
// Lets Near and googletest print a color as numbers when a check fails.
std::ostream& operator<<(std::ostream& out, Rgb c) { return out << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// The four colors are far apart in at least one channel, so a quadrant that lands in the wrong
// place cannot pass within Near's tolerance.
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kBlackRgb{0, 0, 0}, kWhiteRgb{255, 255, 255};
// Over black, a blend comes out as the drawn color times its opacity, which keeps the expected
// values easy to work out.
constexpr Color kBlackBackground{0, 0, 0, 1};

// Close enough for linear filtering and 8-bit blending.
testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 4) {
    // The tolerance holds for each channel separately and is inclusive: with 4, a channel of 124
    // passes for 128 and 123 does not.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not near " << expected;
}

// The game's font sits in the media folder beside the test program.
fs::path GameFont() {
    // SDL hands over a string the caller must free, or null when it cannot tell. The path copies
    // the text before SDL_free, which accepts null as well.
    char* base = SDL_GetBasePath();
    fs::path folder = base ? fs::path(base) : fs::current_path();
    SDL_free(base);
    return folder / "media" / "fonts" / "Andika-Bold.ttf";
}

void SetHeadlessDrivers() {
    // The last argument, 0, keeps a driver already set in the environment, so a run can still
    // choose a real one from outside.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A 300 x 400 shot: 40 pixels per world unit, the world's origin at (150, 200).
class SdlRendererTest : public ::testing::Test {
protected:
    // At 40 pixels per unit the shot shows 7.5 by 10 world units, so a 7.5 by 10 rectangle at the
    // origin covers it exactly.
    static constexpr int kWidth = 300, kHeight = 400;

    // The order matters: drivers are chosen before SDL starts, the libraries run before the target
    // is made, and the folder exists before MakePicture writes into it. A failed ASSERT ends the
    // setup here, and googletest then skips the test body but still calls TearDown.
    void SetUp() override {
        SetHeadlessDrivers();
        libraries_ = std::make_unique<SdlLibraries>(captured_.log(), SdlLibraries::Wants{});
        // mkdtemp replaces the X's inside the buffer it is given, so the pattern is a writable
        // string and folder_ is taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "meadow-sdl-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        std::string error;
        target_ = SdlShotTarget::Create(kWidth, kHeight, GameFont(), captured_.log(), error);
        ASSERT_TRUE(target_) << error;
        quadrants_ = MakePicture("quadrants", {kRed, kBlue, kBlackRgb, kWhiteRgb});
        white_ = MakePicture("white", {kWhiteRgb, kWhiteRgb, kWhiteRgb, kWhiteRgb});
    }
    // The target goes first, because its SDL objects must be destroyed while the libraries are
    // still running. The error code keeps a failed clean-up from throwing.
    void TearDown() override {
        target_.reset();
        libraries_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // A PNG `side` pixels square in four quadrants: top-left, top-right,
    // bottom-left, bottom-right; one world unit square.
    PictureRef MakePicture(const std::string& name, const std::vector<Rgb>& quadrants, int side = 16) {
        // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine.
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32));
        for (int i = 0; i < 4; ++i) {
            const int half = side / 2;
            // The remainder picks the column and the quotient the row: with a side of 16, i = 2
            // gives x = 0, y = 8, the bottom left. The side should be even, since an odd one
            // leaves its last row and column unfilled.
            const SDL_Rect rect{(i % 2) * half, (i / 2) * half, half, half};
            const Rgb c = quadrants[i];
            SDL_FillRect(surface.get(), &rect,
                         SDL_MapRGBA(surface->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), 255));
        }
        const fs::path file = folder_ / (name + ".png");
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so only compiles
        // in a void function.
        EXPECT_EQ(IMG_SavePNG(surface.get(), file.string().c_str()), 0) << IMG_GetError();
        return std::make_shared<Picture>(Picture{name, file.string(), 1, 1});
    }

    // Looked up through target_ on each call, so a test that replaces target_ draws to and asks
    // the new one from then on.
    SdlRenderer& renderer() { return target_->sdl_renderer(); }

    // Reads one pixel of the current target, with the origin at the top left. Coordinates lose
    // their fraction and are clamped to the surface, so x = 300 on a 300-pixel shot reads column
    // 299 instead of memory past the row.
    Rgb PixelAt(float x, float y) {
        // Drawing may still be queued in the renderer; without the flush the surface could show an
        // older state.
        target_->Flush();
        SDL_Surface* s = target_->surface();
        const int px = std::clamp(static_cast<int>(x), 0, s->w - 1), py = std::clamp(static_cast<int>(y), 0, s->h - 1);
        // Rows are pitch bytes apart, which need not equal the width times four. With a pitch of
        // 1200, pixel (190, 160) starts at byte 160 * 1200 + 190 * 4 = 192760. The factor 4 relies
        // on a 32-bit surface.
        const Uint32 value = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + py * s->pitch + px * 4);
        Uint8 r, g, b, a;
        SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
        return {r, g, b};
    }

    // Draws one frame with `draw` between its beginning and end.
    template <class F>
    void Frame(F&& draw) {
        // The camera is passed anew for each frame, so a test can change its viewport between
        // frames.
        renderer().BeginFrame(camera_);
        draw(renderer());
        renderer().EndFrame();
    }

    // Rotation is in degrees, and positive turns go counter-clockwise, as the quarter-turn cases
    // rely on.
    static Transform2D At(Vec3 position, Vec3 scale = {1, 1, 1}, float rotation = 0) {
        return {position, scale, rotation};
    }
    // A width and height of 0 leave the size to the picture, here one unit or 40 pixels. A null
    // picture makes a plain rectangle in the given color, which then needs its own size.
    static Image ImageOf(PictureRef picture, Color color = kWhite, float width = 0, float height = 0) {
        Image image;
        image.picture = std::move(picture);
        image.color = color;
        image.width = width;
        image.height = height;
        return image;
    }
    // Must agree with the background the renderer starts with, since tests that compare against
    // this do not set one.
    Rgb Background() const { return {204, 235, 189}; }  // the meadow green in bytes

    // Declared first and so destroyed last: the libraries and the target are both given its log.
    CapturedLog captured_;
    std::unique_ptr<SdlLibraries> libraries_;
    fs::path folder_;
    std::unique_ptr<SdlShotTarget> target_;
    Camera camera_{kWidth, kHeight};
    PictureRef quadrants_, white_;
};

// The square covers x 170 to 210 and y 140 to 180. Pixel (173, 143) lies 3 in from its top-left
// corner, four of the outside points lie 5 beyond each side, and the last is the world's origin.
// White times {1, 0.5, 0} gives {255, 128, 0} after rounding.
TEST_F(SdlRendererTest, ImageLandsWhereTheCameraSaysInItsColor) {
    // One unit right and one up of the centre: pixel (190, 160), 40 pixels square.
    Frame([&](Renderer& r) { r.DrawImage(ImageOf(white_, {1, 0.5f, 0, 1}), At({1, 1, 0})); });
    EXPECT_TRUE(Near(PixelAt(190, 160), {255, 128, 0}));
    EXPECT_TRUE(Near(PixelAt(173, 143), {255, 128, 0}));
    for (auto [x, y] : {std::pair{165, 160}, {215, 160}, {190, 135}, {190, 185}, {150, 200}})
        EXPECT_TRUE(Near(PixelAt(x, y), Background())) << x << "," << y;
}

// One way of placing the picture and what the output should then show. The half sizes and corner
// colors describe the result after scaling and turning, so a quarter turn swaps 40 by 20 into 20
// by 40.
struct Placing {
    const char* name;
    Vec3 scale;
    float rotation;
    float half_width, half_height;  // pixels, on the output
    Rgb top_left, top_right, bottom_left, bottom_right;
};
// Makes googletest show the case's name in its messages instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const Placing& p) { return out << p.name; }

class SdlRendererPlacingTest : public SdlRendererTest, public ::testing::WithParamInterface<Placing> {};

// The two-by-one unit quadrant picture centred on world (1, -1), pixel (190, 240).
TEST_P(SdlRendererPlacingTest, PlacesScalesTurnsAndMirrors) {
    const Placing& p = GetParam();
    Frame([&](Renderer& r) { r.DrawImage(ImageOf(quadrants_, kWhite, 2, 1), At({1, -1, 0}, p.scale, p.rotation)); });
    // A quarter of the full size from the centre is the middle of a quadrant, well away from the
    // filtered seams. For the upright case that is 20 and 10, so the top left is read at (170,
    // 230).
    const float cx = 190, cy = 240, qx = p.half_width / 2, qy = p.half_height / 2;
    EXPECT_TRUE(Near(PixelAt(cx - qx, cy - qy), p.top_left)) << "top left";
    EXPECT_TRUE(Near(PixelAt(cx + qx, cy - qy), p.top_right)) << "top right";
    EXPECT_TRUE(Near(PixelAt(cx - qx, cy + qy), p.bottom_left)) << "bottom left";
    EXPECT_TRUE(Near(PixelAt(cx + qx, cy + qy), p.bottom_right)) << "bottom right";
    // Four pixels past each edge must still be background, which catches a picture drawn too large
    // or off its centre.
    EXPECT_TRUE(Near(PixelAt(cx - p.half_width - 4, cy), Background())) << "left of it";
    EXPECT_TRUE(Near(PixelAt(cx + p.half_width + 4, cy), Background())) << "right of it";
    EXPECT_TRUE(Near(PixelAt(cx, cy - p.half_height - 4), Background())) << "above it";
    EXPECT_TRUE(Near(PixelAt(cx, cy + p.half_height + 4), Background())) << "below it";
}

// The last case tells the order of the two steps apart. Mirroring gives blue, red over white,
// black; turning that counter-clockwise gives red, black over blue, white. Turning first and
// mirroring afterwards would put white at the top left instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdlRendererPlacingTest,
    ::testing::Values(Placing{"upright", {1, 1, 1}, 0, 40, 20, kRed, kBlue, kBlackRgb, kWhiteRgb},
                      Placing{"doubled", {2, 2, 1}, 0, 80, 40, kRed, kBlue, kBlackRgb, kWhiteRgb},
                      Placing{"mirrored", {-1, 1, 1}, 0, 40, 20, kBlue, kRed, kWhiteRgb, kBlackRgb},
                      Placing{"upside_down", {1, -1, 1}, 0, 40, 20, kBlackRgb, kWhiteRgb, kRed, kBlue},
                      // A quarter turn counter-clockwise brings the top right to the top left.
                      Placing{"quarter_turn", {1, 1, 1}, 90, 20, 40, kBlue, kWhiteRgb, kRed, kBlackRgb},
                      // Mirrored first, then turned, as the object's transform says.
                      Placing{"mirrored_then_turned", {-1, 1, 1}, 90, 20, 40, kRed, kBlackRgb, kBlue, kWhiteRgb}),
    [](const auto& info) { return std::string(info.param.name); });

// After the turn the rectangle reaches 20 pixels sideways and 40 up and down from (150, 200). The
// points 35 away are therefore inside vertically and outside horizontally; without the turn all
// four checks would fail.
TEST_F(SdlRendererTest, PlainRectangleTurnsWithItsObject) {
    // Two units wide, one high, turned a quarter: one wide, two high.
    Frame([&](Renderer& r) { r.DrawImage(ImageOf(nullptr, {0, 0, 1, 1}, 2, 1), At({0, 0, 0}, {1, 1, 1}, 90)); });
    EXPECT_TRUE(Near(PixelAt(150, 200 - 35), {0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(150, 200 + 35), {0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(150 + 35, 200), Background()));
    EXPECT_TRUE(Near(PixelAt(150 - 35, 200), Background()));
}

TEST_F(SdlRendererTest, HalfOpaqueImageBlendsHalfOverTheBackground) {
    renderer().set_background(kBlackBackground);
    for (PictureRef picture : {white_, PictureRef{}}) {
        Frame([&](Renderer& r) { r.DrawImage(ImageOf(picture, {1, 1, 1, 0.5f}), At({0, 0, 0})); });
        EXPECT_TRUE(Near(PixelAt(150, 200), {128, 128, 128})) << (picture ? "picture" : "plain");
    }
}

// The decode count only adds up, while the texture count follows the cache. Two frames of one
// picture cost one decode; after ReleaseTextures the next draw has to read the file again, which
// makes two.
TEST_F(SdlRendererTest, DecodesAPictureOnlyWhenFirstDrawn) {
    const PictureRef never_drawn = MakePicture("never", {kRed, kRed, kRed, kRed});
    EXPECT_EQ(renderer().decoded_count(), 0u);
    for (int frame = 0; frame < 2; ++frame) Frame([&](Renderer& r) { r.DrawImage(ImageOf(white_), At({})); });
    EXPECT_EQ(renderer().decoded_count(), 1u);
    EXPECT_EQ(renderer().cached_texture_count(), 1u);

    renderer().ReleaseTextures();
    EXPECT_EQ(renderer().cached_texture_count(), 0u);
    Frame([&](Renderer& r) { r.DrawImage(ImageOf(white_), At({})); });
    EXPECT_EQ(renderer().decoded_count(), 2u);
}

// The texture pixel total matches a single square after each step, so a larger decode replaces the
// smaller texture instead of joining it. At 40 pixels per unit the sizes asked for are 20, 22, 60
// and 160; the second reuses the first texture, which leaves three decodes.
TEST_F(SdlRendererTest, PictureIsDecodedAtTheSizeItIsShownNeverLarger) {
    const PictureRef big = MakePicture("big", {kRed, kBlue, kBlackRgb, kWhiteRgb}, 64);
    const auto draw_at = [&](float units) {
        Frame([&](Renderer& r) { r.DrawImage(ImageOf(big, kWhite, units, units), At({})); });
    };
    draw_at(0.5f);  // 20 pixels square
    EXPECT_EQ(renderer().texture_pixels(), 20u * 20u);
    draw_at(0.55f);  // a little larger: the same texture does
    EXPECT_EQ(renderer().texture_pixels(), 20u * 20u);
    draw_at(1.5f);  // 60 pixels: decoded again, larger
    EXPECT_EQ(renderer().texture_pixels(), 60u * 60u);
    // The picture now spans 30 pixels each way from the centre, so 15 is the middle of a quadrant.
    // This shows that the new texture is complete and the right way round.
    EXPECT_TRUE(Near(PixelAt(150 - 15, 200 - 15), kRed));
    EXPECT_TRUE(Near(PixelAt(150 + 15, 200 + 15), kWhiteRgb));
    draw_at(4.f);  // 160 pixels: the file's own 64 is all there is
    EXPECT_EQ(renderer().texture_pixels(), 64u * 64u);
    EXPECT_EQ(renderer().decoded_count(), 3u);
}

// Pictures are kept by their file path, not by name. One of two textures goes, and since the kept
// one is drawn again without a decode, the count stays at 2.
TEST_F(SdlRendererTest, KeepsOnlyThePicturesItIsToldTheSceneUses) {
    const PictureRef other = MakePicture("other", {kRed, kBlue, kRed, kBlue});
    Frame([&](Renderer& r) {
        r.DrawImage(ImageOf(quadrants_), At({-1, 0, 0}));
        r.DrawImage(ImageOf(other), At({1, 0, 0}));
    });
    ASSERT_EQ(renderer().cached_texture_count(), 2u);
    renderer().KeepOnlyPictures({other->file});
    EXPECT_EQ(renderer().cached_texture_count(), 1u);
    Frame([&](Renderer& r) { r.DrawImage(ImageOf(other), At({1, 0, 0})); });
    EXPECT_EQ(renderer().decoded_count(), 2u) << "the kept picture was not decoded again";
}

// A file that cannot be decoded, written by the test.
struct BrokenFile {
    const char* name;
    // Makes the file under test, given a good one to spoil, or leaves it absent. An ASSERT inside
    // returns from this function only, so the test goes on after recording the failure.
    std::function<void(const fs::path& file, const fs::path& good_png)> write;
};
std::ostream& operator<<(std::ostream& out, const BrokenFile& b) { return out << b.name; }

class SdlRendererBrokenPictureTest : public SdlRendererTest, public ::testing::WithParamInterface<BrokenFile> {};

// Drawing the same picture for three frames must log one line in all, so the failure has to be
// remembered rather than tried and reported again each frame. Nothing is drawn and no texture is
// cached for it.
TEST_P(SdlRendererBrokenPictureTest, IsReportedOnceByNameAndFileAndNotDrawn) {
    const fs::path file = folder_ / "lion.png";
    GetParam().write(file, quadrants_->file);
    const auto lion = std::make_shared<Picture>(Picture{"lion", file.string(), 1, 1});
    for (int frame = 0; frame < 3; ++frame) Frame([&](Renderer& r) { r.DrawImage(ImageOf(lion), At({})); });
    // The name is searched with its quotes because the path also contains the word lion; without
    // them the path alone could satisfy both conditions.
    const auto reports = std::count_if(captured_.lines().begin(), captured_.lines().end(), [&](const std::string& l) {
        return l.find("\"lion\"") != std::string::npos && l.find(file.string()) != std::string::npos;
    });
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(captured_.lines().size(), 1u);
    EXPECT_TRUE(Near(PixelAt(150, 200), Background()));
    EXPECT_EQ(renderer().cached_texture_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlRendererBrokenPictureTest,
    ::testing::Values(BrokenFile{"missing", [](const fs::path&, const fs::path&) {}},
                      // Cut off halfway, as a copy that ran out of room leaves it.
                      BrokenFile{"truncated", [](const fs::path& file, const fs::path& good_png) {
                                     std::ifstream in(good_png, std::ios::binary);
                                     const std::string png((std::istreambuf_iterator<char>(in)), {});
                                     // The first half still begins like a PNG, so looking at the
                                     // opening bytes is not enough to turn it away.
                                     std::ofstream(file, std::ios::binary) << png.substr(0, png.size() / 2);
                                 }},
                      // Opening a pipe nobody writes to would wait for ever.
                      BrokenFile{"fifo", [](const fs::path& file, const fs::path&) {
                                     ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
                                 }},
                      // A picture SDL_image reads, though not one of the game's PNGs.
                      BrokenFile{"bitmap", [](const fs::path& file, const fs::path& good_png) {
                                     const SurfacePtr picture(IMG_Load(good_png.c_str()));
                                     // The bytes are a bitmap's while the name still ends in .png,
                                     // so the extension cannot decide the matter.
                                     ASSERT_EQ(SDL_SaveBMP(picture.get(), file.c_str()), 0) << SDL_GetError();
                                 }},
                      // One pixel more than a side may have; the pixels-in-all
                      // bound is read from headers alone (png_header_test).
                      BrokenFile{"too_wide", [](const fs::path& file, const fs::path&) {
                                     // A single row keeps the picture small, 8193 * 4 = 32772
                                     // bytes of pixels, so it is the width that must rule it out.
                                     const SurfacePtr row(
                                         SDL_CreateRGBSurfaceWithFormat(0, 8193, 1, 32, SDL_PIXELFORMAT_RGBA32));
                                     SDL_FillRect(row.get(), nullptr, SDL_MapRGBA(row->format, 255, 0, 0, 255));
                                     ASSERT_EQ(IMG_SavePNG(row.get(), file.c_str()), 0) << IMG_GetError();
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlRendererTest, OneColorPictureStretchedAcrossBlendsLikeItsTexture) {
    // A 2 x 2 picture of black at 140/255 over white: 255 * (1 - 140/255).
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32));
    // A null rectangle fills the whole surface.
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 140));
    const fs::path file = folder_ / "shade.png";
    ASSERT_EQ(IMG_SavePNG(surface.get(), file.string().c_str()), 0) << IMG_GetError();
    const auto shade = std::make_shared<Picture>(Picture{"shade", file.string(), 1, 1});
    renderer().set_background({1, 1, 1, 1});
    // Five by eight units is 200 by 320 pixels, from (50, 40) to (250, 360). Pixel (52, 41) is
    // just inside a corner, so the shade must reach its edges at full strength, and (45, 200) is
    // just outside.
    Frame([&](Renderer& r) { r.DrawImage(ImageOf(shade, kWhite, 5, 8), At({})); });
    EXPECT_TRUE(Near(PixelAt(150, 200), {115, 115, 115}));
    EXPECT_TRUE(Near(PixelAt(52, 41), {115, 115, 115}));
    EXPECT_TRUE(Near(PixelAt(45, 200), kWhiteRgb));
}

// Partial redraw: only what changed is drawn again, and the picture is the
// one a whole redraw makes.
TEST_F(SdlRendererTest, RedrawingOnlyWhatChangedLeavesTheWholeFrame) {
    const PictureRef other = MakePicture("other", {kRed, kBlue, kBlue, kRed});
    TextLabel coins;
    coins.text = "12";
    const auto first = [&](Renderer& r) {
        // This rectangle covers the whole shot and never changes. Whatever moves, shrinks or fades
        // above it uncovers part of it, so the renderer must redraw it there and only there.
        r.DrawImage(ImageOf(nullptr, {0.2f, 0.4f, 0.2f, 1}, 7.5f, 10), At({}));
        r.DrawImage(ImageOf(quadrants_), At({-2, 2, 0}));
        r.DrawImage(ImageOf(other), At({2, 2, 0}));
        r.DrawImage(ImageOf(quadrants_), At({0, -3, 0}));
        r.DrawText(coins, At({0, 4, 0}));
    };
    // A card turns, one moves and one fades; the coins change.
    const auto second = [&](Renderer& r) {
        r.DrawImage(ImageOf(nullptr, {0.2f, 0.4f, 0.2f, 1}, 7.5f, 10), At({}));
        r.DrawImage(ImageOf(quadrants_), At({-2, 2, 0}, {0.4f, 1, 1}));
        r.DrawImage(ImageOf(other), At({2.5f, 2, 0}));
        r.DrawImage(ImageOf(quadrants_, {1, 1, 1, 0.5f}), At({0, -3, 0}));
        coins.text = "13";
        r.DrawText(coins, At({0, 4, 0}));
    };
    // Set before the first frame, so the second has a remembered one to be compared with.
    renderer().set_partial_redraw(true);
    Frame(first);
    Frame(second);
    // A quarter of the shot is 30000 pixels. The changed cards are about 40 pixels square each, so
    // a redraw limited to them and the label stays well below that.
    EXPECT_LT(renderer().last_drawn_pixels(), kWidth * kHeight / 4);

    std::string error;
    // A second target with no earlier frame draws the same scene from nothing and serves as the
    // reference.
    auto whole = SdlShotTarget::Create(kWidth, kHeight, GameFont(), captured_.log(), error);
    ASSERT_TRUE(whole) << error;
    coins.text = "12";
    whole->renderer().BeginFrame(camera_);
    second(whole->renderer());
    whole->renderer().EndFrame();
    // Both surfaces are read directly below, without PixelAt and its flush, so each is flushed
    // here once.
    whole->Flush();
    target_->Flush();
    int different = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto pixel = [&](SDL_Surface* s) {
                Uint8 r, g, b, a;
                const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
                SDL_GetRGBA(*reinterpret_cast<const Uint32*>(row + x * 4), s->format, &r, &g, &b, &a);
                return Rgb{r, g, b};
            };
            // Tighter than the usual tolerance, since both sides come from the same drawing calls;
            // leftovers of the first frame would show as differing pixels.
            if (!Near(pixel(target_->surface()), pixel(whole->surface()), 2)) ++different;
        }
    EXPECT_EQ(different, 0);
    // The same scene a second time has no changes, so not a single pixel may be drawn.
    Frame(second);
    EXPECT_EQ(renderer().last_drawn_pixels(), 0) << "nothing changed";
}

// Text
struct Aligning {
    const char* name;
    TextAlign align;
    // Where the box's left edge lies, as a share of the measured width. For a label 100 pixels
    // wide anchored at x = 150, -0.5 puts it at 100 and -1 at 50.
    float box_left_from_anchor;  // in label widths
    float scale_x = 1;
};
std::ostream& operator<<(std::ostream& out, const Aligning& a) { return out << a.name; }

class SdlRendererTextTest : public SdlRendererTest, public ::testing::WithParamInterface<Aligning> {};

// A one-unit label (40 pixels) at world (0, 2): pixel (150, 120).
TEST_P(SdlRendererTextTest, DrawsDarkInkInsideItsBoxOnly) {
    const Aligning& a = GetParam();
    TextLabel label;
    label.text = "Meadow";
    label.size = 1;
    label.align = a.align;
    Frame([&](Renderer& r) { r.DrawText(label, At({0, 2, 0}, {a.scale_x, 1, 1})); });

    // Measures the text independently of the renderer, at 40 because a size of one unit is 40
    // pixels here.
    FontPtr font(TTF_OpenFont(GameFont().string().c_str(), 40));
    ASSERT_TRUE(font) << TTF_GetError();
    int width = 0, height = 0;
    ASSERT_EQ(TTF_SizeUTF8(font.get(), label.text.c_str(), &width, &height), 0);
    const int left = 150 + static_cast<int>(a.box_left_from_anchor * width), top = 120 - height / 2;

    int dark_inside = 0, drawn_outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Two pixels of slack on each side take up the rounding of the box and soft glyph
            // edges.
            const bool inside = x >= left - 2 && x <= left + width + 2 && y >= top - 2 && y <= top + height + 2;
            const Rgb c = PixelAt(x, y);
            // The background's channels add up to 628, so a sum below 150 can only be ink. Asking
            // for more than 50 such pixels shows that letters were drawn and not just a stray
            // edge.
            if (inside && c.r + c.g + c.b < 150) ++dark_inside;
            if (!inside && !Near(c, Background(), 2)) ++drawn_outside;
        }
    EXPECT_GT(dark_inside, 50);
    EXPECT_EQ(drawn_outside, 0);
}

INSTANTIATE_TEST_SUITE_P(Alignments, SdlRendererTextTest,
                         ::testing::Values(Aligning{"left", TextAlign::Left, 0.f},
                                           Aligning{"centre", TextAlign::Center, -0.5f},
                                           Aligning{"right", TextAlign::Right, -1.f},
                                           // A mirrored label runs the other way from its left end.
                                           Aligning{"left_mirrored", TextAlign::Left, -1.f, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// "12" is drawn in frame 1 and "13" in frame 2. After 119 empty frames, at frame 121, "12" has
// gone 120 frames undrawn and is dropped while "13" is at 119. One more frame drops "13" and the
// font size that both labels shared.
TEST_F(SdlRendererTest, LabelAndFontSizeNotDrawnFor120FramesAreDropped) {
    TextLabel coins;
    coins.text = "12";
    Frame([&](Renderer& r) { r.DrawText(coins, At({})); });
    coins.text = "13";
    Frame([&](Renderer& r) { r.DrawText(coins, At({})); });
    EXPECT_EQ(renderer().cached_text_count(), 2u);
    for (int frame = 0; frame < 119; ++frame) Frame([](Renderer&) {});
    EXPECT_EQ(renderer().cached_text_count(), 1u) << "\"13\" was drawn one frame later";
    EXPECT_EQ(renderer().cached_font_count(), 1u);
    Frame([](Renderer&) {});
    EXPECT_EQ(renderer().cached_text_count(), 0u);
    EXPECT_EQ(renderer().cached_font_count(), 0u);
}

class SdlRendererBrokenFontTest : public SdlRendererTest, public ::testing::WithParamInterface<BrokenFile> {};

// Making a target with an unusable font must succeed; only the text is lost. The log is searched
// for the font's path and has to hold it once over the whole run.
TEST_P(SdlRendererBrokenFontTest, IsReportedOnceAndTextSkipped) {
    const fs::path broken = folder_ / "broken.ttf";
    GetParam().write(broken, GameFont());
    std::string error;
    auto target = SdlShotTarget::Create(kWidth, kHeight, broken, captured_.log(), error);
    ASSERT_TRUE(target) << error;
    TextLabel label;
    label.text = "Hello";
    // Different sizes could each try to open the font, so a report remembered per size instead of
    // per file would be counted more than once.
    for (float size : {0.5f, 1.f, 2.f}) {
        label.size = size;
        target->renderer().BeginFrame(camera_);
        target->renderer().DrawText(label, At({}));
        target->renderer().EndFrame();
    }
    const auto reports = std::count_if(captured_.lines().begin(), captured_.lines().end(), [&](const std::string& l) {
        return l.find(broken.string()) != std::string::npos;
    });
    EXPECT_EQ(reports, 1);
    // PixelAt reads target_, so the local target takes its place. The fixture's own target is
    // destroyed here, while the libraries still run.
    target_ = std::move(target);
    EXPECT_TRUE(Near(PixelAt(150, 200), Background()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlRendererBrokenFontTest,
    ::testing::Values(BrokenFile{"not_a_font", [](const fs::path& file, const fs::path&) {
                                     std::ofstream(file) << "not a font";
                                 }},
                      // Opening a pipe nobody writes to would wait for ever.
                      BrokenFile{"fifo", [](const fs::path& file, const fs::path&) {
                                     ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A fill and a tint, with the color expected where the shot was white and where it was black.
// Checking both shows the opacity as well as the color.
struct Filling {
    const char* name;
    Color fill, tint;
    Rgb over_white, over_black;
};
std::ostream& operator<<(std::ostream& out, const Filling& f) { return out << f.name; }

class SdlRendererFillTest : public SdlRendererTest, public ::testing::WithParamInterface<Filling> {};

// White on the left half of a black shot, then the fill over all of it.
TEST_P(SdlRendererFillTest, FillsTheWholeOutputTimesTheTint) {
    const Filling& f = GetParam();
    renderer().set_background(kBlackBackground);
    Frame([&](Renderer& r) {
        // 3.75 units are 150 pixels, and a centre at -1.875 puts them at x 0 to 150. It is drawn
        // before the tint is set, so it stays pure white.
        r.DrawImage(ImageOf(nullptr, kWhite, 3.75f, 10), At({-1.875f, 0, 0}));
        r.set_tint(f.tint);
        r.FillScreen(f.fill);
    });
    // The points near the top and bottom edges check that the fill reaches the whole output, and
    // 140 and 160 lie on either side of the seam at 150.
    for (auto [x, y] : {std::pair{2, 2}, {75, 200}, {140, 397}}) EXPECT_TRUE(Near(PixelAt(x, y), f.over_white));
    for (auto [x, y] : {std::pair{297, 2}, {225, 200}, {160, 397}}) EXPECT_TRUE(Near(PixelAt(x, y), f.over_black));
}

// Fill and tint are multiplied channel by channel, opacity included. White at 0.5 tinted red
// becomes red at 0.5: over white 255 * 0.5 + 255 * 0.5 = 255 in red and 127.5 in the others, over
// black 127.5 in red alone. An opacity of 3 must act as 1, giving plain black.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdlRendererFillTest,
    ::testing::Values(Filling{"black_at_half_tint", kBlack, {1, 1, 1, 0.5f}, {128, 128, 128}, {0, 0, 0}},
                      Filling{"white_tinted_red", {1, 1, 1, 0.5f}, {1, 0, 0, 1}, {255, 128, 128}, {128, 0, 0}},
                      Filling{"opacity_beyond_one", kBlack, {1, 1, 1, 3}, {0, 0, 0}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlRendererTest, ClearsTheWholeOutputOfAnotherShape) {
    // A wide shot: the design area is its middle; the sides are meadow too.
    std::string error;
    // The new target is made before the old one is released, and the camera must be given the same
    // size or the two would disagree about scale.
    target_ = SdlShotTarget::Create(600, 400, GameFont(), captured_.log(), error);
    ASSERT_TRUE(target_) << error;
    camera_.SetViewport(600, 400);
    Frame([&](Renderer& r) { r.DrawImage(ImageOf(white_), At({})); });
    EXPECT_TRUE(Near(PixelAt(300, 200), kWhiteRgb));
    // The four corners and a point in the left side strip must all be cleared, not only the
    // middle.
    for (auto [x, y] : {std::pair{0, 0}, {599, 0}, {0, 399}, {599, 399}, {50, 200}})
        EXPECT_TRUE(Near(PixelAt(x, y), Background())) << x << "," << y;
}

TEST_F(SdlRendererTest, OutputFinerThanTheCameraIsDrawnToScale) {
    // A high-density screen: the window reports half the pixels it has.
    camera_.SetViewport(kWidth / 2, kHeight / 2);
    // The camera places the square at (95, 80) in its own pixels, and the output has two for each
    // of them, which gives (190, 160). The points are those of the first test, so the result must
    // match it.
    Frame([&](Renderer& r) { r.DrawImage(ImageOf(white_, {0, 0, 1, 1}), At({1, 1, 0})); });
    EXPECT_TRUE(Near(PixelAt(190, 160), {0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(173, 143), {0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(165, 160), Background()));
    EXPECT_TRUE(Near(PixelAt(215, 160), Background()));
}

// Reading the file back with SDL_image checks what is on disk and not the surface in memory.
// Saving into a folder that does not exist must return false and name the path in the error.
TEST_F(SdlRendererTest, SavesAPngThatReadsBackAtItsSize) {
    Frame([&](Renderer& r) { r.DrawImage(ImageOf(quadrants_), At({})); });
    const fs::path file = folder_ / "shot.png";
    std::string error;
    ASSERT_TRUE(target_->SavePng(file, error)) << error;
    SurfacePtr read(IMG_Load(file.string().c_str()));
    ASSERT_TRUE(read) << IMG_GetError();
    EXPECT_EQ(read->w, kWidth);
    EXPECT_EQ(read->h, kHeight);

    EXPECT_FALSE(target_->SavePng(folder_ / "no-such-folder" / "shot.png", error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
}

// A side of 0 yields no target, and the error quotes the size asked for as width x height.
TEST_F(SdlRendererTest, NoShotOfAnEmptySize) {
    std::string error;
    EXPECT_FALSE(SdlShotTarget::Create(0, 100, GameFont(), captured_.log(), error));
    EXPECT_NE(error.find("0x100"), std::string::npos) << error;
}

// Starting the libraries
TEST(SdlLibrariesTest, StartsVideoAndAudioWithoutADisplay) {
    // These tests do without the fixture, which would hold the libraries open and hide whether
    // they shut down.
    SetHeadlessDrivers();
    CapturedLog captured;
    {
        SdlLibraries libraries(captured.log(), {.video = true, .audio = true});
        EXPECT_TRUE(libraries.video_ok());
        EXPECT_TRUE(libraries.audio_ok());
        EXPECT_TRUE(libraries.images_ok());
        EXPECT_TRUE(libraries.fonts_ok());
        // The value 1 asks SDL for linear filtering when textures are scaled.
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY), "1");
    }
    // Called with 0, SDL_WasInit returns a mask of the subsystems still running, so 0 after the
    // scope means they were all shut down.
    EXPECT_EQ(SDL_WasInit(0), 0u);
    EXPECT_TRUE(captured.lines().empty());
}

TEST(SdlLibrariesTest, AFailingAudioDriverLeavesVideo) {
    SetHeadlessDrivers();
    CapturedLog captured;
    // Override priority is needed because SDL otherwise prefers the SDL_AUDIODRIVER variable,
    // which SetHeadlessDrivers has made sure is set.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    {
        SdlLibraries libraries(captured.log(), {.video = true, .audio = true});
        EXPECT_TRUE(libraries.video_ok());
        EXPECT_FALSE(libraries.audio_ok());
    }
    // Hints outlive the libraries object, so the false driver is cleared here or later tests in
    // the same process would have no audio either.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    EXPECT_TRUE(captured.Contains("audio"));
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

}  // namespace
}  // namespace meadow
