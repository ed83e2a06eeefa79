// The random autoplay let loose on the whole game for over half an hour of
// game time in all, split by the scene it starts on, with the game's rules
// checked after every frame (see soak_watch.h) and not one warning allowed. A quit does not end a soak:
// the game is opened again over the same saved progress, as a child would
// open it again, and play goes on from the start-up scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/launch_options.h"
#include "platform/app/log.h"
#include "platform/loader/media_catalogue.h"
#include "platform/store/memory_store.h"
#include "soak/soak_watch.h"
#include "state/asset_catalogue.h"
#include "state/config.h"
#include "game/game_settings.h"
#include "state/stored_progress.h"
#include "support/long_runs.h"
#include "support/scene_files.h"
#include "support/whole_game.h"

namespace meadow {
namespace {

struct SoakCase {
    const char* name;
    // Opened straight after the start-up scene (empty: none), with the
    // choices a child would have made on the way there.
    const char* start;
    std::optional<Difficulty> difficulty;
    std::optional<int> category;
    std::int32_t coins;  // in the saved progress at the start
    int width, height;   // the window
    std::uint64_t seed;
    double minutes;
    // Buttons this soak must have pressed: what it is meant to reach ("X*":
    // any button whose name begins with X).
    std::vector<std::string> reaches;
    // What the game must have made for a moment (see SoakWatch::Transients).
    std::vector<std::string> shows = {};
    // Children taking turns, as "How hard?" last stored it.
    int players = 1;
};

void PrintTo(const SoakCase& c, std::ostream* out) { *out << c.name; }

bool Reached(const std::map<std::string, int>& pressed, const std::string& wanted) {
    if (!wanted.ends_with('*')) return pressed.contains(wanted);
    const std::string_view prefix(wanted.data(), wanted.size() - 1);
    return std::any_of(pressed.begin(), pressed.end(), [&](const auto& p) { return p.first.starts_with(prefix); });
}

const SoakCase kSoaks[] = {
    {"Startup", "", std::nullopt, std::nullopt, 0, 540, 960, 12, 8,
     {"Btn_Play", "Pill_*", "Btn_Go", "Btn_Home", "Btn_Back", "Btn_Next"}},
    {"CategoryScene", "CategoryScene", std::nullopt, std::nullopt, 0, 540, 960, 28, 8,
     {"Pill_Tiny", "Pill_Easy", "Pill_Normal", "Pill_Hard", "Btn_Go", "Btn_Settings", "Btn_Music", "Btn_Audio",
      "Btn_CloseSettings", "Btn_Quit", "Btn_Rate", "Btn_CloseRate", "Btn_Review", "Gate_Key*", "Btn_CloseGate", "Btn_GrownUps",
      "Pic_OnePlayer", "Pic_TwoPlayers"}},
    {"ObjectsMenu", "Objects_Menu", std::nullopt, std::nullopt, 60, 540, 960, 31, 6,
     {"0", "1", "2", "3", "4", "5", "Btn_Back", "Btn_Stickers"}},
    {"EasyAnimals", "GameScene_Easy", Difficulty::Easy, 2, 90, 540, 960, 41, 5,
     {"Btn_Start", "Btn_Home", "Btn_Next", "Card1", "Card1_Match", "Card2", "Card2_Match", "Card3", "Card3_Match",
      "Egg"},
     {"ScorePopup", "ScorePopupLucky", "CoinBurst", "Firework"}},
    {"NormalFruits", "GameScene_Normal", Difficulty::Normal, 5, 90, 540, 960, 51, 5,
     {"Btn_Start", "Btn_Home", "Card1", "Card2", "Card3", "Card4", "Card5", "Card6", "Card6_Match"}},
    // Two pairs of large cards: a level won in a few taps, so many levels and visits.
    {"TinyBirds", "GameScene_Tiny", Difficulty::Tiny, 3, 90, 540, 960, 91, 4,
     {"Btn_Start", "Btn_Home", "Btn_Next", "Card1", "Card1_Match", "Card2", "Card2_Match"},
     {"ScorePopup", "ScorePopupLucky", "CoinBurst", "Firework"}},
    {"HardLetters", "GameScene_Hard", Difficulty::Hard, 0, 90, 540, 960, 61, 5,
     {"Btn_Start", "Btn_Home", "Card1", "Card2", "Card3", "Card4", "Card5", "Card6", "Card7", "Card8",
      "Card8_Match"}},
    // A 3:4 tablet, whose boards have score popups of their own.
    {"EasyOnATablet", "GameScene_Easy", Difficulty::Easy, 3, 90, 768, 1024, 81, 4,
     {"Btn_Start", "Btn_Home", "Btn_Next", "Card1", "Card2", "Card3"},
     {"ScorePopupWide", "CoinBurst", "Firework"}},
    // Two children taking turns, the turn passing at every wrong pair.
    {"EasyTwoChildren", "GameScene_Easy", Difficulty::Easy, 1, 90, 540, 960, 91, 5,
     {"Btn_Start", "Btn_Home", "Btn_Next", "Card1", "Card2", "Card3", "Card3_Match"},
     {"ScorePopup", "Firework"}, 2},
    // Coins for several visits: every won board leads to the egg.
    {"Bonus", "BonusScene", Difficulty::Easy, 4, 480, 540, 960, 71, 6, {"Egg", "Btn_Back", "Btn_Next"},
     {"Sparkle", "Fader"}},
};

// The warnings and errors of a soak, each a fault of its own: however it is
// played, the game has nothing to complain of. Its chatter is dropped.
class SoakLog {
public:
    SoakLog() { log_.SetMinimumLevel(LogLevel::Warning); }
    Log& log() { return log_; }
    // The first line said since the last call, if any.
    std::optional<std::string> TakeNew() {
        if (checked_ == lines_.size()) return std::nullopt;
        return lines_[checked_++];
    }

private:
    std::vector<std::string> lines_;
    std::size_t checked_ = 0;
    Log log_{[this](LogLevel level, std::string_view line) {
        lines_.push_back(std::string(ToString(level)) + ": " + std::string(line));
    }};
};

class MonkeySoakTest : public ::testing::TestWithParam<SoakCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists("scenes/Startup.json")) << "run the tests from the build folder";
        std::string error;
        auto media = MediaCatalogue::FromManifestFile("media/media.json", log_.log(), error);
        ASSERT_TRUE(media) << error;
        media_ = std::move(*media);
    }
    void TearDown() override { ForgetTheRun(); }

    // What a new process of the game starts from.
    static void ForgetTheRun() {
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
    }

    SoakLog log_;
    MediaCatalogue media_;
    // A page of the game's own, so the rate-us star and the check are there to be pressed.
    std::string store_page_ = "https://store.invalid/memory-meadow";
};

