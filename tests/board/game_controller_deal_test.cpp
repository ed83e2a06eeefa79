// The board before play: start, deal, shuffle, covers, preview, and boards
// whose designer data is wrong.

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "board/board_fixture.h"
#include "platform/engine/picture_check.h"

namespace meadow {
namespace {

using testing::BoardOptions;
using testing::BoardTest;
using testing::PairsOnBoard;

// Opens boards through the shared fixture and checks what the controller has set up by the time
// play can begin. The table-driven tests share one order: relaunch, write Config or
// AssetCatalogue, then open the scene, because the level, category, cover position and pictures
// are taken up while the board opens. After that the driver moves time on by frames or seconds,
// and the tests read card faces, covers, labels, recorded sounds and logged errors. Two fixture
// hooks, before_load and tamper, carry changes that cannot be made through that shared state.
// Later tests also play a board to its win, to see what the deal leads to.
class BoardStartTest : public BoardTest {};

// The four levels differ in the later rows (4, 7, 9, 3), so a label that took another difficulty's
// level would show the wrong number. In the first-run rows they are all 1.
struct StartCase {
    const char* scene;
    int easy_level, normal_level, hard_level, tiny_level, coins;
    const char* level_label;
};

TEST_F(BoardStartTest, LabelsTheLevelOfItsDifficultyAndTheCoins) {
    const StartCase cases[] = {
        {"GameScene_Easy", 1, 1, 1, 1, 0, "Level 1"},  // a first run
        {"GameScene_Tiny", 1, 1, 1, 1, 0, "Level 1"},
        {"GameScene_Easy", 4, 7, 9, 3, 37, "Level 4"},
        {"GameScene_Normal", 4, 7, 9, 3, 37, "Level 7"},
        {"GameScene_Hard", 4, 7, 9, 3, 120, "Level 9"},
        {"GameScene_Tiny", 4, 7, 9, 3, 37, "Level 3"},
        {"SomeOtherBoard", 4, 7, 9, 3, 37, ""},  // not a board of ours: the label stays as laid out
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.scene);
        Relaunch();
        Config::EasylevelCount = c.easy_level;
        Config::NormallevelCount = c.normal_level;
        Config::HardlevelCount = c.hard_level;
        Config::TinylevelCount = c.tiny_level;
        Config::CoinsCount = c.coins;
        // Set to true beforehand, so that finding it false below proves that opening the board
        // cleared it.
        Config::NextClicked = true;
        Open({.scene = c.scene});
        EXPECT_EQ(Text("LevelNum"), c.level_label);
        EXPECT_EQ(Text("CoinsText"), std::to_string(c.coins));
        EXPECT_FALSE(Config::NextClicked);
        EXPECT_EQ(ErrorLines(), 0);
    }
}

TEST_F(BoardStartTest, StartsTheMusicThenPlaysUi26AndReadsTheCameraShape) {
    Open({.width = 600, .height = 800});
    const auto& record = Driver().audio_record();
    // An assertion rather than an expectation, because the lines below index both entries. It also
    // rules out a third sound during opening.
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0].source_name, "BgMusic");
    EXPECT_EQ(record[0].clip, "meadow_theme");
    EXPECT_EQ(record[1].source_name, "AudioSource");
    EXPECT_EQ(record[1].clip, "Ui_26");
    // 600 / 800 is 0.75, which a float holds exactly, so plain equality is enough.
    EXPECT_EQ(Board().Aspect, 0.75f);
    EXPECT_EQ(Board().btnlist, Board().AllBtns);
}

