#pragma once
// Board scenes written in code for the board controller's tests: the three
// difficulty boards with their pairs of cards laid out apart (so a tap finds
// exactly one card), the labels, popups, templates and audio objects, and a
// small asset catalogue with named pictures and clips. The controller is
// filled and its buttons bound through its registered names, as a scene
// file would do it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/game_controller.h"
#include "board/register_board.h"
#include "platform/audio/audio_source.h"
#include "platform/headless/headless_driver.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_object.h"
#include "state/asset_catalogue.h"
#include "state/config.h"

namespace meadow::testing {

inline int PairsOnBoard(std::string_view scene) {
    if (scene == "GameScene_Tiny") return 2;
    if (scene == "GameScene_Normal") return 6;
    if (scene == "GameScene_Hard") return 8;
    return 3;
}

struct BoardOptions {
    std::string scene = "GameScene_Easy";
    int width = 540;
    int height = 960;
    std::uint64_t seed = 1;
};

class BoardTest : public ::testing::Test {
public:  // the tables of cases drive the board through these too
    // The animal category: "Bear" is written with a capital, so no clip's
    // lower-cased name can ever equal it; "LION" speaks for "lion".
    static inline const std::vector<std::string> kAnimals = {"lion", "Bear", "tiger", "cow",
                                                             "duck", "frog", "goat", "pig"};
    static constexpr const char* kAnimalCategory = "2";
    // Time enough after any pair, lucky or not, for the next cards to be tapped.
    static constexpr double kAfterAPair = 1.3;

    void SetUp() override {
        AssetCatalogue::Clear();
        Relaunch();
        FillCatalogue();
        MakeTemplates();
        RegisterBoardControllers(registry);
        for (const char* scene :
             {"GameScene_Tiny", "GameScene_Easy", "GameScene_Normal", "GameScene_Hard", "SomeOtherBoard"})
            scenes.Add(scene, [this, scene](SceneBuilder& b) { BuildBoard(b, PairsOnBoard(scene)); });
        scenes.Add("BonusScene", [](SceneBuilder&) {});
    }

    void TearDown() override {
        driver_.reset();
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
    }

    // Opens the board scene the way the game does: the audio objects come
    // with the first scene and live on from then.
    HeadlessDriver& Open(const BoardOptions& options = {}) {
        driver_.reset();
        driver_ = std::make_unique<HeadlessDriver>(
            scenes, registry,
            HeadlessDriver::Options{.width = options.width, .height = options.height, .seed = options.seed});
        if (before_load) before_load(driver_->engine());
        driver_->Load(options.scene);
        for (const char* name : {"AudioSource", "ObjectAudio", "BgMusic"})
            if (SceneObject* object = driver_->Find(name)) driver_->engine().scenes().MakePersistent(*object);
        return *driver_;
    }

    HeadlessDriver& Driver() { return *driver_; }

    GameController& Board() {
        SceneObject* board = Driver().Find("Board");
        GameController* controller = board ? board->FindController<GameController>() : nullptr;
        if (!controller) throw std::runtime_error("no board controller in the scene");
        return *controller;
    }

    SceneObject& Object(std::string_view name) {
        SceneObject* object = Driver().Find(name);
        if (!object) throw std::runtime_error("no object " + std::string(name));
        return *object;
    }

    std::string Text(std::string_view name) { return Object(name).text->text; }
    bool CoverShown(std::string_view card) { return Object(card).child(0)->active_self(); }
    bool Enabled(std::string_view card) { return Object(card).button->enabled; }
    const std::string& Face(std::string_view card) { return Object(card).image->picture_name(); }
    const std::string& CoverPicture(std::string_view card) { return Object(card).child(0)->image->picture_name(); }

    std::string FirstOf(int pair) { return Board().FirstGroup.at(pair)->name(); }
    std::string SecondOf(int pair) { return Board().SecondGroup.at(pair)->name(); }

