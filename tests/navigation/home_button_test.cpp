#include "navigation/home_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/launch_options.h"
#include "platform/store/memory_store.h"
#include "state/asset_catalogue.h"
#include "state/config.h"
#include "support/menu_scene_source.h"
#include "support/whole_game.h"

namespace meadow {
namespace {

// How a child presses home: a tap or a click, Escape, or Enter with the
// focus on home.
enum class Way { Tap, Escape, Enter };

struct HomePress {
    Way way;
    double at;  // seconds after the board is ready
};

struct HomeCase {
    const char* name;
    std::vector<HomePress> presses;
    bool leaves;
};

void PrintTo(const HomeCase& c, std::ostream* out) { *out << c.name; }

const HomeCase kCases[] = {
    {"OneTapStays", {{Way::Tap, 0}}, false},
    {"TwoTapsWithinTwoSecondsLeave", {{Way::Tap, 0}, {Way::Tap, 1.9}}, true},
    {"TwoTapsThreeSecondsApartStay", {{Way::Tap, 0}, {Way::Tap, 3}}, false},
    {"OneEscapeStays", {{Way::Escape, 0}}, false},
    {"TwoEscapesLeave", {{Way::Escape, 0}, {Way::Escape, 0.5}}, true},
    {"TwoEntersLeave", {{Way::Enter, 0}, {Way::Enter, 0.5}}, true},
    {"EscapeThenTapLeave", {{Way::Escape, 0}, {Way::Tap, 1}}, true},
    {"TwoEscapesThreeSecondsApartStay", {{Way::Escape, 0}, {Way::Escape, 3}}, false},
};

// The real Easy board, as --start GameScene_Easy opens it, with no autoplay.
class HomeButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists("scenes/GameScene_Easy.json")) << "run the tests from the build folder";
        Config::ResetToProcessStart();
        media_ = testing::GeneratedMedia(log_.log());
        LaunchOptions launch;
        launch.start_scene = "GameScene_Easy";
        launch.difficulty = Difficulty::Easy;
        launch.category = 2;
        game_ = std::make_unique<testing::WholeGame>(launch, testing::WholeGame::Services{media_, store_, log_.log(), {}});
        game_->driver().mixer().set_recording(true);
        // The board is ready once its entrance is over and home can be pressed.
        for (int frame = 0; frame < 600 && !Ready(); ++frame) game_->Frame();
        ASSERT_TRUE(Ready()) << "the Easy board did not open with home pressable";
        // Enter needs the focus on home: Shift+Tab, the first key, puts it
        // on the last in reading order, which is home.
        engine().QueueKey(Key::Previous);
        game_->Frame();
        ASSERT_EQ(engine().focus().focused(), Home());
    }
    void TearDown() override {
        game_.reset();
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
    }

    Engine& engine() { return game_->engine(); }
    SceneObject* Home() { return engine().scenes().Find("Btn_Home"); }
    bool Ready() {
        return engine().scenes().active_scene_name() == "GameScene_Easy" && Home() && engine().IsPressable(*Home()) &&
               !engine().tweens().IsTweening(*Home(), TweenProperty::Scale);
    }
    // Plays on until `seconds` after `since`, to the frame.
    void RunUntil(double since, double seconds) {
        while (engine().clock().now() < since + seconds - 1e-9) game_->Frame();
    }
    void PressHome(Way way) {
        switch (way) {
            case Way::Tap: engine().QueueTap(game_->driver().ScreenCentreOf(*Home())); break;
            case Way::Escape: engine().QueueKey(Key::Back); break;
            case Way::Enter: engine().QueueKey(Key::Press); break;
        }
        game_->Frame();
    }

    CapturedLog log_;
    MediaCatalogue media_;
    MemoryStore store_;
    std::unique_ptr<testing::WholeGame> game_;
};

class HomePresses : public HomeButtonTest, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(HomePresses, OnlyASecondPressWithinTwoSecondsLeavesTheBoard) {
    const HomeCase& c = GetParam();
    const double ready = engine().clock().now();
    const float rest_scale = Home()->local_scale().x;
    for (const HomePress& press : c.presses) {
        RunUntil(ready, press.at);
        ASSERT_EQ(engine().scenes().active_scene_name(), "GameScene_Easy") << "left before the press at " << press.at;
        PressHome(press.way);
    }
    // Long enough for the fade to the picture sets, and for home to give up asking.
    RunUntil(ready, c.presses.back().at + 3);
    ASSERT_EQ(engine().scenes().active_scene_name(), c.leaves ? "Objects_Menu" : "GameScene_Easy");
    if (!c.leaves) {
        EXPECT_FLOAT_EQ(Home()->local_scale().x, rest_scale) << "home did not shrink back";
        EXPECT_FALSE(engine().scenes().Find("Home_Badge")->active_self()) << "the door badge still shows";
    }
}

INSTANTIATE_TEST_SUITE_P(OnTheEasyBoard, HomePresses, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HomeCase>& info) { return std::string(info.param.name); });

// What asking looks like: home swells, the door badge shows and beats, a
// bell is heard; two seconds later, to the frame, it is all gone again.
TEST_F(HomeButtonTest, AskingShowsForTwoSecondsThenHomeShrinksBack) {
    const float rest_scale = Home()->local_scale().x;
    SceneObject* badge = engine().scenes().Find("Home_Badge");
    ASSERT_NE(badge, nullptr);
    const std::size_t heard_before = game_->driver().audio_record().size();
    PressHome(Way::Tap);
    const double asked = engine().clock().now();
    HomeButton* home = Home()->FindController<HomeButton>();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->asking());
    ASSERT_GT(game_->driver().audio_record().size(), heard_before);
    EXPECT_EQ(game_->driver().audio_record().back().clip, "Ui_10");

    RunUntil(asked, 0.5);
    EXPECT_GT(Home()->local_scale().x, 1.2f * rest_scale);
    EXPECT_TRUE(badge->active_self());
    std::vector<float> beats;
    for (int frame = 0; frame < 60; ++frame) {
        game_->Frame();
        beats.push_back(badge->local_scale().x);
    }
    EXPECT_GT(*std::max_element(beats.begin(), beats.end()), 1.2f * *std::min_element(beats.begin(), beats.end()))
        << "the badge does not beat";

    RunUntil(asked, HomeButton::kAskSeconds - 2 * game_->driver().frame_time());
    EXPECT_TRUE(home->asking());
    RunUntil(asked, HomeButton::kAskSeconds + game_->driver().frame_time());
    EXPECT_FALSE(home->asking());
    EXPECT_FALSE(badge->active_self());
    RunUntil(asked, HomeButton::kAskSeconds + 0.5);
    EXPECT_FLOAT_EQ(Home()->local_scale().x, rest_scale);
}

}  // namespace
}  // namespace meadow
