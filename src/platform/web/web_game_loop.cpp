#include "platform/web/web_game_loop.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/app_services.h"
#include "platform/audio/mixer.h"
#include "platform/engine/engine.h"
#include "platform/headless/state_dump.h"
#include "platform/host/host_start.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/scene_pictures.h"
#include "platform/web/browser_frames.h"
#include "platform/web/browser_language_packs.h"
#include "platform/web/browser_page.h"
#include "platform/web/browser_photos.h"
#include "platform/web/web_audio_mixer.h"
#include "platform/web/flushing_store.h"

namespace meadow {
namespace {

constexpr const char* kTitle = "Memory Meadow";
// A gap this long between frames means the game was asleep.
constexpr double kIdleGapSeconds = 0.1;
constexpr double kFrameSeconds = 1.0 / 60.0;

class BrowserGame {
public:
    BrowserGame(const LaunchOptions& options, const GameDefinition& game, Log& log)
        : options_(options),
          game_(game),
          log_(log),
          // The sound is Web Audio's (web_audio_mixer.h): SDL's audio stays off.
          libraries_(log, SdlLibraries::Wants{.video = true, .audio = false}),
          frames_([this](double now) { RunFrame(now); }) {}

    BrowserGame(const BrowserGame&) = delete;
    BrowserGame& operator=(const BrowserGame&) = delete;

    bool Start();

    // The game's state as the headless dumps show it, for the page's tests.
    const char* StateDump() {
        state_dump_ = StateDumpText(*engine_, nullptr, game_);
        return state_dump_.c_str();
    }
    // The tab went to the background (or is being left), or came back.
    void PageHidden(bool hidden);
    BrowserPhotos& photos() { return *photos_; }
    // A language's media has arrived, or will not: the game hears at once,
    // and the next frame shows what it did with it.
    void LanguagePackArrived(int ticket, bool ready) {
        language_packs_->Arrived(ticket, ready);
        redraw_ = true;
        if (!hidden_) frames_.AtNextAnimationFrame();
    }
    // For the page's tests: asks for a language's media as the game does,
    // and says in the log what came of it.
    void FetchLanguagePackForTest(const std::string& code) {
        app_->FetchLanguagePack(code, [this, code](bool ready) {
            log_.Info("asked for the language " + code + ": " + (ready ? "ready" : "not ready"));
        });
    }
    // The photos chosen have all been looked at: the corner says so at once.
    void PhotosFinished() {
        photos_->Finish();
        redraw_ = true;
        if (!hidden_) frames_.AtNextAnimationFrame();
    }
    // The media a scene waited for has arrived, or will not come: either
    // way the scene opens (a missing picture is named once and not drawn).
    void MediaArrived() {
        media_here_for_ = std::exchange(media_waited_for_, {});
        if (!hidden_) frames_.AtNextAnimationFrame();
    }

private:
    static int SDLCALL OnSdlEvent(void* self, SDL_Event* event) {
        static_cast<BrowserGame*>(self)->Handle(*event);
        return 1;  // a watch does not filter the queue
    }
    void Handle(const SDL_Event& event);
    // A press is handled within the page's own event, so that a web page it
    // opens counts as opened by the child's tap (popup blockers let it be).
    void RunFrameForInput();
    void RunFrame(double now);
    void Step(double dt) {
        if (game_.before_frame) game_.before_frame(*engine_);
        engine_->Step(dt);
    }
    // A game that plays itself looks at every frame, so it never sleeps.
    bool NeedsFrames() const { return game_.before_frame || engine_->NeedsFrames(); }
    bool WaitingForMedia();
    void PlanNextFrame();

    const LaunchOptions& options_;
    const GameDefinition& game_;
    Log& log_;
    SdlLibraries libraries_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<AppServices> app_;
    std::unique_ptr<BrowserPhotos> photos_;
    std::unique_ptr<BrowserLanguagePacks> language_packs_;
    std::unique_ptr<Engine> engine_;
    Subscription scene_loaded_;
    BrowserFrames frames_;