    // Runs a board command the way a scene binding would call it.
    void Command(const std::string& name, SceneObject* argument = nullptr) {
        const CommandFn* command = registry.Find("GameController")->FindCommand(name);
        ASSERT_NE(command, nullptr) << "GameController has no command " << name;
        (*command)(Board(), argument);
    }

    // Lets the cards land, starts the preview and cuts it short with the
    // start control: every card is covered and clickable.
    void BeginPlay() {
        Driver().RunFor(1.0);
        Command("GO");
        ASSERT_TRUE(Driver().Tap("StartButton"));
    }

    // Finds pair i at once; returns the game time at which the second tap
    // was handled (the evaluation's time zero).
    double TapPair(int pair) {
        EXPECT_TRUE(Driver().Tap(FirstOf(pair)));
        const double at = Driver().now();
        EXPECT_TRUE(Driver().Tap(SecondOf(pair)));
        return at;
    }

    // Finds every pair with no wrong turn, leaving time for each lucky
    // popup; returns the time zero of the last pair.
    double FindEveryPair() {
        const int pairs = static_cast<int>(Board().FirstGroup.size());
        double last = 0;
        for (int pair = 0; pair < pairs; ++pair) {
            last = TapPair(pair);
            if (pair + 1 < pairs) Driver().RunFor(1.3);
        }
        return last;
    }

    // Steps until the next frame is the one in which something due at
    // `moment` happens.
    void StepUntilJustBefore(double moment) {
        while (Driver().now() + Driver().frame_time() + Clock::kTolerance < moment) Driver().Step();
    }

    // Every card still in play, but for the given pair.
    std::vector<std::string> InPlayBut(int pair) {
        std::vector<std::string> names;
        for (const SceneObject* card : Board().btnlist)
            if (card->name() != FirstOf(pair) && card->name() != SecondOf(pair)) names.push_back(card->name());
        return names;
    }

    // Where an object's image lies on the screen, in world units.
    struct Rect {
        float left, right, bottom, top;
    };
    static Rect RectOf(const SceneObject& object) {
        const Vec3 at = object.world_position();
        const Vec3 scale = object.world_transform().scale;
        const float half_w = object.image->DrawWidth() * std::abs(scale.x) / 2;
        const float half_h = object.image->DrawHeight() * std::abs(scale.y) / 2;
        return {at.x - half_w, at.x + half_w, at.y - half_h, at.y + half_h};
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
    }
    // Whether the object covers any of the named cards.
    bool CoversAny(const SceneObject& object, const std::vector<std::string>& cards) {
        for (const std::string& card : cards)
            if (Overlap(RectOf(object), RectOf(Object(card)))) return true;
        return false;
    }

    std::vector<std::string> Heard(std::string_view source) { return Driver().mixer().ClipsHeard(source); }

    int ErrorLines() {
        int errors = 0;
        for (const std::string& line : Driver().captured_log().lines()) errors += line.rfind("error:", 0) == 0;
        return errors;
    }

    // A new process: the shared state as at launch, with the animals chosen.
    static void Relaunch() {
        Config::ResetToProcessStart();
        Config::SpriteListName = kAnimalCategory;
    }

    // Where the layout puts card number `slot`: four columns 1.8 apart and
    // rows 2.2 apart, so even at the Easy board's scale of 1.5 no card
    // reaches the centre of another.
    static Vec3 LayoutPlace(int slot) { return {-2.7f + 1.8f * (slot % 4), 3.0f - 2.2f * (slot / 4), 0}; }

    // The clip that speaks a picture's name in this catalogue: "lion" is
    // spoken by a clip named "LION"; "Bear" has a clip "Bear", which never
    // matches, so it is never spoken.
    static std::string SpokenClipFor(const std::string& picture) {
        if (picture == "lion") return "LION";
        if (picture == "Bear") return "";
        return picture;
    }

    // Changes the designer data of the next boards built.
    std::function<void(GameController&)> tamper;
    // Prepares each new engine before its board loads.
    std::function<void(Engine&)> before_load;