TEST_F(BoardStartTest, DealsOnePictureToBothCardsOfAPairAndNoPictureTwice) {
    const std::set<std::string> animals(kAnimals.begin(), kAnimals.end());
    for (const char* scene : {"GameScene_Tiny", "GameScene_Easy", "GameScene_Normal", "GameScene_Hard"}) {
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(std::string(scene) + " seed " + std::to_string(seed));
            Relaunch();
            Open({.scene = scene, .seed = seed});
            // Fresh for each board: a picture may come back under another seed, but not on a
            // second pair of the same deal.
            std::set<std::string> dealt;
            for (int pair = 0; pair < PairsOnBoard(scene); ++pair) {
                const std::string& face = Face(FirstOf(pair));
                EXPECT_EQ(Face(SecondOf(pair)), face);
                EXPECT_TRUE(animals.count(face)) << face;
                // insert reports false in its second member when the picture is already in the
                // set, which is how a repeat is caught.
                EXPECT_TRUE(dealt.insert(face).second) << face << " is on two pairs";
            }
            for (const SceneObject* card : Board().AllBtns) EXPECT_EQ(CoverPicture(card->name()), "animal_cover0");
        }
    }
}

TEST_F(BoardStartTest, ShufflesTheCardsOverThePlacesOfTheLayoutAndFliesThemInFromTheOrigin) {
    // Gathered over all five seeds and checked once at the end, since a single shuffle may rightly
    // leave every card where it was.
    bool some_card_moved = false;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Relaunch();
        Open({.scene = "GameScene_Hard", .seed = seed});
        const std::vector<SceneObject*>& cards = Board().AllBtns;
        ASSERT_EQ(Board().AllPositions.size(), cards.size());
        for (std::size_t slot = 0; slot < cards.size(); ++slot) {
            // The list of places keeps the layout's order; it is the cards that are shuffled over
            // it. The landing check below relies on this.
            EXPECT_EQ(Board().AllPositions[slot], LayoutPlace(static_cast<int>(slot)));
            // One frame into a one-second flight: still close to the origin.
            const Vec3 at = cards[slot]->world_position();
            EXPECT_LT(std::hypot(at.x, at.y), 1.0f) << cards[slot]->name();
        }
        Driver().RunFor(1.0);
        std::vector<int> card_at_place(cards.size(), 0);
        for (std::size_t slot = 0; slot < cards.size(); ++slot) {
            const auto place = std::find(Board().AllPositions.begin(), Board().AllPositions.end(),
                                         cards[slot]->world_position());
            // Has to stop the test here: with no place found, the subtraction below would give an
            // index one past the end of card_at_place.
            ASSERT_NE(place, Board().AllPositions.end()) << cards[slot]->name() << " landed off the layout";
            ++card_at_place[place - Board().AllPositions.begin()];
            some_card_moved |= !(cards[slot]->world_position() == LayoutPlace(static_cast<int>(slot)));
        }
        // Sixteen cards on sixteen places: if two shared a place, its count would be 2 and
        // another's 0. All ones therefore means that each place holds exactly one card.
        EXPECT_TRUE(std::all_of(card_at_place.begin(), card_at_place.end(), [](int n) { return n == 1; }));
    }
    EXPECT_TRUE(some_card_moved);
}

// Follows one cover position through a win and the reload. In the Normal row it starts at 2, the
// win makes it 3, and 3 is what Config holds until the next board opens; that board finds no cover
// there and shows animal_cover0. In the alphabet row 2 is already past the end, so the board
// counts from 0 and the win leaves 1.
struct CoverCase {
    const char* scene;
    const char* category;
    int cover_position;
    const char* cover_on_this_board;
    int position_after_the_win;
    const char* cover_on_the_next_board;
};

TEST_F(BoardStartTest, CoversAdvanceAfterEasyAndNormalWinsOnlyAndStartAgainAfterTheLast) {
    const CoverCase cases[] = {
        {"GameScene_Easy", "2", 0, "animal_cover0", 1, "animal_cover1"},
        {"GameScene_Normal", "2", 2, "animal_cover2", 3, "animal_cover0"},  // past the last: the first again
        {"GameScene_Hard", "2", 1, "animal_cover1", 1, "animal_cover1"},
        // Two alphabet covers: a position left over from a category with more starts again at 0.
        {"GameScene_Easy", "0", 2, "alphabet_cover0", 1, "alphabet_cover1"},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " category " + c.category);
        Relaunch();
        Config::SpriteListName = c.category;
        Config::CardSpriteCount = c.cover_position;
        Open({.scene = c.scene});
        for (const SceneObject* card : Board().AllBtns) EXPECT_EQ(CoverPicture(card->name()), c.cover_on_this_board);

        BeginPlay();
        const double won_at = FindEveryPair();
        // The position is read one second after the win, on the first frame to reach that moment:
        // stop just short of it, then take a single step.
        StepUntilJustBefore(won_at + 1);
        Driver().Step();
        EXPECT_EQ(Config::CardSpriteCount, c.position_after_the_win);
        StepUntilJustBefore(won_at + 4);
        Driver().StepFrames(2);  // the reload is asked for, then applied
        // The cards are asked for again through Board(), because the scene has been reloaded since
        // the first check.
        for (const SceneObject* card : Board().AllBtns)
            EXPECT_EQ(CoverPicture(card->name()), c.cover_on_the_next_board);
    }
}