    std::vector<ScreenPoint> taps_;
    std::vector<Key> keys_;
    double last_frame_ = 0;
    bool in_frame_ = false;
    bool redraw_ = false;
    bool hidden_ = false;
    std::string media_here_for_;   // the pending scene whose media is here
    std::string media_waited_for_; // the pending scene whose media is on its way
    std::string state_dump_;
};

bool BrowserGame::Start() {
    if (!GameCanStart(game_, log_)) return false;
    if (!libraries_.video_ok()) {
        log_.Error("the browser gave the game no canvas to draw on");
        return false;
    }
    window_ = SdlWindow::Open({kTitle, WindowRect{0, 0, options_.window_width, options_.window_height}, false}, log_);
    if (!window_) return false;

    const GamePaths paths = ResolveGamePaths(options_, "/");
    renderer_ = std::make_unique<SdlRenderer>(window_->renderer(), paths.font, log_);
    renderer_->set_present_on_end(true);
    renderer_->set_wait_for_decoding(false);
    mixer_ = OpenWebAudioMixer(log_, [this] { return engine_ ? engine_->clock().now() : 0.0; });

    const std::filesystem::path folder = options_.data_dir.empty() ? kBrowserProgressFolder : options_.data_dir;
    ProgressStore opened = OpenProgressStore(folder, log_);
    log_.Info("progress kept in the browser (" + opened.place + ")");
    store_ = std::make_unique<FlushingStore>(std::move(opened.store), CopyProgressToBrowserStorage);
    // A damaged file set aside as the store opened was written over in memory.
    CopyProgressToBrowserStorage();

    app_ = std::make_unique<AppServices>(log_, ChooseSeed(options_, log_), OpenInNewTab);
    app_->set_quit_available(false);
    photos_ = std::make_unique<BrowserPhotos>(folder, log_);
    language_packs_ = std::make_unique<BrowserLanguagePacks>(log_);
    app_->set_language_pack_fetcher([this](const std::string& code, std::function<void(bool)> done) {
        language_packs_->Fetch(this, code, std::move(done));
    });
    app_->set_photo_picker([this](std::function<void(int)> done) { photos_->Pick(this, std::move(done)); });

    const PointerSpace space = window_->pointer_space();
    engine_ = std::make_unique<Engine>(
        EngineServices{log_, *mixer_, *renderer_, *store_, *app_, *game_.scenes, *game_.controllers},
        Camera(space.output_width, space.output_height));
    scene_loaded_ = engine_->scenes().scene_loaded().Subscribe([this](const std::string& name) {
        log_.Info("scene \"" + name + "\" loaded");
        renderer_->KeepOnlyPictures(PicturesInUse(engine_->scenes()));
    });
    StartGame(*engine_, game_);

    // Only presses count; a moving pointer would only wake a sleeping game.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);
    SDL_AddEventWatch(&BrowserGame::OnSdlEvent, this);

    std::string locales;
    for (const std::string& locale : BrowserPreferredLocales()) locales += (locales.empty() ? "" : ", ") + locale;
    log_.Info("the browser prefers the languages " + (locales.empty() ? std::string("(none named)") : locales));

    TellPageGameStarted(this);
    last_frame_ = BrowserFrames::Now() - kFrameSeconds;
    frames_.AtNextAnimationFrame();
    return true;
}

void BrowserGame::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
            if (const auto tap = TapFromEvent(event, window_->pointer_space())) {
                taps_.push_back(*tap);
                RunFrameForInput();
            }
            return;
        case SDL_KEYDOWN:
            if (const auto key = KeyFromEvent(event)) {
                keys_.push_back(*key);
                RunFrameForInput();
            }
            return;
        case SDL_WINDOWEVENT:
            // A new size, a new pixel density or a canvas shown again: drawn
            // whole at the next animation frame.
            redraw_ = true;
            if (!hidden_) frames_.AtNextAnimationFrame();
            return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            redraw_ = true;
            if (!hidden_) frames_.AtNextAnimationFrame();
            return;
        default:
            return;
    }
}

void BrowserGame::RunFrameForInput() {
    if (hidden_) return;  // kept for the first frame back
    if (in_frame_) {
        frames_.AtNextAnimationFrame();
        return;
    }
    RunFrame(BrowserFrames::Now());
}

void BrowserGame::RunFrame(double now) {
    // Every event was handled as it came, by the watch.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (hidden_ || in_frame_ || WaitingForMedia()) return;
    in_frame_ = true;
    const bool input_waiting = !taps_.empty() || !keys_.empty();
    if (input_waiting && now - last_frame_ > kIdleGapSeconds) {
        // The sleep is a frame of its own, so whatever the press starts
        // begins at its beginning rather than a whole sleep late.
        window_->FitCamera(engine_->camera(), log_);
        Step(now - last_frame_);
        last_frame_ = now;
        now = BrowserFrames::Now();
    }
    for (ScreenPoint tap : taps_) engine_->QueueTap(tap);
    taps_.clear();
    for (Key key : keys_) engine_->QueueKey(key);
    keys_.clear();
    if (redraw_) renderer_->RedrawEverything();
    redraw_ = false;
    window_->FitCamera(engine_->camera(), log_);
    Step(now - last_frame_);
    last_frame_ = now;
    in_frame_ = false;
    const bool idle = !NeedsFrames();
    TellPageFrameDrawn(idle, engine_->scenes().active_scene_name());
    PlanNextFrame();
}