    ScriptedSceneSource scenes;
    ControllerRegistry registry;
    TemplateRef score_plain, score_plain_3x4, score_lucky, score_lucky_3x4, coin_burst, firework, found_mark, win_coin;

private:
    static PictureRef MakePicture(std::string name) {
        return std::make_shared<const meadow::Picture>(meadow::Picture{std::move(name), "", 1.0f, 1.2f});
    }
    static ClipRef MakeClip(std::string name, double seconds = 0.5) {
        return std::make_shared<const AudioClip>(AudioClip{std::move(name), seconds, ""});
    }

protected:
    static void FillCatalogue() {
        const char* categories[] = {"alphabet", "number", "animal", "bird", "vegetable", "fruits"};
        SharedPictures* sprites[] = {&AssetCatalogue::AlphabetSprites, &AssetCatalogue::NumberSprites,
                                     &AssetCatalogue::AnimalSprites, &AssetCatalogue::BirdSprites,
                                     &AssetCatalogue::VegetableSprites, &AssetCatalogue::FruitsSprites};
        SharedPictures* covers[] = {&AssetCatalogue::AlphabetCovers, &AssetCatalogue::NumberCovers,
                                    &AssetCatalogue::AnimalCovers, &AssetCatalogue::BirdCovers,
                                    &AssetCatalogue::VegetableCovers, &AssetCatalogue::FruitsCovers};
        SoundBank spoken;
        for (int k = 0; k < 6; ++k) {
            PictureSet pictures, cover_set;
            for (int j = 0; j < 8; ++j) {
                const std::string name = k == 2 ? kAnimals[j] : std::string(categories[k]) + std::to_string(j);
                pictures.push_back(MakePicture(name));
                spoken.push_back(MakeClip(name == "lion" ? "LION" : name));
            }
            // The alphabet has two covers, every other category three.
            for (int j = 0; j < (k == 0 ? 2 : 3); ++j)
                cover_set.push_back(MakePicture(std::string(categories[k]) + "_cover" + std::to_string(j)));
            *sprites[k] = std::make_shared<const PictureSet>(pictures);
            *covers[k] = std::make_shared<const PictureSet>(cover_set);
        }
        AssetCatalogue::ObjectSounds = std::make_shared<const SoundBank>(spoken);
        SoundBank ui;
        for (const char* name : {"Ui_13", "Ui_2", "Ui_24", "Ui_26", "Ui_29", "AddScore", "Lucky", "clapps", "TurnSwap"})
            ui.push_back(MakeClip(name));
        AssetCatalogue::UiSounds = std::make_shared<const SoundBank>(ui);
    }

private:
    static TemplateRef Template(std::string name, float rotation = 0) {
        auto prototype = std::make_shared<SceneObject>(std::move(name));
        prototype->image = Image{};
        prototype->image->width = prototype->image->height = 0.5f;
        prototype->image->catches_taps = false;
        prototype->set_local_rotation(rotation);
        return prototype;
    }

    void MakeTemplates() {
        score_plain = Template("Score_Plain");
        score_plain_3x4 = Template("Score_Plain_3x4");
        score_lucky = Template("Score_Lucky");
        score_lucky_3x4 = Template("Score_Lucky_3x4");
        coin_burst = Template("CoinBurst", 30);
        // A firework blooms for 0.7 s as it comes, as the game's own do.
        auto bloom = std::make_shared<SceneObject>("Firework");
        AnimationTrack grow;
        grow.mode = AnimationTrack::Mode::From;
        grow.value = {0, 0, 1};
        grow.duration = 0.7f;
        bloom->animator = Animator{};
        bloom->animator->triggers["Bloom"] = {grow};
        bloom->animator->autoplay = "Bloom";
        firework = bloom;
        found_mark = Template("FoundMark");
        win_coin = Template("WinCoin");
    }

    static SceneObject& Add(SceneBuilder& b, std::string name, Vec3 at, float size, SceneObject* parent = nullptr) {
        SceneObject& o = b.AddObject(std::move(name), parent);
        o.set_local_position(at);
        o.image = Image{};
        o.image->width = o.image->height = size;
        return o;
    }

