// Every scene of the game loaded a thousand times over in one engine, each
// load run for a frame, over the audio objects the start-up scene keeps:
// nothing may pile up. The game holds as many objects after the last load
// as after the first, and outside a sanitizer build (whose bookkeeping grows
// by itself; there LeakSanitizer has the last word at exit) the process
// stays within a few percent of its resident size after the first load.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_driver.h"
#include "platform/loader/media_catalogue.h"
#include "platform/loader/scene_file_source.h"
#include "state/asset_catalogue.h"
#include "state/config.h"
#include "game/game_setup.h"
#include "support/long_runs.h"
#include "support/scene_files.h"

#if defined(__SANITIZE_ADDRESS__)
#define MEADOW_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MEADOW_ADDRESS_SANITIZER 1
#endif
#endif

namespace meadow {
namespace {

#ifdef MEADOW_ADDRESS_SANITIZER
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

const int kLoads = 1000 * testing::LongRunScale();
constexpr double kMostGrowth = 0.05;

// The resident size of this process, in pages.
long ResidentPages() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident;
}

int ObjectsInGame(const Engine& engine) {
    int count = 0;
    for (SceneObject* root : engine.scenes().roots()) VisitTree(*root, [&](SceneObject&) { ++count; });
    return count;
}

class SceneReloadTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists("scenes/Startup.json")) << "run the tests from the build folder";
        std::string error;
        auto media = MediaCatalogue::FromManifestFile("media/media.json", log_, error);
        ASSERT_TRUE(media) << error;
        media_ = std::move(*media);
        RegisterGameControllers(registry_);
        scenes_ = std::make_unique<SceneFileSource>("scenes", media_, registry_, log_);
        HeadlessDriver::Options options;
        options.log = &log_;
        driver_ = std::make_unique<HeadlessDriver>(*scenes_, registry_, options);
        driver_->mixer().set_recording(false);  // a thousand loads of clicks
        Config::ResetToProcessStart();
        // A category for the boards to deal, and a board for the bonus scene
        // to go back to.
        Config::SpriteListName = "2";
        Config::PreviousScene = "GameScene_Easy";
    }
    void TearDown() override {
        driver_.reset();
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
    }

    // Loads the scene in a frame of its own, as a change of screen does.
    void Visit(const std::string& scene) {
        driver_->Load(scene);
        ASSERT_EQ(driver_->engine().scenes().active_scene_name(), scene)
            << driver_->engine().scenes().last_load_error();
    }

    int problems_ = 0;
    std::string first_problem_;
    // Warnings and errors only, counted rather than kept: the log must not
    // grow with the loads either.
    Log log_{[this](LogLevel level, std::string_view line) {
        if (level < LogLevel::Warning) return;
        if (problems_++ == 0) first_problem_ = std::string(line);
    }};
    MediaCatalogue media_;
    ControllerRegistry registry_;
    std::unique_ptr<SceneFileSource> scenes_;
    std::unique_ptr<HeadlessDriver> driver_;
};

// Every scene file of the game, each a test of its own so that each stays
// short under the sanitizers.
const char* const kScenes[] = {"BonusScene",       "CategoryScene",  "Demo",         "GameScene_Easy",
                               "GameScene_Hard",   "GameScene_Normal", "GameScene_Tiny", "Objects_Menu",
                               "Startup",          "StickerBook"};

TEST(SceneReloadListTest, NamesEverySceneFile) {
    ASSERT_TRUE(std::filesystem::exists("scenes")) << "run the tests from the build folder";
    EXPECT_EQ(testing::SceneNames("scenes"), std::vector<std::string>(std::begin(kScenes), std::end(kScenes)));
}

TEST_P(SceneReloadTest, LoadedAThousandTimesItLeavesNothingBehind) {
    const std::string scene = GetParam();
    Visit(kStartupScene);  // its audio objects stay for every load after

    int first_objects = 0;
    long first_pages = 0;
    for (int load = 1; load <= kLoads; ++load) {
        ASSERT_NO_FATAL_FAILURE(Visit(scene));
        const int objects = ObjectsInGame(driver_->engine());
        if (load == 1) {
            first_objects = objects;
            first_pages = ResidentPages();
        }
        ASSERT_EQ(objects, first_objects) << "after load " << load;
    }
    EXPECT_EQ(problems_, 0) << "the first: " << first_problem_;

    if (kSanitized) return;
    const long last_pages = ResidentPages();
    std::printf("[  memory  ] %s: resident after load 1: %ld pages, after load %d: %ld\n", scene.c_str(),
                first_pages, kLoads, last_pages);
    EXPECT_LE(static_cast<double>(last_pages), static_cast<double>(first_pages) * (1 + kMostGrowth));
}

INSTANTIATE_TEST_SUITE_P(SceneFiles, SceneReloadTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace meadow
