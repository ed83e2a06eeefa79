/*
 * Tests how a JSON manifest becomes a catalogue of pictures, clips, sets, banks and calls that is
 * looked up by id. One test loads the manifest from a scratch folder on disk, while the others
 * pass its text straight in. A load gives either a catalogue or a false result with the reason in
 * error, so the tests check the result before they look anything up. The last test also turns a
 * catalogue back into a JSON listing of its calls.
 */
#include "platform/loader/media_catalogue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/loader/media_listing.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

TEST(MediaCatalogueTest, ManifestFileGivesMediaByIdWithPathsUnderItsFolder) {
    // mkdtemp writes the real name over the six X's in place, so it needs a mutable string; folder
    // is taken from the pattern only afterwards.
    std::string pattern = (fs::temp_directory_path() / "meadow-media-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    // The stream is a temporary that dies at the end of this statement, so the manifest is flushed
    // and closed before it is read. The pictures and sounds it names are never created, so the
    // load has to succeed without them.
    std::ofstream(folder / "media.json") << R"json({
        "pictures": {
            "animal/lion": {"name": "lion", "file": "pictures/animal/lion.png", "width": 1.6, "height": 1.2},
            "toy/lion": {"name": "lion", "file": "pictures/toy/lion.png"}},
        "clips": {"ui/Ui_13": {"name": "Ui_13", "file": "sounds/ui/Ui_13.ogg", "duration": 0.21,
                               "loudness": {"kind": "effect", "measured": -26.1, "peak": -12.4, "target": -26}}}})json";
    CapturedLog captured;
    std::string error;
    const auto catalogue = MediaCatalogue::FromManifestFile(folder / "media.json", captured.log(), error);
    // Removed before the result is asserted, so that a failed load leaves no folder behind. The
    // checks below use folder only to build the expected paths.
    fs::remove_all(folder);
    ASSERT_TRUE(catalogue) << error;

    EXPECT_EQ(catalogue->picture_count(), 2u);
    const PictureRef lion = catalogue->FindPicture("animal/lion");
    ASSERT_NE(lion, nullptr);
    EXPECT_EQ(lion->file, (folder / "pictures/animal/lion.png").string());
    EXPECT_FLOAT_EQ(lion->width, 1.6f);
    EXPECT_FLOAT_EQ(lion->height, 1.2f);
    const PictureRef toy = catalogue->FindPicture("toy/lion");
    ASSERT_NE(toy, nullptr);
    // Both lions carry the same name; only the ids "animal/lion" and "toy/lion" tell them apart,
    // so a lookup by name could not.
    EXPECT_EQ(toy->name, "lion");
    EXPECT_FLOAT_EQ(toy->width, 1);  // sizes default to one world unit

    const ClipRef clip = catalogue->FindClip("ui/Ui_13");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Ui_13");
    EXPECT_DOUBLE_EQ(clip->duration_seconds, 0.21);
    EXPECT_EQ(clip->file, (folder / "sounds/ui/Ui_13.ogg").string());
    EXPECT_EQ(catalogue->FindClip("ui/Ui_14"), nullptr);
    EXPECT_EQ(catalogue->FindPicture("ui/Ui_13"), nullptr);  // ids of pictures are not ids of clips
}

