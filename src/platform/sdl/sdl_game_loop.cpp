#include "platform/sdl/sdl_game_loop.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/app/app_services.h"
#include "platform/app/paths.h"
#include "platform/audio/mixer.h"
#include "platform/engine/engine.h"
#include "platform/host/already_open_screen.h"
#include "platform/host/data_folder.h"
#include "platform/host/host_start.h"
#include "platform/host/scene_picture_files.h"
#include "platform/scene/scene_object.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/frame_stats.h"
#include "platform/sdl/picture_head_start.h"
#include "platform/sdl/quiet_down.h"
#include "platform/sdl/scene_pictures.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/sdl_mixer.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_memory.h"
#include "platform/sdl/window_place.h"

namespace meadow {
namespace {

constexpr const char* kWindowTitle = "Memory Meadow";
#if defined(__GLIBC__)
// Blocks from this size on get memory of their own, given back when freed.
constexpr int kOwnMappingFromBytes = 128 * 1024;
#endif

// Seconds since the loop began, on the steady high-resolution counter.
class WallClock {
public:
    double now() const {
        return static_cast<double>(SDL_GetPerformanceCounter() - start_) / static_cast<double>(frequency_);
    }

private:
    Uint64 start_ = SDL_GetPerformanceCounter();
    Uint64 frequency_ = SDL_GetPerformanceFrequency();
};

// The folder the command line names, else the user's data folder; empty
// when there is none.
std::filesystem::path GameDataFolder(const LaunchOptions& options) {
    return options.data_dir.empty() ? UserDataFolder() : options.data_dir;
}

// The progress file in the game's data folder.
ProgressStore OpenStore(const LaunchOptions& options, Log& log) {
    const std::filesystem::path folder = GameDataFolder(options);
    if (folder.empty())
        log.Error(
            "no folder to keep progress in (neither XDG_DATA_HOME nor HOME names a folder from the root): "
            "this game's progress will be lost when it ends");
    // The disk's wait stays off the frames.
    return OpenProgressStore(folder, log, FileStore::Saving::OnWriterThread);
}

// window.txt, beside the progress: in the folder the command line names,
// else in the user's data folder; none when there is no such folder.
std::optional<std::filesystem::path> WindowMemoryFile(const LaunchOptions& options) {
    const std::filesystem::path folder = GameDataFolder(options);
    if (folder.empty()) return std::nullopt;
    return folder / kWindowMemoryFile;
}

std::string Described(const WindowRect& window) {
    return std::to_string(window.width) + "x" + std::to_string(window.height) + " at " + std::to_string(window.x) +
           "," + std::to_string(window.y);
}

// Hears that the system sends the game to the background or ends it the
// moment SDL does, from inside SDL: a phone may freeze or kill the process
// straight after, before the loop would read its queue again.
class LifecycleWatch {
public:
    LifecycleWatch(AppServices& app, Log& log) : app_(app), log_(log) {
        SDL_AddEventWatch(&LifecycleWatch::OnEvent, this);
    }
    ~LifecycleWatch() { SDL_DelEventWatch(&LifecycleWatch::OnEvent, this); }
    LifecycleWatch(const LifecycleWatch&) = delete;
    LifecycleWatch& operator=(const LifecycleWatch&) = delete;

private:
    static int SDLCALL OnEvent(void* self, SDL_Event* event) {
        if (event->type == SDL_APP_WILLENTERBACKGROUND || event->type == SDL_APP_TERMINATING)
            static_cast<LifecycleWatch*>(self)->SaveNow(event->type == SDL_APP_TERMINATING);
        return 1;  // a watch does not filter the queue
    }

    void SaveNow(bool terminating) {
        log_.Info(terminating ? "the system is ending the game: saving progress"
                              : "going to the background: saving progress");
        app_.background_notice().Send();
    }

