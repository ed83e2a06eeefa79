/*
 * Keeps one window rectangle in a small key=value text file. Reading goes through stages, each of
 * which can end it with no window: the file must exist, be small enough, open, and get through
 * Parse, which wants each of the four keys exactly once. Writing puts out the same four keys under
 * a comment line that Parse skips. Problems met in the contents or in saving become one warning in
 * the log and a plain return value.
 */
#include "platform/sdl/window_memory.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/app/log_text.h"
#include "platform/store/whole_file.h"

namespace meadow {

namespace {

constexpr std::string_view kHeader = "# Memory Meadow window, as it was when the game last closed";
// Far more than four short lines: anything larger is not ours.
constexpr std::uintmax_t kMaxFileBytes = 4096;
constexpr std::string_view kKeys[] = {"x", "y", "width", "height"};
// Beyond any desktop, and far from overflowing the arithmetic of placing it.
constexpr int kFarthest = 1 << 20;

bool IsKnownKey(std::string_view key) {
    for (std::string_view known : kKeys)
        if (key == known) return true;
    return false;
}

// What is wrong with the text, or nothing when it reads as a window.
std::string Parse(const std::string& text, WindowRect& window) {
    std::map<std::string, int, std::less<>> values;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Lets a file with CRLF line ends read the same. Blank and comment lines are counted too,
        // so a reported line number matches the file.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.starts_with('#')) continue;
        const auto equals = line.find('=');
        const std::string where = "line " + std::to_string(number);
        if (equals == std::string::npos) return where + " is not key=value";
        const std::string_view key(line.data(), equals);
        const std::string_view text_value(line.data() + equals + 1, line.size() - equals - 1);
        if (!IsKnownKey(key)) return where + " has an unknown key " + Quoted(key);
        int value = 0;
        // from_chars takes no leading space or plus sign and stops at the first character that
        // does not belong, so "40px" leaves end short of the text and is turned down, as is an
        // empty value.
        const auto [end, error] = std::from_chars(text_value.data(), text_value.data() + text_value.size(), value);
        if (error != std::errc{} || end != text_value.data() + text_value.size() || value < -kFarthest ||
            value > kFarthest)
            return where + ": " + Quoted(key) + " is not a whole number of points";
        if (!values.emplace(std::string(key), value).second) return where + " gives " + Quoted(key) + " again";
    }
    // Past this loop the four finds below cannot miss. The window is not written to before that,
    // so a failed Parse leaves it as it was.
    for (std::string_view key : kKeys)
        if (!values.contains(key)) return "it gives no " + Quoted(key);
    window = {values.find("x")->second, values.find("y")->second, values.find("width")->second,
              values.find("height")->second};
    return {};
}

}  // namespace

std::optional<WindowRect> ReadWindowMemory(const std::filesystem::path& file, Log& log) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    const std::string said = "the saved window " + Quoted(file.string());
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // On failure file_size returns the largest uintmax_t, so the message is picked by error and
    // not by the size.
    if (error || size > kMaxFileBytes) {
        log.Warning(said + (error ? " cannot be read (" + error.message() + ")" : " is far too large") +
                    "; placing the window afresh");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty one passes here, and Parse then turns it
    // down for giving no x.
    if (!in && !in.eof()) {
        log.Warning(said + " cannot be read; placing the window afresh");
        return std::nullopt;
    }
    WindowRect window;
    if (const std::string problem = Parse(text.str(), window); !problem.empty()) {
        log.Warning(said + " does not read as a window (" + problem + "); placing the window afresh");
        return std::nullopt;
    }
    return window;
}

bool WriteWindowMemory(const std::filesystem::path& file, const WindowRect& window, Log& log) {
    // Parse must be able to read this back: a new key here has to be added to kKeys as well.
    const std::string text = std::string(kHeader) + "\nx=" + std::to_string(window.x) + "\ny=" +
                             std::to_string(window.y) + "\nwidth=" + std::to_string(window.width) +
                             "\nheight=" + std::to_string(window.height) + "\n";
    // A whole file or the old one: never half a window.
    std::string why;
    if (WriteWholeFile(file, text, why)) return true;
    log.Warning("cannot save the window's place in " + Quoted(file.string()) + " (" + why + ")");
    return false;
}

}  // namespace meadow
