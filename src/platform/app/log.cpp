/*
 * Filters log lines by level and passes the rest to one sink: stderr, a caller's function or a
 * captured list.
 */
#include "platform/app/log.h"

#include <cstdio>

namespace meadow {

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

Log::Log()
    : sink_([](LogLevel level, std::string_view message) {
          // A string_view need not end in a null byte, so %.*s is given each length, as an int.
          std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()),
                       ToString(level).data(), static_cast<int>(message.size()), message.data());
      }) {}

Log::Log(Sink sink) : sink_(std::move(sink)) {}

void Log::Write(LogLevel level, std::string_view message) const {
    // Calling an empty std::function would throw.
    if (level < minimum_ || !sink_) return;
    sink_(level, message);
}

// The sink holds this object's address, so a copied log would still write into the original's
// lines.
CapturedLog::CapturedLog()
    : log_([this](LogLevel level, std::string_view message) {
          lines_.push_back(std::string(ToString(level)) + ": " + std::string(message));
      }) {}

bool CapturedLog::Contains(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace meadow
