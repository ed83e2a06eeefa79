/*
 * Plays a bonus visit in scenes that each have one thing wrong, and checks that the visit still
 * ends properly. A FaultCase gives the counts, names and starting index; BuildFaultyScene turns it
 * into a scene, which the fixture uses once it is stored in scene_in_code_. The test then plays
 * the visit through and looks at the log, the board starts and the sticker index.
 */
#include <gtest/gtest.h>

#include <string>

#include "bonus/bonus_scene_fixture.h"
#include "bonus/controller_bonus.h"
#include "state/config.h"

namespace meadow {
namespace {

using testing::BonusSceneTest;
using testing::kBoard;

PictureRef Picture_(std::string name) { return std::make_shared<Picture>(Picture{std::move(name), "", 1.2f, 1.2f}); }

// A bonus scene with something missing or wrong, written in code.
struct FaultCase {
    const char* name;
    int slots;
    int pictures;
    const char* first_picture_name;  // the name of StickerSprites[0]
    bool surprise_ref;
    int sticker_index;
    // A part of the expected log line, not the whole of it.
    const char* error;
};

// GoogleTest finds this by the argument's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class BonusFaultTest : public BonusSceneTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    void BuildFaultyScene(SceneBuilder& b) {
        const FaultCase& c = GetParam();
        auto& bonus = b.AddController<Controller_Bonus>(b.AddObject("Bonus"), "Controller_Bonus");
        for (int n = 1; n <= c.slots; ++n) {
            // Places repeat every 16 slots: Slot1 and Slot17 both land at (-0.5, 2.75), so the two
            // sets lie over each other.
            SceneObject& slot = testing::AddImage(b, "Slot" + std::to_string(n), {(n % 4) - 1.5f, 3 - (n % 16) / 4.f});
            slot.image->shown = false;
            bonus.StickerObjects.push_back(&slot);
        }
        // Only the first picture takes its name from the case; the others are called "2", "3" and
        // so on, after the slots.
        for (int n = 1; n <= c.pictures; ++n)
            bonus.StickerSprites.push_back(Picture_(n == 1 ? c.first_picture_name : std::to_string(n)));
        SceneObject& sticker = testing::AddImage(b, "Sticker", {0, -3, 0}, 1.2f);
        sticker.SetActive(false);
        SceneObject& egg = testing::AddImage(b, "Egg", {}, 2.f, &sticker);
        // The lambda holds the controller by reference, so the controller must outlive the button.
        egg.button = Button{true, "Controller_Bonus.ChangeLayer", [&bonus] { bonus.ChangeLayer(); }};
        bonus.Egg = &egg;
        if (c.surprise_ref) b.AddObject("SurpriseRef").set_local_position({-6, -3, 0});
        for (auto* look : {&bonus.Egg0, &bonus.Egg1, &bonus.Egg2, &bonus.Egg3})
            *look = {Picture_("whole"), Picture_("unused"), Picture_("cracked")};
        bonus.EndEggs = {Picture_("end"), Picture_("crushed")};
        for (const std::string& name : testing::kBonusClipNames)
            bonus.BonusAudios.push_back(std::make_shared<AudioClip>(AudioClip{name, 0.4, ""}));
    }
};

TEST_P(BonusFaultTest, SaysWhatIsWrongOnceAndStillTakesTheChildBack) {
    const FaultCase& c = GetParam();
    scene_in_code_ = [this](SceneBuilder& b) { BuildFaultyScene(b); };
    Config::StickerIndex = c.sticker_index;
    // The cupboard's 32 slots form two sets of 16, so the flags count within one set: index 25
    // gives 9.
    SetFirstFlags(c.sticker_index % 16);

    PlayVisit();
    // Exactly one line: a fault must be reported, but not again at each later step.
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_TRUE(log_.Contains(c.error)) << c.error;
    EXPECT_EQ(BoardStarts(), 1);
    // Moving on matters even after a fault, or the next visit would meet the same sticker again.
    EXPECT_EQ(Config::StickerIndex, c.sticker_index + 1);  // the cycle goes on
}

// The two short scenes start past the end of their short list: index 25 with 20 slots, index 12
// with 10 pictures. Case names become test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Scenes, BonusFaultTest,
    ::testing::Values(
        FaultCase{"StickerNotNamedBySlot", 32, 32, "star", true, 0,
                  "sticker picture \"star\" is not named by a cupboard slot"},
        FaultCase{"StickerNamedBeyondTheCupboard", 32, 32, "33", true, 0, "\"33\" is not named by a cupboard slot"},
        FaultCase{"StickerOfTheOtherSet", 32, 32, "20", true, 0, "sticker 20 belongs to the other set"},
        FaultCase{"TooFewSlots", 20, 32, "1", true, 25, "it has 20 cupboard slots of 32"},
        FaultCase{"TooFewPictures", 32, 10, "1", true, 12, "it has 10 sticker pictures of 32"},
        FaultCase{"NoSurpriseRef", 32, 32, "1", false, 0, "no \"SurpriseRef\""}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace meadow
