#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/app/app_services.h"
#include "platform/engine/error_screen.h"
#include "platform/engine/press_query.h"
#include "platform/engine/renderer.h"
#include "platform/engine/scene_layout.h"

namespace meadow {

Engine::Engine(EngineServices services, Camera camera)
    : services_(services),
      camera_(camera),
      scheduler_(clock_, services.log),
      tweens_(clock_),
      scenes_(*this, services.scenes, services.log),
      laid_out_width_(camera_.pixel_width()),
      laid_out_height_(camera_.pixel_height()) {
    // A scene that cannot be opened must never leave a child in front of a
    // blank or frozen screen.
    scenes_.set_failure_screen(kErrorScreenScene, BuildErrorScreen);
}

Engine::~Engine() = default;

// The frame. This is the one place that fixes the order of a frame:
//  0. a window that changed size or turned since the last frame: every
//     tween lands at its end, the scene is laid out for the new shape, and
//     the view-changed notice goes out;
//  1. a pending scene load (built, old scene removed, creation steps,
//     scene-loaded notice, start steps), or the error screen in its place;
//  2. input: each tap goes to the topmost shown image under it, and runs
//     that object's button command if the button is enabled; then each key
//     moves the keyboard focus, and a key that presses the focused button
//     does it through a tap at its centre, run here in the same frame;
//  3. the clock advances by dt; delayed removals that are due happen, then
//     the sequences whose waits are due resume;
//  4. tweens advance;
//  5. controllers update, in scene order (the fade steps its cover and asks
//     for the next scene here);
//  6. the scene is drawn, then the keyboard focus ring, then the drawing
//     passes (the fade's cover); drawing changes nothing in the game;
//  7. sequences waiting for the end of the frame resume.
// Removed objects are freed last, when no game code is running; then the
// frame-ended notice goes out.
void Engine::Step(double dt) { Step(dt, services_.renderer); }

void Engine::Step(double dt, Renderer& draw_into) {
    FollowTheWindow();
    // Nothing of the old screen keeps the keyboard focus.
    if (scenes_.ApplyPendingLoad()) focus_.Clear();
    DeliverInput();
    clock_.Advance(dt);
    scenes_.ProcessDelayedDestroys();
    scheduler_.ResumeDueWaits();
    tweens_.Advance();
    UpdateControllers();
    Draw(draw_into);
    scheduler_.ResumeEndOfFrame();
    scenes_.CollectDestroyed();
    ++frame_count_;
    frame_ended_.Send();
}

void Engine::QueueTap(ScreenPoint point) { pending_taps_.push_back(point); }

// Checked here rather than told by the backend, so the window, the
// headless run and the tests all get it the same way.
void Engine::FollowTheWindow() {
    if (camera_.pixel_width() == laid_out_width_ && camera_.pixel_height() == laid_out_height_) return;
    laid_out_width_ = camera_.pixel_width();
    laid_out_height_ = camera_.pixel_height();
    // A motion aimed at a place of the old layout would carry its object
    // away from its new one.
    tweens_.FinishAll();
    LayOutScene();
    view_changed_.Send();
}

void Engine::LayOutScene() {
    const ViewArea area = view();
    for (SceneObject* root : scenes_.roots()) LayOutTree(*root, area);
}

namespace {

bool ImageContains(const SceneObject& object, const Image& image, Vec3 world_point) {
    const Transform2D world = object.world_transform();
    if (std::fabs(world.scale.x) < 1e-6f || std::fabs(world.scale.y) < 1e-6f) return false;
    const Vec3 local = world.Unapply(world_point);
    return std::fabs(local.x) <= image.DrawWidth() * 0.5f && std::fabs(local.y) <= image.DrawHeight() * 0.5f;
}

}  // namespace

SceneObject* Engine::HitTest(ScreenPoint point) const {
    // Nothing off the screen can be pressed (a panel waiting above it).
    if (point.x < 0 || point.y < 0 || point.x > camera_.pixel_width() || point.y > camera_.pixel_height())
        return nullptr;
    const Vec3 world_point = camera_.ScreenToWorld(point);
    SceneObject* topmost = nullptr;
    for (SceneObject* root : scenes_.roots())
        VisitActive(*root, [&](SceneObject& o) {
            if (o.image && o.image->shown && o.image->catches_taps && ImageContains(o, *o.image, world_point))
                topmost = &o;
        });
    return topmost;
}

void Engine::QueueKey(Key key) { pending_keys_.push_back(key); }

void Engine::DeliverInput() {
    last_tapped_.clear();
    const std::vector<ScreenPoint> taps = std::exchange(pending_taps_, {});
    if (!taps.empty()) focus_.HideRing();  // a finger or the mouse is back
    for (ScreenPoint tap : taps) DeliverTap(tap);
    for (Key key : std::exchange(pending_keys_, {})) {
        focus_.Handle(key);
        for (ScreenPoint tap : std::exchange(pending_taps_, {})) DeliverTap(tap);
    }
}

void Engine::DeliverTap(ScreenPoint tap) {
    tapped_.Send();
    SceneObject* hit = HitTest(tap);
    if (!hit || !TakesPresses(*hit)) return;
    // Two fingers on one button in the same frame press it once.
    const bool already = std::any_of(last_tapped_.begin(), last_tapped_.end(),
                                     [&](const ObjectRef& r) { return r.Refers(hit); });
    if (already) return;
    last_tapped_.push_back(hit->ref());
    auto command = hit->button->on_tap;  // the command may replace the button
    command();
}

void Engine::UpdateControllers() {
    // An update may remove objects: their controllers are skipped.
    for (Controller* c : scenes_.controllers())
        if (!c->object().destroyed() && c->object().active_in_hierarchy()) c->OnUpdate();
}

void Engine::Draw(Renderer& renderer) {
    renderer.set_tint(kWhite);
    renderer.BeginFrame(camera_);
    for (SceneObject* root : scenes_.roots())
        VisitActive(*root, [&](SceneObject& o) {
            if (!o.image && !o.text) return;
            const Transform2D world = o.world_transform();
            if (o.image && o.image->shown) renderer.DrawImage(*o.image, world);
            if (o.text && !o.text->text.empty()) renderer.DrawText(*o.text, world);
        });
    // Over the scene, under the passes: a fade covers the ring too.
    focus_.DrawRing(renderer);
    for (Controller* c : scenes_.controllers())
        if (!c->object().destroyed() && c->object().active_in_hierarchy()) c->OnDrawPass(renderer);
    renderer.EndFrame();
}

bool Engine::NeedsFrames() const {
    if (scenes_.has_pending_load() || !pending_taps_.empty() || !pending_keys_.empty()) return true;
    if (tweens_.active_count() > 0 || scheduler_.has_end_of_frame_waits()) return true;
    for (Controller* c : scenes_.controllers())
        if (!c->object().destroyed() && c->object().active_in_hierarchy() && c->WantsFrames()) return true;
    return false;
}

double Engine::NextWakeTime() const {
    const double wait = scheduler_.next_wake_time();
    const double removal = scenes_.next_delayed_destroy();
    if (wait < 0) return removal;
    if (removal < 0) return wait;
    return std::min(wait, removal);
}

void Engine::FireTrigger(SceneObject& object, std::string_view trigger) {
    if (!object.animator) {
        log().Warning("object \"" + object.name() + "\" has no animation for trigger \"" + std::string(trigger) + "\"");
        return;
    }
    auto it = object.animator->triggers.find(std::string(trigger));
    if (it == object.animator->triggers.end()) {
        log().Warning("object \"" + object.name() + "\" has no animation trigger \"" + std::string(trigger) + "\"");
        return;
    }
    for (const AnimationTrack& track : it->second) {
        SceneObject* target = track.target.empty() ? &object : object.FindDescendant(track.target);
        if (!target) {
            log().Warning("animation \"" + std::string(trigger) + "\" of \"" + object.name() +
                          "\" names a missing object \"" + track.target + "\"");
            continue;
        }
        const TweenOptions options{track.duration, track.ease, track.delay};
        const bool to = track.mode == AnimationTrack::Mode::To;
        if (track.property == AnimationTrack::Property::Position) {
            const SceneObject* space = target->parent();
            const Vec3 value = track.relative ? target->world_position() + track.value
                               : space      ? space->world_transform().Apply(track.value)
                                            : track.value;
            to ? tweens_.MoveTo(*target, value, options) : tweens_.MoveFrom(*target, value, options);
        } else {
            to ? tweens_.ScaleTo(*target, track.value, options) : tweens_.ScaleFrom(*target, track.value, options);
        }
    }
}

void Engine::Shutdown() {
    if (shut_down_) return;
    shut_down_ = true;
    services_.app.SendQuitNotice();
}

}  // namespace meadow
