/*
 * Presses the menu commands and follows each to the screen it leads to, checking the clip heard,
 * the fade, the coins and the remembered board. The fixture first loads a Boot scene and keeps its
 * audio source through later loads, so one source is heard in every scene. Tests either call
 * MenuController directly or tap the buttons of the two menu screens read from their files.
 * Choices pass between screens through the static Config, so it is reset around each test, and
 * inside a loop where one case would disturb the next.
 */
#include "navigation/menu_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "menus/menu_anim.h"
#include "menus/register_menus.h"
#include "navigation/fader.h"
#include "navigation/register_navigation.h"
#include "platform/audio/audio_source.h"
#include "platform/headless/headless_driver.h"
#include "platform/loader/media_catalogue.h"
#include "platform/loader/scene_file_source.h"
#include "support/menu_scene_source.h"
#include "state/asset_catalogue.h"
#include "state/config.h"
#include "state/stored_progress.h"

namespace meadow {
namespace {

// The tests compare clips by name, so the other values are only fillers.
ClipRef Clip(std::string name) { return std::make_shared<AudioClip>(AudioClip{std::move(name), 0.3, ""}); }

// The two menu screens from their scene files; the boards and the bonus
// scene as bare scenes that carry a MenuController, like the real ones.
class NavigationTest : public ::testing::Test {
protected:
    // The scenes and controllers are registered before the driver is made, so everything is in
    // place by the first load.
    NavigationTest() {
        media_ = testing::GeneratedMedia(log_.log());
        source_.Add("Boot", [](SceneBuilder& b) { b.AddAudioSource(b.AddObject("AudioSource")); });
        // The boards and the bonus scene as bare scenes that carry a
        // MenuController, like the real ones.
        for (const char* scene : {"GameScene_Tiny", "GameScene_Easy", "GameScene_Normal", "GameScene_Hard", "BonusScene"})
            source_.Add(scene, [](SceneBuilder& b) {
                // The name "Menu" is what Menu() looks up, so each bare scene needs it.
                b.AddController<MenuController>(b.AddObject("Menu"), "MenuController");
            });
        RegisterNavigation(registry_);
        RegisterMenus(registry_);
        RegisterMenuAnim(registry_);
        driver_ = std::make_unique<HeadlessDriver>(source_, registry_);
    }

    void SetUp() override {
        // The path is relative to the working folder. Stopping here gives a clear message instead
        // of a failed scene load later on.
        ASSERT_TRUE(std::filesystem::exists("scenes/Objects_Menu.json")) << "run the tests from the build folder";
        Config::ResetToProcessStart();
        UseBank({"Ui_17", "Ui_2", "Ui_11", "b_18"});
        driver_->Load("Boot");
        // Each later load would otherwise take the source away with the Boot scene, and Heard()
        // and the tests that set its clip look for it by name.
        driver_->engine().scenes().MakePersistent(*driver_->Find("AudioSource"));
    }
    // Config and the catalogue are static and outlive the fixture, so what a test leaves in them
    // would reach the next one.
    void TearDown() override {
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
    }

    // Replaces the whole bank rather than adding to it. An empty list gives a bank with no clips,
    // not a null pointer.
    static void UseBank(const std::vector<std::string>& names) {
        SoundBank bank;
        for (const std::string& name : names) bank.push_back(Clip(name));
        AssetCatalogue::UiSounds = std::make_shared<const SoundBank>(bank);
    }

    // A failed assertion here ends only this helper; the test that called it goes on.
    void Open(const std::string& scene) {
        driver_->Load(scene);
        ASSERT_EQ(Active(), scene) << driver_->engine().scenes().last_load_error();
    }
    const std::string& Active() const { return driver_->engine().scenes().active_scene_name(); }
    // Usable only while the active scene has a "Menu" object with the controller on it. Fetch it
    // again after a load, since it belongs to the scene that was left.
    MenuController& Menu() { return *driver_->Find("Menu")->FindController<MenuController>(); }
    std::vector<std::string> Heard() { return driver_->mixer().ClipsHeard("AudioSource"); }

    // Finds faders by their controller, whatever the object is called, but only on root objects.
    std::vector<Fader*> Faders() const {
        std::vector<Fader*> found;
        for (SceneObject* root : driver_->engine().scenes().roots())
            if (Fader* f = root->FindController<Fader>()) found.push_back(f);
        return found;
    }
    // Runs until the scene is showing and no cover is left over it.
    void RunUntilShown(const std::string& scene) {
        // Both conditions are needed: the new scene is already active while the cover is still
        // clearing above it. After 600 frames the loop gives up and the assertions report which
        // part is missing.
        for (int frame = 0; frame < 600 && (Active() != scene || !Faders().empty()); ++frame) driver_->Step();
        ASSERT_EQ(Active(), scene);
        ASSERT_TRUE(Faders().empty());
    }

