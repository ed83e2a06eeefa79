/*
 * Turns the command line's arguments into LaunchOptions and stops at the first error.
 * ParseLaunchOptions walks the list with one index: "--add-photos" takes a run of files, a name
 * found in Flags() takes nothing more, and a name found in ValuedOptions() takes the next
 * argument. Each valued handler checks its text, stores it and returns an empty string, or returns
 * the message that becomes parse.error. Options read before an error stay set, so a caller must
 * look at the error before using them.
 */
#include "platform/app/launch_options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <map>
#include <system_error>

#include "platform/app/keys.h"
#include "platform/app/web_address.h"

namespace meadow {

namespace {

// Both limits hold for width and height alike. They are written out again in the "--window" error
// and in the help text, which must change with them.
constexpr int kMinWindowSide = 120;
constexpr int kMaxWindowSide = 8192;
// A scripted run must end within a day of game time, at no more than a
// thousand frames a second of it: beyond either a run never ends.
constexpr double kMaxRunSeconds = 24 * 60 * 60;
constexpr double kMinFrameTime = 0.001;
constexpr double kMaxFrameTime = 0.25;
// Categories count from 0, so this is the highest index and not the number of them. The error text
// and the help list them by name as well.
constexpr int kLastCategory = 6;

// Shown in errors: enough of a bad value to recognise it, never a whole
// pasted paragraph.
std::string Shown(std::string_view value) {
    constexpr std::size_t kLimit = 60;
    std::string shown(value.substr(0, kLimit));
    // Each control byte is swapped for one '?', so the message stays on one line and the text
    // keeps its length, at most 60 bytes before the dots.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (value.size() > kLimit) shown += "...";
    return "\"" + shown + "\"";
}

// Whole-text numbers only: "1.5x" or " 2" are refused rather than half read.
bool ReadDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
#if defined(__cpp_lib_to_chars)
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it cannot use and still reports success, so `stop ==
    // end` is what refuses "1.5x". It also reads "inf" and "nan", which isfinite turns away.
    return error == std::errc{} && stop == end && std::isfinite(out);
#else
    // A standard library without from_chars for doubles (the browser
    // build's): strtod, refusing what from_chars would (a space or '+' in
    // front, hexadecimal).
    const char first = text.front();
    // This keeps out a bare "inf" or "nan"; "-inf" gets past it and is caught by isfinite at the
    // end.
    if (first != '-' && first != '.' && (first < '0' || first > '9')) return false;
    if (text.find_first_of("xX") != std::string_view::npos) return false;
    // strtod reads up to a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    char* stop = nullptr;
    // strtod sets errno when a number is out of range, as for "1e999", but does not clear it on
    // success. Without this line an older error would make a good number look bad.
    errno = 0;
    out = std::strtod(copy.c_str(), &stop);
    return errno == 0 && stop == copy.c_str() + copy.size() && std::isfinite(out);
#endif
}

template <class Integer>
bool ReadInteger(std::string_view text, Integer& out) {
    // from_chars would accept a minus sign for a signed type; refusing it here means callers get
    // no negative numbers. After a false result `out` may hold a half-read number ("12x" leaves
    // 12), so it counts only when this returns true.
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc{} && stop == end;
}

bool ReadSeconds(std::string_view text, double& out) { return ReadDouble(text, out) && out >= 0; }

// "WHAT@SECONDS", split at the last '@' so a file name may hold one.
std::string ReadTimedAction(std::string_view option, std::string_view value, TimedAction& out) {
    const auto at = value.rfind('@');
    if (at == std::string_view::npos)
        return std::string(option) + ": " + Shown(value) + " has no \"@SECONDS\"";
    const std::string_view what = value.substr(0, at);
    if (what.empty()) return std::string(option) + ": " + Shown(value) + " has nothing before the '@'";
    double seconds = 0;
    // With nothing after the '@', as in "Card@", the substr is empty but valid, and ReadDouble
    // refuses the empty text.
    if (!ReadSeconds(value.substr(at + 1), seconds))
        return std::string(option) + ": " + Shown(value.substr(at + 1)) +
               " is not a time in seconds (a number, 0 or more)";
    // Written only once both halves have passed, so after an error `out` is as the caller left it.
    out = {std::string(what), seconds};
    return {};
}

bool EndsWithPng(std::string_view file) {
    // Guards the subtraction below, which would wrap around to a huge position for a shorter name.
    if (file.size() < 4) return false;
    std::string ending(file.substr(file.size() - 4));
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending == ".png";
}

using Flag = std::function<void(LaunchOptions&)>;
// Returns an error, or an empty string when the value was taken.
using Valued = std::function<std::string(LaunchOptions&, std::string_view option, std::string_view value)>;

// The options that stand alone, without a value. The map is built on the first call and lives as
// long as the program, so the iterators the parser takes from it stay valid.
const std::map<std::string, Flag, std::less<>>& Flags() {
    static const std::map<std::string, Flag, std::less<>> flags = {
        {"--help", [](LaunchOptions& o) { o.help = true; }},
        {"--version", [](LaunchOptions& o) { o.version = true; }},
        {"--list-media", [](LaunchOptions& o) { o.list_media = true; }},
        {"--headless", [](LaunchOptions& o) { o.headless = true; }},
        {"--realtime", [](LaunchOptions& o) { o.realtime = true; }},
        {"--fullscreen", [](LaunchOptions& o) { o.fullscreen = true; }},
    };
    return flags;
}

// Shared by the options that name a folder. It takes the path as typed and does not look at the
// disk; the empty string it returns means "no error".
std::string Folder(std::filesystem::path& into, std::string_view value) {
    into = std::filesystem::path(value);
    return {};
}

// Handlers receive the option's own name so that their messages can begin with it. When an option
// is repeated, "--tap", "--key", "--shot" and "--dump-state" add to their lists, while the others
// overwrite and the last value wins.
const std::map<std::string, Valued, std::less<>>& ValuedOptions() {
    static const std::map<std::string, Valued, std::less<>> options = {
        {"--seed",
         [](LaunchOptions& o, std::string_view option, std::string_view value) -> std::string {
             if (!ReadInteger(value, o.seed))
                 return std::string(option) + ": " + Shown(value) + " is not a whole number from 0 to 2^64-1";
             // Kept beside the number because every value, 0 included, is a seed someone may have
             // typed.
             o.seed_given = true;
             return {};
         }},
        {"--run",
         [](LaunchOptions& o, std::string_view option, std::string_view value) -> std::string {
             double seconds = 0;
             if (!ReadSeconds(value, seconds) || seconds > kMaxRunSeconds)
                 return std::string(option) + ": " + Shown(value) +
                        " is not a time in seconds from 0 to 86400 (a day of game time)";
             o.run_seconds = seconds;
             return {};
         }},
        {"--frame-time",
         [](LaunchOptions& o, std::string_view option, std::string_view value) -> std::string {
             double seconds = 0;
             if (!ReadDouble(value, seconds) || seconds < kMinFrameTime || seconds > kMaxFrameTime)
                 return std::string(option) + ": " + Shown(value) +
                        " is not a frame time in seconds from 0.001 to 0.25";
             o.frame_time = seconds;
             return {};
         }},
        {"--window",
         [](LaunchOptions& o, std::string_view option, std::string_view value) -> std::string {
             // Splits at the first 'x', which must be lower case: "540x960" gives 540 and 960,
             // while "540x960x2" leaves "960x2", which ReadInteger refuses. The test for a missing
             // 'x' has to come first in the condition, since the substr calls after it rely on a
             // real position.
             const auto x = value.find('x');
             int width = 0, height = 0;
             if (x == std::string_view::npos || !ReadInteger(value.substr(0, x), width) ||
                 !ReadInteger(value.substr(x + 1), height) || width < kMinWindowSide || width > kMaxWindowSide ||
                 height < kMinWindowSide || height > kMaxWindowSide)
                 return std::string(option) + ": " + Shown(value) +
                        " is not WIDTHxHEIGHT in pixels, each from 120 to 8192 (as in 540x960)";
             // The sides are read into locals first, so a good width with a bad height leaves the
             // options' size untouched.
             o.window_width = width;
             o.window_height = height;
             o.window_size_given = true;
             return {};
         }},
        {"--tap",
         [](LaunchOptions& o, std::string_view option, std::string_view value) -> std::string {
             TimedAction tap;
             std::string error = ReadTimedAction(option, value, tap);
             // Only the shape "NAME@SECONDS" is checked, not whether such an object exists. The
             // list keeps the order of the command line and is not sorted by time.
             if (error.empty()) o.taps.push_back(std::move(tap));
             return error;
         }},
        {"--key",
         [](LaunchOptions& o, std::string_view option, std::string_view value) -> std::string {
             TimedAction key;
             std::string error = ReadTimedAction(option, value, key);
             if (!error.empty()) return error;
             // The lookup serves only as a check: the action keeps the name as text, so whoever
             // presses the key has to turn it into a Key again.
             if (!KeyFromName(key.what))
                 return std::string(option) + ": " + Shown(key.what) +
                        " is not a key (tab, shift+tab, left, right, up, down, enter, space or escape)";
             o.keys.push_back(std::move(key));
             return {};
         }},
        {"--shot",
         [](LaunchOptions& o, std::string_view option, std::string_view value) -> std::string {
             TimedAction shot;
             std::string error = ReadTimedAction(option, value, shot);
             if (!error.empty()) return error;
             // The case of the ending does not matter, so "Board.PNG" is accepted too.
             if (!EndsWithPng(shot.what))
                 return std::string(option) + ": " + Shown(shot.what) + " is not a .png file name";
             o.shots.push_back(std::move(shot));
             return {};
         }},
        {"--dump-state",
         [](LaunchOptions& o, std::string_view option, std::string_view value) -> std::string {
             TimedAction dump;
             std::string error = ReadTimedAction(option, value, dump);
             // Unlike "--shot", this puts no condition on the file's ending.
             if (error.empty()) o.dumps.push_back(std::move(dump));
             return error;
         }},
        {"--language",
         [](LaunchOptions& o, std::string_view, std::string_view value) -> std::string {
             // Stored as typed without a look at the language table, so an unknown code raises no
             // error in this parser.
             o.language = std::string(value);
             return {};
         }},
        {"--start",
         [](LaunchOptions& o, std::string_view, std::string_view value) -> std::string {
             // The scene loader refuses a name that is not plain, and says so.
             o.start_scene = std::string(value);
             return {};
         }},
        {"--category",
         [](LaunchOptions& o, std::string_view option, std::string_view value) -> std::string {
             int category = 0;
             // Only the upper end needs a test, because ReadInteger has already refused anything
             // with a minus sign.
             if (!ReadInteger(value, category) || category > kLastCategory)
                 return std::string(option) + ": " + Shown(value) +
                        " is not a category from 0 to 6 (0 letters, 1 numbers, 2 animals, 3 birds, "
                        "4 vegetables, 5 fruits, 6 the family's photos)";
             o.category = category;
             return {};
         }},
        {"--difficulty",
         [](LaunchOptions& o, std::string_view option, std::string_view value) -> std::string {
             // `value` is a string_view, and std::less<> is what lets find compare it with the
             // std::string keys directly. The spelling must match exactly: "easy" is refused.
             static const std::map<std::string, Difficulty, std::less<>> names = {
                 {"Tiny", Difficulty::Tiny},
                 {"Easy", Difficulty::Easy},
                 {"Normal", Difficulty::Normal},
                 {"Hard", Difficulty::Hard}};
             auto found = names.find(value);
             if (found == names.end())
                 return std::string(option) + ": " + Shown(value) + " is not Tiny, Easy, Normal or Hard";
             o.difficulty = found->second;
             return {};
         }},
        {"--autoplay",
         [](LaunchOptions& o, std::string_view option, std::string_view value) -> std::string {
             if (value == "perfect") {
                 o.autoplay = AutoplayMode::Perfect;
             } else if (value == "random") {
                 o.autoplay = AutoplayMode::Random;
             } else if (value == "turns") {
                 o.autoplay = AutoplayMode::Turns;
             } else {
                 // Returns before anything is assigned, so the mode stays what it was.
                 return std::string(option) + ": " + Shown(value) + " is not perfect, random or turns";
             }
             return {};
         }},
        {"--store-url",
         [](LaunchOptions& o, std::string_view option, std::string_view value) -> std::string {
             // Refused here already, not only when a grown-up asks for the page.
             if (!IsSafeWebAddress(value))
                 return std::string(option) + ": " + Shown(value) + " is not an http or https address";
             o.store_url = std::string(value);
             return {};
         }},
        {"--data-dir", [](LaunchOptions& o, std::string_view, std::string_view v) { return Folder(o.data_dir, v); }},
        {"--scenes", [](LaunchOptions& o, std::string_view, std::string_view v) { return Folder(o.scenes_dir, v); }},
        {"--media", [](LaunchOptions& o, std::string_view, std::string_view v) { return Folder(o.media_dir, v); }},
        {"--frame-stats",
         [](LaunchOptions& o, std::string_view, std::string_view v) -> std::string {
             o.frame_stats = std::filesystem::path(v);
             return {};
         }},
    };
    return options;
}

}  // namespace

