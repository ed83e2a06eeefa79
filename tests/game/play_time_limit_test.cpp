// The grown-ups' limit on play time, in the whole game: the minutes count
// on the boards only, and when they are up the child is taken to a calm
// rest screen on "How hard?" that only the grown-ups' check lifts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "navigation/initiate.h"
#include "navigation/parental_gate.h"
#include "navigation/play_time_limit.h"
#include "platform/loader/media_catalogue.h"
#include "platform/store/memory_store.h"
#include "state/asset_catalogue.h"
#include "state/config.h"
#include "state/stored_progress.h"
#include "support/menu_scene_source.h"
#include "support/whole_game.h"

namespace meadow {
namespace {

class PlayTimeLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists("scenes/CategoryScene.json")) << "run the tests from the build folder";
        media_ = testing::GeneratedMedia(log_.log());
        Config::ResetToProcessStart();
        store_.SetInt(kPlayMinutesKey, 1);
        LaunchOptions launch;
        launch.start_scene = "GameScene_Easy";
        launch.difficulty = Difficulty::Easy;
        launch.category = 2;
        game_ = std::make_unique<testing::WholeGame>(launch, testing::WholeGame::Services{media_, store_, log_.log(), {}});
        while (Scene() != "GameScene_Easy" && game_->engine().clock().now() < 10) game_->Frame();
        ASSERT_EQ(Scene(), "GameScene_Easy");
    }
    void TearDown() override {
        game_.reset();
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
    }
    std::string Scene() { return game_->engine().scenes().active_scene_name(); }
    PlayTimeLimit& Limit() { return PlayTimeLimit::Of(game_->engine()); }
    bool Resting() {
        const SceneObject* screen = game_->driver().Find("RestScreen");
        return Scene() == "CategoryScene" && screen && screen->active_self();
    }

    CapturedLog log_;
    MediaCatalogue media_;
    MemoryStore store_;
    std::unique_ptr<testing::WholeGame> game_;
};

TEST_F(PlayTimeLimitTest, AfterTheChosenMinutesOnABoardTheChildRestsUntilAGrownUpAnswers) {
    // Up to the last frame of the minute the board plays on.
    while (Limit().played_seconds() + game_->driver().frame_time() + Clock::kTolerance < 60) game_->Frame();
    EXPECT_FALSE(Limit().due());
    EXPECT_FALSE(Initiate::Underway(game_->engine()));
    game_->Frame();
    EXPECT_TRUE(Limit().due());
    EXPECT_TRUE(Initiate::Underway(game_->engine()));  // the calm fade has begun

    game_->driver().RunFor(4.0);
    ASSERT_TRUE(Resting());
    // Nothing under the rest screen can be pressed: only its grown-ups' lock.
    for (const char* covered : {"Pill_Easy", "Btn_Go", "Btn_Settings", "Btn_GrownUps"})
        EXPECT_FALSE(game_->engine().IsPressable(*game_->driver().Find(covered))) << covered;

    // A wrong answer, or closing the check, leaves the rest as it is.
    ASSERT_TRUE(game_->driver().Tap("Btn_EndRest"));
    const ParentalGate* gate = game_->driver().Find("ParentalGate")->FindController<ParentalGate>();
    for (char digit : std::to_string(gate->right_answer() - 1))
        ASSERT_TRUE(game_->driver().Tap(std::string("Gate_Key") + digit));
    ASSERT_TRUE(game_->driver().Tap("Btn_CloseGate"));
    EXPECT_TRUE(Resting());

    ASSERT_TRUE(game_->driver().Tap("Btn_EndRest"));
    for (char digit : std::to_string(gate->right_answer()))
        ASSERT_TRUE(game_->driver().Tap(std::string("Gate_Key") + digit));
    EXPECT_FALSE(Resting());
    EXPECT_FALSE(Limit().due());
    EXPECT_EQ(Limit().played_seconds(), 0);
}

// The menus are not play: time on "How hard?" does not count.
TEST_F(PlayTimeLimitTest, TimeOnTheMenusDoesNotCount) {
    game_->driver().RunFor(20.0);
    const double played = Limit().played_seconds();
    game_->driver().Load("CategoryScene");
    game_->driver().RunFor(120.0);
    EXPECT_NEAR(Limit().played_seconds(), played, game_->driver().frame_time() * 2);
    EXPECT_FALSE(Resting());
}

}  // namespace
}  // namespace meadow
