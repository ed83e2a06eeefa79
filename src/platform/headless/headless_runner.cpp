#include "platform/headless/headless_runner.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "platform/headless/headless_driver.h"
#include "platform/headless/state_dump.h"
#include "platform/host/host_start.h"

namespace meadow {

namespace {

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

std::string Named(const TimedAction& action) { return "\"" + action.what + "\" at " + Seconds(action.at_seconds); }

// The actions of one kind still to come, earliest first.
class ActionQueue {
public:
    explicit ActionQueue(std::vector<TimedAction> actions) : actions_(std::move(actions)) {
        std::stable_sort(actions_.begin(), actions_.end(),
                         [](const TimedAction& a, const TimedAction& b) { return a.at_seconds < b.at_seconds; });
    }

    // Removes and returns the actions due by the clock.
    std::vector<TimedAction> TakeDue(const Clock& clock) {
        std::vector<TimedAction> due;
        while (next_ < actions_.size() && clock.Reached(actions_[next_].at_seconds)) due.push_back(actions_[next_++]);
        return due;
    }

    std::vector<TimedAction> Remaining() const { return {actions_.begin() + next_, actions_.end()}; }

private:
    std::vector<TimedAction> actions_;
    std::size_t next_ = 0;
};

// The signal that asked the run to end, 0 while none has. A signal handler
// may do no more than set a flag of this type, so this one value is shared
// with it; the run loop reads it every frame.
volatile std::sig_atomic_t stop_signal = 0;

void NoteStopSignal(int signal) { stop_signal = signal; }

// While a run goes on, SIGTERM (the machine shutting down, a script's time
// limit) and SIGINT (Ctrl+C) end it as closing the window ends the game.
// SDL's own handlers would only queue a quit event, which a headless run
// never reads; they are put back when the run is over.
class StopSignals {
public:
    StopSignals() {
        stop_signal = 0;
        struct sigaction action {};
        action.sa_handler = NoteStopSignal;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &before_[i]);
    }
    ~StopSignals() {
        for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &before_[i], nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, 0 for none.
    int received() const { return stop_signal; }
    static std::string Name(int signal) { return signal == SIGINT ? "SIGINT" : "SIGTERM"; }

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT};
    struct sigaction before_[std::size(kSignals)] {};
};

// One run of the game, from the first frame to the shutdown.
class GameRun {
public:
    GameRun(const LaunchOptions& options, const GameDefinition& game, const HeadlessRunner::ShotTargetFactory& factory,
        Log& log, SettingsStore* store)
        : options_(options),
          game_(game),
          make_shot_target_(factory),
          log_(log),
          driver_(*game.scenes, *game.controllers, DriverOptions(options, store, log)),
          taps_(options.taps),
          keys_(options.keys),
          shots_(options.shots),
          dumps_(options.dumps) {}

    int Play() {
        Engine& engine = driver_.engine();
        StartGame(engine, game_);
        const double end = options_.run_seconds.value_or(HeadlessRunner::kSafetyStopSeconds);
        log_.Info("headless run of \"" + game_.first_scene + "\" for " +
                  (options_.run_seconds ? Seconds(end) : std::string("as long as the game goes on")) + ", seed " +
                  std::to_string(options_.seed));

        const auto wall_start = std::chrono::steady_clock::now();
        Frame();  // the first frame loads the first scene
        if (engine.scenes().active_scene_name() != game_.first_scene) {
            log_.Error("headless run stopped: the first scene \"" + game_.first_scene + "\" did not load");
            engine.Shutdown();
            return 1;
        }
        while (!engine.clock().Reached(end) && !engine.app().quit_requested() && !stop_signals_.received()) {
            if (options_.realtime)
                std::this_thread::sleep_until(wall_start + std::chrono::duration<double>(engine.clock().now()));
            Frame();
        }
        if (const int signal = stop_signals_.received())
            log_.Info("headless run ended on " + StopSignals::Name(signal) + " at " + Seconds(engine.clock().now()) +
                      " of game time");
        else if (!options_.run_seconds && !engine.app().quit_requested())
            log_.Warning("headless run: the game did not quit; stopped after " + Seconds(end) + " of game time");

        ReportMissed();
        engine.Shutdown();
        log_.Info("headless run ended after " + std::to_string(engine.frame_count()) + " frames, " +
                  Seconds(engine.clock().now()) + " of game time");
        return failed_ ? 1 : 0;
    }

private:
    static HeadlessDriver::Options DriverOptions(const LaunchOptions& options, SettingsStore* store, Log& log) {
        HeadlessDriver::Options o;
        o.frame_time = options.frame_time;
        o.width = options.window_width;
        o.height = options.window_height;
        o.seed = options.seed;
        o.store = store;
        o.log = &log;
        o.error_screen = true;
        return o;
    }