    AppServices& app_;
    Log& log_;
};

class WindowedGame {
public:
    WindowedGame(const LaunchOptions& options, const GameDefinition& game, Log& log)
        : options_(options),
          game_(game),
          log_(log),
          head_start_(std::make_unique<PictureHeadStart>(ScenePictureFiles(game, game.first_scene))),
          libraries_(log, SdlLibraries::Wants{.video = true, .audio = true}) {}

    ~WindowedGame() {
        // Nothing may call into the game while it is torn down, and the
        // scenes (their sounds, their pictures) go before what they use.
        watch_.reset();
        scene_loaded_.Reset();
        engine_.reset();
        // Its decoding threads may be waiting for the head start.
        renderer_.reset();
    }

    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    // Opens the window and everything the engine needs; false, after saying
    // why, when the game cannot run.
    bool Start();
    // Runs frames until the game ends; returns the exit code.
    int Run();

private:
    // A game that plays itself must look at every frame, so it never sleeps.
    bool NeedsFrames() const { return game_.before_frame || engine_->NeedsFrames(); }
    GameTiming Timing() const { return {NeedsFrames(), engine_->clock().now(), engine_->NextWakeTime()}; }
    void Step(double dt) {
        const FrameClocks start = frame_stats_ ? FrameClocks::Now() : FrameClocks{};
        if (game_.before_frame) game_.before_frame(*engine_);
        engine_->Step(dt);
        if (frame_stats_) frame_stats_->Record(start, FrameClocks::Now(), engine_->scenes().active_scene_name());
    }
    bool InputWaiting() const { return !taps_.empty() || !keys_.empty(); }
    // Blocks as the plan says, then takes every waiting event. False once
    // the game is told to end.
    bool GatherEvents(FrameWait wait);
    bool Handle(const SDL_Event& event);
    // The window's size and place: --window, else the saved one while it
    // still fits, else worked out from the screen.
    WindowRect ChooseWindow();
    void ToggleFullscreen();
    void RestAfterFrame(FramePacer& pacer);
    // The music fades and the sound device rests on a long still spell.
    void LetSoundRest(double wall_now);
    int Finish();

    const LaunchOptions& options_;
    const GameDefinition& game_;
    Log& log_;
    // Before SDL starts: the first scene's pictures decode meanwhile.
    std::unique_ptr<PictureHeadStart> head_start_;
    SdlLibraries libraries_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<Mixer> mixer_;
    // The sound card's mixer when there is one (null when silent).
    SdlMixer* sound_device_ = nullptr;
    ProgressStore store_;
    // The only scene of a copy started while another is open.
    ScriptedSceneSource already_open_scenes_;
    std::unique_ptr<AppServices> app_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<LifecycleWatch> watch_;
    Subscription scene_loaded_;
    std::unique_ptr<FrameStatsFile> frame_stats_;
    std::optional<std::filesystem::path> window_memory_;

