#pragma once
// The game's own settings, read once at start: the address of the game's
// page in the application store. It lives in a small file beside the
// scenes, so a release can point it elsewhere without a new build, and the
// command line may name another one for a test or a demo.

#include <filesystem>
#include <string>

#include "platform/app/launch_options.h"
#include "platform/app/log.h"
#include "platform/app/notice.h"

namespace meadow {

class Engine;

// The settings file, in the scenes folder.
inline constexpr const char* kGameSettingsFile = "game_settings.json";

struct GameSettings {
    // Opened for a grown-up from the rate-us dialog; empty: no page to open.
    std::string store_page;
};

// The file's settings with the command line's --store-url on top. A missing
// or bad file is logged and leaves the settings empty.
GameSettings LoadGameSettings(const std::filesystem::path& file, const LaunchOptions& options, Log& log);

// Gives the store page to the navigation controllers of every scene as it
// loads, before their start steps. The hand-over lasts while the returned
// subscription is kept.
[[nodiscard]] Subscription ShareGameSettings(Engine& engine, GameSettings settings);

}  // namespace meadow
