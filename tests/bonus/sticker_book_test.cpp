#include "bonus/sticker_book.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bonus/bonus_scene_fixture.h"
#include "navigation/fader.h"
#include "platform/app/keys.h"
#include "state/config.h"

namespace meadow {
namespace {

using testing::BonusSceneTest;

std::vector<int> Range(int first, int last) {
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

class StickerBookTest : public BonusSceneTest {
protected:
    void OpenBook() {
        Driver().Load("StickerBook");
        ASSERT_EQ(ActiveScene(), "StickerBook") << engine().scenes().last_load_error();
    }
    int TwinklesHeard() const {
        int heard = 0;
        for (const AudioStart& start : driver_->audio_record())
            heard += start.source_name == "AudioSource" && start.clip == "trinkels";
        return heard;
    }
};

// Between visits the flags describe the set the last sticker went into, a
// full set too: the book shows that set's stickers, each one a button, and
// nothing else can be pressed on the cupboard.
struct BookCase {
    const char* name;
    int sticker_index;
    int flags_set;
    std::vector<int> shown;
};

void PrintTo(const BookCase& c, std::ostream* out) { *out << c.name; }

class StickerBookSetTest : public StickerBookTest, public ::testing::WithParamInterface<BookCase> {};

TEST_P(StickerBookSetTest, ShowsTheStickersOfTheSetLastFilledEachOneToTap) {
    const BookCase& c = GetParam();
    Config::StickerIndex = c.sticker_index;
    SetFirstFlags(c.flags_set);
    Config::CoinsCount = 250;
    OpenBook();
    Driver().StepFrames(2);
    EXPECT_EQ(ShownSlots(), c.shown);
    for (int n = 1; n <= 32; ++n) EXPECT_EQ(engine().IsPressable(Slot(n)), Slot(n).image->shown) << "slot " << n;
    // A look only: nothing is paid and nothing is won.
    EXPECT_EQ(Config::CoinsCount, 250);
    EXPECT_EQ(Config::StickerIndex, c.sticker_index);
    EXPECT_EQ(Driver().Find("Egg"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, StickerBookSetTest,
    ::testing::Values(BookCase{"NoneWonYet", 0, 0, {}}, BookCase{"SomeOfTheFirstSet", 3, 3, {1, 2, 3}},
                      BookCase{"TheFirstSetFull", 16, 16, Range(1, 16)},
                      BookCase{"SomeOfTheSecondSet", 18, 2, {17, 18}},
                      BookCase{"TheWholeCycle", 32, 16, Range(17, 32)}),
    [](const ::testing::TestParamInfo<BookCase>& info) { return std::string(info.param.name); });

TEST_F(StickerBookTest, ATappedStickerWigglesAndTwinklesAndSettlesBackAtItsOwnSize) {
    Config::StickerIndex = 2;
    SetFirstFlags(2);
    OpenBook();
    ASSERT_TRUE(Driver().Tap("Slot2"));
    EXPECT_GT(Slot(2).local_scale().x, 1.2f);
    EXPECT_EQ(TwinklesHeard(), 1);
    Driver().RunFor(0.2);
    // Tapped again mid-wiggle, it wiggles again from its own size.
    ASSERT_TRUE(Driver().Tap("Slot2"));
    EXPECT_EQ(TwinklesHeard(), 2);
    Driver().RunFor(0.7);
    EXPECT_EQ(Slot(2).local_scale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(Slot(1).local_scale(), (Vec3{1, 1, 1}));
    // An empty place is not a button.
    EXPECT_FALSE(Driver().Tap("Slot3"));
    EXPECT_EQ(TwinklesHeard(), 2);
}

// On the keyboard or a switch: the stickers come first, row by row, and the
// way back last; a press on the focused sticker wiggles it.
TEST_F(StickerBookTest, TheKeyboardVisitsTheStickersInReadingOrderThenTheBackArrow) {
    Config::StickerIndex = 3;
    SetFirstFlags(3);
    OpenBook();
    std::vector<std::string> stops;
    for (int press = 0; press < 4; ++press) {
        engine().QueueKey(Key::Next);
        Driver().Step();
        stops.push_back(engine().focus().focused() ? engine().focus().focused()->name() : "(none)");
    }
    EXPECT_EQ(stops, (std::vector<std::string>{"Slot1", "Slot2", "Slot3", "Btn_Back"}));
    engine().QueueKey(Key::Previous);
    Driver().Step();
    engine().QueueKey(Key::Press);
    Driver().Step();
    EXPECT_EQ(TwinklesHeard(), 1);
    EXPECT_GT(Slot(3).local_scale().x, 1.f);
}

TEST_F(StickerBookTest, TheBackArrowFadesToThePictureMenu) {
    OpenBook();
    ASSERT_TRUE(Driver().Tap("Btn_Back"));
    SceneObject* holder = Driver().Find("Fader");
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->FindController<Fader>()->fadeScene, "Objects_Menu");
}

}  // namespace
}  // namespace meadow