TEST(MediaCatalogueTest, ABadEntryIsRefusedNamingItsIdAndLoggedAsAWarning) {
    struct Case {
        const char* manifest;
        const char* says;
    };
    // One fault to a manifest. In "deep/up" the first ".." only undoes "pictures" and the second
    // leaves the folder, so looking at the start of the path is not enough to refuse it.
    const Case cases[] = {
        {R"({"pictures": {"up/one": {"name": "x", "file": "../secret.png"}}})", R"(picture "up/one")"},
        {R"({"pictures": {"deep/up": {"name": "x", "file": "pictures/../../secret.png"}}})", R"(picture "deep/up")"},
        {R"({"pictures": {"rooted": {"name": "x", "file": "/etc/secret.png"}}})", R"(picture "rooted")"},
        {R"({"clips": {"ui/away": {"name": "x", "file": "../../sounds/a.ogg"}}})", R"(clip "ui/away")"},
        {R"({"clips": {"ui/back": {"name": "x", "file": "a.ogg", "duration": -1}}})", R"(clip "ui/back")"},
        {R"({"pictures": {"typo": {"name": "x", "file": "a.png", "widht": 2}}})", R"(unknown key "widht")"},
        {R"({"pictures": {"bird/swan": {"name": "swan", "file": "s.png", "look_alikes": ["bird/ghost"]}}})",
         R"(picture "bird/swan".look_alikes[0]: no such entry "bird/ghost")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifest);
        CapturedLog captured;
        std::string error;
        EXPECT_FALSE(MediaCatalogue::FromManifestText(c.manifest, "media", captured.log(), error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The log has to carry the very text handed back in error, so the caller and the log give
        // the same reason.
        EXPECT_TRUE(captured.Contains("warning: " + error));
    }
}

// Look-alikes are named by id, also of pictures further down, and kept by
// name, so the deal can compare the pictures it holds.
TEST(MediaCatalogueTest, LookAlikesAreNamedByIdAndKeptByName) {
    CapturedLog captured;
    std::string error;
    const auto catalogue = MediaCatalogue::FromManifestText(R"({"pictures": {
        "bird/dove": {"name": "dove", "file": "d.png", "look_alikes": ["bird/swan", "bird/hen"]},
        "bird/hen": {"name": "chicken", "file": "h.png"},
        "bird/swan": {"name": "swan", "file": "s.png"}}})", "media", captured.log(), error);
    ASSERT_TRUE(catalogue) << error;
    const PictureRef dove = catalogue->FindPicture("bird/dove");
    const PictureRef hen = catalogue->FindPicture("bird/hen");
    // The order is that of the look_alikes list, not of the manifest, where the hen comes before
    // the swan. "bird/hen" turns into "chicken", which shows that the name is stored and not the
    // id or its last part.
    EXPECT_EQ(dove->look_alikes, (std::vector<std::string>{"swan", "chicken"}));
    EXPECT_TRUE(hen->look_alikes.empty());
    // The hen lists nothing itself, so this holds only because the dove's list contains "chicken".
    EXPECT_TRUE(LookAlike(*hen, *dove));  // either way round
    // Hen and swan are both look-alikes of the dove, yet not of each other: the relation does not
    // carry over through a third picture.
    EXPECT_FALSE(LookAlike(*hen, *catalogue->FindPicture("bird/swan")));
}

TEST(MediaCatalogueTest, SetsAndBanksKeepTheirOrderAndNameOnlyKnownEntries) {
    CapturedLog captured;
    std::string error;
    const auto catalogue = MediaCatalogue::FromManifestText(R"json({
        "pictures": {"a": {"name": "a", "file": "a.png"}, "b": {"name": "b", "file": "b.png"}},
        "clips": {"ui/x": {"name": "x", "file": "x.ogg"}},
        "sets": {"letters": ["b", "a", "b"]},
        "banks": {"ui": ["ui/x"]}})json", "media", captured.log(), error);
    ASSERT_TRUE(catalogue) << error;
    ASSERT_NE(catalogue->FindSet("letters"), nullptr);
    // The second "b" stays: a set is an ordered list that may repeat an entry, not a collection of
    // distinct ones.
    EXPECT_EQ(*catalogue->FindSet("letters"), (std::vector<std::string>{"b", "a", "b"}));
    EXPECT_EQ(*catalogue->FindBank("ui"), (std::vector<std::string>{"ui/x"}));
    // "ui" exists as a bank only; sets and banks have separate names, and a miss gives null.
    EXPECT_EQ(catalogue->FindSet("ui"), nullptr);

    // The index in the reason counts from zero, so the second entry, "ghost", is reported as [1].
    EXPECT_FALSE(MediaCatalogue::FromManifestText(
        R"({"pictures": {"a": {"name": "a", "file": "a.png"}}, "sets": {"s": ["a", "ghost"]}})", "media",
        captured.log(), error));
    EXPECT_NE(error.find(R"(set "s"[1]: no such entry "ghost")"), std::string::npos) << error;
    // A bank lists clips, and this manifest has none, so "a" cannot be resolved.
    EXPECT_FALSE(MediaCatalogue::FromManifestText(R"({"banks": {"ui": ["a"]}})", "media", captured.log(), error));
    EXPECT_NE(error.find(R"(bank "ui")"), std::string::npos) << error;
}

TEST(MediaCatalogueTest, ACallBelongsToAKnownPictureAndClipAndTheListingShowsWhichPicturesHaveOne) {
    // The text has no outer braces, so each manifest below can add its own "calls" before closing
    // the object.
    const std::string media = R"json(
        "pictures": {"animal/lion": {"name": "lion", "file": "lion.png"}, "bird/owl": {"name": "owl", "file": "owl.png"}},
        "clips": {"calls/lion": {"name": "lion", "file": "roar.ogg", "duration": 1.5}})json";
    CapturedLog captured;
    std::string error;
    const auto catalogue = MediaCatalogue::FromManifestText(
        "{" + media + R"(, "calls": {"animal/lion": "calls/lion"}})", "media", captured.log(), error);
    ASSERT_TRUE(catalogue) << error;
    // Parsed back before comparing, so spacing and the order of keys do not matter. The owl has no
    // call and so must not appear, while the lion's seconds come from the duration of its clip.
    const auto listing = nlohmann::json::parse(DescribeMedia(*catalogue, "media", captured.log()));
    EXPECT_EQ(listing["calls"], nlohmann::json::parse(
                                    R"({"animal/lion": {"name": "lion", "call": "calls/lion", "seconds": 1.5}})"));

    struct Case {
        const char* calls;
        const char* says;
    };
    // The first element spells out Case so that the type of the list can be deduced; the bare
    // braces after it then convert to Case.
    for (const Case& c : {Case{R"({"animal/cat": "calls/lion"})", R"(call of "animal/cat": no such picture)"},
                          {R"({"bird/owl": "calls/owl"})", R"(call of "bird/owl": no such clip "calls/owl")"},
                          {R"({"bird/owl": 7})", R"(call of "bird/owl")"}}) {
        SCOPED_TRACE(c.calls);
        EXPECT_FALSE(MediaCatalogue::FromManifestText("{" + media + R"(, "calls": )" + c.calls + "}", "media",
                                                      captured.log(), error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace meadow
