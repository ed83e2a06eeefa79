/*
 * Reads the store page address at start and passes it on to the menus. LoadGameSettings settles
 * the value once, and ShareGameSettings keeps its own copy and hands it out again after each scene
 * load, since every scene brings its own controllers.
 */
#include "game/game_settings.h"

#include "navigation/menu_controller.h"
#include "platform/app/web_address.h"
#include "platform/engine/engine.h"
#include "platform/loader/settings_file.h"

namespace meadow {

namespace {

constexpr const char* kStorePageKey = "store_page";

}  // namespace

GameSettings LoadGameSettings(const std::filesystem::path& file, const LaunchOptions& options, Log& log) {
    GameSettings settings;
    const TextSettings values = ReadTextSettings(file, {kStorePageKey}, log);
    if (auto page = values.find(kStorePageKey); page != values.end()) settings.store_page = page->second;
    // Applied after the file so that the command line wins; an empty option leaves the file's
    // address alone.
    if (!options.store_url.empty()) settings.store_page = options.store_url;

    if (settings.store_page.empty()) {
        log.Info("no store page is set: the rate-us button is hidden");
    } else if (!IsSafeWebAddress(settings.store_page)) {
        // The platform refuses it too; better to hear of it now than when a
        // parent asks for the page.
        log.Warning("the store page in " + file.filename().string() + " is not an http or https address; it will not open");
    }
    return settings;
}

Subscription ShareGameSettings(Engine& engine, GameSettings settings) {
    // The engine is held by reference, so it must outlive the subscription. An empty page is
    // handed over as well.
    return engine.scenes().scene_loaded().Subscribe([&engine, settings = std::move(settings)](const std::string&) {
        for (Controller* controller : engine.scenes().controllers())
            if (auto* menu = dynamic_cast<MenuController*>(controller)) menu->SetStorePage(settings.store_page);
    });
}

}  // namespace meadow
