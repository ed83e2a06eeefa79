#include "platform/audio/recording_mixer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace meadow {
namespace {

ClipRef MakeClip(std::string name, double duration) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), duration, ""});
}

// Times and durations are binary fractions so "exactly at the end" is exact.
class RecordingMixerTest : public ::testing::Test {
protected:
    double now = 0;
    CapturedLog captured;
    RecordingMixer mixer{[this] { return now; }, captured.log()};
    Mixer::Channel channel = mixer.OpenChannel();
};

TEST_F(RecordingMixerTest, RecordsEachStartWithTimeSourceClipAndVolume) {
    mixer.NameChannel(channel, "BgMusic");
    now = 2.5;
    mixer.Play(channel, MakeClip("meadow-tune", 30), 0.2f, true);

    ASSERT_EQ(mixer.record().size(), 1u);
    const AudioStart& start = mixer.record()[0];
    EXPECT_EQ(start.time, 2.5);
    EXPECT_EQ(start.channel, channel);
    EXPECT_EQ(start.source_name, "BgMusic");
    EXPECT_EQ(start.clip, "meadow-tune");
    EXPECT_FLOAT_EQ(start.volume, 0.2f);
    EXPECT_TRUE(start.loop);

    mixer.ClearRecord();
    EXPECT_TRUE(mixer.record().empty());
}

TEST_F(RecordingMixerTest, PlayCutsOffAndRestartsFromTheBeginning) {
    mixer.NameChannel(channel, "AudioSource");
    mixer.Play(channel, MakeClip("applause", 2), 1.0f, false);
    now = 1.5;
    mixer.Play(channel, MakeClip("coin", 1), 1.0f, false);

    EXPECT_EQ(mixer.ClipsHeard("AudioSource"), (std::vector<std::string>{"applause", "coin"}));
    // The applause would have ended at 2; the coin, started at 1.5, runs to 2.5.
    now = 2.25;
    EXPECT_TRUE(mixer.IsPlaying(channel));
    now = 2.5;
    EXPECT_FALSE(mixer.IsPlaying(channel));
}

TEST_F(RecordingMixerTest, StopsPlayingExactlyWhenTheDurationHasPassed) {
    now = 1.0;
    mixer.Play(channel, MakeClip("click", 0.5), 1.0f, false);
    now = 1.4990234375;  // just before 1.5
    EXPECT_TRUE(mixer.IsPlaying(channel));
    now = 1.5;
    EXPECT_FALSE(mixer.IsPlaying(channel));
}

TEST_F(RecordingMixerTest, LoopingClipPlaysUntilStopped) {
    mixer.Play(channel, MakeClip("meadow-tune", 4), 0.2f, true);
    now = 1000;
    EXPECT_TRUE(mixer.IsPlaying(channel));
    mixer.Stop(channel);
    EXPECT_FALSE(mixer.IsPlaying(channel));
}

TEST_F(RecordingMixerTest, EmptyClipIsNeverPlayingEvenWhenLooping) {
    for (bool loop : {false, true}) {
        mixer.Play(channel, MakeClip("silence", 0), 1.0f, loop);
        EXPECT_FALSE(mixer.IsPlaying(channel)) << "loop " << loop;
    }
}

TEST_F(RecordingMixerTest, VolumeChangeOnAPlayingChannelIsNotANewStart) {
    mixer.Play(channel, MakeClip("meadow-tune", 30), 0.2f, true);
    mixer.SetVolume(channel, 0.0f);

    EXPECT_EQ(mixer.record().size(), 1u);
    EXPECT_FLOAT_EQ(mixer.CurrentVolume(channel), 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(channel));  // muted, yet still playing
}

TEST_F(RecordingMixerTest, ChannelsAreIndependent) {
    Mixer::Channel names = mixer.OpenChannel();
    mixer.NameChannel(names, "ObjectAudio");
    mixer.Play(channel, MakeClip("meadow-tune", 30), 0.2f, true);
    mixer.Play(names, MakeClip("apple", 1), 1.0f, false);
    mixer.Stop(names);

    EXPECT_TRUE(mixer.IsPlaying(channel));
    EXPECT_FALSE(mixer.IsPlaying(names));
    EXPECT_EQ(mixer.ClipsHeard("ObjectAudio"), std::vector<std::string>{"apple"});
}

TEST_F(RecordingMixerTest, UnknownOrClosedChannelIsLoggedAndIgnored) {
    mixer.CloseChannel(channel);
    mixer.Play(channel, MakeClip("coin", 1), 1.0f, false);

    EXPECT_TRUE(mixer.record().empty());
    EXPECT_FALSE(mixer.IsPlaying(channel));
    EXPECT_TRUE(captured.Contains("unknown channel"));
}

TEST_F(RecordingMixerTest, ClosingAChannelSilencesItAndItsIdIsNotReused) {
    mixer.Play(channel, MakeClip("meadow-tune", 30), 0.2f, true);
    mixer.CloseChannel(channel);
    EXPECT_FALSE(mixer.IsPlaying(channel));
    EXPECT_NE(mixer.OpenChannel(), channel);
}

TEST_F(RecordingMixerTest, BadVolumeIsLoggedAndMadeSafe) {
    struct Case {
        float given;
        float kept;
    };
    const float not_a_number = std::numeric_limits<float>::quiet_NaN();
    for (Case c : {Case{1.5f, 1.0f}, Case{-0.5f, 0.0f}, Case{not_a_number, 0.0f}}) {
        mixer.Play(channel, MakeClip("coin", 1), c.given, false);
        EXPECT_FLOAT_EQ(mixer.record().back().volume, c.kept) << c.given;
    }
    EXPECT_TRUE(captured.Contains("volume"));
}

TEST_F(RecordingMixerTest, WithRecordingOffSoundsStillPlayButLeaveNoRecord) {
    mixer.NameChannel(channel, "BgMusic");
    mixer.set_recording(false);
    mixer.Play(channel, MakeClip("meadow-tune", 4), 0.2f, false);
    EXPECT_TRUE(mixer.record().empty());
    now = 3.5;
    EXPECT_TRUE(mixer.IsPlaying(channel));
    now = 4;
    EXPECT_FALSE(mixer.IsPlaying(channel));

    mixer.set_recording(true);
    mixer.Play(channel, MakeClip("coin", 1), 1.0f, false);
    EXPECT_EQ(mixer.ClipsHeard("BgMusic"), std::vector<std::string>{"coin"});
}

TEST_F(RecordingMixerTest, PlayWithoutAClipIsLoggedAndIgnored) {
    mixer.Play(channel, nullptr, 1.0f, false);
    EXPECT_TRUE(mixer.record().empty());
    EXPECT_TRUE(captured.Contains("without a clip"));
}

}  // namespace
}  // namespace meadow
