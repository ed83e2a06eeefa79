#include "platform/app/launch_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace meadow {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

struct GoodLine {
    std::string line;
    std::function<void(const LaunchOptions&)> check;
};

class GoodCommandLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodCommandLine, IsUnderstood) {
    const LaunchParse parse = ParseLaunchOptions(Words(GetParam().line));
    ASSERT_EQ(parse.error, "") << GetParam().line;
    GetParam().check(parse.options);
}

INSTANTIATE_TEST_SUITE_P(
    LaunchOptions, GoodCommandLine,
    ::testing::Values(
        GoodLine{"", [](const LaunchOptions& o) {
                     EXPECT_FALSE(o.headless);
                     EXPECT_EQ(o.window_width, 540);
                     EXPECT_EQ(o.window_height, 960);
                     EXPECT_FALSE(o.window_size_given);  // the window is sized from the screen
                     EXPECT_DOUBLE_EQ(o.frame_time, 1.0 / 60.0);
                     EXPECT_FALSE(o.run_seconds);
                     EXPECT_FALSE(o.seed_given);
                 }},
        GoodLine{"--help --version --fullscreen", [](const LaunchOptions& o) {
                     EXPECT_TRUE(o.help);
                     EXPECT_TRUE(o.version);
                     EXPECT_TRUE(o.fullscreen);
                 }},
        GoodLine{"--headless --realtime --run 2.5 --frame-time 0.25", [](const LaunchOptions& o) {
                     EXPECT_TRUE(o.headless);
                     EXPECT_TRUE(o.realtime);
                     EXPECT_EQ(o.run_seconds, 2.5);
                     EXPECT_EQ(o.frame_time, 0.25);
                 }},
        GoodLine{"--seed 18446744073709551615", [](const LaunchOptions& o) {
                     EXPECT_EQ(o.seed, 18446744073709551615ull);
                     EXPECT_TRUE(o.seed_given);
                 }},
        GoodLine{"--autoplay turns", [](const LaunchOptions& o) { EXPECT_EQ(o.autoplay, AutoplayMode::Turns); }},
        GoodLine{"--window 120x8192", [](const LaunchOptions& o) {
                     EXPECT_EQ(o.window_width, 120);
                     EXPECT_EQ(o.window_height, 8192);
                     EXPECT_TRUE(o.window_size_given);
                 }},
        // Repeatable actions keep their order; the last '@' splits, so a
        // file name may hold one.
        GoodLine{"--tap Btn_Play@1 --tap Card@0 --shot a@b.png@1.5 --dump-state s.json@0.25",
                 [](const LaunchOptions& o) {
                     ASSERT_EQ(o.taps.size(), 2u);
                     EXPECT_EQ(o.taps[0].what, "Btn_Play");
                     EXPECT_EQ(o.taps[0].at_seconds, 1.0);
                     EXPECT_EQ(o.taps[1].what, "Card");
                     EXPECT_EQ(o.taps[1].at_seconds, 0.0);
                     ASSERT_EQ(o.shots.size(), 1u);
                     EXPECT_EQ(o.shots[0].what, "a@b.png");
                     EXPECT_EQ(o.shots[0].at_seconds, 1.5);
                     ASSERT_EQ(o.dumps.size(), 1u);
                     EXPECT_EQ(o.dumps[0].what, "s.json");
                 }},
        // The bounds themselves: a day of game time, a frame of 1 ms.
        GoodLine{"--run 86400 --frame-time 0.001", [](const LaunchOptions& o) {
                     EXPECT_EQ(o.run_seconds, 86400.0);
                     EXPECT_EQ(o.frame_time, 0.001);
                 }},
        GoodLine{"--data-dir d --scenes s --media m --run 1 --run 3", [](const LaunchOptions& o) {
                     EXPECT_EQ(o.data_dir, "d");
                     EXPECT_EQ(o.scenes_dir, "s");
                     EXPECT_EQ(o.media_dir, "m");
                     EXPECT_EQ(o.run_seconds, 3.0);
                 }},
        // Every file up to the next option is a photo to add.
        GoodLine{"--add-photos a.jpg b.png --data-dir d --add-photos c.png", [](const LaunchOptions& o) {
                     const std::vector<std::filesystem::path> photos = {"a.jpg", "b.png", "c.png"};
                     EXPECT_EQ(o.add_photos, photos);
                     EXPECT_EQ(o.data_dir, "d");
                 }}));

struct BadLine {
    std::string line;
    std::string named;  // the option the error must name
};

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, GivesAnErrorNamingTheOption) {
    const LaunchParse parse = ParseLaunchOptions(Words(GetParam().line));
    EXPECT_NE(parse.error.find(GetParam().named), std::string::npos)
        << GetParam().line << " gave: " << parse.error;
}

INSTANTIATE_TEST_SUITE_P(
    LaunchOptions, BadCommandLine,
    ::testing::Values(BadLine{"--frobnicate", "--frobnicate"}, BadLine{"headless", "headless"},
                      BadLine{"--seed", "--seed"}, BadLine{"--seed -1", "--seed"},
                      BadLine{"--seed 18446744073709551616", "--seed"}, BadLine{"--seed 12abc", "--seed"},
                      BadLine{"--run -1", "--run"}, BadLine{"--run inf", "--run"}, BadLine{"--run nan", "--run"},
                      BadLine{"--run --headless", "--run"}, BadLine{"--frame-time 0", "--frame-time"},
                      BadLine{"--frame-time 0.26", "--frame-time"},
                      // A run that could never end in a lifetime.
                      BadLine{"--run 1e308", "--run"}, BadLine{"--run 86400.5", "--run"},
                      BadLine{"--frame-time 1e-300", "--frame-time"}, BadLine{"--frame-time 0.0009", "--frame-time"}, BadLine{"--window 119x960", "--window"},
                      BadLine{"--window 540x8193", "--window"}, BadLine{"--window 540", "--window"},
                      BadLine{"--window 540x960x2", "--window"}, BadLine{"--tap Btn_Play", "--tap"},
                      BadLine{"--tap @1", "--tap"}, BadLine{"--tap Btn@-0.5", "--tap"},
                      BadLine{"--tap Btn@soon", "--tap"}, BadLine{"--shot out.jpg@1", "--shot"},
                      BadLine{"--shot out.png@", "--shot"}, BadLine{"--dump-state s.json", "--dump-state"},
                      BadLine{"--scenes", "--scenes"}, BadLine{"--media --headless", "--media"},
                      BadLine{"--add-photos", "--add-photos"}, BadLine{"--add-photos --headless", "--add-photos"}));

TEST(LaunchHelpText, ListsEveryOption) {
    const std::string help = LaunchHelpText();
    for (const char* option : {"--help", "--version", "--headless", "--realtime", "--seed", "--run", "--frame-time",
                               "--tap", "--shot", "--dump-state", "--fullscreen", "--window", "--data-dir",
                               "--scenes", "--media", "--add-photos"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace meadow
