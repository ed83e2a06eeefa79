/*
 * Checks how a run is prepared from its command line. A line of text is split into words and
 * parsed into launch options, which are then written to the static Config or handed to a
 * GameSetup, whose definition names the first scene and gives the hook to run once the engine is
 * ready. Config is shared by the whole process, so the fixture resets it before and after a test.
 * The start-up tests play the host's part: they call the hook themselves, and one then loads the
 * first scene and steps frames while probes in both scenes write to a single event list.
 */
#include "game/game_setup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/picture_check.h"
#include "platform/headless/state_dump.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace meadow {
namespace {

// Splits at white space, and runs of spaces count as one. Quotes have no meaning here, so an
// option's value in these tests cannot contain a space.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

class GameSetupTest : public ::testing::Test {
protected:
    void SetUp() override { Config::ResetToProcessStart(); }
    void TearDown() override { Config::ResetToProcessStart(); }
};

TEST_F(GameSetupTest, TheMenuChoicesOfTheCommandLineAreWrittenAsTheMenuButtonsWriteThem) {
    const LaunchParse parse = ParseLaunchOptions(Words("--difficulty Hard --category 2 --autoplay random"));
    ASSERT_EQ(parse.error, "");
    EXPECT_EQ(parse.options.autoplay, AutoplayMode::Random);
    ApplyMenuChoices(parse.options);
    EXPECT_EQ(Config::GameModeName, "GameScene_Hard");
    EXPECT_FALSE(Config::Easy);
    EXPECT_FALSE(Config::Normal);
    EXPECT_TRUE(Config::Hard);
    EXPECT_EQ(Config::SpriteListName, "2");

    // Config is not reset between these calls, so each must also clear the flag set by the one
    // before: Hard here, then Normal for Tiny, then Tiny for Easy.
    ApplyMenuChoices(ParseLaunchOptions(Words("--difficulty Normal")).options);
    EXPECT_EQ(Config::GameModeName, "GameScene_Normal");
    EXPECT_TRUE(Config::Normal);
    EXPECT_FALSE(Config::Hard);
    EXPECT_EQ(Config::SpriteListName, "2");  // left as it was

    ApplyMenuChoices(ParseLaunchOptions(Words("--difficulty Tiny")).options);
    EXPECT_EQ(Config::GameModeName, "GameScene_Tiny");
    EXPECT_TRUE(Config::Tiny);
    EXPECT_FALSE(Config::Easy);
    EXPECT_FALSE(Config::Normal);

    ApplyMenuChoices(ParseLaunchOptions(Words("--difficulty Easy")).options);
    EXPECT_EQ(Config::GameModeName, "GameScene_Easy");
    EXPECT_TRUE(Config::Easy);
    EXPECT_FALSE(Config::Tiny);
}

TEST_F(GameSetupTest, ABadChoiceIsRefusedNamingItsOption) {
    // The lines fail in different ways: a number out of range, a word for a number, the wrong case
    // ("hard" for "Hard"), a value left out, an unknown value, and another option where the
    // scene's name belongs.
    for (const char* line : {"--category 7", "--category -1", "--category two", "--difficulty hard", "--difficulty tiny",
                             "--difficulty", "--autoplay clever", "--start --headless"}) {
        const LaunchParse parse = ParseLaunchOptions(Words(line));
        const std::string option = Words(line).front();
        // An empty error fails here too, since the option cannot be found in it. For "--start
        // --headless" the message has to name --start, the option that lacks its value.
        EXPECT_NE(parse.error.find(option), std::string::npos) << line << ": " << parse.error;
    }
    const std::string help = LaunchHelpText();
    for (const char* option : {"--start", "--category", "--difficulty", "--autoplay"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

// A dump shows the shared state as it stands, each value in its own kind.
TEST_F(GameSetupTest, TheStateDumpShowsTheSharedStateAsItStands) {
    Config::CoinsCount = 35;
    Config::SpriteListName = "4";
    Config::Hard = true;
    Config::TinylevelCount = 4;
    Config::StickerStatus[3] = true;
    JsonStateWriter writer;
    DescribeConfig(writer);
    const auto dump = nlohmann::json::parse(writer.ToJsonText());
    // JSON values of different kinds do not compare equal, so a count written as "35" or a flag
    // written as 1 would fail.
    EXPECT_EQ(dump["CoinsCount"], 35);
    EXPECT_EQ(dump["SpriteListName"], "4");
    EXPECT_EQ(dump["Hard"], true);
    EXPECT_EQ(dump["Tiny"], false);
    EXPECT_EQ(dump["TinylevelCount"], 4);
    // Not set above, so this is the value the reset leaves.
    EXPECT_EQ(dump["EggsIndex"], -1);
    // Asserted before the entries are read, because indexing a const JSON array past its end is
    // undefined.
    ASSERT_EQ(dump["StickerStatus"].size(), Config::StickerStatus.size());
    EXPECT_EQ(dump["StickerStatus"][3], true);
    EXPECT_EQ(dump["StickerStatus"][2], false);
}

// --start: the start-up scene loads and starts, and only then does the
// chosen scene replace it.
class StartSceneTest : public GameSetupTest, protected testing::EngineFixture {};

TEST_F(StartSceneTest, TheChosenSceneFollowsTheStartOfTheStartupScene) {
    // The builders run when a scene loads, not here. Both probes share one list, which is what
    // makes the order across the two scenes visible.
    scenes.Add(kStartupScene, [this](SceneBuilder& b) {
        auto& probe = b.AddController<testing::ProbeController>(b.AddObject("Start"), "Probe");
        probe.events = &events;
        probe.label = "startup";
    });
    scenes.Add("GameScene_Easy", [this](SceneBuilder& b) {
        auto& probe = b.AddController<testing::ProbeController>(b.AddObject("Board"), "Probe");
        probe.events = &events;
        probe.label = "board";
    });
    GameSetup setup(ParseLaunchOptions(Words("--start GameScene_Easy --category 3")).options);
    const GameDefinition game = setup.Definition(scenes);
    ASSERT_EQ(game.first_scene, kStartupScene);
    EXPECT_FALSE(game.before_frame);  // no autoplay asked for: the game may idle

    game.on_engine_ready(engine());
    EXPECT_EQ(Config::SpriteListName, "3");
    Driver().Load(game.first_scene);
    EXPECT_EQ(engine().scenes().active_scene_name(), kStartupScene);
    // One step covers the whole change: by its end the start-up scene has started and been
    // destroyed, and the board has been created and started.
    Driver().Step();
    EXPECT_EQ(engine().scenes().active_scene_name(), "GameScene_Easy");
    EXPECT_EQ(events, (std::vector<std::string>{"startup create", "startup start", "startup destroy", "board create",
                                                "board start"}));
    Driver().StepFrames(3);
    EXPECT_EQ(engine().scenes().active_scene_name(), "GameScene_Easy");  // asked for once only
}

// The window and the headless run both start the game through its setup,
// so both refuse the same picture files and deal the same boards.
TEST_F(StartSceneTest, TheGameShowsOnlyPicturesWhoseFilesAreWhole) {
    GameSetup setup(LaunchOptions{});
    const GameDefinition game = setup.Definition(scenes);
    // The picture has a name and a size, so its absent file is the one thing that can get it
    // refused. The same engine is asked before and after the hook, which shows that the hook
    // brings the check in.
    const auto lion = std::make_shared<const Picture>(Picture{"lion", "no/such/lion.png", 1, 1});
    EXPECT_TRUE(PictureCheck::Of(engine()).CanShow(lion)) << "an engine alone shows every picture it is given";
    game.on_engine_ready(engine());
    EXPECT_FALSE(PictureCheck::Of(engine()).CanShow(lion));
}

}  // namespace
}  // namespace meadow