    MediaCatalogue media_;
    ControllerRegistry registry_;
    CapturedLog log_;
    // Members are built in the order they are declared, so the three that this one takes must
    // stand above it. The driver comes last and is therefore destroyed first, while its source and
    // registry still exist.
    testing::MenuSceneSource source_{media_, registry_, log_.log()};
    std::unique_ptr<HeadlessDriver> driver_;
};

// One row for each command, used by two tests: one with the full bank and one with an empty bank.
struct CommandCase {
    const char* name;
    const char* scene;                             // where the button is pressed
    // The driver is passed along for the commands that take the pressed button as an argument and
    // have to find it in the scene.
    std::function<void(MenuController&, HeadlessDriver&)> press;
    const char* clip;                              // empty: silent
    // True for a command that still calls play when its clip is not found, so the source repeats
    // whatever it held before.
    bool replays_when_missing;                     // select by name and play
    const char* fade_to;                           // empty: stays on the screen
    float damp;
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

// GameSceneNormal only chooses, so it has a clip but no fade, and its damp of 0 is not read.
// ReloadScene leads back to its own board here because the coins at process start do not pay for a
// bonus visit.
const CommandCase kCommands[] = {
    {"LoadCatagoryScene", "Objects_Menu", [](MenuController& m, HeadlessDriver&) { m.LoadCatagoryScene(); },
     "Ui_17", false, "CategoryScene", 6.f},
    {"LoadOMenu", "CategoryScene", [](MenuController& m, HeadlessDriver&) { m.LoadOMenu(); }, "Ui_2", false,
     "Objects_Menu", 6.f},
    {"GameSceneNormal", "CategoryScene",
     [](MenuController& m, HeadlessDriver& d) { m.GameSceneNormal(d.Find("Btn_Normal")); }, "Ui_11", true, "", 0},
    {"LoadSceneWithSprites", "Objects_Menu",
     [](MenuController& m, HeadlessDriver& d) { m.LoadSceneWithSprites(d.Find("4")); }, "Ui_17", true,
     "GameScene_Easy", 6.f},
    {"ReloadScene", "GameScene_Hard", [](MenuController& m, HeadlessDriver&) { m.ReloadScene(); }, "b_18", false,
     "GameScene_Hard", 2.5f},
    {"LoadPreviousScene", "BonusScene",
     [](MenuController& m, HeadlessDriver&) {
         // No board sent the child here, so the row fills in the scene to return to, which is
         // empty after the reset.
         Config::PreviousScene = "GameScene_Normal";
         m.LoadPreviousScene();
     },
     "", false, "GameScene_Normal", 2.5f},
};

class CommandTest : public NavigationTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, PlaysItsClipAndFadesThroughBlackAtItsPace) {
    const CommandCase& c = GetParam();
    Open(c.scene);
    // Drops whatever sounded while the scene opened, so that only the press is heard below.
    driver_->mixer().ClearRecord();
    c.press(Menu(), *driver_);