class BoardPreviewTest : public BoardTest {
protected:
    // Compares each card with the wanted state, so AllCovers(false) means that no cover is shown.
    // Negating AllCovers(true) would be weaker: one uncovered card would satisfy it.
    bool AllCovers(bool shown) {
        return std::all_of(Board().AllBtns.begin(), Board().AllBtns.end(),
                           [&](const SceneObject* card) { return CoverShown(card->name()) == shown; });
    }
    bool AllEnabled(bool enabled) {
        return std::all_of(Board().AllBtns.begin(), Board().AllBtns.end(),
                           [&](const SceneObject* card) { return Enabled(card->name()) == enabled; });
    }
};

TEST_F(BoardPreviewTest, ShowsEveryFaceForTwentySecondsThenCoversAndEnablesTheCards) {
    Open();
    // Lets the one-second flight of the cards finish before the preview is started.
    Driver().RunFor(1.0);
    // Read before the command, because the twenty seconds are counted from the moment it is given.
    const double began = Driver().now();
    Command("GO");
    EXPECT_EQ(Heard("AudioSource").back(), "Ui_29");
    EXPECT_TRUE(AllCovers(false));
    EXPECT_TRUE(Object("StartButton").active_self());

    // Together with the single step below this pins the end of the preview to one frame: faces
    // still showing on the last frame before 20 s, covers back on the next.
    StepUntilJustBefore(began + 20);
    EXPECT_TRUE(AllCovers(false));
    EXPECT_TRUE(AllEnabled(false));
    EXPECT_TRUE(Object("StartButton").active_self());

    Driver().Step();
    EXPECT_TRUE(AllCovers(true));
    EXPECT_TRUE(AllEnabled(true));
    EXPECT_FALSE(Object("StartButton").active_self());
}

TEST_F(BoardPreviewTest, TheStartControlEndsThePreviewForGoodAndThenGoesAway) {
    Open();
    Driver().RunFor(1.0);
    const double began = Driver().now();
    Command("GO");
    Driver().RunFor(5.0);
    ASSERT_TRUE(Driver().Tap("StartButton"));
    EXPECT_EQ(Heard("AudioSource").back(), "Ui_24");
    EXPECT_TRUE(AllCovers(true));
    EXPECT_TRUE(AllEnabled(true));
    EXPECT_FALSE(Object("StartButton").active_self());

    // A card turned now stays turned when the preview's 20 s are up.
    ASSERT_TRUE(Driver().Tap("Card0"));
    // The preview was cut short at 5 s. Running on past the 20 s mark, with three frames to spare,
    // would reveal a timer still going, as it would cover and enable Card0 again.
    StepUntilJustBefore(began + 20);
    Driver().StepFrames(3);
    EXPECT_FALSE(CoverShown("Card0"));
    EXPECT_FALSE(Enabled("Card0"));
    // Tap reports false here because the control is no longer active.
    EXPECT_FALSE(Driver().Tap("StartButton"));
}

