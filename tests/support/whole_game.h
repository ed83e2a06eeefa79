#pragma once
// The whole game in this process, put together as the headless program puts
// it together: the game's own scene files over the generated media, every
// controller type, the start-up scene first, the store page from the game's
// settings, and the autoplay's look at the screen before each frame. Like
// the headless program it shows no web page; a test may hand it a stand-in
// for the browser to see what would have opened. The progress store belongs
// to the caller, so a game that quit can be opened again over it, as a
// child opens the game again. Run from the build folder.

#include <string>
#include <utility>
#include <vector>

#include "platform/app/app_services.h"
#include "platform/app/launch_options.h"
#include "platform/app/log.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/loader/media_catalogue.h"
#include "platform/loader/scene_file_source.h"
#include "platform/store/settings_store.h"
#include "game/game_settings.h"
#include "game/game_setup.h"

namespace meadow::testing {

class WholeGame {
public:
    struct Services {
        const MediaCatalogue& media;
        SettingsStore& store;
        Log& log;
        UrlOpener url_opener;  // empty: no web page can be shown
    };

    // Everything in `services` must outlive the game. The first frame loads
    // the start-up scene; `launch.start_scene` follows it, as with --start.
    // `own_photos` are the family's photo cards the host would have found.
    WholeGame(const LaunchOptions& launch, Services services, std::vector<Picture> own_photos = {})
        : setup_(launch),
          scenes_("scenes", services.media, setup_.controllers(), services.log),
          game_(setup_.Definition(scenes_)),
          driver_(scenes_, setup_.controllers(), DriverOptions(launch, services)) {
        const GameSettings settings = LoadGameSettings(scenes_.folder() / kGameSettingsFile, launch, services.log);
        // Hours of play: nobody reads what was heard.
        driver_.mixer().set_recording(false);
        setup_.set_own_photos(std::move(own_photos));
        game_.on_engine_ready(engine());
        settings_shared_ = ShareGameSettings(engine(), settings);
        engine().scenes().RequestLoad(game_.first_scene);
    }
    ~WholeGame() { Shutdown(); }
    WholeGame(const WholeGame&) = delete;
    WholeGame& operator=(const WholeGame&) = delete;

    GameSetup& setup() { return setup_; }

    // One frame as the headless program runs it: the autoplay looks, then
    // the frame runs.
    void Frame() {
        if (game_.before_frame) game_.before_frame(engine());
        driver_.Step();
    }

    // A finger on the object's centre, in the next frame, which runs.
    void Tap(const SceneObject& object) {
        engine().QueueTap(driver_.ScreenCentreOf(object));
        Frame();
    }
    // Frames until `ready` holds, for at most `seconds` of game time.
    template <class Ready>
    bool FramesUntil(Ready ready, double seconds) {
        for (double end = engine().clock().now() + seconds; engine().clock().now() < end; Frame())
            if (ready()) return true;
        return ready();
    }

    bool quit_requested() { return engine().app().quit_requested(); }
    // The game ends as the program ends it: the quit notice (progress is
    // saved on it), then the store's commit. Once only.
    void Shutdown() { engine().Shutdown(); }

    Engine& engine() { return driver_.engine(); }
    HeadlessDriver& driver() { return driver_; }

private:
    static HeadlessDriver::Options DriverOptions(const LaunchOptions& launch, const Services& services) {
        HeadlessDriver::Options options;
        options.frame_time = launch.frame_time;
        options.width = launch.window_width;
        options.height = launch.window_height;
        options.seed = launch.seed;
        options.store = &services.store;
        options.log = &services.log;
        options.url_opener = services.url_opener;
        return options;
    }

    GameSetup setup_;
    SceneFileSource scenes_;
    GameDefinition game_;
    HeadlessDriver driver_;
    Subscription settings_shared_;
};

}  // namespace meadow::testing