    // The first character of an empty string is its terminator, zero, so a silent command expects
    // an empty list.
    EXPECT_EQ(Heard(), c.clip[0] ? std::vector<std::string>{c.clip} : std::vector<std::string>{});
    const std::vector<Fader*> faders = Faders();
    if (!c.fade_to[0]) {
        EXPECT_TRUE(faders.empty());
        return;
    }
    ASSERT_EQ(faders.size(), 1u);
    EXPECT_EQ(faders[0]->fadeScene, c.fade_to);
    EXPECT_EQ(faders[0]->fadeDamp, c.damp);
    EXPECT_EQ(faders[0]->fadeColor, kBlack);
    EXPECT_TRUE(faders[0]->start);
    // For ReloadScene the target is already the active scene, so the wait ends when the cover has
    // come and gone.
    RunUntilShown(c.fade_to);
}

TEST_P(CommandTest, AClipMissingFromTheBankReplaysOnlyWhereTheCommandSelectsAndPlays) {
    const CommandCase& c = GetParam();
    Open(c.scene);
    AudioSource& source = *driver_->Find("AudioSource")->audio();
    // A clip left over from before makes a replay visible: a command that plays without finding
    // its own clip sounds "earlier", and one that gives up stays silent.
    source.set_clip(Clip("earlier"));
    UseBank({});
    driver_->mixer().ClearRecord();
    c.press(Menu(), *driver_);
    EXPECT_EQ(Heard(), c.replays_when_missing ? std::vector<std::string>{"earlier"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandTest, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, ACategoryButtonOpensTheChosenDifficultysBoardWithItsPictures) {
    struct Case {
        const char* pill;  // null: no difficulty chosen in this run
        const char* board;
    };
    // The row without a pill has to come first. Config is not reset between the rows, so a
    // difficulty chosen in an earlier one would decide its board.
    for (const Case& c :
         {Case{nullptr, "GameScene_Easy"}, Case{"Pill_Hard", "GameScene_Hard"}, Case{"Pill_Tiny", "GameScene_Tiny"}}) {
        SCOPED_TRACE(c.board);
        Open("CategoryScene");
        driver_->RunFor(1.2);  // the go-on button has flown in
        if (c.pill) {
            ASSERT_TRUE(driver_->Tap(c.pill));
        }
        ASSERT_TRUE(driver_->Tap("Btn_Go"));
        RunUntilShown("Objects_Menu");
        driver_->RunFor(1.7);  // the category buttons fly in one after another
        ASSERT_TRUE(driver_->Tap("3"));
        RunUntilShown(c.board);
        EXPECT_EQ(Config::SpriteListName, "3");
    }
}

TEST_F(NavigationTest, TheNextButtonSpendsAHundredCoinsOnABonusVisitWhenItCan) {
    struct Case {
        int coins;
        const char* goes_to;
        int coins_left;
        const char* previous;
    };
    // A visit costs 100: 99 coins buy nothing, exactly 100 leave 0, and 250 leave 150. The board
    // is remembered only when the child goes to the bonus scene.
    for (const Case& c : {Case{99, "GameScene_Easy", 99, ""}, Case{100, "BonusScene", 0, "GameScene_Easy"},
                          Case{250, "BonusScene", 150, "GameScene_Easy"}}) {
        SCOPED_TRACE(c.coins);
        Config::ResetToProcessStart();
        Open("GameScene_Easy");
        Config::CoinsCount = c.coins;
        int loads = 0;
        // Subscribed after Open, so the load that opened the board is not counted. It is declared
        // after the counter it writes to and so ends before it.
        Subscription counting = driver_->engine().scenes().scene_loaded().Subscribe([&](const std::string&) { ++loads; });
        Menu().ReloadScene();
        EXPECT_TRUE(Config::NextClicked);
        RunUntilShown(c.goes_to);
        // Gives a second, unwanted load time to happen before the count is read.
        driver_->RunFor(3);
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(Config::CoinsCount, c.coins_left);
        EXPECT_EQ(Config::PreviousScene, c.previous);
    }
}

// A child presses again, or presses another way out, before the screen has
// changed: the change under way goes on alone, paying and choosing once.
TEST_F(NavigationTest, APressThatWouldLeaveWhileTheScreenIsChangingDoesNothing) {
    using Press = std::function<void(MenuController&, HeadlessDriver&)>;
    const Press next = [](MenuController& m, HeadlessDriver&) { m.ReloadScene(); };
    const Press home = [](MenuController& m, HeadlessDriver&) { m.LoadOMenu(); };
    const Press back = [](MenuController& m, HeadlessDriver&) { m.LoadCatagoryScene(); };
    const Press fruits = [](MenuController& m, HeadlessDriver& d) { m.LoadSceneWithSprites(d.Find("5")); };
    const Press bonus_back = [](MenuController& m, HeadlessDriver&) { m.LoadPreviousScene(); };
    struct Case {
        const char* scene;
        // Both presses are made on the same screen. The second must leave no trace, whichever
        // command it is.
        Press first, second;
        const char* shows;
        int coins_left;
    };
    // In the first row a second payment would leave 50 coins instead of 150. In the second row,
    // home comes first, so the later next must not take any coins at all.
    for (const Case& c : {Case{"GameScene_Easy", next, next, "BonusScene", 150},
                          Case{"GameScene_Easy", home, next, "Objects_Menu", 250},
                          Case{"Objects_Menu", fruits, back, "GameScene_Easy", 250},
                          Case{"BonusScene", bonus_back, bonus_back, "GameScene_Normal", 250}}) {
        SCOPED_TRACE(std::string(c.scene) + " to " + c.shows);
        Config::ResetToProcessStart();
        Config::PreviousScene = "GameScene_Normal";
        Open(c.scene);
        Config::CoinsCount = 250;
        int loads = 0;
        Subscription counting =
            driver_->engine().scenes().scene_loaded().Subscribe([&](const std::string&) { ++loads; });
        c.first(Menu(), *driver_);
        // Read after the first press, because that press may itself choose a picture set; only a
        // change made by the second would be wrong.
        const std::string sprites = Config::SpriteListName;
        // Ten frames are part-way through the fade: even at damp 6, the quicker of the two paces
        // here, the load is asked for only on pass 23.
        driver_->StepFrames(10);
        c.second(Menu(), *driver_);
        EXPECT_EQ(Faders().size(), 1u);
        EXPECT_EQ(Config::SpriteListName, sprites);
        RunUntilShown(c.shows);
        driver_->RunFor(3);
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(Config::CoinsCount, c.coins_left);
    }
}

TEST_F(NavigationTest, TheBonusBackButtonReturnsToTheVeryBoardThatSentTheChild) {
    Open("GameScene_Normal");
    // Enough for one visit, so next leads to the bonus scene and the board to return to is
    // recorded by the game, not by the test.
    Config::CoinsCount = 120;
    Menu().ReloadScene();
    RunUntilShown("BonusScene");
    EXPECT_FALSE(Config::backfrombonus);
    Menu().LoadPreviousScene();
    // Set by the press itself, before the fade has brought the board back, so the board can
    // already read it when it opens.
    EXPECT_TRUE(Config::backfrombonus);
    RunUntilShown("GameScene_Normal");
}

// Small fingers: every button at least 12 mm on a 7-inch tablet, and none
// in the bottom 5 % of a 3:4 tablet, the shortest screen the game fills.
TEST_F(NavigationTest, TheMenuButtonsAreBigAndClearOfTheBottomEdge) {
    constexpr float kSmallestTarget = 0.96f;
    // The view is 10 units high around 0, so its bottom is at -5, and 5 % of the height puts the
    // limit at -4.5.
    constexpr float kLowestEdge = -5.f + 0.05f * 10.f;
    for (const char* scene : {"CategoryScene", "Objects_Menu"}) {
        Open(scene);
        driver_->RunFor(1.2);
        int buttons = 0;
        for (SceneObject* root : driver_->engine().scenes().roots())
            VisitTree(*root, [&](SceneObject& o) {
                // Counts only what a child can see and press; hidden buttons and buttons without a
                // picture have no size to judge.
                if (!o.button || !o.image || !o.image->shown || !o.active_in_hierarchy()) return;
                ++buttons;
                // World values include the scale of every parent, so a button inside a shrunken
                // group is measured as it appears.
                const Transform2D world = o.world_transform();
                const float width = o.image->DrawWidth() * world.scale.x;
                const float height = o.image->DrawHeight() * world.scale.y;
                // The shorter side decides, since a wide but flat button is still hard to hit.
                EXPECT_GE(std::min(width, height), kSmallestTarget) << scene << " " << o.name();
                EXPECT_GE(world.position.y - height / 2, kLowestEdge) << scene << " " << o.name();
            });
        // Keeps the test from passing on a screen where the filter above let nothing through.
        EXPECT_GE(buttons, 4) << scene;
    }
}

TEST_F(NavigationTest, QuittingFromAnyScreenWritesTheFourStoredValues) {
    for (const char* scene : {"CategoryScene", "Objects_Menu", "GameScene_Hard", "BonusScene"}) {
        SCOPED_TRACE(scene);
        // A driver of its own for each scene, so that no value saved in an earlier round can stand
        // in for a missing write.
        HeadlessDriver driver(source_, registry_);
        driver.Load(scene);
        ASSERT_EQ(driver.engine().scenes().active_scene_name(), scene);
        // Loaded before the values are set, as loading afterwards could replace them with the
        // stored ones.
        LoadStoredProgress(driver.engine());  // as the start-up scene did
        Config::CoinsCount = 37;
        Config::EasylevelCount = 2;
        Config::NormallevelCount = 3;
        Config::HardlevelCount = 4;
        EXPECT_FALSE(driver.store().HasKey(kCoinsKey));  // nothing is written before the quit
        driver.engine().Shutdown();
        // The four values all differ, so two keys swapped by mistake would show, and -1 marks a
        // key that was never written.
        EXPECT_EQ(driver.store().GetInt(kCoinsKey, -1), 37);
        EXPECT_EQ(driver.store().GetInt(kEasyLevelKey, -1), 2);
        EXPECT_EQ(driver.store().GetInt(kNormalLevelKey, -1), 3);
        EXPECT_EQ(driver.store().GetInt(kHardLevelKey, -1), 4);
    }
}

}  // namespace
}  // namespace meadow
