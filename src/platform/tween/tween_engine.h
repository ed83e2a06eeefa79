#pragma once
// Tweens: one property (world position or local scale) of one object
// animated over a time with an easing curve, advanced once per frame by the
// game clock. A newer tween of the same property of the same object replaces
// a running one; a tween whose object is destroyed simply ends.

#include <cstdint>
#include <vector>

#include "platform/scene/object_ref.h"
#include "platform/scene/types.h"
#include "platform/sequence/clock.h"
#include "platform/tween/easing.h"

namespace meadow {

class SceneObject;

enum class TweenProperty { Position, Scale };

struct TweenOptions {
    double duration = 1.0;
    Ease ease = Ease::OutExpo;
    double delay = 0.0;
};

class TweenEngine {
public:
    explicit TweenEngine(const Clock& clock);

    // Position tweens work in world coordinates.
    void MoveTo(SceneObject& object, Vec3 world_target, TweenOptions options = {});
    // Sets the position at once and animates back to where the object was.
    void MoveFrom(SceneObject& object, Vec3 world_start, TweenOptions options = {});
    // Scale tweens work on the object's own (local) scale.
    void ScaleTo(SceneObject& object, Vec3 target, TweenOptions options = {});
    void ScaleFrom(SceneObject& object, Vec3 start, TweenOptions options = {});
    // Moves the object about its place by up to `amount` on each axis for
    // `duration` seconds, lively at first and dying down, and ends exactly
    // on the place it started from. Counts as a position tween.
    void Shake(SceneObject& object, Vec3 amount, double duration);

    // Advances every tween to the clock's time; finished tweens land exactly
    // on their end value and are dropped.
    void Advance();

    void Kill(const SceneObject& object);
    // Every tween lands at once on its end value, as if its time were up.
    void FinishAll();
    bool IsTweening(const SceneObject& object, TweenProperty property) const;
    std::size_t active_count() const;

private:
    struct Tween {
        ObjectRef target;
        TweenProperty property;
        bool shake = false;
        Vec3 from, to;  // for a shake: `from` is the place, `to` the amount
        double start_time = 0;
        TweenOptions options;
    };
    void Add(Tween tween);
    static void Apply(SceneObject& object, const Tween& tween, double elapsed);
    static void Land(SceneObject& object, const Tween& tween);
    static double EndTime(const Tween& tween);

    const Clock& clock_;
    std::vector<Tween> tweens_;
    // While Advance walks the list, ended tweens are only marked (their
    // target cleared) and swept afterwards, so nothing shifts under it.
    bool advancing_ = false;
};

}  // namespace meadow
