#pragma once
// The engine without a window: a virtual clock stepped at a fixed frame
// time, a mixer that records what is heard, a renderer that records what is
// drawn, and an in-memory settings store unless one is given. Tests drive
// the game through it frame by frame; the headless game runs on it too.

#include <memory>
#include <string>
#include <string_view>

#include "platform/app/app_services.h"
#include "platform/app/log.h"
#include "platform/engine/engine.h"
#include "platform/audio/recording_mixer.h"
#include "platform/engine/recording_renderer.h"
#include "platform/store/memory_store.h"

namespace meadow {

class ControllerRegistry;
class Renderer;

class HeadlessDriver {
public:
    struct Options {
        double frame_time = 1.0 / 60.0;
        int width = 540;
        int height = 960;
        std::uint64_t seed = 1;
        SettingsStore* store = nullptr;  // null: an in-memory store
        Renderer* renderer = nullptr;    // null: the recording renderer
        Log* log = nullptr;              // null: a captured log
        UrlOpener url_opener = {};       // empty: no web page can be shown
        // A scene that fails to build gives the error screen, as in the
        // game. Off, the current scene stays, which is what tests of scene
        // files and controllers look at after a failed load.
        bool error_screen = false;
    };

    HeadlessDriver(SceneSource& scenes, const ControllerRegistry& controllers);
    HeadlessDriver(SceneSource& scenes, const ControllerRegistry& controllers, Options options);
    ~HeadlessDriver();

    // One frame at the fixed frame time.
    void Step();
    void StepFrames(int frames);
    // Steps frames until at least `seconds` of game time have passed.
    void RunFor(double seconds);
    // Requests the scene and steps the one frame that loads it.
    void Load(const std::string& scene);

    // Taps the named object the way a finger would: at the centre of its
    // image, during the next frame. True if the tap pressed it (its button
    // command ran, or that of its own child drawn over it), which it does
    // when the object was pressable (Engine::IsPressable).
    bool Tap(std::string_view name);
    // The screen point a finger would press for the object (its centre).
    ScreenPoint ScreenCentreOf(const SceneObject& object) const;

    SceneObject* Find(std::string_view name) const { return engine_->scenes().Find(name); }
    double now() const { return engine_->clock().now(); }
    double frame_time() const { return options_.frame_time; }

    Engine& engine() { return *engine_; }
    RecordingMixer& mixer() { return mixer_; }
    const std::vector<AudioStart>& audio_record() const { return mixer_.record(); }
    RecordingRenderer& recording() { return recording_; }
    SettingsStore& store() { return *store_; }
    AppServices& app() { return app_; }
    // The captured log, when no log was given.
    CapturedLog& captured_log() { return captured_; }

private:
    Options options_;
    CapturedLog captured_;
    Log& log_;
    MemoryStore memory_store_;
    SettingsStore* store_;
    RecordingRenderer recording_;
    RecordingMixer mixer_;
    AppServices app_;
    // Last, so the scenes (and their audio sources) go before the mixer.
    std::unique_ptr<Engine> engine_;
};

}  // namespace meadow
