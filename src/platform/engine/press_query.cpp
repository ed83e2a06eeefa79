#include "platform/engine/press_query.h"

#include <optional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"

namespace meadow {

namespace {

// Where a tap reaches the object, whether or not it takes presses now: its
// centre, if that is on the screen and the topmost tap-catching image there
// is the object's own shown image, or that of its own child drawn over it
// which takes the press in its place.
std::optional<ScreenPoint> ReachPoint(const Engine& engine, const SceneObject& object) {
    if (object.destroyed() || !object.active_in_hierarchy()) return std::nullopt;
    if (!object.image || !object.image->shown) return std::nullopt;
    const ScreenPoint centre = engine.camera().WorldToScreen(object.world_position());
    // Off the screen the tap finds nothing.
    const SceneObject* hit = engine.HitTest(centre);
    if (!hit) return std::nullopt;
    if (hit == &object) return centre;
    // A child without a command of its own would swallow the tap.
    if (PressCountsFor(*hit, object) && TakesPresses(*hit)) return centre;
    return std::nullopt;
}

}  // namespace

bool TakesPresses(const SceneObject& object) {
    return object.button && object.button->enabled && object.button->on_tap;
}

bool PressCountsFor(const SceneObject& taker, const SceneObject& object) {
    return &taker == &object || taker.IsDescendantOf(object);
}

std::optional<ScreenPoint> Engine::PressPoint(const SceneObject& object) const {
    if (!TakesPresses(object)) return std::nullopt;
    return ReachPoint(*this, object);
}

bool Engine::IsPressable(const SceneObject& object) const { return PressPoint(object).has_value(); }

std::vector<SceneObject*> Engine::PressableObjects() const {
    std::vector<SceneObject*> pressable;
    for (SceneObject* root : scenes_.roots())
        VisitActive(*root, [&](SceneObject& o) {
            if (IsPressable(o)) pressable.push_back(&o);
        });
    return pressable;
}

std::vector<SceneObject*> Engine::ReachableButtons() const {
    std::vector<SceneObject*> reachable;
    for (SceneObject* root : scenes_.roots())
        VisitActive(*root, [&](SceneObject& o) {
            if (o.button && ReachPoint(*this, o)) reachable.push_back(&o);
        });
    return reachable;
}

bool Engine::PressedInLastFrame(const ObjectRef& object) const {
    const SceneObject* target = object.get();
    for (const ObjectRef& tapped : last_tapped_) {
        // By identity first: a button whose command removed it was pressed all the same.
        if (tapped.SameAs(object)) return true;
        if (const SceneObject* taker = tapped.get(); taker && target && PressCountsFor(*taker, *target)) return true;
    }
    return false;
}

}  // namespace meadow
