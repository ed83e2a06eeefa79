#include "bonus/controller_bonus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bonus/bonus_scene_fixture.h"
#include "state/config.h"

namespace meadow {
namespace {

using testing::BonusSceneTest;
using testing::kBoard;
using testing::kBoardBackAfterThirdTap;
using testing::kReturnStartsAfterThirdTap;

std::vector<int> Range(int first, int last) {
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

float Distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST_F(BonusSceneTest, TheEggLooksTakeTurnsAndTheFirstVisitOffersTheFirstSticker) {
    std::vector<std::string> looks;
    for (int visit = 1; visit <= 4; ++visit) {
        Visit();
        looks.push_back(EggPicture());
        if (visit == 1) {
            EXPECT_EQ(StickerPicture(), "1");
        }
    }
    EXPECT_EQ(looks, (std::vector<std::string>{"egg_0_whole", "egg_1_whole", "egg_2_whole", "egg_0_whole"}));
}

TEST_F(BonusSceneTest, TheEggSlidesInFromOffScreenAndShakesInItsPlace) {
    Visit();
    const double arrived = Driver().now();
    const Vec3 place{0, -3, 0};
    EXPECT_LT(Sticker().world_position().x, -3.75f - 1.0f);  // still off the left edge
    EXPECT_TRUE(Sticker().active_self());
    RunUntil(arrived + 0.55);
    EXPECT_EQ(Sticker().world_position(), place);
    float widest = 0;
    while (Driver().now() < arrived + 1.55) {
        Driver().Step();
        widest = std::max(widest, Distance(Sticker().world_position(), place));
    }
    EXPECT_GT(widest, 0.05f);
    EXPECT_LE(widest, 0.2f * std::sqrt(2.f) + 1e-4f);
    RunUntil(arrived + 1.65);
    EXPECT_EQ(Sticker().world_position(), place);
}

// The cupboard across visits: the slots shown, the sticker offered, the
// slot it flies to and what the next visit shows.
struct CupboardCase {
    const char* name;
    int sticker_index;
    int flags_set;
    std::vector<int> shown;
    std::string offered;
    int flies_to;
    std::string next_offered;
    std::vector<int> next_shown;
};

void PrintTo(const CupboardCase& c, std::ostream* out) { *out << c.name; }

class CupboardTest : public BonusSceneTest, public ::testing::WithParamInterface<CupboardCase> {};

TEST_P(CupboardTest, ShowsTheSetBeingFilledAndFlysTheStickerToItsSlot) {
    const CupboardCase& c = GetParam();
    Config::StickerIndex = c.sticker_index;
    SetFirstFlags(c.flags_set);

    Visit();
    EXPECT_EQ(ShownSlots(), c.shown);
    EXPECT_EQ(StickerPicture(), c.offered);
    const double third = TapEggThreeTimes();
    RunUntil(third + 3.1);  // flown and shrunk back
    EXPECT_EQ(Sticker().world_position(), Slot(c.flies_to).world_position());
    EXPECT_EQ(Sticker().local_scale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(Config::StickerIndex, c.sticker_index + 1);
    RunUntil(third + kBoardBackAfterThirdTap);
    ASSERT_EQ(ActiveScene(), kBoard);

    Visit();
    EXPECT_EQ(StickerPicture(), c.next_offered);
    EXPECT_EQ(ShownSlots(), c.next_shown);
}

INSTANTIATE_TEST_SUITE_P(
    Visits, CupboardTest,
    ::testing::Values(CupboardCase{"FirstSticker", 0, 0, {}, "1", 1, "2", {1}},
                      CupboardCase{"LastOfTheFirstSet", 15, 15, Range(1, 15), "16", 16, "17", {}},
                      CupboardCase{"SecondOfTheSecondSet", 17, 1, {17}, "18", 18, "19", {17, 18}},
                      CupboardCase{"LastOfTheCycle", 31, 15, Range(17, 31), "32", 32, "1", {}}),
    [](const ::testing::TestParamInfo<CupboardCase>& info) { return std::string(info.param.name); });

// A window turned during a visit: the egg is where the landscape layout
// puts it, a sticker that has set off for the cupboard lands in its slot
// where the cupboard now stands, and the visit goes on as it would.
TEST_F(BonusSceneTest, AWindowTurnedDuringAVisitKeepsTheEggAndTheStickerInTheirPlaces) {
    struct Moment {
        const char* name;
        double after_third_tap;  // negative: before the egg is tapped at all
        bool flown;
    };
    for (const Moment& m : {Moment{"while the egg slides in", -1, false}, Moment{"while the sticker flies", 2.5, true},
                            Moment{"once it has landed", 3.2, true}}) {
        SCOPED_TRACE(m.name);
        engine().camera().SetViewport(540, 960);
        Visit();
        double third = 0;
        if (m.after_third_tap < 0) {
            Driver().RunFor(0.25);
        } else {
            third = TapEggThreeTimes();
            RunUntil(third + m.after_third_tap);
        }
        const Vec3 portrait_cupboard = Object("Cupboard").world_position();
        engine().camera().SetViewport(1600, 900);
        Driver().Step();
        EXPECT_NE(Object("Cupboard").world_position(), portrait_cupboard);
        if (m.flown) {
            EXPECT_EQ(Sticker().world_position(), Slot(1).world_position());
            RunUntil(third + kBoardBackAfterThirdTap);
            EXPECT_EQ(ActiveScene(), kBoard);
            EXPECT_EQ(Config::StickerIndex, 1);
            Config::ResetToProcessStart();
            Config::PreviousScene = kBoard;
        } else {
            // The egg's landscape place, left of the middle on the left of the cupboard.
            EXPECT_LT(Sticker().world_position().x, Object("Cupboard").world_position().x - 3);
            EXPECT_FLOAT_EQ(Sticker().world_position().y, -0.6f);
            EXPECT_TRUE(Driver().Tap("Egg"));
        }
    }
    engine().camera().SetViewport(540, 960);
}

TEST_F(BonusSceneTest, TwoQuickTapsDuringTheSlideInCrackAndCrushTheEgg) {
    Visit();
    const double arrived = Driver().now();
    RunUntil(arrived + 0.3);
    ASSERT_GT(Egg().world_position().x, -3.75f + 1.0f);  // a finger can reach it
    EXPECT_TRUE(Driver().Tap("Egg"));
    EXPECT_EQ(EggPicture(), "egg_0_cracked");
    EXPECT_TRUE(Driver().Tap("Egg"));
    EXPECT_EQ(EggPicture(), "egg_end_1");
    EXPECT_TRUE(engine().tweens().IsTweening(Sticker(), TweenProperty::Position));  // still sliding
    EXPECT_EQ(Driver().mixer().ClipsHeard("AudioSource"), (std::vector<std::string>{"drag", "egg_open", "crushed"}));
}

TEST_F(BonusSceneTest, AFourthTapNeverArrives) {
    Visit();
    TapEggThreeTimes();
    EXPECT_FALSE(Egg().button->enabled);
    EXPECT_FALSE(Driver().Tap("Egg"));
}

TEST_F(BonusSceneTest, AVisitIsHeardInOrderOnTheInterfaceSource) {
    PlayVisit();
    EXPECT_EQ(Driver().mixer().ClipsHeard("AudioSource"),
              (std::vector<std::string>{"drag", "egg shake", "egg_open", "crushed", "trinkels", "surprise_voice",
                                        "drag"}));
}

TEST_F(BonusSceneTest, TheOpenedEggFadesAwayInAboutASecond) {
    Visit();
    TapEggThreeTimes();
    int frames = 1;  // the third tap's own frame
    while (Egg().image->color.a > 0 && frames < 120) {
        Driver().Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 2);
    EXPECT_LE(Egg().image->color.a, 0.f);
    EXPECT_EQ(Egg().image->color.r, 1.f);
    // Gone, it stands over nothing any more.
    Driver().Step();
    EXPECT_FALSE(Egg().image->shown);
    EXPECT_FALSE(engine().IsPressable(Egg()));
}

TEST_F(BonusSceneTest, TheStickerSparklesAsItGrowsAndFliesAtTwoSeconds) {
    Visit();
    const double third = TapEggThreeTimes();
    RunUntil(third + 1.5);
    EXPECT_NE(Driver().Find("Sparkle"), nullptr);
    EXPECT_GT(Sticker().local_scale().x, 1.5f);
    RunUntil(third + 2.0);
    EXPECT_EQ(Driver().Find("Sparkle"), nullptr);
    EXPECT_GT(Sticker().local_scale().x, 2.9f);
    EXPECT_EQ(Config::StickerIndex, 1);  // counted as the flight begins
    EXPECT_TRUE(Config::StickerStatus[0]);
}

// Once the sticker has landed the cupboard stays to be looked at for three
// seconds, or until the child taps anywhere; then the game fades back to
// the board, as every change of screen does. A tap before the landing is
// the child still watching the flight.
struct LookCase {
    const char* name;
    double tapped_after;  // seconds after the third tap; negative: no tap
    double fade_started_by;  // the end of the frame that starts the fade
};

// A tap is delivered in the frame that follows it.
constexpr double kOneFrame = 1.0 / 60;

void PrintTo(const LookCase& c, std::ostream* out) { *out << c.name; }

class LookAtTheCupboardTest : public BonusSceneTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookAtTheCupboardTest, TheCupboardStaysUntilTheLookIsOverThenTheBoardFadesIn) {
    const LookCase& c = GetParam();
    Visit();
    const double third = TapEggThreeTimes();
    double fade_started_at = -1;
    bool tapped = false;
    while (Driver().now() < third + kBoardBackAfterThirdTap && ActiveScene() != kBoard) {
        if (!tapped && c.tapped_after >= 0 && Driver().engine().clock().Reached(third + c.tapped_after)) {
            engine().QueueTap(Driver().ScreenCentreOf(Object("Cupboard")));
            tapped = true;
        }
        Driver().Step();
        if (fade_started_at < 0 && Driver().Find("Fader")) fade_started_at = Driver().now();
    }
    EXPECT_NEAR(fade_started_at, third + c.fade_started_by, 1e-6);
    EXPECT_EQ(ActiveScene(), kBoard);
    EXPECT_EQ(BoardStarts(), 1);
}

// While the child looks nothing moves, so a host that sleeps between
// frames (the browser tab) sleeps until the look is over.
TEST_F(BonusSceneTest, WhileTheChildLooksAtTheCupboardTheGameWaitsWithoutFrames) {
    Visit();
    const double third = TapEggThreeTimes();
    RunUntil(third + 4.0);
    EXPECT_EQ(ActiveScene(), "BonusScene");
    EXPECT_FALSE(engine().NeedsFrames());
    EXPECT_NEAR(engine().NextWakeTime(), third + kReturnStartsAfterThirdTap, 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, LookAtTheCupboardTest,
    ::testing::Values(LookCase{"LookedAtToTheEnd", -1, kReturnStartsAfterThirdTap},
                      LookCase{"TappedDuringTheFlight", 2.5, kReturnStartsAfterThirdTap},
                      LookCase{"TappedOnceLanded", 4.0, 4.0 + kOneFrame}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

// The back button while the sticker is on its way: LoadPreviousScene sets
// the flag at once and its fade brings the board a little later.
struct BackCase {
    const char* name;
    double pressed_after;      // seconds after the third tap
    double fade_loads_after;
    bool sticker_won;
};

void PrintTo(const BackCase& c, std::ostream* out) { *out << c.name; }

class BackButtonTest : public BonusSceneTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackButtonTest, TheBoardStartsOnceAndTheStickerCountsOnlyOnceMarked) {
    const BackCase& c = GetParam();
    Config::StickerIndex = 3;
    SetFirstFlags(3);
    Visit();
    const double third = TapEggThreeTimes();
    RunUntil(third + c.pressed_after);
    Config::backfrombonus = true;
    RunUntil(third + c.fade_loads_after);
    engine().scenes().RequestLoad(Config::PreviousScene);
    Driver().RunFor(3);

    EXPECT_EQ(ActiveScene(), kBoard);
    EXPECT_EQ(BoardStarts(), 1);
    EXPECT_EQ(Config::StickerIndex, c.sticker_won ? 4 : 3);
    EXPECT_EQ(Config::StickerStatus[3], c.sticker_won);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, BackButtonTest,
    ::testing::Values(BackCase{"LeftBeforeTheStickerIsMarked", 1.0, 1.5, false},
                      BackCase{"PressedBeforeTheMarkFadedAfterIt", 1.5, 2.5, true},
                      BackCase{"PressedDuringTheFlight", 2.5, 4.0, true},
                      BackCase{"PressedWhileTheChildLooks", 4.0, 5.0, true}),
    [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

TEST_F(BonusSceneTest, AVisitLeftEarlyOffersTheSameStickerWithTheNextEgg) {
    Visit();
    TapEggThreeTimes();
    Config::backfrombonus = true;
    engine().scenes().RequestLoad(Config::PreviousScene);
    Driver().Step();
    Visit();
    EXPECT_EQ(StickerPicture(), "1");
    EXPECT_EQ(EggPicture(), "egg_1_whole");
    EXPECT_FALSE(Config::backfrombonus);  // a new visit leaves by itself again
}

TEST_F(BonusSceneTest, WithNoBoardToGoBackToItSaysSoAndStays) {
    Config::PreviousScene.clear();
    Visit();
    const double third = TapEggThreeTimes();
    RunUntil(third + kBoardBackAfterThirdTap);
    EXPECT_EQ(ActiveScene(), "BonusScene");
    EXPECT_TRUE(log_.Contains("no board to go back to"));
}

}  // namespace
}  // namespace meadow
