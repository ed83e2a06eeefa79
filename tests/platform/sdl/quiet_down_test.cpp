/*
 * Checks the timing that fades the music and then rests the sound when nothing happens in the
 * game. QuietDown is told of presses and movement and is asked, for a given time, for the music's
 * gain, whether to rest, and how long the loop may sleep. Time is passed in as plain seconds, so
 * nothing here waits.
 */
#include "platform/sdl/quiet_down.h"

#include <gtest/gtest.h>

namespace meadow {
namespace {

constexpr double kStart = 100.0;
constexpr double kFadeBegins = kStart + QuietDown::kStillSeconds;

TEST(QuietDownTest, MusicFadesAfterTheStillSpellThenTheSoundRests) {
    QuietDown quiet(kStart);
    EXPECT_EQ(quiet.MusicGain(kFadeBegins - 0.01), 1.0f);
    EXPECT_FALSE(quiet.Resting(kFadeBegins - 0.01));
    EXPECT_NEAR(quiet.MusicGain(kFadeBegins + QuietDown::kFadeSeconds / 2), 0.5f, 1e-6);
    EXPECT_FALSE(quiet.Resting(kFadeBegins + QuietDown::kFadeSeconds / 2));
    EXPECT_EQ(quiet.MusicGain(kFadeBegins + QuietDown::kFadeSeconds), 0.0f);
    EXPECT_TRUE(quiet.Resting(kFadeBegins + QuietDown::kFadeSeconds));
}

TEST(QuietDownTest, APressOrAMovingFrameStartsTheStillSpellAgain) {
    QuietDown quiet(kStart);
    const double resting = kFadeBegins + QuietDown::kFadeSeconds + 5;
    quiet.Pressed(resting);
    EXPECT_EQ(quiet.MusicGain(resting), 1.0f);
    EXPECT_FALSE(quiet.Resting(resting + QuietDown::kStillSeconds));
    // The press alone would let the fade begin before resting + 80. The movement at + 40 starts
    // the spell afresh, so the music is still at full gain there.
    quiet.Moved(resting + 40);
    EXPECT_EQ(quiet.MusicGain(resting + 80), 1.0f);
    EXPECT_TRUE(quiet.Resting(resting + 40 + QuietDown::kStillSeconds + QuietDown::kFadeSeconds));
}

TEST(QuietDownTest, TheLoopWakesForTheFadeAndSleepsOnceResting) {
    QuietDown quiet(kStart);
    const FrameWait forever{FrameWait::Kind::UntilEvent, 0};
    // A sleeping loop wakes when the fade begins...
    EXPECT_EQ(quiet.Capped(forever, kStart + 5), (FrameWait{FrameWait::Kind::For, 40000}));
    // ...a sooner wake-up of the game's own is kept...
    const FrameWait soon{FrameWait::Kind::For, 300};
    EXPECT_EQ(quiet.Capped(soon, kStart + 5), soon);
    // ...the fade is stepped while it lasts...
    EXPECT_EQ(quiet.Capped(forever, kFadeBegins + 1), (FrameWait{FrameWait::Kind::For, 50}));
    // ...and a resting game sleeps until something happens.
    EXPECT_EQ(quiet.Capped(forever, kFadeBegins + QuietDown::kFadeSeconds), forever);
    // A default FrameWait comes back as it went in, even with the fade still 40 s away.
    EXPECT_EQ(quiet.Capped(FrameWait{}, kStart + 5), FrameWait{});
}

}  // namespace
}  // namespace meadow
