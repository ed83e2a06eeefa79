#include "platform/tween/tween_engine.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"

namespace meadow {
namespace {

// A NaN or negative time would stall or rewind a tween; such a tween runs
// as if the time were zero instead.
double NonNegative(double seconds) { return seconds > 0 ? seconds : 0; }

TweenOptions Sanitized(TweenOptions options) {
    options.duration = NonNegative(options.duration);
    options.delay = NonNegative(options.delay);
    return options;
}

// Two sines of different speeds per axis beat against each other, so the
// shake looks restless rather than like a pendulum. Each sum is halved to
// stay within -1..1.
struct Swing {
    double slow_hz, fast_hz;
};
constexpr Swing kSwingX{13.0, 17.0};
constexpr Swing kSwingY{12.0, 16.5};
constexpr Swing kSwingZ{14.5, 18.0};

double Swinging(Swing swing, double t) {
    constexpr double kTurn = 2.0 * 3.14159265358979323846;
    return (std::sin(kTurn * swing.slow_hz * t) + std::sin(kTurn * swing.fast_hz * t)) / 2.0;
}

Vec3 ShakeOffset(Vec3 amount, double elapsed, double duration) {
    const double fraction = duration > 0 ? elapsed / duration : 1.0;
    const double decay = std::clamp(1.0 - fraction, 0.0, 1.0);
    return {static_cast<float>(amount.x * decay * Swinging(kSwingX, elapsed)),
            static_cast<float>(amount.y * decay * Swinging(kSwingY, elapsed)),
            static_cast<float>(amount.z * decay * Swinging(kSwingZ, elapsed))};
}

void SetProperty(SceneObject& object, TweenProperty property, Vec3 value) {
    if (property == TweenProperty::Position)
        object.set_world_position(value);
    else
        object.set_local_scale(value);
}

}  // namespace

TweenEngine::TweenEngine(const Clock& clock) : clock_(clock) {}

void TweenEngine::MoveTo(SceneObject& object, Vec3 world_target, TweenOptions options) {
    Add({object.ref(), TweenProperty::Position, false, object.world_position(), world_target, clock_.now(),
         Sanitized(options)});
}

void TweenEngine::MoveFrom(SceneObject& object, Vec3 world_start, TweenOptions options) {
    if (object.destroyed()) return;
    const Vec3 place = object.world_position();
    object.set_world_position(world_start);
    Add({object.ref(), TweenProperty::Position, false, world_start, place, clock_.now(), Sanitized(options)});
}

void TweenEngine::ScaleTo(SceneObject& object, Vec3 target, TweenOptions options) {
    Add({object.ref(), TweenProperty::Scale, false, object.local_scale(), target, clock_.now(),
         Sanitized(options)});
}

void TweenEngine::ScaleFrom(SceneObject& object, Vec3 start, TweenOptions options) {
    if (object.destroyed()) return;
    const Vec3 size = object.local_scale();
    object.set_local_scale(start);
    Add({object.ref(), TweenProperty::Scale, false, start, size, clock_.now(), Sanitized(options)});
}

void TweenEngine::Shake(SceneObject& object, Vec3 amount, double duration) {
    Add({object.ref(), TweenProperty::Position, true, object.world_position(), amount, clock_.now(),
         Sanitized({.duration = duration, .ease = Ease::Linear, .delay = 0})});
}

// Replacing in place and appending both keep every index valid, so a tween
// started while Advance runs cannot upset its walk.
void TweenEngine::Add(Tween tween) {
    if (!tween.target) return;
    for (Tween& running : tweens_) {
        if (running.property == tween.property && running.target.Refers(tween.target.get())) {
            running = std::move(tween);
            return;
        }
    }
    tweens_.push_back(std::move(tween));
}

double TweenEngine::EndTime(const Tween& tween) {
    return tween.start_time + tween.options.delay + tween.options.duration;
}

void TweenEngine::Apply(SceneObject& object, const Tween& tween, double elapsed) {
    const double duration = tween.options.duration;
    if (tween.shake) {
        object.set_world_position(tween.from + ShakeOffset(tween.to, elapsed, duration));
        return;
    }
    const double fraction = duration > 0 ? elapsed / duration : 1.0;
    SetProperty(object, tween.property,
                Lerp(tween.from, tween.to, Evaluate(tween.options.ease, static_cast<float>(fraction))));
}

// The last frame sets the end value itself: a lerp at 1 can be off by a
// rounding step, and cards must line up exactly on their slots.
void TweenEngine::Land(SceneObject& object, const Tween& tween) {
    SetProperty(object, tween.property, tween.shake ? tween.from : tween.to);
}

void TweenEngine::Advance() {
    advancing_ = true;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        SceneObject* object = tweens_[i].target.get();
        if (!object) continue;  // destroyed, or ended this frame
        if (clock_.Reached(EndTime(tweens_[i]))) {
            Land(*object, tweens_[i]);
            tweens_[i].target = {};
            continue;
        }
        const double elapsed =
            NonNegative(clock_.now() - tweens_[i].start_time - tweens_[i].options.delay);
        Apply(*object, tweens_[i], elapsed);
    }
    advancing_ = false;
    std::erase_if(tweens_, [](const Tween& tween) { return !tween.target; });
}

void TweenEngine::Kill(const SceneObject& object) {
    for (Tween& tween : tweens_)
        if (tween.target.Refers(&object)) tween.target = {};
    if (!advancing_) std::erase_if(tweens_, [](const Tween& tween) { return !tween.target; });
}

void TweenEngine::FinishAll() {
    for (Tween& tween : tweens_) {
        if (SceneObject* object = tween.target.get()) Land(*object, tween);
        tween.target = {};
    }
    if (!advancing_) tweens_.clear();
}

bool TweenEngine::IsTweening(const SceneObject& object, TweenProperty property) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& tween) {
        return tween.property == property && tween.target.Refers(&object);
    });
}

std::size_t TweenEngine::active_count() const { return tweens_.size(); }

}  // namespace meadow
