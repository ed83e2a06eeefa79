/*
 * The steps a host takes around the making of the engine, as free functions that keep no state
 * between calls. Where the game can still run, trouble is met with a stand-by: an empty catalogue,
 * a seed from the clock, a store in memory. GameCanStart is the one that refuses, and it belongs
 * before StartGame, which uses the first scene's name without checking it.
 */
#include "platform/host/host_start.h"

#include <chrono>
#include <exception>
#include <optional>
#include <random>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/game_definition.h"
#include "platform/store/file_store.h"
#include "platform/store/memory_store.h"

namespace meadow {

GameFiles FindGameFiles(const LaunchOptions& options, const char* argv0, Log& log) {
    GameFiles files{ResolveGamePaths(options, ExecutableFolder(argv0)), {}};
    std::string error;
    std::optional<MediaCatalogue> media = MediaCatalogue::FromManifestFile(files.paths.manifest, log, error);
    if (media) {
        files.media = std::move(*media);
    } else {
        log.Warning("going on without pictures or sounds");
    }
    return files;
}

std::uint64_t ChooseSeed(const LaunchOptions& options, Log& log) {
    // A given seed is used as it stands, 0 included, which is why a flag marks it and not a
    // special value.
    if (options.seed_given) return options.seed;
    std::uint64_t seed = 0;
    try {
        std::random_device device;
        // Two 32-bit draws fill the upper and lower halves of the seed.
        seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception& e) {
        // Any seed makes a fair board; the clock is at least different from
        // run to run.
        seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        log.Warning(std::string("no random device (") + e.what() + "); seeding from the clock");
    }
    log.Info("seed " + std::to_string(seed) + " (give --seed to deal the same boards again)");
    return seed;
}

ProgressStore OpenProgressStore(const std::filesystem::path& folder, Log& log, FileStore::Saving saving) {
    // No folder is not the same as a folder in use: `already_open` stays false here.
    if (folder.empty()) return {std::make_unique<MemoryStore>(), "memory only"};
    auto store = std::make_unique<FileStore>(folder, log, saving);
    // Copied out while `store` still owns the file store, since both returns below need the path
    // after it is gone or moved.
    std::string place = store->file_path().string();
    // The store has said so; nothing of this copy may reach the file.
    if (store->held_by_another_copy()) return {std::make_unique<MemoryStore>(), std::move(place), true};
    return {std::move(store), std::move(place)};
}

bool GameCanStart(const GameDefinition& game, Log& log) {
    if (game.scenes && game.controllers && !game.first_scene.empty()) return true;
    log.Error("the game gives no scenes, controller types or first scene to show");
    return false;
}

void StartGame(Engine& engine, const GameDefinition& game) {
    if (game.on_engine_ready) game.on_engine_ready(engine);
    engine.scenes().RequestLoad(game.first_scene);
}

}  // namespace meadow