// A scene about to open waits until its pictures and sounds have arrived;
// the last frame (the fade's cover, as a rule) stays on the screen meanwhile.
bool BrowserGame::WaitingForMedia() {
    const SceneManager& scenes = engine_->scenes();
    if (!scenes.has_pending_load()) return false;
    const std::string& scene = scenes.pending_load();
    if (scene == media_here_for_) return false;
    if (scene == media_waited_for_) return true;
    const std::vector<std::string> files = game_.chosen_media ? game_.chosen_media(scene) : std::vector<std::string>{};
    if (SceneMediaHere(this, scene, files)) {
        media_here_for_ = scene;
        return false;
    }
    log_.Info("scene \"" + scene + "\" waits for its media to arrive");
    media_waited_for_ = scene;
    return true;
}

void BrowserGame::PlanNextFrame() {
    if (hidden_) return;
    if (NeedsFrames() || !taps_.empty() || !keys_.empty()) {
        frames_.AtNextAnimationFrame();
        return;
    }
    frames_.Cancel();
    const double wake = engine_->NextWakeTime();
    if (wake >= 0) frames_.After(std::max(0.0, wake - engine_->clock().now()));
}

void BrowserGame::PageHidden(bool hidden) {
    if (hidden == hidden_) return;
    if (hidden) {
        // The browser may end a hidden tab without a word: the progress
        // is saved (and copied) now, and the tab goes quiet and still.
        app_->background_notice().Send();
        CopyProgressToBrowserStorage();
        SetPageSoundRunning(false);
        frames_.Cancel();
        hidden_ = true;
        return;
    }
    // Back as it was: the time away is not game time.
    hidden_ = false;
    SetPageSoundRunning(true);
    last_frame_ = BrowserFrames::Now() - kFrameSeconds;
    redraw_ = true;
    frames_.AtNextAnimationFrame();
}

}  // namespace

int RunInBrowser(const LaunchOptions& options, const GameDefinition& game, Log& log) {
    // Lives as long as the tab: the page calls it for every frame and event.
    auto* browser = new BrowserGame(options, game, log);
    if (!browser->Start()) {
        delete browser;
        return 1;
    }
    emscripten_exit_with_live_runtime();
}

}  // namespace meadow

// What the page calls (web/pre.js), with the game it was handed at the start.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* meadow_state_json(void* game) {
    return static_cast<meadow::BrowserGame*>(game)->StateDump();
}

EMSCRIPTEN_KEEPALIVE void meadow_media_arrived(void* game) {
    static_cast<meadow::BrowserGame*>(game)->MediaArrived();
}

// The family's photos, one chosen file after another (browser_photos.h).
EMSCRIPTEN_KEEPALIVE unsigned char* meadow_photo_room(void* game, int bytes) {
    return static_cast<meadow::BrowserGame*>(game)->photos().Room(static_cast<std::size_t>(bytes < 0 ? 0 : bytes));
}

EMSCRIPTEN_KEEPALIVE int meadow_photo_consider(void* game, const char* file_name) {
    return static_cast<meadow::BrowserGame*>(game)->photos().Consider(file_name) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int meadow_photo_square(void* game) {
    return static_cast<meadow::BrowserGame*>(game)->photos().TakeSquare() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void meadow_photo_undecodable(void* game, const char* why) {
    static_cast<meadow::BrowserGame*>(game)->photos().Undecodable(why);
}

EMSCRIPTEN_KEEPALIVE void meadow_photos_finished(void* game) {
    static_cast<meadow::BrowserGame*>(game)->PhotosFinished();
}

// A language's media (browser_language_packs.h).
EMSCRIPTEN_KEEPALIVE void meadow_language_pack_ready(void* game, int ticket, int ready) {
    static_cast<meadow::BrowserGame*>(game)->LanguagePackArrived(ticket, ready != 0);
}

EMSCRIPTEN_KEEPALIVE void meadow_fetch_language_pack(void* game, const char* code) {
    static_cast<meadow::BrowserGame*>(game)->FetchLanguagePackForTest(code);
}

EMSCRIPTEN_KEEPALIVE void meadow_page_hidden(void* game, int hidden) {
    static_cast<meadow::BrowserGame*>(game)->PageHidden(hidden != 0);
}

}  // extern "C"
