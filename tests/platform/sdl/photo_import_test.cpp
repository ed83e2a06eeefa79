// A family photo becomes one of the game's cards: cropped to its centre,
// the right way up, in the card's frame, as the game's own copy; and a
// photo that is damaged or too large to decode is skipped with a reason,
// the others still made.

#include "platform/sdl/photo_import.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/host/own_photos.h"
#include "support/photo_fixtures.h"
#include "support/scratch_folder.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;
using testing::Quarters;

// Gives each test its own data folder with a photos folder inside, and the image libraries needed
// to write photos and read cards back.
class PhotoImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        // Without the image libraries each import would fail for a reason that has nothing to do
        // with the photo.
        ASSERT_TRUE(libraries_.images_ok());
        fs::create_directories(photos());
    }
    // ImportDroppedPhotos is given only data(), so it has to find this folder by itself: the name
    // "photos" must match the one it looks for.
    fs::path photos() const { return scratch_.path() / "photos"; }
    const fs::path& data() const { return scratch_.path(); }

    // The color of the card's pixel at (x, y) of its photo, in parts of the
    // photo's side (0 to 1).
    static SDL_Color PhotoColorAt(const fs::path& card, float x, float y) {
        SurfacePtr loaded(IMG_Load(card.string().c_str()));
        // An all-zero colour has alpha 0, which Near refuses, so a card that cannot be loaded
        // fails the test even where black is expected.
        if (!loaded) return {};
        // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which the
        // indexing below relies on.
        SurfacePtr pixels(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        // The photo is a square with a border of 14 pixels left and right, 28 together, and is
        // centred from top to bottom.
        const int side = kPhotoCardWidth - 28;
        const int px = 14 + static_cast<int>(x * static_cast<float>(side));
        const int py = (kPhotoCardHeight - side) / 2 + static_cast<int>(y * static_cast<float>(side));
        // Rows are stepped by pitch and not by width, since a surface may pad its rows.
        const auto* at = static_cast<const Uint8*>(pixels->pixels) + py * pixels->pitch + px * 4;
        return {at[0], at[1], at[2], at[3]};
    }
    // The margin of 40 leaves room for JPEG loss and for scaling. Only the first colour's alpha is
    // checked, so the measured colour goes first and the expected one second.
    static bool Near(SDL_Color a, SDL_Color b) {
        return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40 && a.a == 255;
    }

    // Declared before libraries_, which is handed this log on construction and is destroyed before
    // it.
    CapturedLog log_;
    SdlLibraries libraries_{log_.log(), SdlLibraries::Wants{}};
    testing::ScratchFolder scratch_{"photo-import"};
};

TEST_F(PhotoImportTest, AWidePhotoIsCroppedToItsCentreSquareInACardOfItsOwn) {
    // The black band down the left edge lies outside the centre square.
    SurfacePtr wide = Quarters(60, 40, 8);
    testing::SavePng(*wide, photos() / "grandma.png");
    const PhotoImport imported = ImportPhoto(photos() / "grandma.png", data());
    ASSERT_TRUE(imported.ok) << imported.why;
    EXPECT_EQ(imported.copy.parent_path(), data() / kPhotoCardsFolder);
    EXPECT_EQ(imported.copy.string().find("grandma"), std::string::npos) << "the copy is named after its path";

    SurfacePtr card(IMG_Load(imported.copy.string().c_str()));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->w, kPhotoCardWidth);
    EXPECT_EQ(card->h, kPhotoCardHeight);
    // Sampled close to the left edge on purpose. In the cropped square 0.02 of 40 columns is still
    // the first one kept, column 10; had the whole width been squeezed in, 0.02 of 60 would be
    // column 1, inside the band.
    EXPECT_TRUE(Near(PhotoColorAt(imported.copy, 0.02f, 0.25f), testing::kTopLeft)) << "the band was kept";
    EXPECT_TRUE(Near(PhotoColorAt(imported.copy, 0.75f, 0.25f), testing::kTopRight));
    EXPECT_TRUE(Near(PhotoColorAt(imported.copy, 0.25f, 0.75f), testing::kBottomLeft));
    EXPECT_TRUE(Near(PhotoColorAt(imported.copy, 0.75f, 0.75f), testing::kBottomRight));

    // The same photo again is the same card, not a second one.
    fs::copy_file(photos() / "grandma.png", photos() / "grandma again.png");
    // The second file differs only in its name, so an equal path shows that a card is recognised
    // by the photo's content.
    EXPECT_EQ(ImportPhoto(photos() / "grandma again.png", data()).copy, imported.copy);
    EXPECT_EQ(OwnPhotoCards(data()).size(), 1u);
}

