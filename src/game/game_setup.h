#pragma once
// The real game, put together for a backend: every controller type its
// scenes name, the start-up scene it opens first, what a state dump shows
// of it, and the choices the command line makes before play begins
// (--start, --category, --difficulty, --autoplay). Progress is saved as it
// changes from the moment the start-up scene has loaded it.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/game_definition.h"
#include "platform/app/launch_options.h"
#include "platform/scene/components.h"
#include "platform/scene/controller_registry.h"

namespace meadow {

class LanguageMedia;
class StateWriter;

// The scene the game opens first, and only once.
inline constexpr const char* kStartupScene = "Startup";

// Every controller type of the game's scenes, the engine's own included.
void RegisterGameControllers(ControllerRegistry& registry);

// Every field of the shared state, under its own name.
void DescribeConfig(StateWriter& writer);

// The difficulty and category of the command line, written into the shared
// state just as the difficulty and category buttons write them.
void ApplyMenuChoices(const LaunchOptions& options);

class GameSetup {
public:
    explicit GameSetup(const LaunchOptions& options);
    ~GameSetup();
    GameSetup(const GameSetup&) = delete;
    GameSetup& operator=(const GameSetup&) = delete;

    const ControllerRegistry& controllers() const { return registry_; }

    // The game for a backend. Its hooks call into this object, which must
    // outlive the run; `scenes` must too.
    GameDefinition Definition(SceneSource& scenes);
    // The family's photo cards the host found in the data folder, dealt as
    // the seventh picture set of every engine this setup starts.
    void set_own_photos(std::vector<Picture> photos) { own_photos_ = std::move(photos); }
    // How to read the cards again when a grown-up adds photos while the game
    // runs (AppServices::photos_added_notice); without it the set stays.
    void set_own_photos_reader(std::function<std::vector<Picture>()> read) { read_own_photos_ = std::move(read); }
    // The catalogue the scenes are built from, to put each engine's language
    // in; without it every run shows the media as they are, in English.
    void set_language_media(LanguageMedia* media) { language_media_ = media; }
    // The system's languages, best first ("de_AT", "en_US"), for a first
    // start with no language chosen.
    void set_preferred_locales(std::vector<std::string> locales) { preferred_locales_ = std::move(locales); }

private:
    // One engine's worth of helpers, made afresh for each engine.
    struct Run;
    void OnEngineReady(Engine& engine);

    LaunchOptions options_;
    ControllerRegistry registry_;
    std::unique_ptr<Run> run_;
    std::vector<Picture> own_photos_;
    std::function<std::vector<Picture>()> read_own_photos_;
    LanguageMedia* language_media_ = nullptr;
    std::vector<std::string> preferred_locales_;
};

}  // namespace meadow
