/*
 * Checks where the game's window is put, given the usable area of each display and perhaps a saved
 * rectangle. A table of cases runs through one parameterized test, which compares the exact
 * rectangle and then checks separately that it lies wholly on one display with room above for the
 * title bar. A last test covers a size asked for outright, which is centred even where it does not
 * fit.
 */
#include "platform/sdl/window_place.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace meadow {

// Beside WindowRect, for the test's messages; this file's own.
static void PrintTo(const WindowRect& r, std::ostream* out) {
    *out << r.width << "x" << r.height << " at " << r.x << "," << r.y;
}

namespace {

struct PlaceCase {
    const char* what;
    std::vector<WindowRect> usable;
    std::optional<WindowRect> saved;
    WindowRect expected;
};

// GoogleTest finds this by the argument's type and prints the case's description in its messages.
void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.what; }

// With the top 48 kept for the title bar, 768 leaves 720 of height. At 9:16 that is 405 wide, and
// (1366 - 405) / 2 gives x = 480, rounded down.
const WindowRect kLaptop{0, 0, 1366, 768};
// The area starts at y = 27, so a place worked out here must add that offset: 27 + 48 = 75 is the
// highest y a window may have.
const WindowRect kDesktopUnderAPanel{0, 27, 1920, 1053};
const WindowRect kSecondDisplay{1366, 0, 1920, 1080};

class WindowPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(WindowPlaceTest, FitsTheDisplayWithRoomForTheTitleBar) {
    const PlaceCase& c = GetParam();
    const WindowRect chosen = ChooseWindowPlace(c.usable, c.saved);
    EXPECT_EQ(chosen, c.expected);
    // Whatever was chosen lies wholly on a display, title bar and all.
    if (c.usable.empty()) return;
    // One display must hold the whole window. A window lying across two displays fails here, even
    // if the two cover it between them.
    bool on_a_display = false;
    for (const WindowRect& d : c.usable)
        on_a_display |= chosen.x >= d.x && chosen.x + chosen.width <= d.x + d.width &&
                        chosen.y - kTitleBarRoom >= d.y && chosen.y + chosen.height <= d.y + d.height;
    EXPECT_TRUE(on_a_display) << ::testing::PrintToString(chosen);
}

// A saved window is kept as it is when it fits wholly on one display, title bar included. If only
// its position is wrong, its size is kept and centred on the first display: 300x500 on the laptop
// gives x = (1366 - 300) / 2 = 533 and y = 48 + (720 - 500) / 2 = 158. If its size is too large or
// too small, the place is worked out as if nothing had been saved.
INSTANTIATE_TEST_SUITE_P(
    Displays, WindowPlaceTest,
    ::testing::Values(
        PlaceCase{"a laptop: 720 tall below the title bar, 9:16", {kLaptop}, std::nullopt, {480, 48, 405, 720}},
        PlaceCase{"a desktop under a top panel", {kDesktopUnderAPanel}, std::nullopt, {677, 75, 565, 1005}},
        PlaceCase{"a narrow display: the width decides", {{0, 0, 600, 1280}}, std::nullopt, {0, 131, 599, 1066}},
        PlaceCase{"the saved window, on the screen", {kLaptop}, WindowRect{100, 100, 300, 500}, {100, 100, 300, 500}},
        PlaceCase{"saved on a display that is gone: its size, centred", {kLaptop}, WindowRect{1500, 100, 300, 500},
                  {533, 158, 300, 500}},
        PlaceCase{"saved with its title bar above the screen", {kLaptop}, WindowRect{100, 20, 300, 500},
                  {533, 158, 300, 500}},
        PlaceCase{"saved larger than the screen is now", {kLaptop}, WindowRect{0, 48, 1000, 1000},
                  {480, 48, 405, 720}},
        PlaceCase{"saved smaller than any window of ours", {kLaptop}, WindowRect{100, 100, 50, 50},
                  {480, 48, 405, 720}},
        PlaceCase{"saved on the second display", {kLaptop, kSecondDisplay}, WindowRect{1500, 100, 400, 700},
                  {1500, 100, 400, 700}},
        PlaceCase{"saved across both displays: its size, on the first", {kLaptop, kSecondDisplay},
                  WindowRect{1200, 100, 400, 700}, {483, 58, 400, 700}},
        PlaceCase{"no display known: the game's own size", {}, std::nullopt, {0, 48, 540, 960}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return "Case" + std::to_string(info.index); });

TEST(CentredWindowTest, AnAskedForSizeWinsEvenWhereItDoesNotFit) {
    // The height left over is negative, so y = 48 + (720 - 960) / 2 = -72 and the window hangs
    // over the top and bottom alike.
    EXPECT_EQ(CentredWindow({kLaptop}, 540, 960), (WindowRect{413, -72, 540, 960}));
    EXPECT_EQ(CentredWindow({kDesktopUnderAPanel}, 540, 960), (WindowRect{690, 97, 540, 960}));
}

}  // namespace
}  // namespace meadow
