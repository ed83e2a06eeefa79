// An animal or bird pair found: its name, then its call, on the voices'
// source. Pictures without a call, and the sets of things that make no
// sound, stay with the name alone.

#include <algorithm>
#include <string>
#include <vector>

#include "board/board_fixture.h"
#include "platform/audio/audio_source.h"

namespace meadow {
namespace {

using testing::BoardTest;

constexpr double kNameSeconds = 0.5;  // every spoken clip of the fixture's catalogue
constexpr double kCallSeconds = 1.2;

class CallsTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // "vegetable1" shares its name with a call, so only the set it is in
        // keeps it silent.
        SoundBank calls;
        for (const char* name : {"lion", "bird2", "vegetable1"})
            calls.push_back(std::make_shared<const AudioClip>(AudioClip{name, kCallSeconds, ""}));
        AssetCatalogue::CallSounds = std::make_shared<const SoundBank>(calls);
    }

    // The Hard board deals all eight pictures of the set.
    void OpenHardBoardOf(const char* category) {
        Relaunch();
        Config::SpriteListName = category;
        Open({.scene = "GameScene_Hard"});
        BeginPlay();
    }

    int PairShowing(const std::string& picture) {
        for (int pair = 0; pair < static_cast<int>(Board().FirstGroup.size()); ++pair)
            if (Face(FirstOf(pair)) == picture) return pair;
        ADD_FAILURE() << "no pair of " << picture << " on the board";
        return 0;
    }

    // What the voices' source started from `from` on, oldest first.
    std::vector<AudioStart> VoicesSince(std::size_t from) {
        const auto& record = Driver().audio_record();
        std::vector<AudioStart> voices;
        std::copy_if(record.begin() + static_cast<std::ptrdiff_t>(from), record.end(), std::back_inserter(voices),
                     [](const AudioStart& start) { return start.source_name == "ObjectAudio"; });
        return voices;
    }
};

struct CallCase {
    const char* what;
    const char* category;
    const char* picture;
    const char* spoken_clip;
    bool calls;
};

TEST_F(CallsTest, AFoundPairSaysItsNameAndThenMakesItsCallIfItHasOne) {
    for (const CallCase& c : {CallCase{"a lion on the animal board", "2", "lion", "LION", true},
                              {"a bird with a call on the bird board", "3", "bird2", "bird2", true},
                              {"an animal without a call", "2", "goat", "goat", false},
                              {"a vegetable, though a call has its name", "4", "vegetable1", "vegetable1", false}}) {
        SCOPED_TRACE(c.what);
        OpenHardBoardOf(c.category);
        AudioSource& voices = *Object("ObjectAudio").audio();
        voices.set_volume(0.6f);
        const int pair = PairShowing(c.picture);
        const std::size_t before = Driver().audio_record().size();
        TapPair(pair);
        Driver().RunFor(kNameSeconds + kCallSeconds + 1);

        const std::vector<AudioStart> heard = VoicesSince(before);
        ASSERT_EQ(heard.size(), c.calls ? 2u : 1u);
        EXPECT_EQ(heard[0].clip, c.spoken_clip);
        if (!c.calls) continue;
        EXPECT_EQ(heard[1].clip, c.picture);
        // Once the name has ended, within the frame it ends in.
        const double name_ends = heard[0].time + kNameSeconds;
        EXPECT_GE(heard[1].time, name_ends - 1e-9);
        EXPECT_LE(heard[1].time, name_ends + Driver().frame_time() + 1e-9);
        EXPECT_FLOAT_EQ(heard[1].volume, 0.6f);
    }
}

TEST_F(CallsTest, LeavingTheBoardWhileTheNameIsSpokenBringsNoCallAfterIt) {
    OpenHardBoardOf("2");
    TapPair(PairShowing("lion"));
    Driver().StepFrames(5);
    const std::size_t before = Driver().audio_record().size();
    Driver().Load("BonusScene");
    Driver().RunFor(kNameSeconds + kCallSeconds);
    EXPECT_TRUE(VoicesSince(before).empty());
    EXPECT_EQ(ErrorLines(), 0);
}

}  // namespace
}  // namespace meadow
