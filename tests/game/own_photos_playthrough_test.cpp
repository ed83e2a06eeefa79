// The family's own photos, end to end on the headless game: photos made in
// the test (PNG and JPEG, one turned by its EXIF block, one damaged) are
// made into cards, the set is offered on "Pick your pictures!", a board is
// dealt with them and won by taps, and each found pair is cheered with the
// applause. Too few photos for the chosen board greys the set and says how
// many are missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/game_controller.h"
#include "platform/app/launch_options.h"
#include "platform/audio/audio_source.h"
#include "platform/host/own_photos.h"
#include "platform/sdl/photo_import.h"
#include "platform/store/memory_store.h"
#include "state/asset_catalogue.h"
#include "state/config.h"
#include "support/menu_scene_source.h"
#include "support/photo_fixtures.h"
#include "support/scratch_folder.h"
#include "support/whole_game.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

class OwnPhotosGame : public ::testing::Test {
protected:
    // A failed assertion here skips the test's body but still runs TearDown, which copes with a
    // game that was never opened.
    void SetUp() override {
        ASSERT_TRUE(fs::exists("scenes/Objects_Menu.json")) << "run the tests from the build folder";
        ASSERT_FALSE(scratch_.path().empty());
        Config::ResetToProcessStart();
        media_ = testing::GeneratedMedia(log_.log());
    }
    // The game goes first, while the shared state its scenes use is still in place.
    void TearDown() override {
        game_.reset();
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
    }

    // The photos are handed over as the game is built, so they must be ready before this call.
    // Assigning to game_ builds the new game before the old one is destroyed; a test that opens
    // several must reset game_ in between. The fixed seed keeps the deal the same from run to run.
    void Open(Difficulty difficulty, std::vector<Picture> photos) {
        LaunchOptions launch;
        launch.start_scene = "Objects_Menu";
        launch.difficulty = difficulty;
        launch.seed = 11;
        game_ = std::make_unique<testing::WholeGame>(
            launch, testing::WholeGame::Services{media_, store_, log_.log(), {}}, std::move(photos));
        game_->driver().mixer().set_recording(true);
    }
    Engine& engine() { return game_->engine(); }
    SceneObject* Find(const std::string& name) { return engine().scenes().Find(name); }
    // Null while the active scene has no board, so it also serves as a test of readiness. The
    // controller belongs to its scene and must be looked up again after a scene change.
    GameController* Board() {
        SceneObject* board = Find("Board");
        return board ? board->FindController<GameController>() : nullptr;
    }
    void Tap(const SceneObject& object) { game_->Tap(object); }
    template <class Ready>
    bool FramesUntil(Ready ready, double seconds) { return game_->FramesUntil(ready, seconds); }
    // The menu with its buttons landed, the last one too.
    bool MenuShown() {
        const bool opened = FramesUntil([&] {
            return engine().scenes().active_scene_name() == "Objects_Menu" && Find("5") && engine().IsPressable(*Find("5"));
        }, 10);
        // Button "5" being pressable does not prove that "6" has landed. Without these extra
        // frames, "6" could be refused because it is still moving, and the tests would take that
        // for a greyed set.
        for (int frame = 0; frame < 90; ++frame) game_->Frame();
        return opened;
    }

    CapturedLog log_;
    MediaCatalogue media_;
    MemoryStore store_;
    testing::ScratchFolder scratch_{"own-photos"};
    // Declared last and so destroyed first, before the log, media and store its services were
    // built from.
    std::unique_ptr<testing::WholeGame> game_;
};

