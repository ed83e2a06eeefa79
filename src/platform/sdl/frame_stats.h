#pragma once
// What each frame of the windowed game costs, written line by line to a file
// for the benchmarks: a frame's own work (update, draw and present), in
// processor time of the thread that ran it and in wall time, with the moment
// it began on the steady clock, which a script outside the game can read as
// well, and the scene it showed.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "platform/app/log.h"

namespace meadow {

// The calling thread's processor time and the steady clock, read together.
struct FrameClocks {
    double thread_cpu_seconds = 0;
    double steady_seconds = 0;

    static FrameClocks Now();
};

class FrameStatsFile {
public:
    static constexpr std::string_view kHeader = "# frame start_seconds cpu_ms wall_ms scene";

    // Null, after saying why, when the file cannot be written.
    static std::unique_ptr<FrameStatsFile> Open(const std::filesystem::path& file, Log& log);

    // One line: "FRAME START_SECONDS CPU_MS WALL_MS SCENE".
    void Record(const FrameClocks& start, const FrameClocks& end, std::string_view scene);

private:
    explicit FrameStatsFile(std::ofstream out) : out_(std::move(out)) {}

    std::ofstream out_;
    std::uint64_t frames_ = 0;
};

}  // namespace meadow
