#pragma once
// The engine: one frame loop on one thread. A backend (the SDL window or the
// headless driver) calls Step(dt) once per frame with the frame time.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/app/log.h"
#include "platform/app/notice.h"
#include "platform/engine/camera.h"
#include "platform/engine/focus.h"
#include "platform/scene/scene_manager.h"
#include "platform/sequence/clock.h"
#include "platform/sequence/scheduler.h"
#include "platform/tween/tween_engine.h"

namespace meadow {

class AppServices;
class ControllerRegistry;
class Mixer;
class Renderer;
class SettingsStore;

// What the backend lends the engine; all of it outlives the engine.
struct EngineServices {
    Log& log;
    Mixer& mixer;
    Renderer& renderer;
    SettingsStore& store;
    AppServices& app;
    SceneSource& scenes;
    const ControllerRegistry& controllers;
};

class Engine {
public:
    explicit Engine(EngineServices services, Camera camera = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one frame, drawn with the backend's renderer.
    void Step(double dt);
    // Runs one frame drawn into `draw_into` instead (the frame a headless
    // screenshot shows). Drawing changes nothing, so the game goes on the same.
    void Step(double dt, Renderer& draw_into);

    // A finger or the mouse pressed here; delivered in the next frame.
    void QueueTap(ScreenPoint point);
    // The object whose shown image is topmost under the point, if any; none
    // for a point off the screen.
    SceneObject* HitTest(ScreenPoint point) const;
    // A key or switch press; delivered in the next frame, after its taps.
    void QueueKey(Key key);
    KeyboardFocus& focus() { return focus_; }
    const KeyboardFocus& focus() const { return focus_; }
    // Objects whose button commands ran from taps in the last frame.
    const std::vector<ObjectRef>& last_tapped() const { return last_tapped_; }

    // Whether the next frame must come at the display's pace: something
    // moves (a tween, a per-frame sequence, a fade) or waits to be handled.
    bool NeedsFrames() const;
    // When nothing moves, the game time at which the next frame has work
    // (a timed wait or a delayed removal falls due); negative if none.
    double NextWakeTime() const;

    // Sent at the very end of every frame, when the frame's work is done
    // (the game saves changed progress here, at most once a frame).
    Notice<>& frame_ended() { return frame_ended_; }

    // Starts the tweens of an animation trigger ("OpenSettings").
    void FireTrigger(SceneObject& object, std::string_view trigger);

    // The application is ending: sends the quit notice (once), then commits
    // the settings store.
    void Shutdown();

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    TweenEngine& tweens() { return tweens_; }
    SceneManager& scenes() { return scenes_; }
    const SceneManager& scenes() const { return scenes_; }
    Camera& camera() { return camera_; }
    const Camera& camera() const { return camera_; }
    Log& log() { return services_.log; }
    Mixer& mixer() { return services_.mixer; }
    Renderer& renderer() { return services_.renderer; }
    SettingsStore& store() { return services_.store; }
    AppServices& app() { return services_.app; }
    const ControllerRegistry& controller_types() { return services_.controllers; }
    std::uint64_t frame_count() const { return frame_count_; }

private:
    void DeliverInput();
    void DeliverTap(ScreenPoint tap);
    void UpdateControllers();
    void Draw(Renderer& renderer);

    EngineServices services_;
    Camera camera_;
    Clock clock_;
    // Declared before the scene manager: controllers end their sequences
    // and tweens while the scenes are torn down.
    Scheduler scheduler_;
    TweenEngine tweens_;
    SceneManager scenes_;
    std::vector<ScreenPoint> pending_taps_;
    std::vector<Key> pending_keys_;
    KeyboardFocus focus_{*this};
    std::vector<ObjectRef> last_tapped_;
    std::uint64_t frame_count_ = 0;
    bool shut_down_ = false;
    Notice<> frame_ended_;
};

}  // namespace meadow