TEST_F(OwnPhotosGame, PhotosAreMadeIntoABoardThatIsWonWithApplauseForEachPair) {
    const fs::path photos = scratch_.path() / kPhotosDropFolder;
    fs::create_directories(photos);
    {
        // Lives to the end of the block, so the libraries are there while the photos are saved and
        // imported, and are released before the game opens.
        const SdlLibraries libraries(log_.log(), SdlLibraries::Wants{});
        testing::SavePng(*testing::Quarters(80, 60), photos / "garden.png");
        testing::SaveJpeg(*testing::Quarters(60, 90), photos / "grandpa.jpg");
        testing::SaveJpeg(*testing::Quarters(70, 70, 6), photos / "baby.jpg", 6);
        // The name looks like a picture's, but the file stops after its header, so it can be found
        // out only by reading it. Hence 3 cards from 4 files.
        testing::WriteBytes(photos / "damaged.png", testing::PngHeaderOnly(50, 50));
        EXPECT_EQ(ImportDroppedPhotos(scratch_.path(), log_.log()), 3);
    }
    int damaged_lines = 0;
    // Each comparison adds 0 or 1, so this counts lines that name the file, not mentions within a
    // line.
    for (const std::string& line : log_.lines()) damaged_lines += line.find("damaged.png") != std::string::npos;
    EXPECT_EQ(damaged_lines, 1) << "the damaged photo is said once, and skipped";
    std::vector<Picture> cards = OwnPhotoCards(scratch_.path());
    ASSERT_EQ(cards.size(), 3u);
    Open(Difficulty::Easy, cards);

    ASSERT_TRUE(MenuShown());
    ASSERT_TRUE(engine().IsPressable(*Find("6"))) << "three photos are enough for an Easy board";
    // Passes if the notice is absent as well as if it is hidden.
    EXPECT_FALSE(Find("Missing") && Find("Missing")->active_in_hierarchy());
    Tap(*Find("6"));
    // Everything is looked up again on each try, since the menu's objects go away when the board's
    // scene replaces them.
    ASSERT_TRUE(FramesUntil([&] {
        const SceneObject* start = Find("Btn_Start");
        return Board() && start && engine().IsPressable(*start);
    }, 10)) << "the photo set did not open an Easy board";
    Tap(*Find("Btn_Start"));
    // Valid while this board's scene stays loaded. The last wait of the test reads Config alone,
    // so the board may be left by then.
    GameController& board = *Board();
    // The cards do not have to take taps at once after Start, so the first one is waited for.
    ASSERT_TRUE(FramesUntil([&] { return engine().IsPressable(*board.FirstGroup.at(0)); }, 5));

    // Every face is one of the family's cards, each of them once.
    std::set<std::string> dealt;
    for (const SceneObject* card : board.FirstGroup) {
        ASSERT_TRUE(card->image && card->image->picture);
        EXPECT_EQ(fs::path(card->image->picture->file).parent_path(), scratch_.path() / kPhotoCardsFolder);
        dealt.insert(card->image->picture->file);
    }
    // FirstGroup holds one card of each pair. With three pairs, a photo dealt twice would leave
    // two files in the set instead of three.
    EXPECT_EQ(dealt.size(), 3u);

    const int level_before = Config::EasylevelCount;
    for (std::size_t pair = 0; pair < board.FirstGroup.size(); ++pair) {
        // Marks the end of the record before the taps, so that sounds from the start or from
        // earlier pairs are not counted again.
        const std::size_t heard_before = game_->driver().audio_record().size();
        // Cards at the same index in the two groups match, so the board is won without a wrong
        // pair.
        Tap(*board.FirstGroup[pair]);
        Tap(*board.SecondGroup[pair]);
        std::vector<std::string> voices;
        for (auto it = game_->driver().audio_record().begin() + static_cast<std::ptrdiff_t>(heard_before);
             it != game_->driver().audio_record().end(); ++it)
            if (it->source_name == "ObjectAudio") voices.push_back(it->clip);
        // Exactly one sound from this source is allowed: a spoken name beside the applause, or
        // applause played twice, would fail.
        EXPECT_EQ(voices, std::vector<std::string>{"clapps"}) << "pair " << pair << " was not cheered";
        // The next card must be pressable before it is tapped. After the last pair there is no
        // next card, so with three pairs the wait runs after pairs 0 and 1.
        if (pair + 1 < board.FirstGroup.size()) {
            ASSERT_TRUE(FramesUntil([&] { return engine().IsPressable(*board.FirstGroup[pair + 1]); }, 3));
        }
    }
    EXPECT_TRUE(FramesUntil([&] { return Config::EasylevelCount == level_before + 1; }, 5))
        << "the photo board was not won";
}