class UnshowablePictureTest : public BoardTest {
protected:
    // The check refuses the files of one folder, as it refuses a damaged file.
    static bool Whole(const std::string& file, std::string& why) {
        if (!file.starts_with("damaged/")) return true;
        why = "is cut short";
        return false;
    }
    // Damaged only by its path: "lion" becomes "damaged/lion.png", which Whole refuses by its
    // prefix. No such file is read by the rule.
    static PictureRef Damaged(const std::string& name) {
        return std::make_shared<const Picture>(Picture{name, "damaged/" + name + ".png", 1.0f, 1.2f});
    }
    // The published set is const and shared, so the change is made in a copy and the pointer is
    // swapped for a new set. Other holders of the old set keep it unchanged. An index outside the
    // set throws from at().
    static void Replace(SharedPictures& set, std::size_t at, PictureRef picture) {
        PictureSet pictures = *set;
        pictures.at(at) = std::move(picture);
        set = std::make_shared<const PictureSet>(std::move(pictures));
    }
};

// A picture that cannot be shown would leave a blank card that still takes
// taps. The deal leaves it out: every card shows a face and a back that can
// be drawn, both cards of a pair the same face, and the board is won. The
// Hard board's eight pairs take every animal of this catalogue, so there
// one of the seven left is dealt twice.
TEST_F(UnshowablePictureTest, IsLeftOutOfTheDealAndTheBoardIsStillWon) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* said;
    };
    const Case cases[] = {
        {"a damaged face and back",
         [] {
             Replace(AssetCatalogue::AnimalSprites, 0, Damaged("lion"));
             Replace(AssetCatalogue::AnimalCovers, 0, Damaged("animal_cover0"));
         },
         "picture \"lion\" cannot be shown"},
        {"a face missing from the media catalogue", [] { Replace(AssetCatalogue::AnimalSprites, 0, nullptr); },
         "missing from the media catalogue"},
    };
    // Installed ahead of the loops, since the rule must be in force before a board deals its
    // pictures.
    before_load = [](Engine& engine) { PictureCheck::Of(engine).set_file_rule(Whole); };
    for (const Case& c : cases) {
        for (const char* scene : {"GameScene_Easy", "GameScene_Normal", "GameScene_Hard"}) {
            for (std::uint64_t seed = 1; seed <= 3; ++seed) {
                SCOPED_TRACE(std::string(c.what) + ", " + scene + ", seed " + std::to_string(seed));
                Relaunch();
                // Refills what the previous round spoiled, or the faults would pile up: the
                // damaged cover of the first case would still be there in the second. Spoiling
                // comes after this and before Open, which deals.
                FillCatalogue();
                c.spoil();
                Open({.scene = scene, .seed = seed});
                PictureCheck& check = PictureCheck::Of(Driver().engine());
                for (const SceneObject* card : Board().AllBtns) {
                    EXPECT_TRUE(check.CanShow(card->image->picture)) << card->name() << " shows " << Face(card->name());
                    // The first child of a card carries its back, the card's own image its face.
                    EXPECT_TRUE(check.CanShow(card->child(0)->image->picture)) << card->name() << "'s back";
                }
                // Only equality within a pair is checked, not that pairs differ, because the Hard
                // board has to repeat a picture here.
                for (int pair = 0; pair < PairsOnBoard(scene); ++pair)
                    EXPECT_EQ(Face(FirstOf(pair)), Face(SecondOf(pair)));
                EXPECT_TRUE(Driver().captured_log().Contains(c.said));

                BeginPlay();
                const double won = FindEveryPair();
                StepUntilJustBefore(won + 1);
                Driver().Step();
                EXPECT_EQ(Board().MatchIndex, PairsOnBoard(scene));
                EXPECT_TRUE(Object("WinMenu").active_self());
            }
        }
    }
}

class FaultyBoardTest : public BoardTest {};

// Either function may be left empty when a row spoils only the other side. The rows with dealt
// false break the pairing, the pictures, the covers or the category, without which no faces can be
// given out; the others lack a card entry, popups, labels or templates, and the faces still
// appear.
struct FaultCase {
    const char* what;
    std::function<void()> spoil_state;                // the catalogue or the shared state
    std::function<void(GameController&)> spoil_board;  // the designer's fields
    const char* said;
    bool dealt;  // whether the faces are dealt even so
};