    static SceneObject& Label(SceneBuilder& b, std::string name, Vec3 at, SceneObject* parent = nullptr) {
        SceneObject& o = b.AddObject(std::move(name), parent);
        o.set_local_position(at);
        o.text = TextLabel{};
        return o;
    }

    template <class T>
    void SetField(Controller& board, const std::string& name, T value) {
        const FieldSpec* field = registry.Find("GameController")->FindField(name);
        if (!field) {
            ADD_FAILURE() << "GameController has no designer field " << name;
            return;
        }
        field->assign(board, FieldValue(std::in_place_type<T>, std::move(value)));
    }

    void Bind(SceneObject& object, Controller& board, const std::string& command, SceneObject* argument) {
        const CommandFn* run = registry.Find("GameController")->FindCommand(command);
        if (!run) {
            ADD_FAILURE() << "GameController has no command " << command;
            return;
        }
        object.button = Button{false, "GameController." + command,
                               [alive = board.alive_token(), controller = &board, run = *run,
                                target = ObjectRef(argument)] {
                                   if (!alive.expired()) run(*controller, target.get());
                               }};
    }

    void BuildBoard(SceneBuilder& b, int pairs) {
        SceneObject& board_object = b.AddObject("Board");
        Controller& board = b.AddController(board_object, *registry.Find("GameController"));

        std::vector<SceneObject*> all, first, second;
        for (int pair = 0; pair < pairs; ++pair) {
            const std::string x = "Card" + std::to_string(pair);
            for (const std::string& name : {x, x + "_Match"}) {
                const int slot = static_cast<int>(all.size());
                SceneObject& card = Add(b, name, LayoutPlace(slot), 0);
                card.image->width = 1.0f;
                card.image->height = 1.2f;
                card.set_tag("Closed");
                Bind(card, board, "OnButtonClick", &card);
                SceneObject& cover = Add(b, name + "_Cover", {0, 0, 0}, 0, &card);
                cover.image->width = 1.0f;
                cover.image->height = 1.2f;
                cover.image->catches_taps = false;  // the touch belongs to the card
                all.push_back(&card);
            }
            // Pairs in both orders: X first on even pairs, X + "_Match" first on odd ones.
            SceneObject* plain = all[all.size() - 2];
            SceneObject* match = all.back();
            first.push_back(pair % 2 == 0 ? plain : match);
            second.push_back(pair % 2 == 0 ? match : plain);
        }

        SceneObject& level = Label(b, "LevelNum", {0, 4.6f, 0});
        SceneObject& coins = Label(b, "CoinsText", {-2.0f, 4.6f, 0});
        Add(b, "Image_Coin", {-3.0f, 4.6f, 0}, 0.6f).image->catches_taps = false;

        SceneObject& lucky = Add(b, "LuckyPopup", {0, 0, 0}, 3.0f);
        lucky.image->catches_taps = false;
        lucky.set_local_scale({0, 0, 0});
        lucky.SetActive(false);

        SceneObject& win = Add(b, "WinMenu", {0, 0, 0}, 10.0f);
        win.image->shown = false;
        win.SetActive(false);
        SceneObject& panel = Add(b, "WinPanel", {0, 0, 0}, 5.0f, &win);
        SceneObject& win_level = Label(b, "WinLevelText", {0, 1, 0}, &panel);
        SceneObject& win_coins = Label(b, "WinCoinsText", {0, -1, 0}, &panel);
        SceneObject& level_badge = Add(b, "WinLevelBadge", {0, 1, 0}, 1.0f, &panel);
        level_badge.image->catches_taps = false;
        SceneObject& coin_row = b.AddObject("WinCoinRow", &panel);
        SceneObject& board_coins = Label(b, "WinBoardCoinsText", {-1, -1, 0}, &panel);
        std::vector<SceneObject*> fire_places;
        for (int i = 0; i < 3; ++i) fire_places.push_back(&b.AddObject("FirePos" + std::to_string(i)));
        fire_places[0]->set_local_position({-2, 3, 0});
        fire_places[1]->set_local_position({2, 3, 0});
        fire_places[2]->set_local_position({0, -3, 0});

        // Each player's badge under the holder that places it, its pair
        // count, and on the win card each one's badge, count and crown.
        std::vector<SceneObject*> badges, counts, win_badges, win_counts, crowns;
        for (int i = 1; i <= 2; ++i) {
            const std::string n = std::to_string(i);
            SceneObject& holder = b.AddObject("Player" + n);
            holder.set_local_position({-1.5f + 1.6f * (i - 1), 4.6f, 0});
            holder.SetActive(false);
            SceneObject& badge = Add(b, "PlayerBadge" + n, {0, 0, 0}, 1.0f, &holder);
            badge.image->catches_taps = false;
            badges.push_back(&badge);
            counts.push_back(&Label(b, "PlayerPairs" + n, {0.4f, 0, 0}, &badge));
            SceneObject& win_badge = Add(b, "WinPlayer" + n, {-1.2f + 2.4f * (i - 1), -2.8f, 0}, 1.0f, &panel);
            win_badge.image->catches_taps = false;
            win_badge.SetActive(false);
            win_badges.push_back(&win_badge);
            win_counts.push_back(&Label(b, "WinPlayerPairs" + n, {0.4f, 0, 0}, &win_badge));
            SceneObject& crown = Add(b, "WinCrown" + n, {0, 0.6f, 0}, 0.5f, &win_badge);
            crown.image->catches_taps = false;
            crown.SetActive(false);
            crowns.push_back(&crown);
        }

        SceneObject& start = Add(b, "StartButton", {3.2f, 4.6f, 0}, 0.8f);
        Bind(start, board, "StartMatch", nullptr);
        start.button->enabled = true;
        start.SetActive(false);

        if (!b.engine().scenes().Find("AudioSource")) {
            b.AddAudioSource(b.AddObject("AudioSource"));
            AudioSource& spoken = b.AddAudioSource(b.AddObject("ObjectAudio"));
            spoken.set_volume(1.0f);
            AudioSource& music = b.AddAudioSource(b.AddObject("BgMusic"));
            music.set_clip(MakeClip("meadow_theme", 19.2));
            music.set_loop(true);
            music.set_volume(0.2f);
        }

        SetField(board, "AllBtns", all);
        SetField(board, "FirstGroup", first);
        SetField(board, "SecondGroup", second);
        SetField(board, "LevelNum", &level);
        SetField(board, "CoinsText", &coins);
        SetField(board, "AddScorePrefabs", std::vector<TemplateRef>{score_plain, score_plain_3x4, score_lucky,
                                                                    score_lucky_3x4});
        SetField(board, "ExplosionPref", coin_burst);
        SetField(board, "Firepreafb", firework);
        SetField(board, "FireposTrans", fire_places);
        SetField(board, "LuckyPopup", &lucky);
        SetField(board, "Winmenu", &win);
        SetField(board, "WinLeveltext", &win_level);
        SetField(board, "WinCoinsText", &win_coins);
        SetField(board, "StartButton", &start);
        SetField(board, "FoundMark", found_mark);
        SetField(board, "WinLevelBadge", &level_badge);
        SetField(board, "WinCoinRow", &coin_row);
        SetField(board, "WinCoinPref", win_coin);
        SetField(board, "WinBoardCoinsText", &board_coins);
        SetField(board, "PlayerBadges", badges);
        SetField(board, "PlayerPairsTexts", counts);
        SetField(board, "WinPlayerBadges", win_badges);
        SetField(board, "WinPlayerPairsTexts", win_counts);
        SetField(board, "WinCrowns", crowns);
        if (tamper) tamper(static_cast<GameController&>(board));
    }

    std::unique_ptr<HeadlessDriver> driver_;
};

}  // namespace meadow::testing
