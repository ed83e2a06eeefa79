#pragma once
// The whole game started again and again on one data folder, as a family
// starts it day after day, each start straight to "How hard?": for tests of
// what the game keeps between runs. Run from the build folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/launch_options.h"
#include "platform/app/log.h"
#include "platform/loader/media_catalogue.h"
#include "platform/store/file_store.h"
#include "state/asset_catalogue.h"
#include "state/config.h"
#include "support/menu_scene_source.h"
#include "support/scratch_folder.h"
#include "support/whole_game.h"

namespace meadow::testing {

class RestartsOnOneFolder : public ::testing::Test {
protected:
    explicit RestartsOnOneFolder(const std::string& folder_name) : folder_(folder_name) {}

    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists("scenes/CategoryScene.json")) << "run the tests from the build folder";
        media_ = GeneratedMedia(log_.log());
        ASSERT_FALSE(folder_.path().empty());
    }
    void TearDown() override { NewProcess(); }

    // What a new process starts from: nothing of the last run in memory.
    static void NewProcess() {
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
    }

    // One start of the game on the folder's store, past the entrance of "How hard?".
    std::unique_ptr<WholeGame> Start(FileStore& store) {
        NewProcess();
        LaunchOptions launch;
        launch.start_scene = "CategoryScene";
        auto game = std::make_unique<WholeGame>(launch, WholeGame::Services{media_, store, log_.log(), {}});
        while (game->engine().scenes().active_scene_name() != "CategoryScene" && game->engine().clock().now() < 10)
            game->Frame();
        game->driver().RunFor(1.5);
        return game;
    }

    CapturedLog log_;
    MediaCatalogue media_;
    ScratchFolder folder_;
};

}  // namespace meadow::testing
