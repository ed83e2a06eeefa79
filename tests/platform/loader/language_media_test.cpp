// A language's media over the English ones: its entries replace those of
// the same id, its files stay inside its folder, a missing or damaged
// overlay leaves the English media, and only the chosen language's clips
// are in the catalogue.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/loader/language_media.h"
#include "support/scratch_folder.h"

namespace meadow {
namespace {

// Starts each test from a small English catalogue in live_, read from a manifest text, with a
// scratch folder as the media root. Overlays are written below that root and then applied to a
// catalogue.
class LanguageMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto read = MediaCatalogue::FromManifestText(R"({
            "pictures": {"animal/lion": {"name": "lion", "file": "pictures/lion.png"},
                         "letters/A": {"name": "A", "file": "pictures/A.png"}},
            "clips": {"objects/lion": {"name": "lion", "file": "sounds/lion.ogg"},
                      "ui/Ui_13": {"name": "Ui_13", "file": "sounds/Ui_13.ogg"}},
            "sets": {"objects/alphabet": ["letters/A"]},
            "banks": {"objects": ["objects/lion"], "ui": ["ui/Ui_13"]}})",
                                                     folder_.path(), captured_.log(), error);
        ASSERT_TRUE(read) << error;
        live_ = std::move(*read);
    }
    // Writes the manifest where the overlay of that language code is looked for, creating the
    // folders on the way. The stream is a temporary that closes at the end of its statement, so
    // the file is complete before a test calls Apply.
    void Overlay(const std::string& code, const std::string& manifest) {
        const auto folder = folder_.path() / "languages" / code;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "media.json") << manifest;
    }

    testing::ScratchFolder folder_{"language-media"};
    CapturedLog captured_;
    MediaCatalogue live_;
};

// Mixes an id the English media has, "objects/lion", with one it lacks, "objects/cyrillic/cyr_a".
// Going back to English therefore has to restore the first and remove the second.
const char* kRussian = R"({
    "pictures": {"objects/cyrillic/cyr_a": {"name": "cyr_a", "file": "pictures/cyr_a.png"}},
    "clips": {"objects/lion": {"name": "lion", "file": "sounds/objects/animal/lion.ogg"},
              "objects/cyrillic/cyr_a": {"name": "cyr_a", "file": "sounds/cyr_a.ogg"}},
    "sets": {"objects/alphabet": ["objects/cyrillic/cyr_a"]},
    "banks": {"objects": ["objects/lion", "objects/cyrillic/cyr_a"]}})";

TEST_F(LanguageMediaTest, AnOverlayReplacesTheEntriesOfItsIdsWithFilesInItsOwnFolder) {
    Overlay("ru", kRussian);
    LanguageMedia media(live_, folder_.path(), captured_.log());
    // Language 9 is the one whose overlay lies in the "ru" folder. The change shows in live_
    // itself, the catalogue that was handed to the constructor.
    media.Apply(9);
    const auto ru = folder_.path() / "languages" / "ru";
    EXPECT_EQ(live_.FindClip("objects/lion")->file, (ru / "sounds/objects/animal/lion.ogg").string());
    // A set is replaced whole: the English "letters/A" is not kept beside the Russian letter.
    EXPECT_EQ(*live_.FindSet("objects/alphabet"), std::vector<std::string>{"objects/cyrillic/cyr_a"});
    EXPECT_EQ(live_.FindBank("objects")->size(), 2u);
    // What the overlay leaves alone is the English.
    EXPECT_EQ(live_.FindClip("ui/Ui_13")->file, (folder_.path() / "sounds/Ui_13.ogg").string());

    // Back to English: none of the Russian is left.
    media.Apply(0);
    EXPECT_EQ(live_.FindClip("objects/lion")->file, (folder_.path() / "sounds/lion.ogg").string());
    // It is not enough to put the old entries back; a clip that only the overlay brought must be
    // gone too.
    EXPECT_FALSE(live_.FindClip("objects/cyrillic/cyr_a"));
    EXPECT_EQ(*live_.FindSet("objects/alphabet"), std::vector<std::string>{"letters/A"});
}

TEST_F(LanguageMediaTest, AMissingOrFaultyOverlayLeavesTheEnglishMediaWithALogLine) {
    // In the second case the path climbs from languages/de back to the media root, so it names a
    // place among the English sounds and is still refused, as it leaves the overlay's own folder.
    const struct {
        const char* what;
        const char* manifest;  // null: no overlay at all
        const char* says;
    } cases[] = {
        {"no overlay", nullptr, "file not found"},
        {"a file outside its folder", R"({"clips": {"objects/lion": {"name": "lion", "file": "../../sounds/x.ogg"}}})",
         "reaches outside the media folder"},
        {"a set naming nothing", R"({"sets": {"objects/alphabet": ["objects/cyrillic/nothing"]}})", "no such entry"},
        {"not JSON", "{", "media.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's overlay, so that a null manifest really means no file.
        std::filesystem::remove_all(folder_.path() / "languages");
        if (c.manifest) Overlay("de", c.manifest);
        CapturedLog captured;
        // Each case works on its own copy and its own log, so neither entries nor messages of one
        // case can reach the next.
        MediaCatalogue live = live_;
        LanguageMedia media(live, folder_.path(), captured.log());
        EXPECT_TRUE(media.Apply(1).empty());
        EXPECT_EQ(live.FindClip("objects/lion")->file, (folder_.path() / "sounds/lion.ogg").string());
        // Two separate findings, which may come from different log lines: the reason for the
        // refusal, and the statement that the media stay English.
        bool said = false, named = false;
        for (const std::string& line : captured.lines()) {
            said = said || line.find(c.says) != std::string::npos;
            named = named || line.find("stay English") != std::string::npos;
        }
        EXPECT_TRUE(said && named);
    }
}

}  // namespace
}  // namespace meadow