    // One frame with the actions due at its start.
    void Frame() {
        Engine& engine = driver_.engine();
        // Objects of a scene about to load do not exist yet: such a tap
        // waits for the frame that builds them.
        std::vector<std::pair<TimedAction, ObjectRef>> taps;
        if (!engine.scenes().has_pending_load())
            for (const TimedAction& tap : taps_.TakeDue(engine.clock())) {
                SceneObject* object = driver_.Find(tap.what);
                if (!object) {
                    log_.Warning("tap " + Named(tap) + ": no object of that name");
                    continue;
                }
                taps.emplace_back(tap, object->ref());
                engine.QueueTap(driver_.ScreenCentreOf(*object));
            }
        // Keys wait for a pending scene too: they act on what is shown.
        if (!engine.scenes().has_pending_load())
            for (const TimedAction& key : keys_.TakeDue(engine.clock()))
                if (const auto pressed = KeyFromName(key.what)) engine.QueueKey(*pressed);
        const std::vector<TimedAction> shots = shots_.TakeDue(engine.clock());
        const std::vector<TimedAction> dumps = dumps_.TakeDue(engine.clock());

        // After the run's own taps, so a scripted tap and the autoplay's
        // land in the order a script would expect.
        if (game_.before_frame) game_.before_frame(engine);

        ShotTarget* shot = shots.empty() ? nullptr : ShotTargetFor(shots);
        // A shot's frame is drawn into the picture instead of the recording.
        if (shot)
            engine.Step(driver_.frame_time(), shot->renderer());
        else
            driver_.Step();

        for (const auto& [tap, target] : taps) {
            if (!engine.PressedInLastFrame(target))
                log_.Warning("tap " + Named(tap) + " did nothing: the object is hidden, covered, or has no enabled button");
        }
        if (shot) SaveShots(*shot, shots);
        for (const TimedAction& dump : dumps) {
            std::string error;
            if (WriteStateDump(dump.what, engine, &driver_.mixer(), game_, error)) {
                log_.Info("state dump " + Named(dump) + " written");
            } else {
                log_.Error("state dump " + Named(dump) + " not written: " + error);
                failed_ = true;
            }
        }
    }

    // The picture shots are drawn into, made once for the whole run.
    ShotTarget* ShotTargetFor(const std::vector<TimedAction>& shots) {
        if (!shot_target_ && shot_target_error_.empty()) {
            std::string error;
            if (make_shot_target_) shot_target_ = make_shot_target_(options_.window_width, options_.window_height, error);
            if (!shot_target_) shot_target_error_ = error.empty() ? "no way to draw pictures in this run" : error;
        }
        if (!shot_target_) {
            for (const TimedAction& shot : shots)
                log_.Error("shot " + Named(shot) + " not saved: " + shot_target_error_);
            failed_ = true;
        }
        return shot_target_.get();
    }

    void SaveShots(ShotTarget& target, const std::vector<TimedAction>& shots) {
        for (const TimedAction& shot : shots) {
            std::string error;
            if (target.SavePng(shot.what, error)) {
                log_.Info("shot " + Named(shot) + " saved");
            } else {
                log_.Error("shot " + Named(shot) + " not saved: " + error);
                failed_ = true;
            }
        }
    }

    // Asked-for pictures and dumps the run ended before are failures: a
    // script waiting for those files must hear why they are not there.
    void ReportMissed() {
        const std::string ended = "the run ended at " + Seconds(driver_.now());
        for (const TimedAction& tap : taps_.Remaining()) log_.Warning("tap " + Named(tap) + " never came: " + ended);
        for (const TimedAction& key : keys_.Remaining()) log_.Warning("key " + Named(key) + " never came: " + ended);
        for (const TimedAction& shot : shots_.Remaining()) {
            log_.Error("shot " + Named(shot) + " never came: " + ended);
            failed_ = true;
        }
        for (const TimedAction& dump : dumps_.Remaining()) {
            log_.Error("state dump " + Named(dump) + " never came: " + ended);
            failed_ = true;
        }
    }

    const LaunchOptions& options_;
    const GameDefinition& game_;
    const HeadlessRunner::ShotTargetFactory& make_shot_target_;
    Log& log_;
    StopSignals stop_signals_;
    // Declared before the driver, so the engine is gone before what it drew into.
    std::unique_ptr<ShotTarget> shot_target_;
    std::string shot_target_error_;
    HeadlessDriver driver_;
    ActionQueue taps_;
    ActionQueue keys_;
    ActionQueue shots_;
    ActionQueue dumps_;
    bool failed_ = false;
};

}  // namespace

HeadlessRunner::HeadlessRunner(const LaunchOptions& options, const GameDefinition& game,
                               ShotTargetFactory make_shot_target, Log& log)
    : options_(options), game_(game), make_shot_target_(std::move(make_shot_target)), log_(log) {}

int HeadlessRunner::Run() {
    if (!GameCanStart(game_, log_)) return 1;
    // Progress is kept only where the command line says; a scripted run
    // must not touch a child's real saved game.
    // Saved in the call: on the virtual clock a frame waits for nobody, and
    // each save holds exactly the frame it was made in.
    ProgressStore store = OpenProgressStore(options_.data_dir, log_);
    if (store.already_open) return kAlreadyOpenExitCode;
    GameRun run(options_, game_, make_shot_target_, log_, store.store.get());
    return run.Play();
}

}  // namespace meadow
