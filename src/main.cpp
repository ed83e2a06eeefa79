// Memory Meadow: reads the command line, gathers the game's scenes, media
// and controller types, and hands them to a backend (the window, or the
// headless run on a virtual clock).

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_definition.h"
#include "platform/app/launch_options.h"
#include "platform/app/log.h"
#include "platform/app/log_text.h"
#include "platform/engine/game_definition.h"
#include "platform/headless/headless_runner.h"
#include "platform/host/data_folder.h"
#include "platform/host/host_start.h"
#include "platform/host/own_photos.h"
#include "platform/loader/language_media.h"
#include "platform/loader/media_listing.h"
#include "platform/loader/scene_file_source.h"
#include "platform/sdl/sdl_game_loop.h"
#include "platform/sdl/photo_import.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/sdl_locales.h"
#include "platform/sdl/sdl_shot_target.h"
#include "game/game_settings.h"
#include "game/game_setup.h"

#if defined(__EMSCRIPTEN__)
#include "platform/web/browser_page.h"
#include "platform/web/web_game_loop.h"
#endif

namespace {

// Asking for a window where there is no screen must end with advice, not
// with a video driver's error. A driver named outright (offscreen, kmsdrm)
// is left for SDL to try.
bool DisplayMayExist() {
#ifdef __linux__
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
#else
    return true;
#endif
}

int RunHeadless(const meadow::LaunchOptions& options, const meadow::GameDefinition& game,
                const meadow::GamePaths& paths, meadow::Log& log) {
    // Pictures and text for screenshots need SDL_image and SDL_ttf, never a
    // window or a sound device.
    meadow::SdlLibraries libraries(log, meadow::SdlLibraries::Wants{.video = false, .audio = false});
    meadow::HeadlessRunner runner(
        options, game,
        [&](int width, int height, std::string& error) -> std::unique_ptr<meadow::ShotTarget> {
            auto target = meadow::SdlShotTarget::Create(width, height, paths.font, log, error);
            if (target) target->sdl_renderer().set_background(meadow::SdlShotTarget::kBareColor);
            return target;
        },
        log);
    return runner.Run();
}

#if !defined(__EMSCRIPTEN__)
// The data folder the photos go to: the one the command line names, else
// the user's; a headless run keeps nothing unless it is given one.
std::filesystem::path PhotosDataFolder(const meadow::LaunchOptions& options) {
    if (options.headless || !options.data_dir.empty()) return options.data_dir;
    return meadow::UserDataFolder();
}

// --add-photos: one line for each file, and the game does not start.
int AddPhotos(const meadow::LaunchOptions& options, meadow::Log& log) {
    const std::filesystem::path folder = options.data_dir.empty() ? meadow::UserDataFolder() : options.data_dir;
    if (folder.empty()) {
        std::fputs("memory-meadow: no data folder to keep the photos in (try --data-dir DIR)\n", stderr);
        return 1;
    }
    const meadow::SdlLibraries libraries(log, meadow::SdlLibraries::Wants{});
    int skipped = 0;
    for (const std::filesystem::path& photo : options.add_photos) {
        const meadow::PhotoImport imported = meadow::ImportPhoto(photo, folder);
        if (imported.ok) {
            std::printf("memory-meadow: added %s\n", meadow::Quoted(photo.string()).c_str());
        } else {
            std::printf("memory-meadow: skipped %s: %s\n", meadow::Quoted(photo.string()).c_str(),
                        imported.why.c_str());
            ++skipped;
        }
    }
    const std::size_t cards = meadow::OwnPhotoCards(folder).size();
    std::printf("memory-meadow: the family's set has %zu photo%s\n", cards, cards == 1 ? "" : "s");
    return skipped == 0 ? 0 : 1;
}

// The photo cards for this run, after making cards of any photos newly put
// into the data folder's photos folder.
std::vector<meadow::Picture> GatherOwnPhotos(const std::filesystem::path& folder, meadow::Log& log) {
    if (folder.empty()) return {};
    // SDL is started for the decoding only when there is something to look
    // at: most starts have no photos folder, and the first frame waits.
    if (!meadow::DroppedPhotos(folder).empty()) {
        const meadow::SdlLibraries libraries(log, meadow::SdlLibraries::Wants{});
        meadow::ImportDroppedPhotos(folder, log);
    }
    return meadow::OwnPhotoCards(folder);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const meadow::LaunchParse parse = meadow::ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parse.error.empty()) {
        std::fprintf(stderr, "memory-meadow: %s (try --help)\n", parse.error.c_str());
        return 2;
    }
    const meadow::LaunchOptions& options = parse.options;
    if (options.help) {
        std::fputs(meadow::LaunchHelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("memory-meadow " MEMORY_MEADOW_VERSION);
        return 0;
    }
#if !defined(__EMSCRIPTEN__)
    if (!options.add_photos.empty()) {
        meadow::Log log;
        return AddPhotos(options, log);
    }
#endif
    if (!options.headless && !options.list_media && !DisplayMayExist()) {
        std::fprintf(stderr, "%s\n", meadow::kNoDisplayMessage.data());
        return 1;
    }

    meadow::Log log;
    meadow::GameFiles files = meadow::FindGameFiles(options, argc > 0 ? argv[0] : nullptr, log);
    const meadow::GamePaths& paths = files.paths;

    if (options.list_media) {
        std::fputs(meadow::DescribeMedia(files.media, paths.manifest.parent_path(), log).c_str(), stdout);
        return 0;
    }

    meadow::GameSetup setup(options);
#if defined(__EMSCRIPTEN__)
    // The browser's cards are in its kept folder, mounted before main() runs;
    // a grown-up adds more from the corner while the game runs.
    const std::filesystem::path photos_folder =
        options.data_dir.empty() ? std::filesystem::path(meadow::kBrowserProgressFolder) : options.data_dir;
    setup.set_own_photos(meadow::OwnPhotoCards(photos_folder));
    setup.set_own_photos_reader([photos_folder] { return meadow::OwnPhotoCards(photos_folder); });
#else
    setup.set_own_photos(GatherOwnPhotos(PhotosDataFolder(options), log));
#endif
    meadow::LanguageMedia language_media(files.media, paths.manifest.parent_path(), log);
    setup.set_language_media(&language_media);
#if defined(__EMSCRIPTEN__)
    setup.set_preferred_locales(meadow::BrowserPreferredLocales());
#else
    // A headless run is the same on every machine: English unless told.
    if (!options.headless) setup.set_preferred_locales(meadow::SystemPreferredLocales());
#endif
    meadow::SceneFileSource scenes(paths.scenes, files.media, setup.controllers(), log);
    meadow::GameDefinition game = setup.Definition(scenes);

    // The store page comes from the game's settings beside its scenes; the
    // menus are handed it as each scene loads.
    meadow::GameSettings settings = meadow::LoadGameSettings(paths.scenes / meadow::kGameSettingsFile, options, log);
    meadow::Subscription settings_shared;
    game.on_engine_ready = [ready = game.on_engine_ready, &settings_shared,
                            settings = std::move(settings)](meadow::Engine& engine) {
        if (ready) ready(engine);
        settings_shared = meadow::ShareGameSettings(engine, settings);
    };

    if (options.headless) return RunHeadless(options, game, paths, log);
#if defined(__EMSCRIPTEN__)
    return meadow::RunInBrowser(options, game, log);
#else
    return meadow::RunWindowed(options, game, log);
#endif
}
