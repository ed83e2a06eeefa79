/*
 * Checks how SDL events become taps in the pixels of the drawing surface. MousePress and Touch
 * build events by hand, and a table pairs each with a window and the point expected, or none.
 * Mouse positions arrive in window points and are scaled, while finger positions arrive as
 * fractions of the surface.
 */
#include "platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace meadow {
namespace {

SDL_Event MousePress(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0,
                     Uint32 type = SDL_MOUSEBUTTONDOWN) {
    SDL_Event event{};
    // SDL_Event is a union whose members all begin with the type, so this and the next line set
    // the same field; the same holds in Touch.
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Touch(float x, float y, SDL_TouchID device = 7, Uint32 type = SDL_FINGERDOWN) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.type = type;
    event.tfinger.touchId = device;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// A portrait window drawn at twice its size in points, as on a high-density
// screen, and one whose surface matches it.
constexpr PointerSpace kDoubleDensity{540, 960, 1080, 1920};
// The window's size in points comes first, then the surface's size in pixels.
constexpr PointerSpace kPlain{540, 960, 540, 960};

struct TapCase {
    const char* what;
    SDL_Event event;
    PointerSpace space;
    // Empty when the event must not become a tap.
    std::optional<ScreenPoint> expected;
};

class TapFromEventTest : public ::testing::TestWithParam<TapCase> {};

TEST_P(TapFromEventTest, PressesBecomeTapsInSurfacePixels) {
    const TapCase& c = GetParam();
    const std::optional<ScreenPoint> tap = TapFromEvent(c.event, c.space);
    // Stops here when only one side has a point, so neither optional is read while empty below.
    ASSERT_EQ(tap.has_value(), c.expected.has_value()) << c.what;
    if (!tap) return;
    EXPECT_FLOAT_EQ(tap->x, c.expected->x) << c.what;
    EXPECT_FLOAT_EQ(tap->y, c.expected->y) << c.what;
}

// Each axis scales by itself: in a 300 x 400 window over 450 x 500 pixels, a press at (30, 40)
// lands at 30 * 450 / 300 = 45 and 40 * 500 / 400 = 50. A finger at (0.5, 0.25) on 1080 x 1920
// lands at (540, 480). SDL can make up a mouse press from a touch and the other way round, so
// those copies are refused or one press would count twice. The descriptions hold spaces, which
// test names may not, so cases are named by index.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapFromEventTest,
    ::testing::Values(
        TapCase{"left press, plain window", MousePress(100, 200), kPlain, ScreenPoint{100, 200}},
        TapCase{"left press, high density: points become pixels", MousePress(100, 200), kDoubleDensity,
                ScreenPoint{200, 400}},
        TapCase{"uneven scale on each axis", MousePress(30, 40), PointerSpace{300, 400, 450, 500},
                ScreenPoint{45, 50}},
        TapCase{"a window reporting no size is taken as unscaled", MousePress(30, 40), PointerSpace{0, 0, 1080, 1920},
                ScreenPoint{30, 40}},
        TapCase{"right button", MousePress(100, 200, SDL_BUTTON_RIGHT), kPlain, std::nullopt},
        TapCase{"release", MousePress(100, 200, SDL_BUTTON_LEFT, 0, SDL_MOUSEBUTTONUP), kPlain, std::nullopt},
        TapCase{"mouse press made up from a touch", MousePress(100, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                kPlain, std::nullopt},
        TapCase{"finger down, normalised to the surface", Touch(0.5f, 0.25f), kDoubleDensity, ScreenPoint{540, 480}},
        TapCase{"finger at the far corner", Touch(1.f, 1.f), kPlain, ScreenPoint{540, 960}},
        TapCase{"finger lifted", Touch(0.5f, 0.5f, 7, SDL_FINGERUP), kPlain, std::nullopt},
        TapCase{"finger moving", Touch(0.5f, 0.5f, 7, SDL_FINGERMOTION), kPlain, std::nullopt},
        TapCase{"touch made up from a mouse click", Touch(0.5f, 0.5f, SDL_MOUSE_TOUCHID), kPlain, std::nullopt}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return "case" + std::to_string(info.index); });

// These events carry no press at all, so the type has to be looked at before any position is read
// from the union.
TEST(TapFromEventTest, OtherEventsAreNotTaps) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(TapFromEvent(key, kPlain).has_value());
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(TapFromEvent(motion, kPlain).has_value());
}

}  // namespace
}  // namespace meadow
