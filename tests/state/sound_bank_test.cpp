/*
 * Plays clips by name from a bank on one audio source and reads back what a recording mixer heard.
 * PlayByName starts each match as it finds it, while SelectByNameAndPlay first settles the
 * source's clip and then starts it once, even when the name is missing.
 */
#include "state/sound_bank.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/recording_mixer.h"

namespace meadow {
namespace {

ClipRef Clip(std::string name, double seconds = 1.0) {
    return std::make_shared<AudioClip>(AudioClip{std::move(name), seconds, ""});
}

class SoundBankTest : public ::testing::Test {
protected:
    SoundBankTest() { mixer.NameChannel(source.channel(), "AudioSource"); }

    // The mixer's clock, moved by hand. The members are built in this order: the mixer needs the
    // log, the source needs the mixer and the bank needs the clips.
    double now = 0;
    CapturedLog log;
    RecordingMixer mixer{[this] { return now; }, log.log()};
    AudioSource source{mixer};
    // Two separate clips share one name, so only comparing pointers shows which of them the source
    // ended on.
    ClipRef first17 = Clip("Ui_17"), second17 = Clip("Ui_17"), click = Clip("Ui_13");
    SoundBank bank{Clip("Ui_2"), first17, click, second17};

    std::vector<std::string> Heard() const { return mixer.ClipsHeard("AudioSource"); }
};

TEST_F(SoundBankTest, PlayByNameStartsEveryMatchSoTheLastIsHeard) {
    PlayByName(bank, "Ui_17", &source);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Ui_17", "Ui_17"}));
    EXPECT_EQ(source.clip(), second17);
}

TEST_F(SoundBankTest, AMissingOrMiscasedNameLeavesTheSourceAsItWas) {
    PlayByName(bank, "Ui_13", &source);
    for (const char* name : {"ui_13", "Ui_99", ""}) PlayByName(bank, name, &source);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Ui_13"}));
    EXPECT_EQ(source.clip(), click);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(SoundBankTest, SelectByNameAndPlayReplaysTheCurrentClipWhenTheNameIsMissing) {
    SelectByNameAndPlay(bank, "Ui_13", &source);
    now = 0.5;
    SelectByNameAndPlay(bank, "Ui_26", &source);  // not in the bank
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Ui_13", "Ui_13"}));
    EXPECT_DOUBLE_EQ(mixer.record().back().time, 0.5);
    SelectByNameAndPlay(bank, "Ui_17", &source);
    EXPECT_EQ(Heard().back(), "Ui_17");
    // One start per call makes three; starting both "Ui_17" clips would have made four.
    EXPECT_EQ(Heard().size(), 3u);  // selected silently, started once
}

TEST_F(SoundBankTest, AnUnpublishedBankPlaysNothingNewYetStillRestartsOnSelect) {
    SharedBank none;
    PlayByName(none, "Ui_13", &source);
    EXPECT_TRUE(Heard().empty());
    // Gives the source a clip without starting it, so the one start heard below comes from the
    // select call.
    source.set_clip(click);
    SelectByNameAndPlay(none, "Ui_13", &source);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Ui_13"}));
}

}  // namespace
}  // namespace meadow
