// A found pair as the child sees and hears it: the tick it wears, the lucky
// badge over it, and its name heard over the jingles.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/board_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/tween/tween_engine.h"

namespace meadow {
namespace {

using testing::BoardTest;

class FoundPairTest : public BoardTest {
protected:
    // The tick on a card, if it wears one.
    const SceneObject* TickOn(std::string_view card) { return Object(card).FindDescendant("FoundMark"); }

    bool Tweening(std::string_view name, TweenProperty property = TweenProperty::Scale) {
        return Driver().engine().tweens().IsTweening(Object(name), property);
    }


    // Cards the child has turned back once, so no pair found later is lucky.
    void SeeEveryCardFirst() {
        const int pairs = static_cast<int>(Board().FirstGroup.size());
        for (int pair = 0; pair < pairs; ++pair) {
            Driver().Tap(FirstOf(pair));
            Driver().Tap(SecondOf((pair + 1) % pairs));
            Driver().RunFor(0.8);
        }
    }
};

TEST_F(FoundPairTest, BothCardsWearATickAsTheSecondFaceShowsUntilTheBoardIsWon) {
    for (const char* scene : {"GameScene_Tiny", "GameScene_Easy", "GameScene_Normal", "GameScene_Hard"}) {
        SCOPED_TRACE(scene);
        Relaunch();
        Open({.scene = scene});
        BeginPlay();

        // A pair being tried wears nothing.
        Driver().Tap(FirstOf(0));
        Driver().Tap(SecondOf(1));
        for (int frame = 0; frame < 45; ++frame, Driver().Step())
            for (const std::string& card : {FirstOf(0), SecondOf(1)}) EXPECT_EQ(TickOn(card), nullptr) << card;

        TapPair(0);
        // The second face shows 12 frames after its tap (the tap's own frame
        // and 11 more), and the tick with it.
        Driver().StepFrames(10);
        EXPECT_TRUE(CoverShown(SecondOf(0)));
        EXPECT_EQ(TickOn(SecondOf(0)), nullptr);
        Driver().Step();
        EXPECT_FALSE(CoverShown(SecondOf(0)));
        for (const std::string& card : {FirstOf(0), SecondOf(0)}) ASSERT_NE(TickOn(card), nullptr) << card;
        // Settled within 42 frames, in the top right corner of each card.
        Driver().StepFrames(30);
        for (const std::string& card : {FirstOf(0), SecondOf(0)}) {
            const SceneObject& tick = *TickOn(card);
            EXPECT_FALSE(Driver().engine().tweens().IsTweening(tick, TweenProperty::Scale));
            const Rect on = RectOf(tick), of = RectOf(Object(card));
            EXPECT_GT(on.left, (of.left + of.right) / 2) << card;
            EXPECT_GT(on.bottom, (of.bottom + of.top) / 2) << card;
            EXPECT_LE(on.right, of.right + 1e-4f) << card;
            EXPECT_LE(on.top, of.top + 1e-4f) << card;
            EXPECT_GT(on.right - on.left, 0.2f * (of.right - of.left)) << card;
        }
        EXPECT_EQ(TickOn(FirstOf(1)), nullptr);

        Driver().RunFor(kAfterAPair);
        const int pairs = static_cast<int>(Board().FirstGroup.size());
        double won = 0;
        for (int pair = 1; pair < pairs; ++pair) {
            won = TapPair(pair);
            Driver().RunFor(kAfterAPair);
        }
        StepUntilJustBefore(won + 4);
        ASSERT_TRUE(Object("WinMenu").active_self());
        for (const SceneObject* card : Board().AllBtns) EXPECT_NE(TickOn(card->name()), nullptr) << card->name();
    }
}

TEST_F(FoundPairTest, TheLuckyBadgeWaitsForTheSecondCardToTurnAndCoversNoCardInPlay) {
    for (const char* scene : {"GameScene_Tiny", "GameScene_Easy", "GameScene_Normal", "GameScene_Hard"})
        for (const int pair : {0, 1}) {
            SCOPED_TRACE(std::string(scene) + ", pair " + std::to_string(pair));
            Relaunch();
            Open({.scene = scene});
            BeginPlay();
            TapPair(pair);
            const std::vector<std::string> in_play = InPlayBut(pair);

            // The second card turns for 57 frames, 12 to show its face and 45
            // to stretch: the tap's own frame and 56 more.
            for (int frame = 1; frame < 56; ++frame) {
                Driver().Step();
                ASSERT_FALSE(Object("LuckyPopup").active_self()) << "frame " << frame;
                ASSERT_TRUE(Tweening(SecondOf(pair))) << "frame " << frame;
            }
            Driver().Step();
            EXPECT_FALSE(Tweening(SecondOf(pair)));
            EXPECT_TRUE(Object("LuckyPopup").active_self());
            EXPECT_EQ(Heard("AudioSource").back(), "Lucky");

            // Growing, up and shrinking again, it never covers a card in play,
            // and stays on the screen.
            const float view_half_w = Driver().engine().camera().visible_width() / 2;
            const float view_half_h = Driver().engine().camera().visible_height() / 2;
            float largest = 0;
            for (int frame = 0; frame < 100; ++frame, Driver().Step()) {
                const Rect badge = RectOf(Object("LuckyPopup"));
                largest = std::max(largest, badge.right - badge.left);
                ASSERT_FALSE(CoversAny(Object("LuckyPopup"), in_play)) << "at frame " << frame;
                EXPECT_GE(badge.left, -view_half_w);
                EXPECT_LE(badge.right, view_half_w);
                EXPECT_GE(badge.bottom, -view_half_h);
                EXPECT_LE(badge.top, view_half_h);
            }
            // Big enough to read: at least as wide as a card.
            EXPECT_GE(largest, RectOf(Object(FirstOf(pair))).right - RectOf(Object(FirstOf(pair))).left);
        }
}

struct VoiceCase {
    const char* what;
    bool lucky;
};

TEST_F(FoundPairTest, TheNameIsHeardOverTheJinglesWhichPlaySofterWhileItLasts) {
    for (const VoiceCase& c : {VoiceCase{"an ordinary pair", false}, {"a lucky pair", true}}) {
        SCOPED_TRACE(c.what);
        Relaunch();
        Open({.scene = "GameScene_Normal"});
        BeginPlay();
        if (!c.lucky) SeeEveryCardFirst();
        AudioSource& ui = *Object("AudioSource").audio();
        const float resting = ui.volume();
        const std::size_t before = Driver().audio_record().size();
        const double found = TapPair(0);
        ASSERT_TRUE(Object("ObjectAudio").audio()->IsPlaying());

        // Every frame the name plays, the interface sounds are well under it.
        double name_ended = 0;
        for (int frame = 0; frame < 180; ++frame, Driver().Step()) {
            if (Object("ObjectAudio").audio()->IsPlaying()) {
                EXPECT_LE(Driver().mixer().CurrentVolume(ui.channel()), 0.5f * resting) << "frame " << frame;
            } else if (name_ended == 0) {
                name_ended = Driver().now();
            }
        }
        EXPECT_GT(name_ended, found);
        EXPECT_EQ(ui.volume(), resting);

        // The pair's jingle was heard: on the name, ducked, or after it, whole.
        const std::string jingle = c.lucky ? "Lucky" : "AddScore";
        const auto& record = Driver().audio_record();
        const auto start = std::find_if(record.begin() + static_cast<std::ptrdiff_t>(before), record.end(),
                                        [&](const AudioStart& s) { return s.clip == jingle; });
        ASSERT_NE(start, record.end());
        if (start->time < name_ended)
            EXPECT_LE(start->volume, 0.5f * resting);
        else
            EXPECT_EQ(start->volume, resting);
    }
}

TEST_F(FoundPairTest, LeavingTheBoardMidNameGivesTheInterfaceSoundsTheirVolumeBack) {
    Open();
    BeginPlay();
    AudioSource& ui = *Object("AudioSource").audio();
    const float resting = ui.volume();
    TapPair(0);
    Driver().StepFrames(5);
    ASSERT_LT(ui.volume(), resting);
    Driver().Load("BonusScene");
    Driver().Step();
    EXPECT_EQ(ui.volume(), resting);
}

}  // namespace
}  // namespace meadow
