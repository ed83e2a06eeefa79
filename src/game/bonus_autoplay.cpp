#include "game/bonus_autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "navigation/bonus_payment.h"
#include "platform/engine/engine.h"
#include "platform/engine/press_query.h"

namespace meadow {

namespace {

constexpr double kShortestPause = 0.5;
constexpr double kLongestPause = 0.9;

// A child's pause, varied by the frame it is taken on. The game's own dice
// are left alone, so the next board deals the same with or without autoplay.
double ChildsPause(std::uint64_t frame) {
    const std::uint64_t mixed = (frame + 1) * 0x9E3779B97F4A7C15ull;
    const double fraction = static_cast<double>(mixed >> 40) / static_cast<double>(1ull << 24);
    return kShortestPause + (kLongestPause - kShortestPause) * fraction;
}

}  // namespace

bool AutoplayBonus(Engine& engine, double& next_tap_time) {
    SceneManager& scenes = engine.scenes();
    if (scenes.active_scene_name() != kBonusScene) return false;
    if (scenes.has_pending_load()) return true;  // on the way back already

    SceneObject* egg = scenes.Find("Egg");
    if (!egg || !egg->active_in_hierarchy() || !TakesPresses(*egg)) return true;

    const double now = engine.clock().now();
    // An eager child taps the egg as soon as it has slid onto the screen,
    // shaking or not; it waits only while the egg is still coming in.
    SceneObject* carrier = egg->parent();
    const Vec3 at = egg->world_position();
    const Camera& camera = engine.camera();
    const bool on_screen = std::abs(at.x) < camera.visible_width() / 2 - 0.5f;
    if (carrier && !on_screen) next_tap_time = std::max(next_tap_time, now + kShortestPause);
    if (!engine.clock().Reached(next_tap_time)) return true;

    // Pressed only as a finger could: not while something covers it.
    const std::optional<ScreenPoint> press = engine.PressPoint(*egg);
    if (!press) return true;
    engine.QueueTap(*press);
    next_tap_time = now + ChildsPause(engine.frame_count());
    return true;
}

}  // namespace meadow
