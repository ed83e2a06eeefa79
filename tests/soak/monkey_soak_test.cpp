// The random autoplay let loose on the whole game for over half an hour of
// game time in all, split by the scene it starts on, with the game's rules
// checked after every frame (see soak_watch.h and board_watch.h) and not one
// warning allowed. A quit does not end a soak:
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
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/launch_options.h"
#include "platform/app/log.h"
#include "platform/host/own_photos.h"
#include "platform/loader/media_catalogue.h"
#include "platform/sdl/photo_import.h"
#include "platform/store/memory_store.h"
#include "soak/board_watch.h"
#include "soak/soak_watch.h"
#include "state/asset_catalogue.h"
#include "state/config.h"
#include "game/game_settings.h"
#include "state/stored_progress.h"
#include "support/long_runs.h"
#include "support/photo_fixtures.h"
#include "support/scene_files.h"
#include "support/scratch_folder.h"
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
    // Children taking turns, as "How hard?" last stored it: two must have
    // passed the turn both ways and each found a pair.
    int players = 1;
    // The family's photos made into cards before the soak (and one damaged
    // photo skipped): a soak with photos must have played a board of them.
    int photos = 0;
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
    // Two children on the smallest board, whose badges share its top with home.
    {"TinyTwoChildren", "GameScene_Tiny", Difficulty::Tiny, 4, 90, 540, 960, 133, 3,
     {"Btn_Start", "Btn_Home", "Btn_Next", "Card1", "Card1_Match", "Card2", "Card2_Match"}, {"Firework"}, 2},
    // The family's photos, enough for Tiny and Easy boards and too few for
    // Normal and Hard, chosen on "Pick your pictures!".
    {"EasyPhotos", "Objects_Menu", Difficulty::Easy, std::nullopt, 0, 540, 960, 122, 5,
     {"6", "Btn_Start", "Btn_Home", "Card1", "Card1_Match", "Card2", "Card3"}, {"ScorePopup"}, 1, 5},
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

    // The family's photos, `count` small ones of different sizes and a
    // damaged one, made into cards in `folder` as the desktop game makes them.
    static std::vector<Picture> FamilyPhotos(const std::filesystem::path& folder, int count) {
        const std::filesystem::path photos = folder / kPhotosDropFolder;
        std::filesystem::create_directories(photos);
        CapturedLog import_log;
        const SdlLibraries libraries(import_log.log(), SdlLibraries::Wants{});
        for (int i = 0; i < count; ++i)
            testing::SavePng(*testing::Quarters(60 + 7 * i, 50 + 5 * i, i),
                             photos / ("photo-" + std::to_string(i) + ".png"));
        testing::WriteBytes(photos / "damaged.png", testing::PngHeaderOnly(50, 50));
        EXPECT_EQ(ImportDroppedPhotos(folder, import_log.log()), count);
        return OwnPhotoCards(folder);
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
    testing::ScratchFolder data_folder("soak-photos");
    const std::vector<Picture> photos = soak.photos > 0 ? FamilyPhotos(data_folder.path(), soak.photos)
                                                        : std::vector<Picture>{};
    ASSERT_EQ(photos.size(), static_cast<std::size_t>(soak.photos));
    std::set<std::string> photo_names;
    for (const Picture& photo : photos) photo_names.insert(photo.name);
    testing::BoardWatch boards(photo_names);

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
        testing::WholeGame game(launch, {media_, store, log_.log(), watch.StorePageOpener(store_page_)}, photos);
        // What a photo board says is checked; elsewhere nobody reads it.
        game.driver().mixer().set_recording(!photos.empty());
        watch.BeginRun(game.engine(), run == 0 && starts_in_bonus ? 1 : 0);
        boards.BeginRun(game.engine(), game.driver().audio_record());

        while (!game.quit_requested() && played + game.engine().clock().now() < soak_seconds) {
            game.Frame();
            for (const ObjectRef& tapped : game.engine().last_tapped()) {
                char at[48];
                std::snprintf(at, sizeof at, " at %.3f s", game.engine().clock().now());
                recent.push_back((tapped ? tapped->name() : std::string("(gone)")) + at);
                if (recent.size() > 12) recent.pop_front();
            }
            std::optional<std::string> problem = watch.AfterFrame();
            if (!problem) problem = boards.AfterFrame();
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
                "%d store page openings, %zu buttons; %d turns passed, %d photo boards (%d won), %d photo pairs\n",
                soak.name, played, watch.taps(), quits, watch.bonus_visits(), watch.stickers_won(),
                watch.store_page_openings(), watch.pressed().size(), boards.turns_passed(), boards.photo_boards(),
                boards.photo_boards_won(), boards.photo_pairs());
    for (const std::string& button : soak.reaches)
        EXPECT_TRUE(Reached(watch.pressed(), button)) << "the monkey never pressed \"" << button << "\"";
    for (const std::string& effect : soak.shows)
        EXPECT_TRUE(watch.made().contains(effect)) << "the game never made a \"" << effect << "\"";
    if (soak.players == 2) {
        EXPECT_GE(boards.turns_passed(), 2) << "the turn never went to the second child and back";
        EXPECT_GT(boards.pairs_by_child()[0], 0) << "the first child never found a pair";
        EXPECT_GT(boards.pairs_by_child()[1], 0) << "the second child never found a pair";
    }
    if (soak.photos > 0) {
        EXPECT_GT(boards.photo_boards(), 0) << "no board of the family's photos was dealt";
        EXPECT_GT(boards.photo_boards_won(), 0) << "no board of photos was won (" << boards.photo_pairs()
                                                << " pairs found)";
        EXPECT_GE(boards.applause(), boards.photo_pairs()) << "a pair of photos went uncheered";
    }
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