    WallClock clock_;
    QuietDown quiet_{clock_.now()};
    std::vector<ScreenPoint> taps_;
    std::vector<Key> keys_;
    bool redraw_ = false;
    bool wait_failed_said_ = false;
};

bool WindowedGame::Start() {
    if (!GameCanStart(game_, log_)) return false;
    if (!libraries_.video_ok()) {
        log_.Error(std::string(kNoDisplayMessage));
        return false;
    }
    if (!options_.frame_stats.empty()) frame_stats_ = FrameStatsFile::Open(options_.frame_stats, log_);
    window_memory_ = WindowMemoryFile(options_);
    window_ = SdlWindow::Open({kWindowTitle, ChooseWindow(), options_.fullscreen}, log_);
    if (!window_) return false;

    const GamePaths paths = ResolveGamePaths(options_, ExecutableFolder(nullptr));
    renderer_ = std::make_unique<SdlRenderer>(window_->renderer(), paths.font, log_);
    renderer_->set_present_on_end(true);
    renderer_->set_partial_redraw(window_->software());
    renderer_->set_wait_for_decoding(false);
    renderer_->set_head_start(head_start_.get());
    // The mixer's silent stand-in times its sounds by the game clock.
    mixer_ = OpenSdlMixer(log_, [this] { return engine_ ? engine_->clock().now() : 0.0; });
    sound_device_ = dynamic_cast<SdlMixer*>(mixer_.get());
    store_ = OpenStore(options_, log_);
    if (store_.already_open) {
        AddAlreadyOpenScreen(already_open_scenes_, store_.place);
        // The folder is the other copy's: its window's place stays its own.
        window_memory_.reset();
    }
    SceneSource& scenes = store_.already_open ? already_open_scenes_ : *game_.scenes;
    app_ = std::make_unique<AppServices>(log_, ChooseSeed(options_, log_), [this](const std::string& address) {
        if (SDL_OpenURL(address.c_str()) == 0) return true;
        log_.Debug(std::string("SDL_OpenURL: ") + SDL_GetError());
        return false;
    });

    const PointerSpace space = window_->pointer_space();
    engine_ = std::make_unique<Engine>(
        EngineServices{log_, *mixer_, *renderer_, *store_.store, *app_, scenes, *game_.controllers},
        Camera(space.output_width, space.output_height));
    scene_loaded_ = engine_->scenes().scene_loaded().Subscribe([this](const std::string& name) {
        log_.Info("scene \"" + name + "\" loaded");
        // What the first scene did not take by now, it never will.
        if (name != game_.first_scene) head_start_->Drop();
        renderer_->KeepOnlyPictures(PicturesInUse(engine_->scenes()));
#if defined(__GLIBC__)
        // What the last scene's pictures, labels and fonts left free in the
        // heaps goes back to the system: glibc returns only the heap's end.
        malloc_trim(0);
#endif
    });
    if (store_.already_open)
        engine_->scenes().RequestLoad(kAlreadyOpenScene);
    else
        StartGame(*engine_, game_);
    watch_ = std::make_unique<LifecycleWatch>(*app_, log_);

    // Only presses count; a moving pointer would only wake a sleeping game.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);
    return true;
}

int WindowedGame::Run() {
    FramePacer pacer(window_->presents_wait(), window_->refresh_seconds(), clock_.now());
    while (true) {
        const bool work_waiting = redraw_ || InputWaiting();
        FrameWait wait = work_waiting ? FrameWait{} : pacer.PlanWait(clock_.now(), Timing());
        if (sound_device_) wait = quiet_.Capped(wait, clock_.now());
        if (!GatherEvents(wait)) break;

        double now = clock_.now();
        LetSoundRest(now);
        const bool input_waiting = InputWaiting();
        if (!input_waiting && !redraw_ && !pacer.FrameDue(now, Timing())) continue;
        if (input_waiting && pacer.WokeFromIdle(now)) {
            // The sleep is a frame of its own, so whatever the input starts
            // begins at its beginning rather than a whole sleep late.
            window_->FitCamera(engine_->camera(), log_);
            Step(pacer.BeginFrame(now));
            now = clock_.now();
        }
        for (ScreenPoint tap : taps_) engine_->QueueTap(tap);
        taps_.clear();
        for (Key key : keys_) engine_->QueueKey(key);
        keys_.clear();
        if (redraw_) renderer_->RedrawEverything();
        redraw_ = false;
        window_->FitCamera(engine_->camera(), log_);
        Step(pacer.BeginFrame(now));
        if (app_->quit_requested()) break;
        if (NeedsFrames()) {
            quiet_.Moved(clock_.now());
            RestAfterFrame(pacer);
        }
    }
    return Finish();
}

void WindowedGame::LetSoundRest(double wall_now) {
    if (!sound_device_) return;
    sound_device_->SetMusicRestGain(quiet_.MusicGain(wall_now));
    sound_device_->SetResting(quiet_.Resting(wall_now));
}

WindowRect WindowedGame::ChooseWindow() {
    const std::vector<WindowRect> displays = SdlWindow::UsableDisplays();
    if (options_.window_size_given) return CentredWindow(displays, options_.window_width, options_.window_height);
    const std::optional<WindowRect> saved = window_memory_ ? ReadWindowMemory(*window_memory_, log_) : std::nullopt;
    const WindowRect chosen = ChooseWindowPlace(displays, saved);
    if (saved && chosen != *saved)
        log_.Info("the saved window (" + Described(*saved) + ") is not wholly on the screen now; opening it " +
                  Described(chosen));
    return chosen;
}

void WindowedGame::ToggleFullscreen() {
    window_->SetFullscreen(!window_->fullscreen(), log_);
    // The drawing surface changes with the mode, whether or not the system
    // sends word of it; the next frame is drawn whole at the new size.
    window_->FitCamera(engine_->camera(), log_);
    redraw_ = true;
}

bool WindowedGame::GatherEvents(FrameWait wait) {
    SDL_Event event;
    int got = 0;
    switch (wait.kind) {
        case FrameWait::Kind::None: got = SDL_PollEvent(&event); break;
        case FrameWait::Kind::For: got = SDL_WaitEventTimeout(&event, wait.milliseconds); break;
        case FrameWait::Kind::UntilEvent:
            got = SDL_WaitEvent(&event);
            if (!got) {
                // Without a working wait, sleeping a frame keeps the loop
                // from spinning.
                if (!wait_failed_said_) log_.Warning(std::string("cannot wait for events: ") + SDL_GetError());
                wait_failed_said_ = true;
                SDL_Delay(static_cast<Uint32>(FramePacer::kFrameSeconds * 1000));
            }
            break;
    }
    while (got) {
        if (!Handle(event)) return false;
        got = SDL_PollEvent(&event);
    }
    return true;
}

bool WindowedGame::Handle(const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN || event.type == SDL_KEYDOWN)
        quiet_.Pressed(clock_.now());
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN) {
        if (const auto tap = TapFromEvent(event, window_->pointer_space())) taps_.push_back(*tap);
        return true;
    }
    if (event.type == SDL_KEYDOWN) {
        if (event.key.keysym.sym == SDLK_F11) {
            if (!event.key.repeat) ToggleFullscreen();
            return true;
        }
        if (const auto key = KeyFromEvent(event)) keys_.push_back(*key);
        return true;
    }
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MOVED:
                    window_->NoteWindowedPlace();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    window_->NoteWindowedPlace();
                    redraw_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    redraw_ = true;
                    break;
                default:
                    break;
            }
            return true;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
        case SDL_APP_DIDENTERFOREGROUND:
            redraw_ = true;
            return true;
        default:
            return true;
    }
}

