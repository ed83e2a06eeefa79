// Checks the generated media catalogue (the build makes it beside the tests)
// against what the game needs of it, by rule rather than by file list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "platform/app/log.h"
#include "platform/loader/media_catalogue.h"

namespace meadow {
namespace {

// The manifest is loaded anew for each test, and the two helpers turn a set or bank into plain
// names that the rules can compare.
class GeneratedMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The path is relative, so the tests must run from the folder that holds media. A failed
        // load is fatal here, and GoogleTest then skips the test body, which is why the tests use
        // media_ without asking again.
        auto loaded = MediaCatalogue::FromManifestFile("media/media.json", log_.log(), error);
        ASSERT_TRUE(loaded) << error;
        media_ = std::move(*loaded);
    }

    // Keeps the catalogue's order and any repeated name, since the numbering and duplicate checks
    // depend on both. An unknown set gives an empty list, which then fails a size check instead of
    // crashing.
    std::vector<std::string> Names(const std::string& set) const {
        std::vector<std::string> names;
        if (const auto* ids = media_.FindSet(set))
            for (const std::string& id : *ids) names.push_back(media_.FindPicture(id)->name);
        return names;
    }
    // A set suits questions of membership: order and repeats are lost, and an unknown bank comes
    // back empty, so each expected name is reported as absent.
    std::set<std::string> ClipNames(const std::string& bank) const {
        std::set<std::string> names;
        if (const auto* ids = media_.FindBank(bank))
            for (const std::string& id : *ids) names.insert(media_.FindClip(id)->name);
        return names;
    }

    CapturedLog log_;
    MediaCatalogue media_;
};

// Each entry is the tail of two set names, one under objects/ and one under covers/.
const char* const kCategories[] = {"alphabet", "number", "animal", "bird", "vegetable", "fruits"};

TEST_F(GeneratedMediaTest, EveryCategoryHasEnoughDistinctPicturesAndCovers) {
    std::vector<std::string> letters = Names("objects/alphabet");
    // Vectors compare element by element, so both sides must be in order. Equality then means
    // exactly 26 names: a missing, doubled or extra letter fails.
    std::sort(letters.begin(), letters.end());
    std::vector<std::string> a_to_z;
    for (char c = 'a'; c <= 'z'; ++c) a_to_z.push_back(std::string(1, c));
    EXPECT_EQ(letters, a_to_z);
    // The small letters are named as the capitals, so each is spoken the same.
    std::vector<std::string> small_letters = Names("objects/lowercase");
    std::sort(small_letters.begin(), small_letters.end());
    EXPECT_EQ(small_letters, a_to_z);

    for (const char* category : kCategories) {
        SCOPED_TRACE(category);
        const std::vector<std::string> names = Names(std::string("objects/") + category);
        EXPECT_GE(names.size(), 12u);
        // The set drops repeats, so the sizes agree only when every name differs: 12 names with
        // one used twice would give 11 against 12.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name twice";
        EXPECT_GE(Names(std::string("covers/") + category).size(), 4u);
    }
    const std::vector<std::string> numbers = Names("objects/number");
    // Checked in catalogue order without sorting, so "10" has to follow "9"; sorted as text it
    // would come straight after "1".
    for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], std::to_string(i + 1));
}

TEST_F(GeneratedMediaTest, StickersAreNamedByTheirSlotAndEggsHaveTheirEntries) {
    const std::vector<std::string> stickers = Names("stickers");
    ASSERT_EQ(stickers.size(), 32u);
    // Position gives the name, counted from one: index 0 must be "1" and index 31 must be "32".
    for (std::size_t i = 0; i < stickers.size(); ++i) EXPECT_EQ(stickers[i], std::to_string(i + 1));
    // The designs are the sets eggs/0 to eggs/3, and each needs exactly three pictures, no more.
    for (int design = 0; design < 4; ++design) EXPECT_EQ(Names("eggs/" + std::to_string(design)).size(), 3u);
    EXPECT_GE(Names("end_eggs").size(), 2u);
}

TEST_F(GeneratedMediaTest, EveryClipTheGamePlaysIsThere) {
    // Names are matched exactly, including capitals and the space in "egg shake".
    const std::set<std::string> ui = ClipNames("ui");
    for (const char* name : {"Ui_2", "Ui_10", "Ui_11", "Ui_13", "Ui_17", "Ui_24", "Ui_26", "Ui_29", "b_18", "clapps",
                             "AddScore", "Lucky"})
        EXPECT_TRUE(ui.contains(name)) << name;
    const std::set<std::string> bonus = ClipNames("bonus");
    for (const char* name : {"egg_open", "crushed", "egg shake", "drag", "trinkels", "surprise_voice"})
        EXPECT_TRUE(bonus.contains(name)) << name;
    // Fatal, because the next line dereferences the bank.
    ASSERT_NE(media_.FindBank("music"), nullptr);
    EXPECT_GE(media_.FindClip(media_.FindBank("music")->front())->duration_seconds, 10.0);
}

// The game speaks a found pair's name with the clip whose lower-cased name
// is the picture's name.
TEST_F(GeneratedMediaTest, EveryObjectPictureHasItsSpokenName) {
    // The clips of all categories share the one bank "objects", so a single pool of lower-cased
    // names serves every category below.
    std::set<std::string> spoken;
    for (const std::string& name : ClipNames("objects")) {
        std::string lower = name;
        // The parameter is unsigned char because std::tolower is undefined for negative values,
        // which a plain char can hold.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        spoken.insert(lower);
    }
    for (const char* category : kCategories)
        for (const std::string& picture : Names(std::string("objects/") + category))
            EXPECT_TRUE(spoken.contains(picture)) << category << " picture \"" << picture << "\" has no clip";
}

TEST_F(GeneratedMediaTest, EveryFileOfTheCatalogueExists) {
    // Walks whatever the catalogue lists, so a newly added set or bank is covered without a change
    // here.
    for (const auto& [set, ids] : media_.sets())
        for (const std::string& id : ids)
            EXPECT_TRUE(std::filesystem::is_regular_file(media_.FindPicture(id)->file)) << id;
    for (const auto& [bank, ids] : media_.banks())
        for (const std::string& id : ids) {
            const ClipRef clip = media_.FindClip(id);
            EXPECT_TRUE(std::filesystem::is_regular_file(clip->file)) << id;
            EXPECT_GT(clip->duration_seconds, 0.0) << id;
        }
}

}  // namespace
}  // namespace meadow
