// A bonus visit the child leaves by the back arrow before the egg has
// hatched: the 100 coins bought the egg, so the egg waits, and the next won
// board opens it without paying again. The whole game, the perfect
// autoplay playing the boards and the egg, and the child's own press of
// the back arrow.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/keys.h"
#include "platform/app/launch_options.h"
#include "platform/store/memory_store.h"
#include "state/asset_catalogue.h"
#include "state/config.h"
#include "state/stored_progress.h"
#include "support/menu_scene_source.h"
#include "support/whole_game.h"

namespace meadow {
namespace {

constexpr const char* kBoard = "GameScene_Easy";
constexpr const char* kBonus = "BonusScene";
// Far more than a won board and a visit take.
constexpr int kFramesToWait = 60 * 240;

class EggKeptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists("scenes/BonusScene.json")) << "run the tests from the build folder";
        Config::ResetToProcessStart();
        media_ = testing::GeneratedMedia(log_.log());
        // Enough for one visit after the first won board, not for two.
        store_.SetInt(kCoinsKey, 90);
        LaunchOptions launch;
        launch.start_scene = kBoard;
        launch.difficulty = Difficulty::Easy;
        launch.category = 5;
        launch.autoplay = AutoplayMode::Perfect;
        game_ = std::make_unique<testing::WholeGame>(launch, testing::WholeGame::Services{media_, store_, log_.log(), {}});
    }
    void TearDown() override {
        game_.reset();
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
    }

    Engine& engine() { return game_->engine(); }
    const std::string& Scene() { return engine().scenes().active_scene_name(); }
    // One frame, adding up every coin the frame took away.
    void Frame() {
        const int before = Config::CoinsCount;
        game_->Frame();
        if (Config::CoinsCount < before) coins_paid_ += before - Config::CoinsCount;
    }
    // Plays until `done` holds; false if it never did.
    template <class Done>
    bool PlayUntil(Done done) {
        for (int frame = 0; frame < kFramesToWait; ++frame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    CapturedLog log_;
    MediaCatalogue media_;
    MemoryStore store_;
    std::unique_ptr<testing::WholeGame> game_;
    int coins_paid_ = 0;
};

TEST_F(EggKeptTest, AVisitLeftBeforeTheEggHatchesIsPaidOnceAndTheNextVisitGivesItsSticker) {
    ASSERT_TRUE(PlayUntil([&] { return Scene() == kBonus; })) << "no bonus visit";
    EXPECT_EQ(coins_paid_, 100);
    EXPECT_TRUE(Config::EggPaid);

    // With the egg waiting, the keyboard's first stop is the egg, not the
    // way out.
    SceneObject* back = engine().scenes().Find("Btn_Back");
    ASSERT_TRUE(back);
    ASSERT_TRUE(PlayUntil([&] { return engine().IsPressable(*back); }));
    engine().QueueKey(Key::Next);
    Frame();
    ASSERT_TRUE(engine().focus().focused());
    EXPECT_EQ(engine().focus().focused()->name(), "Egg");

    engine().QueueTap(game_->driver().ScreenCentreOf(*back));
    Frame();
    ASSERT_TRUE(PlayUntil([&] { return Scene() == kBoard; }));
    EXPECT_EQ(Config::StickerIndex, 0);
    EXPECT_TRUE(Config::EggPaid);
    EXPECT_EQ(store_.GetInt(kEggPaidKey, 0), 1);  // saved: a game ended now still owes the egg

    // The next won board leads to the egg again, whatever the balance.
    ASSERT_TRUE(PlayUntil([&] { return Scene() == kBonus; })) << "the waiting egg was not offered again";
    ASSERT_TRUE(PlayUntil([&] { return Scene() == kBoard; })) << "the second visit did not end on the board";
    EXPECT_EQ(coins_paid_, 100);
    EXPECT_EQ(Config::StickerIndex, 1);
    EXPECT_TRUE(Config::StickerStatus[0]);
    EXPECT_FALSE(Config::EggPaid);
    EXPECT_EQ(store_.GetInt(kStickerIndexKey, 0), 1);
    EXPECT_EQ(store_.GetInt(kEggPaidKey, 1), 0);
}

}  // namespace
}  // namespace meadow
