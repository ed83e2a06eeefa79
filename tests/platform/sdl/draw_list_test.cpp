#include "platform/sdl/draw_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace meadow {
namespace {

constexpr int kWidth = 540, kHeight = 960;

DrawCommand Card(float x, float y, std::uint64_t serial = 7) {
    DrawCommand card;
    card.kind = DrawCommand::Kind::Texture;
    card.serial = serial;
    card.area = {x, y, 100, 100};
    return card;
}

DrawCommand Backdrop() {
    DrawCommand backdrop = Card(0, 0, 1);
    backdrop.area = {0, 0, kWidth, kHeight};
    backdrop.blend = false;
    return backdrop;
}

// A board: the backdrop and four cards in a row, 110 pixels apart.
DrawList Board() {
    DrawList list;
    list.Add(Backdrop());
    for (int i = 0; i < 4; ++i) list.Add(Card(10.f + 110.f * static_cast<float>(i), 400));
    return list;
}

struct Change {
    const char* name;
    std::function<void(DrawList&)> change;
    std::vector<SDL_Rect> areas;  // what must be drawn again
};
std::ostream& operator<<(std::ostream& out, const Change& c) { return out << c.name; }

class ChangedAreasTest : public ::testing::TestWithParam<Change> {};

TEST_P(ChangedAreasTest, DrawsAgainOnlyWhereTheFramesDiffer) {
    const DrawList before = Board();
    DrawList after = Board();
    GetParam().change(after);
    const std::vector<SDL_Rect> areas = after.ChangedAreas(before, kWidth, kHeight);
    ASSERT_EQ(areas.size(), GetParam().areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const SDL_Rect& got = areas[i];
        const SDL_Rect& want = GetParam().areas[i];
        EXPECT_TRUE(got.x == want.x && got.y == want.y && got.w == want.w && got.h == want.h)
            << "area " << i << " is " << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedAreasTest,
    ::testing::Values(
        Change{"nothing", [](DrawList&) {}, {}},
        // The second card narrows as it turns: its old bounds hold the new.
        Change{"a card turns",
               [](DrawList& l) {
                   l.commands()[2].area.x += 25;
                   l.commands()[2].area.w -= 50;
               },
               {{119, 399, 102, 102}}},
        // A new texture where the old one was, at the same address.
        Change{"a card shows its face", [](DrawList& l) { l.commands()[1].serial = 8; }, {{9, 399, 102, 102}}},
        // The first and the last card: two areas, apart.
        Change{"two cards fade",
               [](DrawList& l) {
                   l.commands()[1].color.a = 128;
                   l.commands()[4].color.a = 128;
               },
               {{9, 399, 102, 102}, {339, 399, 102, 102}}},
        // Inserted between the cards: the cards after it are not redrawn.
        Change{"a popup appears",
               [](DrawList& l) {
                   auto& c = l.commands();
                   c.insert(c.begin() + 2, Card(200, 100, 9));
               },
               {{199, 99, 102, 102}}},
        Change{"a card goes", [](DrawList& l) { l.commands().pop_back(); }, {{339, 399, 102, 102}}},
        // Both the old and the new place, joined where they touch.
        Change{"a card slides",
               [](DrawList& l) { l.commands()[1].area.x += 50; },
               {{9, 399, 152, 102}}},
        Change{"the screen fades", [](DrawList& l) { l.commands()[0].color.a = 200; }, {{0, 0, kWidth, kHeight}}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(ChangedAreasTest, ManySeparateChangesBecomeTheOneAreaAroundThem) {
    // Twelve cards apart from one another, in four columns and three rows.
    DrawList before, after;
    for (int i = 0; i < 12; ++i) {
        const float x = 10.f + 130.f * static_cast<float>(i % 4), y = 10.f + 130.f * static_cast<float>(i / 4);
        before.Add(Card(x, y, 1));
        after.Add(Card(x, y, 2));
    }
    const std::vector<SDL_Rect> areas = after.ChangedAreas(before, kWidth, kHeight);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].x, 9);
    EXPECT_EQ(areas[0].y, 9);
    EXPECT_EQ(areas[0].w, 492);
    EXPECT_EQ(areas[0].h, 362);
}

TEST(DrawCommandTest, BoundsHoldATurnedTextureAndStayOnWholePixels) {
    DrawCommand turned = Card(100.5f, 200, 1);
    const SDL_Rect upright = turned.Bounds();
    EXPECT_EQ(upright.x, 99);
    EXPECT_EQ(upright.w, 103);
    turned.angle = 45;
    const SDL_Rect bounds = turned.Bounds();
    // The corners reach 71 pixels from the centre (150.5, 250).
    EXPECT_LE(bounds.x, 150 - 71);
    EXPECT_GE(bounds.x + bounds.w, 151 + 71);
    EXPECT_LE(bounds.y, 250 - 71);
}

}  // namespace
}  // namespace meadow
