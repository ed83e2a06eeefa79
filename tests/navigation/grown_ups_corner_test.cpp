// The grown-ups' corner on the difficulty screen: each choice says in words
// what it is set to and steps to the next, the volumes reach the mixer by
// kind of sound, every choice is saved, and a fresh start asks twice and
// keeps the old progress aside.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/store/memory_store.h"
#include "platform/app/app_services.h"
#include "platform/engine/engine.h"
#include "state/language_choice.h"
#include "state/progress_keeper.h"
#include "state/sound_volumes.h"
#include "support/category_screen.h"

namespace meadow {
namespace {

class GrownUpsCornerTest : public testing::CategoryScreenTest {
protected:
    void SetUp() override {
        CategoryScreenTest::SetUp();
        LoadStoredProgress(driver_->engine());  // as the start-up scene did
        ApplySoundVolumes(driver_->engine());
        ASSERT_TRUE(driver_->Tap("Btn_GrownUps"));
        ASSERT_TRUE(TypeOnTheGate(RightAnswer()));
        ASSERT_TRUE(Corner().is_open());
    }
    std::string Words(const char* button) { return Object(button).text->text; }
    float Heard(const char* carrier) { return driver_->mixer().HeardVolume(Object(carrier).audio()->channel()); }
};

struct ChoiceCase {
    const char* button;
    std::int32_t* field;
    const char* key;
    std::vector<std::int32_t> values;  // from the start, one press each
    std::vector<const char*> words;    // what the button says at each
};

// Every press steps to the next choice and back round to the first; the
// button says it, and the frame's end saves it under its key.
TEST_F(GrownUpsCornerTest, EveryChoiceStepsRoundItsValuesSaysThemAndIsSaved) {
    const ChoiceCase cases[] = {
        {"Corner_MusicVolume", &Config::MusicVolume, kMusicVolumeKey, {100, 75, 50, 25, 0}, {"100 %", "75 %", "50 %", "25 %", "Off"}},
        {"Corner_WrongPair", &Config::WrongPairWait, kWrongPairWaitKey, {0, 1, 2},
         {"A moment: 0.5 s", "Longer: 1.5 s", "Until next tap"}},
        {"Corner_Preview", &Config::PreviewSeconds, kPreviewSecondsKey, {20, 30, 45, 10},
         {"20 seconds", "30 seconds", "45 seconds", "10 seconds"}},
        {"Corner_SpokenNames", &Config::SayEveryCard, kSayEveryCardKey, {0, 1}, {"Found pairs only", "Every card"}},
        {"Corner_Letters", &Config::LowerCaseLetters, kLowerCaseLettersKey, {0, 1}, {"Capitals: ABC", "Small: abc"}},
        {"Corner_PlayTime", &Config::PlayMinutes, kPlayMinutesKey, {0, 15, 30, 45, 60},
         {"No limit", "15 minutes of play", "30 minutes of play", "45 minutes of play", "60 minutes of play"}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.button);
        for (std::size_t step = 0; step <= c.values.size(); ++step) {
            const std::size_t at = step % c.values.size();
            EXPECT_EQ(*c.field, c.values[at]);
            EXPECT_NE(Words(c.button).find(c.words[at]), std::string::npos) << Words(c.button);
            ASSERT_TRUE(driver_->Tap(c.button));
            EXPECT_EQ(driver_->store().GetInt(c.key, -1), c.values[(at + 1) % c.values.size()]);
        }
        // Round once more, back to the start.
        while (*c.field != c.values[0]) ASSERT_TRUE(driver_->Tap(c.button));
    }
}

// Music, voices and effects each have a volume of their own, over the
// sources' own (the music switch's 0 stays 0); the mixer hears at once.
TEST_F(GrownUpsCornerTest, TheThreeVolumesReachTheMixerEachForItsOwnKindOfSound) {
    Object("BgMusic").audio()->set_volume(1.0f);
    ASSERT_TRUE(driver_->Tap("Corner_MusicVolume"));   // 75 %
    ASSERT_TRUE(driver_->Tap("Corner_VoicesVolume"));  // 75 %
    ASSERT_TRUE(driver_->Tap("Corner_VoicesVolume"));  // 50 %
    for (int press = 0; press < 4; ++press) ASSERT_TRUE(driver_->Tap("Corner_EffectsVolume"));  // off
    EXPECT_FLOAT_EQ(Heard("BgMusic"), 0.75f);
    EXPECT_FLOAT_EQ(Heard("ObjectAudio"), 0.5f);
    EXPECT_FLOAT_EQ(Heard("AudioSource"), 0.0f);
    EXPECT_FLOAT_EQ(driver_->mixer().KindVolume(SoundKind::Music), 0.75f);
    EXPECT_FLOAT_EQ(driver_->mixer().kind_volume_record().back().volume, 0.0f);
    EXPECT_EQ(driver_->mixer().kind_volume_record().back().kind, SoundKind::Effects);

    // A click started now is recorded at the volume a child would hear.
    Object("AudioSource").audio()->set_clip(testing::Clip("Ui_17"));
    Object("AudioSource").audio()->Play();
    EXPECT_FLOAT_EQ(driver_->audio_record().back().heard_volume, 0.0f);
    Object("BgMusic").audio()->set_volume(0.0f);  // the music switch
    EXPECT_FLOAT_EQ(Heard("BgMusic"), 0.0f);
}

// One press of reset only asks again, in words; the second keeps the saved
// progress aside and puts levels, coins and stickers back to the start,
// leaving the grown-ups' own choices as they were.
TEST_F(GrownUpsCornerTest, ResetAsksTwiceKeepsACopyAsideAndStartsAgain) {
    Config::CoinsCount = 85;
    Config::EasylevelCount = 7;
    Config::HardlevelCount = 3;
    Config::TinylevelCount = 5;
    Config::StickerStatus[4] = true;
    Config::StickerIndex = 1;
    ASSERT_TRUE(driver_->Tap("Corner_PlayTime"));  // a choice, saved with the progress
    auto& store = static_cast<MemoryStore&>(driver_->store());

    ASSERT_TRUE(driver_->Tap("Corner_Reset"));
    EXPECT_EQ(Words("Corner_Reset"), "Tap again to reset");
    EXPECT_EQ(Config::CoinsCount, 85);
    EXPECT_TRUE(store.copies().empty());
    // Any other press lets the question go.
    ASSERT_TRUE(driver_->Tap("Corner_Letters"));
    EXPECT_EQ(Words("Corner_Reset"), "Reset progress");
    ASSERT_TRUE(driver_->Tap("Corner_Reset"));
    ASSERT_TRUE(driver_->Tap("Corner_Reset"));

    ASSERT_EQ(store.copies().size(), 1u);
    EXPECT_EQ(store.copies()[0].at(kCoinsKey), 85);
    EXPECT_EQ(store.copies()[0].at(kEasyLevelKey), 7);
    EXPECT_EQ(Config::CoinsCount, 0);
    EXPECT_EQ(Config::EasylevelCount, 1);
    EXPECT_EQ(Config::HardlevelCount, 1);
    EXPECT_EQ(Config::TinylevelCount, 1);
    EXPECT_EQ(Config::StickerIndex, 0);
    EXPECT_FALSE(Config::StickerStatus[4]);
    EXPECT_EQ(Config::PlayMinutes, 15);
    EXPECT_EQ(store.GetInt(kCoinsKey, -1), 0);
    EXPECT_EQ(store.GetInt(kEasyLevelKey, -1), 1);
    EXPECT_NE(Words("Corner_Summary").find("Coins: 0"), std::string::npos) << Words("Corner_Summary");
}

// The grown-up sees every board's level, the Tiny one first as on "How hard?".
TEST_F(GrownUpsCornerTest, TheSummaryShowsTheLevelOfEveryBoard) {
    Config::TinylevelCount = 5;
    Config::EasylevelCount = 7;
    Config::NormallevelCount = 2;
    Config::HardlevelCount = 3;
    Corner().Open();  // as a right answer on the check opens it
    const std::string summary = Words("Corner_Summary");
    const std::size_t tiny = summary.find("Tiny 5");
    EXPECT_NE(tiny, std::string::npos) << summary;
    EXPECT_LT(tiny, summary.find("Easy 7")) << summary;
    EXPECT_NE(summary.find("Normal 2"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Hard 3"), std::string::npos) << summary;
}

TEST_F(GrownUpsCornerTest, QuitInTheCornerEndsTheGameAndIsHiddenWhereTheGameCannotQuit) {
    ASSERT_TRUE(driver_->Tap("Corner_Quit"));
    EXPECT_TRUE(driver_->app().quit_requested());

    driver_->app().set_quit_available(false);
    ASSERT_TRUE(driver_->Tap("Btn_CloseCorner"));
    ASSERT_TRUE(driver_->Tap("Btn_GrownUps"));
    ASSERT_TRUE(TypeOnTheGate(RightAnswer()));
    EXPECT_FALSE(Object("Corner_Quit").active_self());
}

// Photos are added from the corner only where the backend can pick them
// (a browser); the button then says how many came and how many there are.
TEST_F(GrownUpsCornerTest, AddPhotosShowsOnlyWherePhotosCanBePickedAndSaysHowManyCame) {
    EXPECT_FALSE(Object("Corner_AddPhotos").active_self()) << "no picker here";
    EXPECT_FALSE(driver_->Tap("Corner_AddPhotos"));

    std::function<void(int)> answer;
    int asked = 0;
    driver_->app().set_photo_picker([&](std::function<void(int)> done) {
        ++asked;
        answer = std::move(done);
    });
    int notices = 0;
    const Subscription heard = driver_->app().photos_added_notice().Subscribe([&] {
        ++notices;
        AssetCatalogue::PhotoSprites = std::make_shared<PictureSet>(5, std::make_shared<const Picture>());
    });
    ASSERT_TRUE(driver_->Tap("Btn_CloseCorner"));
    ASSERT_TRUE(driver_->Tap("Btn_GrownUps"));
    EXPECT_FALSE(Object("Corner_AddPhotos").active_in_hierarchy()) << "the corner is behind the check";
    ASSERT_TRUE(TypeOnTheGate(RightAnswer()));
    ASSERT_TRUE(Object("Corner_AddPhotos").active_self());
    EXPECT_EQ(Words("Corner_AddPhotos"), "Add photos");

    ASSERT_TRUE(driver_->Tap("Corner_AddPhotos"));
    ASSERT_EQ(asked, 1);
    answer(3);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(Words("Corner_AddPhotos"), "3 photos added\n5 in all");

    ASSERT_TRUE(driver_->Tap("Corner_AddPhotos"));
    answer(0);
    EXPECT_EQ(notices, 1) << "nothing new, nothing to read again";
    EXPECT_EQ(Words("Corner_AddPhotos"), "No new photos");

    // An answer that comes after the screen has gone reaches nobody.
    ASSERT_TRUE(driver_->Tap("Corner_AddPhotos"));
    Open("Plain");
    answer(1);
    EXPECT_EQ(notices, 2);
}

TEST_F(GrownUpsCornerTest, TheStoreButtonOpensTheStorePage) {
    ASSERT_TRUE(driver_->Tap("Corner_Store"));
    EXPECT_EQ(opened_, std::vector<std::string>{testing::kStorePage});
}

}  // namespace
}  // namespace meadow

namespace meadow {
namespace {

// A tap on the language asks the backend for the next language's media. A
// browser may answer frames later: until it does nothing changes; a "no"
// says so on the button for a while and the language stays; a "yes" moves
// to the next language and keeps it.
TEST_F(GrownUpsCornerTest, TheLanguageMovesOnOnceItsMediaAreThereAndSaysSoWhenTheyAreNot) {
    std::string asked;
    std::function<void(bool)> answer;
    driver_->engine().app().set_language_pack_fetcher([&](const std::string& code, std::function<void(bool)> done) {
        asked = code;
        answer = std::move(done);
    });
    EXPECT_EQ(Words("Corner_Language"), "Language\nEnglish");

    ASSERT_TRUE(driver_->Tap("Corner_Language"));
    EXPECT_EQ(asked, "de");
    EXPECT_EQ(Words("Corner_Language"), "Language\nEnglish");
    answer(false);
    EXPECT_EQ(Words("Corner_Language"), "Language\nNot available");
    driver_->RunFor(2.0);
    EXPECT_EQ(Words("Corner_Language"), "Language\nNot available");
    driver_->RunFor(1.0);
    EXPECT_EQ(Words("Corner_Language"), "Language\nEnglish");
    EXPECT_EQ(LanguageChoice::Of(driver_->engine()).current(), 0u);
    EXPECT_EQ(Config::Language, -1);

    ASSERT_TRUE(driver_->Tap("Corner_Language"));
    answer(true);
    driver_->Step();
    EXPECT_EQ(LanguageChoice::Of(driver_->engine()).current(), 1u);
    EXPECT_EQ(Words("Corner_Language"), "Language\nDeutsch");
    EXPECT_EQ(driver_->store().GetInt(kLanguageKey, -1), 1);
    // Nothing rebuilt this screen, so nothing opens the corner on the next.
    EXPECT_FALSE(LanguageChoice::Of(driver_->engine()).TakeReopenCorner());
}

}  // namespace
}  // namespace meadow
