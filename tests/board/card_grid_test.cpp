// The card grid: for each board and each shape of card area, the grid that
// makes the cards largest, its cards wholly inside the area and apart.

#include "board/card_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace meadow {
namespace {

struct Board {
    const char* name;
    CardGridRequest request;
};

// Each board's card at scale 1 and its gaps, portrait and landscape.
constexpr Board kEasy{"Easy", {.cards = 6, .card_width = 1.32f, .card_height = 1.65f,
                                .gap_across = 0.45f, .gap_down = 0.3f}};
constexpr Board kNormal{"Normal", {.cards = 12, .card_width = 1.2f, .card_height = 1.5f,
                                   .gap_across = 0.22f, .gap_down = 0.12f}};
constexpr Board kHard{"Hard", {.cards = 16, .card_width = 1.5f, .card_height = 1.875f,
                               .gap_across = 0.2f, .gap_down = 0.2f}};

Board Landscape(Board board, float gap_across, float gap_down) {
    board.request.landscape = true;
    board.request.gap_across = gap_across;
    board.request.gap_down = gap_down;
    return board;
}

struct Case {
    const char* window;
    Board board;
    CardArea area;
    int columns, rows;
};

// The areas a board leaves its cards under its top bar: a 9:16 phone's,
// and those of 16:10, 16:9 and 21:9 windows.
constexpr CardArea kPhone{-3.4875f, 3.4875f, -4.45f, 3.72f};
constexpr CardArea kWide16x10{-5.74f, 5.74f, -3.34f, 2.36f};
constexpr CardArea kWide16x9{-6.4f, 6.4f, -3.34f, 2.28f};
constexpr CardArea kWide21x9{-8.63f, 8.63f, -3.34f, 2.0f};

TEST(CardGridTest, TheGridMakesTheCardsLargestAndFollowsTheWindowsShapeWhenTwoComeClose) {
    const Case cases[] = {
        {"9:16", kEasy, kPhone, 2, 3},
        {"9:16", kNormal, kPhone, 3, 4},
        {"9:16", kHard, kPhone, 4, 4},
        {"16:10", Landscape(kEasy, 0.35f, 0.25f), kWide16x10, 3, 2},
        {"16:10", Landscape(kNormal, 0.2f, 0.15f), kWide16x10, 6, 2},
        // Sixteen cards in six, six and four: four rows would make them far smaller.
        {"16:10", Landscape(kHard, 0.08f, 0.07f), kWide16x10, 6, 3},
        {"16:9", Landscape(kHard, 0.08f, 0.07f), kWide16x9, 8, 2},
        {"21:9", Landscape(kEasy, 0.35f, 0.25f), kWide21x9, 6, 1},
        {"21:9", Landscape(kNormal, 0.2f, 0.15f), kWide21x9, 6, 2},
        {"21:9", Landscape(kHard, 0.08f, 0.07f), kWide21x9, 8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.board.name) + " in " + c.window);
        const CardGrid grid = FitCardGrid(c.area, c.board.request);
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_EQ(grid.rows, c.rows);
        ASSERT_EQ(grid.places.size(), static_cast<std::size_t>(c.board.request.cards));
        const float w = c.board.request.card_width * grid.scale, h = c.board.request.card_height * grid.scale;
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (std::size_t i = 0; i < grid.places.size(); ++i) {
            const Vec3 p = grid.places[i];
            left = std::fmin(left, p.x - w / 2), right = std::fmax(right, p.x + w / 2);
            bottom = std::fmin(bottom, p.y - h / 2), top = std::fmax(top, p.y + h / 2);
            for (std::size_t j = 0; j < i; ++j) {
                const Vec3 q = grid.places[j];
                EXPECT_TRUE(std::fabs(p.x - q.x) >= w - 1e-4f || std::fabs(p.y - q.y) >= h - 1e-4f)
                    << "cards " << j << " and " << i << " overlap";
            }
        }
        EXPECT_GE(left, c.area.left - 1e-4f);
        EXPECT_LE(right, c.area.right + 1e-4f);
        EXPECT_GE(bottom, c.area.bottom - 1e-4f);
        EXPECT_LE(top, c.area.top + 1e-4f);
        // Centred: as much room on either side, and above as below.
        EXPECT_NEAR(left - c.area.left, c.area.right - right, 1e-3);
        EXPECT_NEAR(bottom - c.area.bottom, c.area.top - top, 1e-3);
        // The grid fills the area in at least one direction.
        EXPECT_TRUE(std::fabs(left - c.area.left) < 1e-3f || std::fabs(top - c.area.top) < 1e-3f);
    }
}

TEST(CardGridTest, AShortLastRowIsCentredUnderTheOthers) {
    const CardGrid grid = FitCardGrid(kWide16x10, Landscape(kHard, 0.08f, 0.07f).request);
    ASSERT_EQ(grid.places.size(), 16u);
    const float middle = (kWide16x10.left + kWide16x10.right) / 2;
    EXPECT_NEAR((grid.places[12].x + grid.places[15].x) / 2, middle, 1e-4);
    EXPECT_NEAR((grid.places[0].x + grid.places[5].x) / 2, middle, 1e-4);
    EXPECT_FLOAT_EQ(grid.places[12].x, grid.places[1].x);
}

TEST(CardGridTest, AnAreaWithNoRoomGivesNoGrid) {
    EXPECT_TRUE(FitCardGrid({0, 5, 2, 2}, kEasy.request).places.empty());
    EXPECT_TRUE(FitCardGrid({0, 0.1f, 0, 2}, kHard.request).places.empty());
}

}  // namespace
}  // namespace meadow
