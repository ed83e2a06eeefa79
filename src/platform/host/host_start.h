#pragma once
// What every host does to start the game, whichever backend draws it (the
// window, the headless run): find the game's files and media, pick the seed
// of the boards, open the store that keeps the child's progress, and open
// the first scene once the engine exists.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/launch_options.h"
#include "platform/app/log.h"
#include "platform/app/paths.h"
#include "platform/loader/media_catalogue.h"
#include "platform/store/file_store.h"
#include "platform/store/settings_store.h"

namespace meadow {

class Engine;
struct GameDefinition;

struct GameFiles {
    GamePaths paths;
    // Empty, after a warning, when the manifest cannot be read: the game
    // still runs, without pictures or sounds.
    MediaCatalogue media;
};

GameFiles FindGameFiles(const LaunchOptions& options, const char* argv0, Log& log);

// The seed the command line gives; else a fresh one, said in the log so a
// board worth another look can be dealt again.
std::uint64_t ChooseSeed(const LaunchOptions& options, Log& log);

struct ProgressStore {
    std::unique_ptr<SettingsStore> store;
    std::string place;  // where it keeps the progress, for the log
    // Another copy of the game holds the folder: `store` keeps nothing, and
    // `place` is where the other copy keeps the progress. The window says
    // the game is already open; a headless run ends at once.
    bool already_open = false;
};

// The exit code of a headless run whose data folder another copy holds.
inline constexpr int kAlreadyOpenExitCode = 3;

// The progress file in `folder`; an in-memory store when `folder` is empty,
// or when another copy of the game holds it (`already_open`). The file
// store writes on a thread of its own or in the call, as `saving` says (the
// browser build has no threads).
ProgressStore OpenProgressStore(const std::filesystem::path& folder, Log& log,
                                FileStore::Saving saving = FileStore::Saving::InTheCall);

// False, after saying why, when the game gives nothing to run.
bool GameCanStart(const GameDefinition& game, Log& log);

// Hands the new engine to the game, then asks for the first scene.
void StartGame(Engine& engine, const GameDefinition& game);

}  // namespace meadow