TEST_P(MonkeySoakTest, KeepsTheGamesRulesAfterEveryFrame) {
    const SoakCase& soak = GetParam();
    const bool starts_in_bonus = std::string(soak.start) == "BonusScene";
    MemoryStore store;
    if (soak.coins > 0) store.SetInt(kCoinsKey, soak.coins);
    store.SetInt(kPlayerCountKey, soak.players);
    testing::SoakWatch watch(testing::SceneObjectCounts("scenes"), soak.coins);

    const double soak_seconds = soak.minutes * 60 * testing::LongRunScale();
    double played = 0;
    int quits = 0;
    std::deque<std::string> recent;  // the last presses, to retrace a failure
    for (int run = 0; played < soak_seconds; ++run) {
        ForgetTheRun();
        LaunchOptions launch;
        launch.seed = soak.seed * 1000 + static_cast<std::uint64_t>(run);
        launch.autoplay = AutoplayMode::Random;
        launch.window_width = soak.width;
        launch.window_height = soak.height;
        launch.store_url = store_page_;
        if (run == 0) {
            launch.start_scene = soak.start;
            launch.difficulty = soak.difficulty;
            launch.category = soak.category;
            // The board that would have sent the child to the bonus scene.
            if (starts_in_bonus) Config::PreviousScene = "GameScene_Easy";
        }
        testing::WholeGame game(launch, {media_, store, log_.log(), watch.StorePageOpener(store_page_)});
        watch.BeginRun(game.engine(), run == 0 && starts_in_bonus ? 1 : 0);

        while (!game.quit_requested() && played + game.engine().clock().now() < soak_seconds) {
            game.Frame();
            for (const ObjectRef& tapped : game.engine().last_tapped()) {
                char at[48];
                std::snprintf(at, sizeof at, " at %.3f s", game.engine().clock().now());
                recent.push_back((tapped ? tapped->name() : std::string("(gone)")) + at);
                if (recent.size() > 12) recent.pop_front();
            }
            const std::optional<std::string> problem = watch.AfterFrame();
            const std::optional<std::string> said = log_.TakeNew();
            if (problem || said) {
                std::string presses;
                for (const std::string& press : recent) presses += "\n  " + press;
                FAIL() << (problem ? *problem : "the game said " + *said) << "\n in run " << run << " (seed "
                       << launch.seed << ") on \"" << game.engine().scenes().active_scene_name() << "\" at "
                       << game.engine().clock().now() << " s; the last presses:" << presses;
            }
        }
        played += game.engine().clock().now();
        if (game.quit_requested()) ++quits;
        game.Shutdown();
        watch.EndRun();
    }

    std::printf("[   soak   ] %s: %.1f s of game time, %d taps, %d quits, %d bonus visits, %d stickers, "
                "%d store page openings, %zu buttons\n",
                soak.name, played, watch.taps(), quits, watch.bonus_visits(), watch.stickers_won(),
                watch.store_page_openings(), watch.pressed().size());
    for (const std::string& button : soak.reaches)
        EXPECT_TRUE(Reached(watch.pressed(), button)) << "the monkey never pressed \"" << button << "\"";
    for (const std::string& effect : soak.shows)
        EXPECT_TRUE(watch.made().contains(effect)) << "the game never made a \"" << effect << "\"";
}

INSTANTIATE_TEST_SUITE_P(FromEachScene, MonkeySoakTest, ::testing::ValuesIn(kSoaks),
                         [](const ::testing::TestParamInfo<SoakCase>& info) { return std::string(info.param.name); });

// Every template the game copies has a lifetime the soak holds it to.
TEST(SoakWatchTest, EveryTemplateHasALifetime) {
    ASSERT_TRUE(std::filesystem::exists("scenes/templates")) << "run the tests from the build folder";
    const auto& transients = testing::SoakWatch::Transients();
    for (const std::string& name : testing::TemplateObjectNames("scenes")) {
        const bool bounded = std::any_of(transients.begin(), transients.end(),
                                         [&](const testing::SoakWatch::Transient& t) { return name == t.name; });
        EXPECT_TRUE(bounded) << "\"" << name << "\" has no lifetime in the soak's rules";
    }
}

}  // namespace
}  // namespace meadow
