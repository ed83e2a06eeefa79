// The difficulty screen's rate-us dialog, the grown-ups' check in front of
// the store page and the quit, on the screen as its scene file lays it out
// with the game's real pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/autoplay.h"
#include "platform/app/random.h"
#include "support/category_screen.h"

namespace meadow {
namespace {

using testing::kStorePage;
using RateUsTest = testing::CategoryScreenTest;

TEST_F(RateUsTest, WithTheSettingsPanelOpenTheDialogComesInOnlyOnceThePanelHasClosed) {
    ASSERT_TRUE(driver_->Tap("Btn_Settings"));
    driver_->RunFor(1.0);
    driver_->mixer().ClearRecord();

    Menu().EnableRateus();
    const double pressed = driver_->now();
    EXPECT_FALSE(Config::SettingsOpen);
    driver_->Step();
    EXPECT_TRUE(driver_->engine().tweens().IsTweening(Object("SettingsCard"), TweenProperty::Position));

    StepUntilJustBefore(pressed + 1.0);
    EXPECT_TRUE(Object("Settings").image->shown);
    EXPECT_FALSE(DialogShown());
    EXPECT_TRUE(Clicks().empty());  // the settings close without their click
    driver_->Step();
    EXPECT_FALSE(Object("Settings").image->shown);
    EXPECT_GT(Object("SettingsCard").world_position().y, 5.f);
    EXPECT_TRUE(DialogShown());
    ASSERT_EQ(TimesOf("Ui_17").size(), 1u);
    EXPECT_NEAR(TimesOf("Ui_17")[0], pressed + 1.0, driver_->frame_time());

    driver_->RunFor(1.0);
    EXPECT_EQ(Panel().world_position(), (Vec3{0, 0, 0}));
    // Closed by the dialog, the panel opens again as ever once the dialog is gone.
    ASSERT_TRUE(driver_->Tap("Btn_CloseRate"));
    driver_->RunFor(0.6);
    ASSERT_TRUE(driver_->Tap("Btn_Settings"));
    EXPECT_TRUE(Config::SettingsOpen);
}

TEST_F(RateUsTest, AClosingHidesTheDialogHalfASecondInAndTheNextOpeningComesToRestAtTheOrigin) {
    ASSERT_TRUE(driver_->Tap("Btn_Rate"));
    EXPECT_TRUE(DialogShown());  // at once, with its click
    EXPECT_EQ(Clicks(), std::vector<std::string>{"Ui_17"});
    driver_->RunFor(1.0);
    EXPECT_EQ(Panel().world_position(), (Vec3{0, 0, 0}));

    ASSERT_TRUE(driver_->Tap("Btn_CloseRate"));
    const double closed = TappedAt();
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"Ui_17", "Ui_17"}));
    StepUntilJustBefore(closed + 0.5);
    EXPECT_TRUE(DialogShown());
    EXPECT_GT(Panel().world_position().y, 5.f);  // nearly out at the top
    driver_->Step();
    EXPECT_FALSE(Panel().active_self());
    EXPECT_FALSE(Object("RateUs_canvas").image->shown);
    EXPECT_EQ(Panel().world_position(), (Vec3{0, 0, 0}));
    driver_->RunFor(1.0);  // the rest of the flight would have carried it off
    EXPECT_EQ(Panel().world_position(), (Vec3{0, 0, 0}));

    ASSERT_TRUE(driver_->Tap("Btn_Rate"));
    EXPECT_TRUE(DialogShown());
    driver_->RunFor(1.0);
    EXPECT_EQ(Panel().world_position(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(driver_->engine().tweens().IsTweening(Panel(), TweenProperty::Position));
}

struct GateCase {
    const char* label;
    const char* answer;  // "right", "wrong" or "close"
    bool opens_page;
};

void PrintTo(const GateCase& c, std::ostream* out) { *out << c.label; }

class GateTest : public RateUsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, TheStorePageOpensOnlyForTheRightSumAndTheDialogGoesWithIt) {
    const GateCase& c = GetParam();
    ASSERT_TRUE(driver_->Tap("Btn_Rate"));
    driver_->RunFor(1.2);
    ASSERT_TRUE(driver_->Tap("Btn_Review"));
    const double asked = TappedAt();
    EXPECT_EQ(Clicks().back(), "Ui_10");
    StepUntilJustBefore(asked + 0.5);
    EXPECT_FALSE(Gate().is_open());
    driver_->Step();
    ASSERT_TRUE(Gate().is_open());
    EXPECT_EQ(Clicks().back(), "Ui_17");
    EXPECT_TRUE(opened_.empty());  // the page waits for the answer

