// The media a board needs because of the child's choice: the chosen set's
// pictures, its covers and the names spoken for them, and nothing of the
// other sets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/chosen_media.h"
#include "state/asset_catalogue.h"
#include "state/config.h"

namespace meadow {
namespace {

// Each picture gets the path folder/name.png, which is the text the tests expect back:
// Set({"owl"}, "objects/bird") holds "objects/bird/owl.png". The name keeps its case in the path.
SharedPictures Set(const std::vector<std::string>& names, const std::string& folder) {
    auto set = std::make_shared<PictureSet>();
    for (const std::string& name : names)
        set->push_back(std::make_shared<const Picture>(Picture{name, folder + "/" + name + ".png"}));
    return set;
}

ClipRef Clip(const std::string& name, const std::string& file) {
    return std::make_shared<const AudioClip>(AudioClip{name, 0.5, file});
}

class ChosenMediaTest : public ::testing::Test {
protected:
    // The catalogue and the choices are static and outlive a test, so they are filled afresh here
    // and emptied again in TearDown.
    void SetUp() override {
        Config::ResetToProcessStart();
        // The picture is "Lion" while its clip below is "lion"; the first test still expects that
        // clip, so a change of case must not break the match.
        AssetCatalogue::AnimalSprites = Set({"Lion", "cat"}, "objects/animal");
        AssetCatalogue::AnimalCovers = Set({"1"}, "covers/animal");
        AssetCatalogue::BirdSprites = Set({"owl"}, "objects/bird");
        AssetCatalogue::BirdCovers = Set({"1"}, "covers/bird");
        // The owl's clip lies between the two animal clips, so a list that took the whole bank
        // would fail for either set.
        AssetCatalogue::ObjectSounds = std::make_shared<const SoundBank>(SoundBank{
            Clip("lion", "sounds/animal/lion.ogg"), Clip("owl", "sounds/bird/owl.ogg"), Clip("cat", "sounds/animal/cat.ogg")});
    }
    void TearDown() override {
        AssetCatalogue::Clear();
        Config::ResetToProcessStart();
    }
};

TEST_F(ChosenMediaTest, ABoardNeedsTheChosenSetsPicturesCoversAndNamesOnly) {
    Config::SpriteListName = "2";  // the animals' button
    // Whole lists are compared, so the order counts too: pictures, then covers, then spoken names.
    EXPECT_EQ(ChosenMediaFor("GameScene_Hard"),
              (std::vector<std::string>{"objects/animal/Lion.png", "objects/animal/cat.png", "covers/animal/1.png",
                                        "sounds/animal/lion.ogg", "sounds/animal/cat.ogg"}));
    Config::SpriteListName = "3";
    EXPECT_EQ(ChosenMediaFor("GameScene_Easy"),
              (std::vector<std::string>{"objects/bird/owl.png", "covers/bird/1.png", "sounds/bird/owl.ogg"}));
}

// The letter boards deal the small letters when the grown-ups chose them,
// on the alphabet's covers; the capitals while the media has none.
TEST_F(ChosenMediaTest, TheLetterBoardsNeedTheSmallLettersWhenTheyAreChosen) {
    AssetCatalogue::AlphabetSprites = Set({"a"}, "objects/alphabet");
    AssetCatalogue::AlphabetCovers = Set({"1"}, "covers/alphabet");
    Config::SpriteListName = "0";
    Config::LowerCaseLetters = 1;
    // No sound is listed because the bank has no clip named "a"; a picture without a clip just
    // adds nothing.
    const std::vector<std::string> capitals{"objects/alphabet/a.png", "covers/alphabet/1.png"};
    const std::vector<std::string> small_letters{"objects/lowercase/a.png", "covers/alphabet/1.png"};
    // The small letters are chosen but SetUp gives them no pictures, so the choice alone must not
    // empty the board.
    EXPECT_EQ(ChosenMediaFor("GameScene_Easy"), capitals);
    AssetCatalogue::LowerCaseSprites = Set({"a"}, "objects/lowercase");
    EXPECT_EQ(ChosenMediaFor("GameScene_Easy"), small_letters);
    Config::LowerCaseLetters = 0;
    EXPECT_EQ(ChosenMediaFor("GameScene_Easy"), capitals);
}

TEST_F(ChosenMediaTest, OtherScenesAndBoardsWithoutAChoiceNeedNothingMore) {
    // A valid choice stays set, so the empty lists below can come from the scene's name alone.
    Config::SpriteListName = "2";
    EXPECT_TRUE(ChosenMediaFor("CategoryScene").empty());
    EXPECT_TRUE(ChosenMediaFor("BonusScene").empty());
    // "22" starts with the animals' "2", so a lookup that read just the first digit would be
    // caught here; "" and "x" are not numbers at all.
    for (const char* choice : {"", "6", "-1", "22", "x"}) {
        Config::SpriteListName = choice;
        EXPECT_TRUE(ChosenMediaFor("GameScene_Normal").empty()) << "choice \"" << choice << "\"";
    }
}

}  // namespace
}  // namespace meadow
