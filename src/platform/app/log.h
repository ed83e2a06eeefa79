#pragma once
// The debug log: every engine and game module writes its lines here.
// The sink is chosen by whoever builds the engine (stderr in the game,
// a capture in tests), so there is no process-wide log object.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace meadow {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view ToString(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Without a sink, lines go to stderr as "[level] message".
    Log();
    explicit Log(Sink sink);

    void Write(LogLevel level, std::string_view message) const;
    void Debug(std::string_view message) const { Write(LogLevel::Debug, message); }
    void Info(std::string_view message) const { Write(LogLevel::Info, message); }
    void Warning(std::string_view message) const { Write(LogLevel::Warning, message); }
    void Error(std::string_view message) const { Write(LogLevel::Error, message); }

    // Lower levels are dropped; Debug lines are kept unless raised.
    void SetMinimumLevel(LogLevel level) { minimum_ = level; }

private:
    Sink sink_;
    LogLevel minimum_ = LogLevel::Debug;
};

// A log that remembers its lines, for tests that check what was said.
class CapturedLog {
public:
    CapturedLog();
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
    Log& log() { return log_; }
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;

private:
    std::vector<std::string> lines_;
    Log log_;
};

}  // namespace meadow
