#include "game/bonus_autoplay.h"

#include <gtest/gtest.h>

#include <vector>

#include "bonus/bonus_scene_fixture.h"

namespace meadow {
namespace {

using testing::BonusSceneTest;
using testing::kBoard;

TEST_F(BonusSceneTest, AutoplayTapsTheEggThreeTimesOnceItIsOnScreenWithAChildsPauses) {
    Visit();
    const double arrived = Driver().now();
    double next_tap = arrived + 0.6;  // the game's autoplay pauses as a scene loads
    std::vector<double> taps;
    while (ActiveScene() == "BonusScene" && Driver().now() < arrived + 10) {
        EXPECT_TRUE(AutoplayBonus(engine(), next_tap));
        const double frame_starts = Driver().now();
        Driver().Step();
        for (const ObjectRef& tapped : engine().last_tapped())
            if (tapped.Refers(driver_->Find("Egg"))) taps.push_back(frame_starts);
    }
    ASSERT_EQ(taps.size(), 3u);
    // Not before it has slid in (0.5 s), and with a child's pause after that.
    EXPECT_GE(taps[0] - arrived, 0.6 - 1e-6);
    EXPECT_LT(taps[0] - arrived, 0.5 + 0.9 + 0.1);
    for (std::size_t i = 1; i < taps.size(); ++i) {
        EXPECT_GE(taps[i] - taps[i - 1], 0.5 - 1e-6);
        EXPECT_LE(taps[i] - taps[i - 1], 0.9 + Driver().frame_time() + 1e-6);
    }
    EXPECT_EQ(ActiveScene(), kBoard);  // and the visit ended by itself
}

TEST_F(BonusSceneTest, AutoplayLeavesOtherScenesAlone) {
    Driver().Load(kBoard);
    double next_tap = 12.5;
    EXPECT_FALSE(AutoplayBonus(engine(), next_tap));
    EXPECT_EQ(next_tap, 12.5);
}

}  // namespace
}  // namespace meadow
