#include "game/game_setup.h"

#include <memory>
#include <string>
#include <vector>

#include "game/autoplay.h"
#include "game/chosen_media.h"
#include "game/game_language.h"
#include "board/register_board.h"
#include "bonus/register_bonus.h"
#include "menus/menu_anim.h"
#include "menus/register_menus.h"
#include "navigation/register_navigation.h"
#include "platform/engine/builtin_controllers.h"
#include "platform/app/app_services.h"
#include "platform/app/notice.h"
#include "platform/loader/language_media.h"
#include "platform/loader/picture_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/picture_check.h"
#include "platform/engine/state_writer.h"
#include "state/asset_catalogue.h"
#include "state/config.h"
#include "state/initialising_script.h"
#include "state/language_choice.h"
#include "state/progress_keeper.h"

namespace meadow {

void RegisterGameControllers(ControllerRegistry& registry) {
    RegisterBuiltinControllers(registry);
    RegisterInitialisingScript(registry);
    RegisterBoardControllers(registry);
    RegisterNavigation(registry);
    RegisterMenus(registry);
    RegisterMenuAnim(registry);
    RegisterBonusControllers(registry);
}

void DescribeConfig(StateWriter& writer) {
    writer.Text("GameModeName", Config::GameModeName);
    writer.Text("SpriteListName", Config::SpriteListName);
    writer.Int("EasylevelCount", Config::EasylevelCount);
    writer.Int("NormallevelCount", Config::NormallevelCount);
    writer.Int("HardlevelCount", Config::HardlevelCount);
    writer.Int("TinylevelCount", Config::TinylevelCount);
    writer.Bool("Easy", Config::Easy);
    writer.Bool("Normal", Config::Normal);
    writer.Bool("Hard", Config::Hard);
    writer.Bool("Tiny", Config::Tiny);
    writer.Int("CoinsCount", Config::CoinsCount);
    writer.Int("CardSpriteCount", Config::CardSpriteCount);
    writer.Bool("NextClicked", Config::NextClicked);
    writer.Text("PreviousScene", Config::PreviousScene);
    writer.Bool("backfrombonus", Config::backfrombonus);
    writer.Bool("SettingsOpen", Config::SettingsOpen);
    writer.Int("EggsIndex", Config::EggsIndex);
    writer.Flags("StickerStatus", std::vector<bool>(Config::StickerStatus.begin(), Config::StickerStatus.end()));
    writer.Int("StickerIndex", Config::StickerIndex);
    writer.Int("MusicVolume", Config::MusicVolume);
    writer.Int("VoicesVolume", Config::VoicesVolume);
    writer.Int("EffectsVolume", Config::EffectsVolume);
    writer.Int("WrongPairWait", Config::WrongPairWait);
    writer.Int("PreviewSeconds", Config::PreviewSeconds);
    writer.Int("SayEveryCard", Config::SayEveryCard);
    writer.Int("LowerCaseLetters", Config::LowerCaseLetters);
    writer.Int("PlayMinutes", Config::PlayMinutes);
    writer.Bool("EggPaid", Config::EggPaid);
    writer.Bool("MusicOn", Config::MusicOn);
    writer.Bool("VoicesOn", Config::VoicesOn);
    writer.Int("PlayerCount", Config::PlayerCount);
    writer.Int("PlayerTurn", Config::PlayerTurn);
    writer.Int("Language", Config::Language);
}

void ApplyMenuChoices(const LaunchOptions& options) {
    if (options.difficulty) {
        const Difficulty d = *options.difficulty;
        Config::GameModeName = d == Difficulty::Tiny     ? "GameScene_Tiny"
                               : d == Difficulty::Easy   ? "GameScene_Easy"
                               : d == Difficulty::Normal ? "GameScene_Normal"
                                                         : "GameScene_Hard";
        Config::Easy = d == Difficulty::Easy;
        Config::Normal = d == Difficulty::Normal;
        Config::Hard = d == Difficulty::Hard;
        Config::Tiny = d == Difficulty::Tiny;
    }
    if (options.category) Config::SpriteListName = std::to_string(*options.category);
}

struct GameSetup::Run {
    std::unique_ptr<Autoplay> autoplay;
    bool startup_loaded = false;
    Subscription startup_loaded_watch;
    Subscription start_scene_watch;
    Subscription photos_added_watch;
};

namespace {

void PublishOwnPhotos(const std::vector<Picture>& cards) {
    auto photos = std::make_shared<PictureSet>();
    for (const Picture& photo : cards) photos->push_back(std::make_shared<const Picture>(photo));
    AssetCatalogue::PhotoSprites = std::move(photos);
}

}  // namespace

GameSetup::GameSetup(const LaunchOptions& options) : options_(options) { RegisterGameControllers(registry_); }

GameSetup::~GameSetup() = default;

GameDefinition GameSetup::Definition(SceneSource& scenes) {
    GameDefinition game;
    game.controllers = &registry_;
    game.scenes = &scenes;
    game.first_scene = kStartupScene;
    game.describe_state = DescribeConfig;
    game.chosen_media = ChosenMediaFor;
    game.on_engine_ready = [this](Engine& engine) { OnEngineReady(engine); };
    if (options_.autoplay != AutoplayMode::Off)
        game.before_frame = [this](Engine&) {
            if (run_ && run_->autoplay) run_->autoplay->BeforeFrame();
        };
    return game;
}

void GameSetup::OnEngineReady(Engine& engine) {
    run_ = std::make_unique<Run>();
    Run& run = *run_;
    // The keeper hears every frame's end and the quit from the start, and
    // saves nothing until the start-up scene has had it load the progress.
    ProgressKeeper::Of(engine);
    // A picture is put on a card only if its file is whole: the window and
    // the headless run refuse the same files, and so deal the same boards.
    PictureCheck::Of(engine).set_file_rule(IsWholePictureFile);
    PublishOwnPhotos(own_photos_);
    run.photos_added_watch = engine.app().photos_added_notice().Subscribe([this] {
        if (!read_own_photos_) return;
        own_photos_ = read_own_photos_();
        PublishOwnPhotos(own_photos_);
    });
    if (options_.autoplay != AutoplayMode::Off)
        run.autoplay = std::make_unique<Autoplay>(engine, options_.autoplay, options_.seed, kStartupScene);

    // The language is in place before the start-up scene is built from the
    // catalogue and publishes its sets. A change later rebuilds the screen
    // shown, in the new language, for the child to go on where it was.
    const std::size_t language =
        StartLanguage(options_.language, engine.store(), preferred_locales_, engine.log());
    LanguageChoice::Of(engine).set_applier([this, &engine](std::size_t chosen) {
        if (!language_media_) return;
        ApplyLanguage(engine, *language_media_, chosen);
        PublishLanguageSets(language_media_->live());
        // Before the first scene is up there is nothing to rebuild yet.
        const std::string shown = engine.scenes().active_scene_name();
        if (!shown.empty()) engine.scenes().RequestLoad(shown);
    });
    if (language_media_ && language_media_->HasOverlay(language)) {
        ApplyLanguage(engine, *language_media_, language);
    } else if (language_media_) {
        // A browser has only English until a language's media are fetched:
        // the game starts in English and takes the language as soon as they
        // come (the choice itself is not changed, only shown).
        ApplyLanguage(engine, *language_media_, 0);
        LanguageChoice::Of(engine).Show(language);
    }

    // The start-up scene loads only the stored values, so the menu choices
    // may be made before it runs.
    ApplyMenuChoices(options_);

    if (options_.start_scene.empty()) return;
    if (options_.start_scene == kStartupScene) {
        engine.log().Warning(std::string("--start: \"") + kStartupScene + "\" is the first scene already");
        return;
    }
    // The start-up scene must have loaded and started (its audio objects
    // kept, its pictures published, the progress read) before the chosen
    // scene replaces it: at the end of that frame the load is asked for.
    run.startup_loaded_watch = engine.scenes().scene_loaded().Subscribe([&run](const std::string& name) {
        if (name == kStartupScene) run.startup_loaded = true;
    });
    run.start_scene_watch = engine.frame_ended().Subscribe([&run, &engine, scene = options_.start_scene] {
        if (!run.startup_loaded) return;
        run.startup_loaded_watch.Reset();
        run.start_scene_watch.Reset();
        engine.log().Info("--start: opening \"" + scene + "\"");
        engine.scenes().RequestLoad(scene);
    });
}

}  // namespace meadow