TEST_F(FaultyBoardTest, SaysWhatIsWrongOnceAndStaysSafeToPlay) {
    const FaultCase cases[] = {
        {"groups of different lengths", {}, [](GameController& board) { board.SecondGroup.pop_back(); },
         "FirstGroup holds 3 cards but SecondGroup 2", false},
        {"an empty category", [] { AssetCatalogue::AnimalSprites = std::make_shared<const PictureSet>(); }, {},
         "category 2 has 0 pictures for 3 pairs", false},
        {"too few pictures",
         [] {
             // The reference looks into the set about to be replaced. That holds because the new
             // set is built, with its two pictures copied, before the assignment lets go of the
             // old one.
             const PictureSet& all = *AssetCatalogue::AnimalSprites;
             AssetCatalogue::AnimalSprites = std::make_shared<const PictureSet>(all.begin(), all.begin() + 2);
         },
         {}, "category 2 has 2 pictures for 3 pairs", false},
        {"a catalogue never published", [] { AssetCatalogue::Clear(); }, {}, "category 2 has 0 pictures", false},
        {"no covers", [] { AssetCatalogue::AnimalCovers.reset(); }, {}, "category 2 has no card covers", false},
        {"category 7", [] { Config::SpriteListName = "7"; }, {}, "\"7\" is not one of 0 to 6", false},
        {"category -1", [] { Config::SpriteListName = "-1"; }, {}, "\"-1\" is not one of 0 to 6", false},
        {"no category", [] { Config::SpriteListName.clear(); }, {}, "\"\" is not one of 0 to 6", false},
        {"not a number", [] { Config::SpriteListName = "2a"; }, {}, "\"2a\" is not one of 0 to 6", false},
        {"a missing card", {}, [](GameController& board) { board.AllBtns.push_back(nullptr); },
         "AllBtns names objects that are missing", true},
        {"three score popups", {}, [](GameController& board) { board.AddScorePrefabs.pop_back(); },
         "AddScorePrefabs needs 4 score popups", true},
        {"no labels, popups or templates", {},
         [](GameController& board) {
             // Seven fields are emptied at once, yet the board must still log a single error line,
             // so the problems have to be reported together.
             board.Winmenu = board.LevelNum = board.CoinsText = board.LuckyPopup = nullptr;
             board.ExplosionPref = board.Firepreafb = nullptr;
             board.AddScorePrefabs.clear();
         },
         "Winmenu needs an image and a panel", true},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        Relaunch();
        FillCatalogue();
        if (c.spoil_state) c.spoil_state();
        // Assigned even when empty, which also removes the previous row's change.
        tamper = c.spoil_board;
        Open();
        EXPECT_EQ(ErrorLines(), 1);
        EXPECT_TRUE(Driver().captured_log().Contains(c.said));
        EXPECT_EQ(!Face("Card0").empty(), c.dealt);

        // Play on, through the preview, every card and a win where the board
        // allows one (the scene is not reloaded here).
        BeginPlay();
        // Three pairs, as on the board opened by default. The results of the taps are left
        // unchecked, because an undealt board need not accept them; what matters is that playing
        // on logs nothing more.
        for (int pair = 0; pair < 3; ++pair) {
            const std::string x = "Card" + std::to_string(pair);
            Driver().Tap(x);
            Driver().Tap(x + "_Match");
            Driver().RunFor(1.3);
        }
        // With the 1.3 s after the last pair this makes 3.3 s: past the win menu, due one second
        // after a win, and short of the reload at four.
        Driver().RunFor(2.0);
        // Still the one line from opening: neither the taps nor the win may add another.
        EXPECT_EQ(ErrorLines(), 1);
    }
}

TEST_F(FaultyBoardTest, ACardButtonThatGivesNoCardIsIgnoredWithAnError) {
    Open();
    BeginPlay();
    // Calls the handler with no card, as a wrongly wired button would. The checks below want an
    // error, no card taken into InputBtns, and a board that still accepts a tap.
    Command("OnButtonClick", nullptr);
    EXPECT_TRUE(Driver().captured_log().Contains("OnButtonClick: the button gives no card"));
    EXPECT_TRUE(Board().InputBtns.empty());
    EXPECT_TRUE(Driver().Tap("Card0"));
}

}  // namespace
}  // namespace meadow