// Photos a grown-up adds while the game runs (from the corner, in a
// browser) are read again and offered the next time the sets are shown.
TEST_F(OwnPhotosGame, PhotosAddedWhileTheGameRunsAreOfferedOnTheNextVisit) {
    Open(Difficulty::Easy, {});
    ASSERT_TRUE(MenuShown());
    ASSERT_FALSE(engine().IsPressable(*Find("6")));

    std::vector<Picture> saved;
    for (int i = 0; i < 3; ++i)
        saved.push_back(Picture{.name = "photo-" + std::to_string(i), .file = "photo.png", .width = 1.6f, .height = 2});
    // Set before the photos are picked, because the picker below answers at once and the new
    // photos are read during that call.
    game_->setup().set_own_photos_reader([&saved] { return saved; });
    // Stands in for the browser and reports three photos straight away, so the catalogue can be
    // checked with no frame in between. The caller's own callback is empty: reading the photos
    // again is the game's work.
    engine().app().set_photo_picker([](std::function<void(int)> done) { done(3); });
    engine().app().PickPhotos({});
    ASSERT_TRUE(AssetCatalogue::PhotoSprites);
    EXPECT_EQ(AssetCatalogue::PhotoSprites->size(), 3u);

    engine().scenes().RequestLoad("Objects_Menu");
    // The old menu is still active and would satisfy MenuShown, so a frame is run first to let the
    // requested load happen.
    game_->Frame();
    ASSERT_TRUE(MenuShown());
    EXPECT_TRUE(engine().IsPressable(*Find("6"))) << "the three new photos are enough for an Easy board";
    EXPECT_FALSE(Find("Missing")->active_in_hierarchy());
}

TEST_F(OwnPhotosGame, TooFewPhotosForTheChosenBoardGreyTheSetWithTheCountMissing) {
    // The text gives what the board needs less what there is: Easy needs 3, so 2 photos leave "1
    // more photo", in the singular; Normal needs 6, so 3 leave "3 more photos". For Hard, 8 are
    // enough.
    const struct {
        Difficulty difficulty;
        int photos;
        const char* missing;  // empty: the set can be played
    } cases[] = {
        {Difficulty::Easy, 0, "3 more photos"},
        {Difficulty::Easy, 2, "1 more photo"},
        {Difficulty::Easy, 3, ""},
        {Difficulty::Normal, 3, "3 more photos"},
        {Difficulty::Hard, 8, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.photos) + " photos, difficulty " + std::to_string(static_cast<int>(c.difficulty)));
        std::vector<Picture> photos;
        for (int i = 0; i < c.photos; ++i)
            photos.push_back(Picture{.name = "photo-" + std::to_string(i), .file = "photo.png", .width = 1.6f, .height = 2});
        Config::ResetToProcessStart();
        Open(c.difficulty, photos);
        ASSERT_TRUE(MenuShown());
        const SceneObject& button = *Find("6");
        const SceneObject* missing = Find("Missing");
        // The notice must exist with its text in every case; when enough photos are there it is
        // hidden, not left out.
        ASSERT_TRUE(missing && missing->text);
        if (*c.missing) {
            EXPECT_FALSE(engine().IsPressable(button));
            EXPECT_NE(button.image->color, kWhite) << "not greyed";
            EXPECT_TRUE(missing->active_in_hierarchy());
            EXPECT_EQ(missing->text->text, c.missing);
        } else {
            EXPECT_TRUE(engine().IsPressable(button));
            EXPECT_EQ(button.image->color, kWhite);
            EXPECT_FALSE(missing->active_in_hierarchy());
        }
        // Closes this case's game before its catalogue is emptied and before the next Open. The
        // button and notice above belong to its scene and must not be used after this.
        game_.reset();
        AssetCatalogue::Clear();
    }
}

}  // namespace
}  // namespace meadow
