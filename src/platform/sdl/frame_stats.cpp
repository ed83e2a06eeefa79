/*
 * Measures a frame by two clocks and writes one text line for it. The caller takes a FrameClocks
 * at the frame's start and end, both on the same thread because processor time is counted per
 * thread, and passes the pair to Record, which writes the differences in milliseconds.
 */
#include "platform/sdl/frame_stats.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace meadow {

FrameClocks FrameClocks::Now() {
    FrameClocks clocks;
    timespec cpu{};
    // If the clock cannot be read, the processor time stays 0.
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu) == 0)
        clocks.thread_cpu_seconds = static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9;
    const auto since_epoch = std::chrono::steady_clock::now().time_since_epoch();
    clocks.steady_seconds = std::chrono::duration<double>(since_epoch).count();
    return clocks;
}

std::unique_ptr<FrameStatsFile> FrameStatsFile::Open(const std::filesystem::path& file, Log& log) {
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        log.Warning("cannot write frame statistics to \"" + file.string() + "\"; the game runs without them");
        return nullptr;
    }
    out << kHeader << '\n';
    return std::unique_ptr<FrameStatsFile>(new FrameStatsFile(std::move(out)));
}

void FrameStatsFile::Record(const FrameClocks& start, const FrameClocks& end, std::string_view scene) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "%llu %.6f %.4f %.4f ", static_cast<unsigned long long>(frames_++),
                  start.steady_seconds, (end.thread_cpu_seconds - start.thread_cpu_seconds) * 1e3,
                  (end.steady_seconds - start.steady_seconds) * 1e3);
    // An empty scene becomes "-", so the line keeps its five columns.
    out_ << numbers << (scene.empty() ? std::string_view("-") : scene) << '\n';
}

}  // namespace meadow
