#pragma once
// The command line of memory-meadow.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meadow {

// "NAME@SECONDS" or "FILE@SECONDS": something to do at a moment of game time.
struct TimedAction {
    std::string what;
    double at_seconds = 0;
};

// How the game plays itself, for tests and demos.
enum class AutoplayMode { Off, Perfect, Random, Turns };

enum class Difficulty { Easy, Normal, Hard, Tiny };

struct LaunchOptions {
    bool help = false;
    bool version = false;
    bool list_media = false;  // print the media catalogue as JSON and stop
    // Photos to add to the family's set in the data folder, then stop.
    std::vector<std::filesystem::path> add_photos;

    // Windowed game.
    bool fullscreen = false;
    int window_width = 540;
    int window_height = 960;
    bool window_size_given = false;  // --window: the size wins over the one worked out
    // Where each frame's processor and wall time go, for the benchmarks;
    // empty: nowhere.
    std::filesystem::path frame_stats;

    // Headless game: a virtual clock at a fixed frame time, as fast as the
    // machine allows unless paced to the wall clock.
    bool headless = false;
    bool realtime = false;
    double frame_time = 1.0 / 60.0;
    std::optional<double> run_seconds;  // then quit, with the quit notice
    std::uint64_t seed = 1;
    bool seed_given = false;
    std::vector<TimedAction> taps;
    std::vector<TimedAction> keys;   // key names, as KeyFromName reads them
    std::vector<TimedAction> shots;  // PNG files
    std::vector<TimedAction> dumps;  // JSON files

    // Choices a child would make in the menus, made before play begins.
    std::string start_scene;            // opened straight after the start-up scene
    std::optional<int> category;        // 0..6, as the category buttons are numbered
    std::optional<Difficulty> difficulty;
    AutoplayMode autoplay = AutoplayMode::Off;
    // The language of this run, by code ("de"), over the kept choice and
    // the system's; one the game does not have is logged and English used.
    std::string language;

    // The game's page in the application store, in place of the one the
    // game's settings file names; empty: the file's.
    std::string store_url;

    // Where things are; empty means the default.
    std::filesystem::path data_dir;    // the saved progress
    std::filesystem::path scenes_dir;  // scene files
    std::filesystem::path media_dir;   // generated media and its manifest
};

struct LaunchParse {
    LaunchOptions options;
    std::string error;  // empty when the command line was understood
};

// `arguments` are those after the program's own name. Options that take a
// value read it from the next argument; given twice, the last one counts
// (taps, keys, shots and dumps add up instead).
LaunchParse ParseLaunchOptions(const std::vector<std::string>& arguments);
std::string LaunchHelpText();

// What the game says when it is asked for a window on a machine without a
// screen; the windowed loop says the same when its video start fails.
inline constexpr std::string_view kNoDisplayMessage =
    "memory-meadow: no display found; run with --headless "
    "(add --shot FILE.png@SECONDS to render frames to images)";

}  // namespace meadow
