#include "platform/audio/audio_source.h"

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

// Counts channel traffic only, to see the source's ownership of its channel.
class CountingMixer : public Mixer {
public:
    int opened = 0;
    int closed = 0;
    Channel last_closed = -1;

    Channel OpenChannel() override { return ++opened; }
    void CloseChannel(Channel channel) override {
        ++closed;
        last_closed = channel;
    }
    void Play(Channel, const ClipRef&, float, bool) override {}
    void Stop(Channel) override {}
    void SetVolume(Channel, float) override {}
    bool IsPlaying(Channel) const override { return false; }
    void SetKindVolume(SoundKind, float) override {}
    void SetChannelKind(Channel, SoundKind) override {}
};

TEST(AudioSourceChannelTest, OwnsOneChannelForItsWholeLife) {
    CountingMixer mixer;
    Mixer::Channel channel = 0;
    {
        AudioSource source(mixer);
        channel = source.channel();
        EXPECT_EQ(mixer.opened, 1);
        EXPECT_EQ(mixer.closed, 0);
    }
    EXPECT_EQ(mixer.closed, 1);
    EXPECT_EQ(mixer.last_closed, channel);
}

class AudioSourceTest : public ::testing::Test {
protected:
    double now = 0;
    CapturedLog captured;
    RecordingMixer mixer{[this] { return now; }, captured.log()};
    AudioSource source{mixer};
};

TEST_F(AudioSourceTest, PlayStartsTheClipWithTheSourceSettings) {
    source.set_clip(MakeClip("meadow-tune", 30));
    source.set_volume(0.2f);
    source.set_loop(true);
    source.Play();

    ASSERT_EQ(mixer.record().size(), 1u);
    EXPECT_EQ(mixer.record()[0].channel, source.channel());
    EXPECT_EQ(mixer.record()[0].clip, "meadow-tune");
    EXPECT_FLOAT_EQ(mixer.record()[0].volume, 0.2f);
    EXPECT_TRUE(mixer.record()[0].loop);
    now = 100;
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsAndStopEnds) {
    source.set_clip(MakeClip("applause", 2));
    source.Play();
    now = 1.5;
    source.Play();
    now = 3;  // past the first start's end, not the second's
    EXPECT_EQ(mixer.record().size(), 2u);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothing) {
    source.Play();
    EXPECT_TRUE(mixer.record().empty());
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(captured.lines().empty());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesAPlayingSound) {
    struct Case {
        float given;
        float kept;
    };
    source.set_clip(MakeClip("meadow-tune", 30));
    source.set_loop(true);
    source.Play();
    for (Case c : {Case{0.2f, 0.2f}, Case{1.5f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.0f, 0.0f}}) {
        source.set_volume(c.given);
        EXPECT_FLOAT_EQ(source.volume(), c.kept) << c.given;
        EXPECT_FLOAT_EQ(mixer.CurrentVolume(source.channel()), c.kept) << c.given;
    }
    // Muting is not stopping: the game restarts music only when it has stopped.
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(mixer.record().size(), 1u);
}

TEST_F(AudioSourceTest, VolumeThatIsNotANumberKeepsThePreviousOne) {
    source.set_volume(0.4f);
    source.set_volume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(source.volume(), 0.4f);
}

}  // namespace
}  // namespace meadow