    const std::string answer = c.answer;
    if (answer == "close") {
        ASSERT_TRUE(driver_->Tap("Btn_CloseGate"));
    } else {
        ASSERT_TRUE(TypeOnTheGate(answer == "right" ? RightAnswer() : WrongAnswer()));
    }
    EXPECT_EQ(Gate().is_open(), answer == "wrong");  // a wrong answer is asked again
    EXPECT_EQ(opened_, c.opens_page ? std::vector<std::string>{kStorePage} : std::vector<std::string>{});
    driver_->RunFor(1.0);
    // The grown-up has the page: the dialog has flown out behind it.
    EXPECT_EQ(DialogShown(), !c.opens_page);
}

INSTANTIATE_TEST_SUITE_P(Answers, GateTest,
                         ::testing::Values(GateCase{"RightSum", "right", true},
                                           GateCase{"WrongSum", "wrong", false},
                                           GateCase{"Closed", "close", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// What a grown-up reads: the digit pictures, which need no font, spell the
// sum asked; its answer has three digits; the places fill as keys are typed.
TEST_F(RateUsTest, EveryShowingAsksANewThreeDigitSumDrawnInDigitPictures) {
    ReachTheGate();
    std::set<int> sums;
    for (int showing = 0; showing < 12; ++showing) {
        Gate().Close();
        Gate().Show({});
        SCOPED_TRACE(Object("Gate_Question").text->text);
        EXPECT_EQ(Object("Gate_Question").text->text, GateQuestion(Gate().first(), Gate().second()));
        EXPECT_EQ(SumOnScreen(), Gate().right_answer());
        EXPECT_GE(Gate().right_answer(), 100);
        EXPECT_LE(Gate().right_answer(), 999);
        for (const char* name : {"Gate_Sum0", "Gate_Sum1", "Gate_Plus", "Gate_Sum2", "Gate_Sum3", "Gate_Equals"})
            EXPECT_TRUE(Object(name).image->picture && Object(name).image->shown) << name;
        sums.insert(Gate().right_answer());
    }
    EXPECT_GE(sums.size(), 6u);

    const std::string answer = RightAnswer();
    ASSERT_TRUE(TypeOnTheGate(answer.substr(0, 2)));
    EXPECT_EQ(Gate().typed(), answer.substr(0, 2));
    EXPECT_EQ(Object("Gate_Slot0").image->picture_name(), std::string("gate_slot_") + answer[0]);
    EXPECT_EQ(Object("Gate_Slot1").image->picture_name(), std::string("gate_slot_") + answer[1]);
    EXPECT_EQ(Object("Gate_Slot2").image->picture_name(), "gate_slot");
    for (int digit = 0; digit <= 9; ++digit) {
        const std::string key = "Gate_Key" + std::to_string(digit);
        EXPECT_EQ(Object(key.c_str()).image->picture_name(), "gate_key_" + std::to_string(digit));
    }
}

// A grown-up reads the sum off the screen, takes a moment, and types three
// keys at an unhurried pace: through well inside ten seconds.
TEST_F(RateUsTest, AGrownUpReadingTheScreenPassesInUnderTenSeconds) {
    ReachTheGate();
    const double shown = driver_->now();
    driver_->RunFor(3.0);  // reading the sum and working it out
    for (char digit : RightAnswer()) {
        ASSERT_TRUE(driver_->Tap(std::string("Gate_Key") + digit));
        driver_->RunFor(0.8);
    }
    EXPECT_EQ(opened_, std::vector<std::string>{kStorePage});
    EXPECT_LT(driver_->now() - shown, 10.0);
}

// A child who cannot read, let loose on the check: a tap every fifth of a
// second on whatever can be pressed, the gate opened again whenever it
// closes. It gets through at most once in a hundred answers.
TEST_F(RateUsTest, TheRandomMonkeyPassesAtMostOnceInAHundredAnswers) {
    ReachTheGate();
    int passes = 0;
    const auto reopen = [&] { Gate().Show([&] { ++passes; }); };
    Gate().Close();
    reopen();
    Random dice(20261225);
    int taps = 0, answers = 0;
    std::size_t typed_before = 0;
    while (taps < 20000) {
        if (!Gate().is_open()) reopen();
        const std::vector<SceneObject*> pressable = driver_->engine().PressableObjects();
        ASSERT_FALSE(pressable.empty());
        SceneObject* target = pressable[static_cast<std::size_t>(dice.Range(static_cast<int>(pressable.size())))];
        const int passes_before = passes;
        typed_before = Gate().typed().size();
        driver_->Tap(target->name());
        ++taps;
        // An answer is complete when its third digit is typed.
        if (passes != passes_before || (typed_before == 2 && Gate().typed().empty() && target->name() != "Btn_CloseGate"))
            ++answers;
        driver_->RunFor(0.2);
    }
    const double per_answer = answers ? 100.0 * passes / answers : 0;
    std::printf("[  monkey  ] %d taps at the grown-ups' check: %d answers, %d passes (%.2f %% of answers, %.3f %% of taps)\n",
                taps, answers, passes, per_answer, 100.0 * passes / taps);
    EXPECT_GT(answers, 300);  // it did answer, many times over
    EXPECT_LE(per_answer, 1.0);
}

// The game's own random autoplay, the soak's child, at the check for over
// 10,000 taps: every tap it makes lands on the check, which is opened again
// whenever it closes.
TEST_F(RateUsTest, TheGamesRandomAutoplayPassesAtMostOnceInAHundredAnswers) {
    ReachTheGate();
    int passes = 0, taps = 0, answers = 0;
    const auto reopen = [&] { Gate().Show([&] { ++passes; }); };
    Gate().Close();
    reopen();
    Autoplay monkey(driver_->engine(), AutoplayMode::Random, 7, "Startup");
    while (taps < 10500) {
        if (!Gate().is_open()) reopen();
        const std::size_t typed_before = Gate().typed().size();
        const int passes_before = passes;
        monkey.BeforeFrame();
        driver_->Step();
        const auto& tapped = driver_->engine().last_tapped();
        if (tapped.empty() || !tapped.back()) continue;
        ++taps;
        const bool key = KeyDigit(*tapped.back().get()) >= 0;
        if (passes != passes_before || (key && typed_before == 2 && Gate().typed().empty())) ++answers;
    }
    std::printf("[  monkey  ] the random autoplay: %d taps at the grown-ups' check, %d answers, %d passes (%.2f %%)\n",
                taps, answers, passes, answers ? 100.0 * passes / answers : 0.0);
    EXPECT_GT(answers, 100);
    EXPECT_LE(100.0 * passes, 1.0 * answers);
}

// Three wrong answers in a row: the keys rest for 30 s on the game's clock,
// covered so no finger or key reaches them, and closing the check does not
// hand out new tries.
TEST_F(RateUsTest, ThreeWrongAnswersRestTheKeysForThirtySeconds) {
    ReachTheGate();
    for (int wrong = 0; wrong < kGateTriesBeforeRest - 1; ++wrong) ASSERT_TRUE(TypeOnTheGate(WrongAnswer()));
    EXPECT_FALSE(Gate().resting());
    ASSERT_TRUE(TypeOnTheGate(WrongAnswer()));
    const double rest_began = TappedAt();
    EXPECT_TRUE(Gate().resting());
    EXPECT_TRUE(Object("Gate_Rest").active_self());
    EXPECT_FALSE(driver_->engine().IsPressable(Object("Gate_Key5")));

    driver_->RunFor(10.0);
    ASSERT_TRUE(driver_->Tap("Btn_CloseGate"));
    Gate().Show([&] { opened_.push_back("passed"); });
    EXPECT_TRUE(Gate().resting());
    EXPECT_FALSE(TypeOnTheGate(RightAnswer()));
    EXPECT_TRUE(opened_.empty());

    StepUntilJustBefore(rest_began + kGateRestSeconds);
    EXPECT_TRUE(Gate().resting());
    driver_->Step();
    EXPECT_FALSE(Gate().resting());
    ASSERT_TRUE(TypeOnTheGate(RightAnswer()));
    EXPECT_EQ(opened_, std::vector<std::string>{"passed"});
}

// A child on a switch, or a grown-up at the keyboard: Tab to each key of
// the answer, Enter to type it.
TEST_F(RateUsTest, TheCheckIsAnsweredWithTheKeyboardAlone) {
    ReachTheGate();
    for (char digit : RightAnswer()) {
        const std::string key = std::string("Gate_Key") + digit;
        for (int tab = 0; tab < 20 && !(driver_->engine().focus().focused() &&
                                        driver_->engine().focus().focused()->name() == key); ++tab) {
            driver_->engine().QueueKey(Key::Next);
            driver_->Step();
        }
        ASSERT_EQ(driver_->engine().focus().focused()->name(), key);
        driver_->engine().QueueKey(Key::Press);
        driver_->Step();
    }
    EXPECT_EQ(opened_, std::vector<std::string>{kStorePage});
}

TEST_F(RateUsTest, AScreenWithoutTheGateOpensNoStorePage) {
    Open("Plain");
    Menu().ReviewApp();
    driver_->RunFor(1.0);
    EXPECT_EQ(Clicks().back(), "Ui_10");
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(driver_->captured_log().Contains("no grown-ups' check"));
}

// Small fingers: the buttons of every panel, once open, are at least 12 mm
// on a 7-inch tablet and clear of the bottom 5 % of a 3:4 tablet.
TEST_F(RateUsTest, TheButtonsOfEveryOpenPanelAreBigAndClearOfTheBottomEdge) {
    auto check = [&](const char* panel, std::vector<std::string> expected) {
        SCOPED_TRACE(panel);
        std::vector<std::string> found;
        VisitTree(Object(panel), [&](SceneObject& o) {
            if (!o.button || !o.image || !o.image->shown || !o.active_in_hierarchy()) return;
            found.push_back(o.name());
            const Transform2D world = o.world_transform();
            const float width = o.image->DrawWidth() * world.scale.x;
            const float height = o.image->DrawHeight() * world.scale.y;
            EXPECT_GE(std::min(width, height), 0.96f) << o.name();
            EXPECT_GE(world.position.y - height / 2, -4.5f) << o.name();
            EXPECT_LE(std::fabs(world.position.x) + width / 2, 3.75f) << o.name();
            EXPECT_LE(world.position.y + height / 2, 5.f) << o.name();
        });
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
    };
    ASSERT_TRUE(driver_->Tap("Btn_Settings"));
    driver_->RunFor(1.0);
    check("Settings", {"Btn_Music", "Btn_Audio", "Btn_Quit", "Btn_CloseSettings"});
    ASSERT_TRUE(driver_->Tap("Btn_CloseSettings"));
    driver_->RunFor(1.0);
    ReachTheGate();
    check("RateUs_canvas", {"Btn_CloseRate", "Btn_Review"});
    check("ParentalGate", {"Gate_Key0", "Gate_Key1", "Gate_Key2", "Gate_Key3", "Gate_Key4", "Gate_Key5",
                           "Gate_Key6", "Gate_Key7", "Gate_Key8", "Gate_Key9", "Btn_CloseGate"});
}

TEST_F(RateUsTest, QuitAsksAGrownUpAndOnlyTheRightAnswerEndsTheGameWithTheProgressSaved) {
    LoadStoredProgress(driver_->engine());  // as the start-up scene did
    Config::CoinsCount = 37;
    Config::EasylevelCount = 2;
    Config::NormallevelCount = 3;
    Config::HardlevelCount = 4;
    ASSERT_TRUE(driver_->Tap("Btn_Settings"));
    driver_->RunFor(1.0);
    ASSERT_TRUE(driver_->Tap("Btn_Quit"));
    const double pressed = TappedAt();
    EXPECT_EQ(Clicks().back(), "Ui_10");
    StepUntilJustBefore(pressed + 0.5);
    EXPECT_FALSE(Gate().is_open());
    driver_->Step();
    ASSERT_TRUE(Gate().is_open());
    ASSERT_TRUE(TypeOnTheGate(WrongAnswer()));
    ASSERT_TRUE(driver_->Tap("Btn_CloseGate"));
    driver_->RunFor(2.0);
    EXPECT_FALSE(driver_->app().quit_requested());

    ASSERT_TRUE(driver_->Tap("Btn_Quit"));
    driver_->RunFor(0.6);
    ASSERT_TRUE(TypeOnTheGate(RightAnswer()));
    EXPECT_TRUE(driver_->app().quit_requested());

    driver_->engine().Shutdown();  // what the frame loop does once asked to stop
    EXPECT_EQ(driver_->store().GetInt(kCoinsKey, -1), 37);
    EXPECT_EQ(driver_->store().GetInt(kEasyLevelKey, -1), 2);
    EXPECT_EQ(driver_->store().GetInt(kNormalLevelKey, -1), 3);
    EXPECT_EQ(driver_->store().GetInt(kHardLevelKey, -1), 4);
}

// The lock on "How hard?" opens the check, and only its right answer the
// grown-ups' corner: closing the check or a wrong answer leaves it shut.
TEST_F(RateUsTest, TheGrownUpsCornerOpensOnlyThroughTheCheck) {
    ASSERT_TRUE(driver_->Tap("Btn_GrownUps"));
    EXPECT_TRUE(Gate().is_open());
    EXPECT_FALSE(Corner().is_open());
    ASSERT_TRUE(TypeOnTheGate(WrongAnswer()));
    ASSERT_TRUE(driver_->Tap("Btn_CloseGate"));
    EXPECT_FALSE(Corner().is_open());

    ASSERT_TRUE(driver_->Tap("Btn_GrownUps"));
    ASSERT_TRUE(TypeOnTheGate(RightAnswer()));
    EXPECT_FALSE(Gate().is_open());
    EXPECT_TRUE(Corner().is_open());
    EXPECT_TRUE(driver_->engine().IsPressable(Object("Corner_MusicVolume")));
}

class NoStorePageTest : public RateUsTest {
protected:
    NoStorePageTest() { store_page_.clear(); }
};

// Without a store page there is nothing to rate the game on: no star on the
// screen, and no store button in the grown-ups' corner.
TEST_F(NoStorePageTest, TheStarAndTheCornersStoreButtonAreHidden) {
    EXPECT_FALSE(driver_->engine().IsPressable(Object("Btn_Rate")));
    EXPECT_FALSE(Object("Btn_Rate").image->shown);
    ASSERT_TRUE(driver_->Tap("Btn_GrownUps"));
    ASSERT_TRUE(TypeOnTheGate(RightAnswer()));
    ASSERT_TRUE(Corner().is_open());
    EXPECT_FALSE(Object("Corner_Store").active_self());
    EXPECT_TRUE(Object("Corner_Quit").active_self());
}

}  // namespace
}  // namespace meadow
