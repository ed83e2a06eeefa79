#pragma once
// The engine: one frame loop on one thread. A backend (the SDL window or the
// headless driver) calls Step(dt) once per frame with the frame time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/app/log.h"
#include "platform/app/notice.h"
#include "platform/engine/camera.h"
#include "platform/engine/focus.h"
#include "platform/engine/view_area.h"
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
    // Sent for every tap the frame delivers, on a button or not, before
    // any command it presses runs: "tap anywhere to go on".
    Notice<>& tapped() { return tapped_; }
    // Objects whose button commands ran from taps in the last frame.
    const std::vector<ObjectRef>& last_tapped() const { return last_tapped_; }

    // What a finger or a key can press now, by the rule a tap follows
    // (press_query.h; defined in press_query.cpp). An object is pressable
    // when it is active, its button takes presses (enabled, with a command),
    // its image is shown, and a tap at its centre, on the screen, reaches
    // it: the topmost tap-catching image there is its own, or that of its
    // own child drawn over it that takes the press in its place.
    //
    // Every pressable object, in drawing order (the keyboard focus sorts
    // them into reading order). A lit highlight is listed and so is the
    // pill over it: a press of either runs the pill's command.
    std::vector<SceneObject*> PressableObjects() const;
    bool IsPressable(const SceneObject& object) const;
    // Where a tap presses the object (its centre); none if it is not pressable.
    std::optional<ScreenPoint> PressPoint(const SceneObject& object) const;
    // Every button a tap at its centre reaches, whether it takes presses now
    // or not (a turned card, a switched-off button), in drawing order.
    std::vector<SceneObject*> ReachableButtons() const;
    // Whether a tap of the last frame pressed the object: its own command
    // ran, or that of its own child drawn over it.
    bool PressedInLastFrame(const ObjectRef& object) const;

    // Whether the next frame must come at the display's pace: something
    // moves (a tween, a per-frame sequence, a fade) or waits to be handled.
    bool NeedsFrames() const;
    // When nothing moves, the game time at which the next frame has work
    // (a timed wait or a delayed removal falls due); negative if none.
    double NextWakeTime() const;

    // Sent at the very end of every frame, when the frame's work is done
    // (the game saves changed progress here, at most once a frame).
    Notice<>& frame_ended() { return frame_ended_; }

    // The window's shape as scenes lay themselves out for it.
    ViewArea view() const { return ViewAreaOf(camera_); }
    // Lays the scene's objects out for the window (scene_layout.h); every
    // scene is laid out as it starts.
    void LayOutScene();
    // Sent at the start of the first frame after the window changed size or
    // turned, once the scene's objects are laid out for it and every tween
    // has been brought to its end: controllers then place what they arrange
    // themselves (the board's cards), keeping the state of the game.
    Notice<>& view_changed() { return view_changed_; }

    // Starts the tweens of an animation trigger ("OpenSettings").
    void FireTrigger(SceneObject& object, std::string_view trigger);

    // The application is ending: sends the quit notice, once. What the game
    // keeps is saved by whoever owns it, on that notice.
    void Shutdown();

    // An object the game keeps for as long as this engine runs (the keeper
    // of the child's progress), made from the engine on first use and found
    // by its type: the engine knows nothing of what it holds.
    template <class T>
    T& Service() {
        const std::type_index type(typeid(T));
        for (const auto& [held, object] : services_held_)
            if (held == type) return *static_cast<T*>(object.get());
        auto made = std::make_shared<T>(*this);
        T& service = *made;
        services_held_.emplace_back(type, std::move(made));
        return service;
    }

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
    void FollowTheWindow();
    void DeliverInput();
    void DeliverTap(ScreenPoint tap);
    void UpdateControllers();
    void Draw(Renderer& renderer);

    EngineServices services_;
    // Before the scenes, so a controller going with its scene still finds them.
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_held_;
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
    Notice<> tapped_;
    // The window size the scene was last laid out for.
    int laid_out_width_;
    int laid_out_height_;
    Notice<> view_changed_;
};

}  // namespace meadow