LaunchParse ParseLaunchOptions(const std::vector<std::string>& arguments) {
    LaunchParse parse;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A grown-up's list of photos: every file up to the next option.
        if (argument == "--add-photos") {
            // For "--add-photos a.png b.jpg --headless", `i` starts at 0 and `first` is 1. The
            // loop takes both files and leaves `i` at 2, so the for loop's own step lands on
            // "--headless". A file whose name begins with "--" would end the list.
            const std::size_t first = i + 1;
            while (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--"))
                parse.options.add_photos.emplace_back(arguments[++i]);
            // `i` has not moved from the option itself, so no file was taken: either the arguments
            // ended there or another option followed.
            if (i + 1 == first) {
                parse.error = argument + " needs at least one file";
                return parse;
            }
            continue;
        }
        // Flags are looked up first, so a name entered in both maps would act as a flag and its
        // value would be read as the next option.
        if (auto flag = Flags().find(argument); flag != Flags().end()) {
            flag->second(parse.options);
            continue;
        }
        auto valued = ValuedOptions().find(argument);
        if (valued == ValuedOptions().end()) {
            parse.error = "unknown option " + Shown(argument);
            return parse;
        }
        // "--scenes --headless" forgot the folder; it did not name one "--headless".
        if (i + 1 == arguments.size() || arguments[i + 1].empty() || arguments[i + 1].starts_with("--")) {
            parse.error = argument + " needs a value";
            return parse;
        }
        // Only a double dash counts as a forgotten value above, so "--run -5" gets this far and
        // the handler gives its more exact message. The step of `i` takes the value, which keeps
        // the loop from reading it as an option.
        parse.error = valued->second(parse.options, argument, arguments[++i]);
        if (!parse.error.empty()) return parse;
    }
    return parse;
}

