// Where the store page address comes from: the game's settings file beside
// its scenes, or the command line's --store-url over it; and how it reaches
// the screens' navigation controllers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "navigation/menu_controller.h"
#include "platform/app/launch_options.h"
#include "platform/app/web_address.h"
#include "platform/headless/headless_driver.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/scene_builder.h"
#include "game/game_settings.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

// Gives every test in the fixture a folder of its own, named after the running test, so a settings
// file written by one is not read by another.
class StorePageSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("meadow-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run may have left if it stopped before TearDown; a folder that is
        // not there is no error for remove_all.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The stream is a temporary, destroyed at the end of its statement, so the text is flushed and
    // the file closed before the path is handed to a loader. An existing file is replaced.
    fs::path Write(const std::string& text) {
        const fs::path file = folder_ / kGameSettingsFile;
        std::ofstream(file) << text;
        return file;
    }

    fs::path folder_;
    CapturedLog log_;
};

struct FileCase {
    const char* label;
    const char* file;       // null: no file at all
    const char* store_url;  // the command line's, empty if none
    const char* page;
    const char* logged;     // a fragment of a warning, empty if none
};

TEST_F(StorePageSettingTest, TheFileNamesThePageAndTheCommandLineOverridesIt) {
    // A page named on the command line does not silence the warning about a missing file, and a
    // misspelt key or a wrong type leaves the page empty. The javascript address is still returned
    // as written, with a warning: loading does not blank it.
    const FileCase cases[] = {
        {"file", R"({"store_page": "https://example.org/meadow"})", "", "https://example.org/meadow", ""},
        {"flag over file", R"({"store_page": "https://example.org/meadow"})", "https://example.net/other",
         "https://example.net/other", ""},
        {"flag, no file", nullptr, "https://example.net/other", "https://example.net/other", "file not found"},
        {"no file", nullptr, "", "", "no store page is set"},
        {"misspelt key", R"({"store_url": "https://example.org/meadow"})", "", "", "unknown key \"store_url\""},
        {"not text", R"({"store_page": 7})", "", "", "expected a text"},
        {"not JSON", R"({"store_page": )", "", "", "going on without its settings"},
        {"not a web page", R"json({"store_page": "javascript:alert(1)"})json", "", "javascript:alert(1)", "will not open"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The table writes to one path throughout, so the file of the case before must go: "flag,
        // no file" follows two cases that wrote one.
        fs::remove_all(folder_ / kGameSettingsFile);
        const fs::path file = c.file ? Write(c.file) : folder_ / kGameSettingsFile;
        LaunchOptions options;
        options.store_url = c.store_url;
        // A new log for each case, so a warning from an earlier one can neither satisfy nor spoil
        // this one.
        CapturedLog log;
        EXPECT_EQ(LoadGameSettings(file, options, log.log()).store_page, c.page);
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        } else {
            // The front line is read only when the check fails, which means there is one to read.
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        }
    }
}

// A page that does not exist would greet a parent with an error: the game
// ships none (the rate-us star is then hidden) or a real, safe one.
TEST_F(StorePageSettingTest, TheGameShipsNoPlaceholderForItsStorePage) {
    // The path is relative to the working directory. A missing file also yields an empty page, so
    // without this stop a run from the wrong folder would pass at the early return below.
    ASSERT_TRUE(fs::exists("scenes/game_settings.json")) << "run the tests from the build folder";
    const std::string page = LoadGameSettings("scenes/game_settings.json", LaunchOptions{}, log_.log()).store_page;
    if (page.empty()) return;
    EXPECT_TRUE(IsSafeWebAddress(page)) << page;
    for (const char* placeholder : {"example.org", "example.com", "example.net", ".invalid", ".test", "localhost"})
        EXPECT_EQ(page.find(placeholder), std::string::npos) << page;
}

TEST_F(StorePageSettingTest, TheCommandLineTakesOnlyAWebPage) {
    const LaunchParse good = ParseLaunchOptions({"--store-url", "https://example.org/x"});
    EXPECT_TRUE(good.error.empty()) << good.error;
    EXPECT_EQ(good.options.store_url, "https://example.org/x");
    // Two schemes that are not for the web, and an address with no scheme at all. The error has to
    // name the option at fault.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "example.org"}) {
        const LaunchParse parse = ParseLaunchOptions({"--store-url", bad});
        EXPECT_NE(parse.error.find("--store-url"), std::string::npos) << bad;
    }
    EXPECT_NE(LaunchHelpText().find("--store-url"), std::string::npos);
}

// The page is in place before the screen's own start steps run.
class PageAtStart : public MenuController {
public:
    // Borrowed from the test, which must set it before Start runs, as Start writes through it
    // unchecked.
    std::string* seen = nullptr;
    void Start() override {
        MenuController::Start();
        *seen = store_page();
    }
};

TEST_F(StorePageSettingTest, EveryScreensNavigationIsHandedThePageAsItsSceneLoads) {
    std::string seen_at_start;
    ScriptedSceneSource scenes;
    for (const char* scene : {"First", "Second"})
        scenes.Add(scene, [&](SceneBuilder& b) {
            b.AddController<PageAtStart>(b.AddObject("Menu"), "MenuController").seen = &seen_at_start;
        });
    ControllerRegistry registry;
    HeadlessDriver driver(scenes, registry);
    // Held to the end of the test, so the sharing is still in force when the second scene loads.
    const Subscription shared = ShareGameSettings(driver.engine(), GameSettings{"https://example.org/meadow"});
    for (const char* scene : {"First", "Second"}) {
        // Without this the second scene could pass on the page recorded by the first.
        seen_at_start.clear();
        driver.Load(scene);
        EXPECT_EQ(seen_at_start, "https://example.org/meadow") << scene;
    }
}

}  // namespace
}  // namespace meadow