// Each case stores the same picture with another orientation tag and expects the quarters to have
// moved. With 6 the stored picture is turned a quarter clockwise: its bottom left comes to the top
// left and its top left to the top right.
TEST_F(PhotoImportTest, AJpegIsTurnedTheWayItsExifOrientationSays) {
    using testing::kBottomLeft, testing::kBottomRight, testing::kTopLeft, testing::kTopRight;
    struct Case {
        int orientation;
        // What the child sees in each quarter: top left, top right,
        // bottom left, bottom right.
        SDL_Color seen[4];
    };
    const Case cases[] = {
        {0, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},     // no EXIF at all
        {1, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
        {3, {kBottomRight, kBottomLeft, kTopRight, kTopLeft}},     // upside down
        {6, {kBottomLeft, kTopLeft, kBottomRight, kTopRight}},     // held turned right
        {8, {kTopRight, kBottomRight, kTopLeft, kBottomLeft}},     // held turned left
    };
    // Already square, so no cropping mixes with the turning.
    SurfacePtr square = Quarters(64, 64);
    for (const Case& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        const fs::path photo = photos() / ("turned-" + std::to_string(c.orientation) + ".jpg");
        testing::SaveJpeg(*square, photo, c.orientation);
        const PhotoImport imported = ImportPhoto(photo, data());
        ASSERT_TRUE(imported.ok) << imported.why;
        // The middles of the four quarters, in the same order as Case::seen; the middle is far
        // from the edges where neighbouring colours blend.
        const float places[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
        for (int quarter = 0; quarter < 4; ++quarter)
            EXPECT_TRUE(Near(PhotoColorAt(imported.copy, places[quarter][0], places[quarter][1]), c.seen[quarter]))
                << "quarter " << quarter;
    }
}

TEST_F(PhotoImportTest, ADamagedOrEnormousPhotoIsSkippedWithItsReasonAndNothingWritten) {
    SurfacePtr picture = Quarters(40, 40);
    testing::SavePng(*picture, photos() / "whole.png");
    // Half of a real PNG still starts like one, so it gets past the check of the file type and
    // fails only in the decoder.
    std::vector<unsigned char> cut = testing::Bytes(photos() / "whole.png");
    cut.resize(cut.size() / 2);
    testing::WriteBytes(photos() / "cut.png", cut);
    // Only a header that claims the size. Decoded at four bytes a pixel it would need 1.6 GB, so
    // it has to be refused by the size it states.
    testing::WriteBytes(photos() / "huge.png", testing::PngHeaderOnly(20000, 20000));
    testing::WriteBytes(photos() / "notes.txt", {'h', 'e', 'l', 'l', 'o', '\n'});
    testing::WriteBytes(photos() / "broken.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'});
    const struct {
        const char* file;
        const char* why;
    } cases[] = {
        {"cut.png", "cannot be decoded"},
        {"huge.png", "20000 x 20000 pixels, more than the 8192 a side"},
        {"notes.txt", "neither a PNG nor a JPEG"},
        {"broken.jpg", "cut short or damaged"},
        {"missing.png", "No such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const PhotoImport imported = ImportPhoto(photos() / c.file, data());
        EXPECT_FALSE(imported.ok);
        EXPECT_NE(imported.why.find(c.why), std::string::npos) << imported.why;
    }
    // Looked at after all the cases, so a card left behind by any one of them would show up here.
    EXPECT_TRUE(OwnPhotoCards(data()).empty());
}

TEST_F(PhotoImportTest, TheCardsAreNeverWrittenThroughALink) {
    testing::ScratchFolder elsewhere("photo-elsewhere");
    // The link has to stand before the first import, in the place where the cards folder would
    // otherwise be made.
    fs::create_directory_symlink(elsewhere.path(), data() / kPhotoCardsFolder);
    SurfacePtr picture = Quarters(40, 40);
    testing::SavePng(*picture, photos() / "cat.png");
    const PhotoImport imported = ImportPhoto(photos() / "cat.png", data());
    EXPECT_FALSE(imported.ok);
    EXPECT_NE(imported.why.find("is a link"), std::string::npos) << imported.why;
    // The refusal alone is not enough: nothing may have been written at the link's far end before
    // it was noticed.
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

TEST_F(PhotoImportTest, ThePhotosFolderIsMadeIntoCardsWithOneLineForEachPhotoSkipped) {
    SurfacePtr picture = Quarters(50, 30);
    testing::SavePng(*picture, photos() / "a.png");
    // Taller than wide as stored, but orientation 6 turns it on its side, so the folder mixes both
    // formats and a turned photo.
    testing::SaveJpeg(*Quarters(30, 50), photos() / "b.jpg", 6);
    testing::WriteBytes(photos() / "damaged.jpg", {0xFF, 0xD8, 0xFF, 0x00});
    // The result counts the cards newly made, not the photos found: two here, and none on the
    // second run below.
    EXPECT_EQ(ImportDroppedPhotos(data(), log_.log()), 2);
    EXPECT_EQ(OwnPhotoCards(data()).size(), 2u);
    // Counts only the lines about this photo, since the libraries write to the same log. It is
    // taken before the second run, which could add lines of its own.
    int damaged_lines = 0;
    for (const std::string& line : log_.lines())
        if (line.find("\"damaged.jpg\" is skipped") != std::string::npos) ++damaged_lines;
    EXPECT_EQ(damaged_lines, 1);
    // The next start finds the cards made: none is added again.
    EXPECT_EQ(ImportDroppedPhotos(data(), log_.log()), 0);
    EXPECT_EQ(OwnPhotoCards(data()).size(), 2u);
}

}  // namespace
}  // namespace meadow