// The ranges, names and language codes below are typed out by hand and nothing ties them to the
// tables and constants above. A new option, or a changed limit, has to be entered here as well.
std::string LaunchHelpText() {
    return "Memory Meadow, a picture-pairs memory game for young children.\n"
           "\n"
           "Usage: memory-meadow [options]\n"
           "\n"
           "  --help                     print this help\n"
           "  --version                  print the version\n"
           "  --list-media               print the pictures and clips the game has, as JSON\n"
           "  --add-photos FILE...       add the family's photos (PNG or JPEG) to the game's own\n"
           "                             set in the data folder, then stop; the photos stay on\n"
           "                             this device\n"
           "\n"
           "In a window (the default):\n"
           "  --fullscreen               fill the screen (F11 switches)\n"
           "  --window WxH               window size in pixels, each 120..8192 (default: the\n"
           "                             largest 9:16 that fits the screen, or the last one)\n"
           "  --frame-stats FILE         write each frame's processor and wall time to FILE\n"
           "\n"
           "Without a window, on a virtual clock:\n"
           "  --headless                 run without a window or sound\n"
           "  --run SECONDS              quit after this much game time, at most 86400 (default:\n"
           "                             when the game quits, at most an hour)\n"
           "  --frame-time SECONDS       game time per frame, 0.001..0.25 (default 1/60)\n"
           "  --realtime                 pace frames to the wall clock instead of running flat out\n"
           "  --seed N                   fix the game's random numbers (default 1)\n"
           "  --tap NAME@SECONDS         tap the named object at that time (repeatable)\n"
           "  --key KEY@SECONDS          press a key at that time (repeatable): tab, shift+tab,\n"
           "                             left, right, up, down, enter, space or escape\n"
           "  --shot FILE.png@SECONDS    save the frame at that time as a picture (repeatable;\n"
           "                             its size is the --window size)\n"
           "  --dump-state FILE.json@SECONDS\n"
           "                             write the game's state after that frame (repeatable)\n"
           "\n"
           "Game choices, made as a child would in the menus:\n"
           "  --start SCENE              open this scene straight after the start-up scene\n"
           "                             (as in GameScene_Easy)\n"
           "  --category N               picture category 0..6: 0 letters, 1 numbers, 2 animals,\n"
           "                             3 birds, 4 vegetables, 5 fruits, 6 the family's photos\n"
           "  --difficulty LEVEL         Tiny, Easy, Normal or Hard\n"
           "  --autoplay perfect|random|turns\n"
           "                             the game plays itself, one tap at a time: perfect never\n"
           "                             forgets a card, random presses any button it sees, turns\n"
           "                             plays as perfect, but two children each find a pair and\n"
           "                             then pass the turn\n"
           "  --language CODE            speak and write this language for the run: en, de, fr,\n"
           "                             es, it, pt-BR, pt-PT, nl, pl or ru\n"
           "\n"
           "Settings:\n"
           "  --store-url URL            the game's page in the app store (http or https), instead\n"
           "                             of the one in scenes/game_settings.json\n"
           "\n"
           "Folders:\n"
           "  --data-dir DIR             where progress is saved (headless default: kept in memory)\n"
           "  --scenes DIR               scene files (default: scenes beside the program)\n"
           "  --media DIR                pictures, sounds and media.json (default: media beside the program)\n";
}

}  // namespace meadow