void WindowedGame::RestAfterFrame(FramePacer& pacer) {
    const bool paced = pacer.display_paces();
    const double rest = pacer.EndAnimatedFrame(clock_.now());
    if (paced && !pacer.display_paces())
        log_.Info("the display does not pace frames despite vsync; keeping 60 frames a second by the clock");
    const auto milliseconds = static_cast<Uint32>(std::lround(rest * 1000.0));
    if (milliseconds > 0) SDL_Delay(milliseconds);
}

int WindowedGame::Finish() {
    watch_.reset();
    engine_->Shutdown();
    if (window_memory_) WriteWindowMemory(*window_memory_, window_->windowed_place(), log_);
    // The game saved what it keeps on the quit notice; the store says
    // whether that reached the disk.
    if (store_.already_open)
        log_.Info("goodbye; the copy of the game already open keeps the progress (" + store_.place + ")");
    else if (!store_.store->HasUnsavedChanges())
        log_.Info("progress saved (" + store_.place + "); goodbye");
    else
        log_.Warning("the game ended without saving its progress");
    return 0;
}

}  // namespace

int RunWindowed(const LaunchOptions& options, const GameDefinition& game, Log& log) {
#if defined(__GLIBC__)
    // Decoded pictures are large and live a moment. Left to itself, glibc
    // raises the size from which it maps such blocks of their own every time
    // one is freed, and then keeps the freed memory of later ones in its
    // heaps: several megabytes the game never gets back.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFromBytes);
#endif
    WindowedGame windowed(options, game, log);
    if (!windowed.Start()) return 1;
    return windowed.Run();
}

}  // namespace meadow
