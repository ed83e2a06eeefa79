/*
 * Runs an engine on a virtual clock, moving it on in whole frames of one fixed length. Running for
 * a time, loading and tapping all go through Step(), so game time follows the frames stepped, not
 * the wall clock. A tap is queued first, and its result is read after the frame that delivers it.
 */
#include "platform/headless/headless_driver.h"

namespace meadow {

HeadlessDriver::HeadlessDriver(SceneSource& scenes, const ControllerRegistry& controllers)
    : HeadlessDriver(scenes, controllers, Options{}) {}

HeadlessDriver::HeadlessDriver(SceneSource& scenes, const ControllerRegistry& controllers, Options options)
    : options_(options),
      log_(options.log ? *options.log : captured_.log()),
      store_(options.store ? options.store : &memory_store_),
      mixer_([this] { return engine_ ? engine_->clock().now() : 0.0; }, log_),
      app_(log_, options.seed, options.url_opener) {
    Renderer& renderer = options.renderer ? *options.renderer : recording_;
    engine_ = std::make_unique<Engine>(
        EngineServices{log_, mixer_, renderer, *store_, app_, scenes, controllers},
        Camera(options.width, options.height));
    if (!options.error_screen) engine_->scenes().set_failure_screen({}, {});
}

// reset() clears the pointer before deleting the engine, so a mixer asking for the time during
// teardown gets 0.0.
HeadlessDriver::~HeadlessDriver() { engine_.reset(); }

void HeadlessDriver::Step() { engine_->Step(options_.frame_time); }

void HeadlessDriver::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void HeadlessDriver::RunFor(double seconds) {
    const double until = now() + seconds;
    while (!engine_->clock().Reached(until)) Step();
}

void HeadlessDriver::Load(const std::string& scene) {
    engine_->scenes().RequestLoad(scene);
    Step();
}

ScreenPoint HeadlessDriver::ScreenCentreOf(const SceneObject& object) const {
    return engine_->camera().WorldToScreen(object.world_position());
}

bool HeadlessDriver::Tap(std::string_view name) {
    SceneObject* object = Find(name);
    if (!object) {
        log_.Warning("tap: no object named \"" + std::string(name) + "\"");
        // A miss costs one frame too, just like a hit.
        Step();
        return false;
    }
    // Taken before the frame, whose button command may change the scene; the raw pointer is not
    // used afterwards.
    ObjectRef target = object->ref();
    engine_->QueueTap(ScreenCentreOf(*object));
    Step();
    return engine_->PressedInLastFrame(target);
}

}  // namespace meadow
