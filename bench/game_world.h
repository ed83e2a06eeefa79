#pragma once
// The real game for the benchmarks: its scene files over the media the
// build generated, with every controller type of the game, found beside
// meadow-bench in the build folder.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/app/launch_options.h"
#include "platform/app/log.h"
#include "platform/app/paths.h"
#include "platform/headless/headless_driver.h"
#include "platform/loader/media_catalogue.h"
#include "platform/loader/scene_file_source.h"
#include "platform/scene/controller_registry.h"
#include "state/config.h"
#include "game/game_setup.h"

namespace meadow::bench {

class GameWorld {
public:
    GameWorld() : paths_(ResolveGamePaths(LaunchOptions{}, ExecutableFolder(nullptr))) {
        std::string error;
        if (auto media = MediaCatalogue::FromManifestFile(paths_.manifest, quiet_, error)) media_ = std::move(*media);
        RegisterGameControllers(registry_);
        scenes_ = std::make_unique<SceneFileSource>(paths_.scenes, media_, registry_, quiet_);
    }

    // A driver on the real scenes, drawing with `renderer` (null: recording
    // only) into a window-sized 540 x 960 camera.
    std::unique_ptr<HeadlessDriver> Driver(Renderer* renderer = nullptr) {
        HeadlessDriver::Options options;
        options.renderer = renderer;
        options.log = &quiet_;
        return std::make_unique<HeadlessDriver>(*scenes_, registry_, options);
    }

    // The choices the menus make before a board: its difficulty and
    // pictures (category 3, the birds).
    static void ChooseBoard(Difficulty difficulty) {
        Config::ResetToProcessStart();
        LaunchOptions choices;
        choices.difficulty = difficulty;
        choices.category = 3;
        ApplyMenuChoices(choices);
    }

    bool has_media() const { return media_.picture_count() > 0; }
    // True when the media are there; otherwise the benchmark is skipped with
    // a word on how to make them.
    bool ReadyFor(benchmark::State& state) const {
        if (!has_media()) state.SkipWithError("no generated media beside meadow-bench; build the game first");
        return has_media();
    }
    const GamePaths& paths() const { return paths_; }
    Log& log() { return quiet_; }

private:
    Log quiet_{[](LogLevel, std::string_view) {}};
    GamePaths paths_;
    MediaCatalogue media_;
    ControllerRegistry registry_;
    std::unique_ptr<SceneFileSource> scenes_;
};

}  // namespace meadow::bench
