/*
 * Checks the per-frame timing log from the clocks that feed it to the launch option that names its
 * file. A pair of clock readings, thread CPU time and steady time, goes into Record, which writes
 * the differences as one text line under a header. The fixture supplies a temporary folder and a
 * captured log, so a test can read back both the file and what was said about it.
 */
#include "platform/sdl/frame_stats.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/launch_options.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

// Splits on newlines and drops them, so a file that cannot be opened gives an empty list, not an
// error.
std::vector<std::string> LinesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class FrameStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / ("meadow-frame-stats-" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    CapturedLog captured_;
};

TEST_F(FrameStatsTest, WritesOneLinePerFrameWithItsTimesInMilliseconds) {
    const fs::path file = folder_ / "frames.txt";
    {
        // The inner block destroys the writer before the file is read, so nothing is still waiting
        // in a buffer.
        auto stats = FrameStatsFile::Open(file, captured_.log());
        ASSERT_TRUE(stats);
        // CPU time moves from 1.0 to 1.0005 s, which is 0.5 ms, and steady time from 100.0 to
        // 100.016 s, which is 16 ms.
        stats->Record({1.0, 100.0}, {1.0005, 100.016}, "GameScene_Hard");
        stats->Record({1.0005, 100.020}, {1.0125, 100.070}, "");
    }
    const std::vector<std::string> lines = LinesOf(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], FrameStatsFile::kHeader);

    std::istringstream first(lines[1]);
    int frame = -1;
    double start = 0, cpu_ms = 0, wall_ms = 0;
    std::string scene;
    first >> frame >> start >> cpu_ms >> wall_ms >> scene;
    EXPECT_EQ(frame, 0);
    EXPECT_DOUBLE_EQ(start, 100.0);
    EXPECT_NEAR(cpu_ms, 0.5, 1e-3);
    EXPECT_NEAR(wall_ms, 16.0, 1e-3);
    EXPECT_EQ(scene, "GameScene_Hard");
    // Before any scene has loaded the scene is written as "-".
    EXPECT_EQ(lines[2].substr(0, 2), "1 ");
    EXPECT_EQ(lines[2].back(), '-');
    EXPECT_TRUE(captured_.lines().empty());
}

TEST_F(FrameStatsTest, AFileThatCannotBeWrittenIsSaidOnceAndTheGameGoesOn) {
    const fs::path file = folder_ / "no-such-folder" / "frames.txt";
    EXPECT_FALSE(FrameStatsFile::Open(file, captured_.log()));
    ASSERT_EQ(captured_.lines().size(), 1u);
    EXPECT_TRUE(captured_.Contains(file.string()));
}

TEST(FrameClocksTest, ThreadTimeAndSteadyTimeOnlyGoForward) {
    const FrameClocks before = FrameClocks::Now();
    // Volatile makes the compiler carry out each addition, so the thread really uses CPU time
    // between the two readings.
    volatile double spin = 0;
    for (int i = 0; i < 100000; ++i) spin = spin + i;
    const FrameClocks after = FrameClocks::Now();
    EXPECT_GT(before.thread_cpu_seconds, 0);
    EXPECT_GE(after.thread_cpu_seconds, before.thread_cpu_seconds);
    EXPECT_GE(after.steady_seconds, before.steady_seconds);
}

TEST(FrameStatsOptionTest, NamesTheFileTheWindowedGameWritesTo) {
    const LaunchParse parse = ParseLaunchOptions({"--frame-stats", "frames.txt", "--window", "540x960"});
    ASSERT_TRUE(parse.error.empty()) << parse.error;
    EXPECT_EQ(parse.options.frame_stats, fs::path("frames.txt"));
    // The option without a file name after it must be an error.
    EXPECT_FALSE(ParseLaunchOptions({"--frame-stats"}).error.empty());
    EXPECT_NE(LaunchHelpText().find("--frame-stats"), std::string::npos);
}

}  // namespace
}  // namespace meadow
