#include "state/progress_keeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/app/app_services.h"
#include "platform/store/memory_store.h"
#include "state/config.h"
#include "state/stored_progress.h"
#include "support/engine_fixture.h"

namespace meadow {
namespace {

// A disk that turns saves down while it is full, as a full disk or a folder
// made read-only does, and takes them again once there is room.
//
// With `in_background` set, a save begun at a frame's end is on its way to
// the disk until the test lands it (`Land`), as a slow disk holds it; the
// quit and going to the background still save in the call.
class FlakyStore : public MemoryStore {
public:
    bool full = false;
    int attempts = 0;
    bool Commit() override {
        ++attempts;
        return !full && MemoryStore::Commit();
    }

    bool in_background = false;
    // The coins of each save begun in the background.
    std::vector<int> begun;
    SaveState BeginCommit() override {
        if (!in_background) return MemoryStore::BeginCommit();
        ++attempts;
        begun.push_back(GetInt(kCoinsKey, 0));
        progress_ = SaveState::Writing;
        return progress_;
    }
    SaveState CommitProgress() override { return progress_; }
    void Land(bool works) {
        progress_ = works && MemoryStore::Commit() ? SaveState::Saved : SaveState::Failed;
    }

private:
    SaveState progress_ = SaveState::Saved;
};

// Reads the stored progress when it starts, as the real start-up scene does.
class LoadsProgress : public Controller {
public:
    void Start() override { LoadStoredProgress(engine()); }
};

class ProgressKeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        Config::ResetToProcessStart();
        store.SetInt(kCoinsKey, 45);
        store.SetInt(kEasyLevelKey, 4);
        scenes.Add("Startup", [](SceneBuilder& b) { b.AddController<LoadsProgress>(b.AddObject("Start"), "Loads"); });
        // A damaged start-up scene: its controller that loads the progress is gone.
        scenes.Add("BareStartup", [](SceneBuilder& b) { b.AddObject("Start"); });
        // A button that changes the progress twice within one frame, as a
        // pair's coins and a level won can.
        scenes.Add("Board", [](SceneBuilder& b) {
            testing::AddButton(b, "Win", {0, 0, 0}, [] {
                Config::CoinsCount += 5;
                Config::EasylevelCount += 1;
            });
        });
        HeadlessDriver::Options options;
        options.store = &store;
        driver = std::make_unique<HeadlessDriver>(scenes, registry, options);
        keeper = &ProgressKeeper::Of(driver->engine());
    }
    void TearDown() override { Config::ResetToProcessStart(); }

    FlakyStore store;
    ScriptedSceneSource scenes;
    ControllerRegistry registry;
    std::unique_ptr<HeadlessDriver> driver;
    ProgressKeeper* keeper = nullptr;
};

TEST_F(ProgressKeeperTest, WritesNothingBeforeTheStartupSceneHasLoadedTheStoredValues) {
    Config::CoinsCount = 7;
    driver->StepFrames(3);
    driver->app().background_notice().Send();
    EXPECT_EQ(store.commit_count(), 0);
    EXPECT_EQ(store.GetInt(kCoinsKey, 0), 45);

    driver->Load("Startup");
    driver->StepFrames(3);
    EXPECT_TRUE(keeper->loaded());
    EXPECT_EQ(Config::CoinsCount, 45);
    EXPECT_EQ(store.commit_count(), 0);  // what was loaded is what is stored
}

TEST_F(ProgressKeeperTest, SavesAtTheEndOfTheFrameOfAChangeOnceAndNotAgainWithoutOne) {
    driver->Load("Startup");
    driver->Load("Board");
    ASSERT_EQ(store.commit_count(), 0);

    ASSERT_TRUE(driver->Tap("Win"));  // two changes in that one frame
    EXPECT_EQ(store.commit_count(), 1);
    EXPECT_EQ(store.GetInt(kCoinsKey, 0), 50);
    EXPECT_EQ(store.GetInt(kEasyLevelKey, 0), 5);

    driver->StepFrames(10);
    EXPECT_EQ(store.commit_count(), 1);
}

// Each of the four stored values, changed alone, is saved under its key.
struct StoredField {
    std::int32_t* field;
    const char* key;
};

class ProgressKeeperFieldTest : public ProgressKeeperTest, public ::testing::WithParamInterface<StoredField> {};

TEST_P(ProgressKeeperFieldTest, AChangeOfThisValueAloneIsSaved) {
    driver->Load("Startup");
    *GetParam().field = 99;
    driver->Step();
    EXPECT_EQ(store.commit_count(), 1);
    EXPECT_EQ(store.GetInt(GetParam().key, 0), 99);
}

INSTANTIATE_TEST_SUITE_P(FourValues, ProgressKeeperFieldTest,
                         ::testing::Values(StoredField{&Config::CoinsCount, kCoinsKey},
                                           StoredField{&Config::EasylevelCount, kEasyLevelKey},
                                           StoredField{&Config::NormallevelCount, kNormalLevelKey},
                                           StoredField{&Config::HardlevelCount, kHardLevelKey}));

TEST_F(ProgressKeeperTest, SavesWhenTheGameGoesToTheBackgroundAndWhenItQuits) {
    driver->Load("Startup");
    driver->app().background_notice().Send();
    EXPECT_EQ(store.commit_count(), 1);
    driver->engine().Shutdown();
    EXPECT_EQ(store.commit_count(), 2);
    EXPECT_EQ(store.GetInt(kEasyLevelKey, 0), 4);
}

// A save that failed is tried again every few seconds of play, with or
// without a new change, so room freed later saves what was earned meanwhile.
TEST_F(ProgressKeeperTest, AFailedSaveIsTriedAgainEveryFewSecondsUntilItWorks) {
    driver->Load("Startup");
    driver->Load("Board");
    store.full = true;
    ASSERT_TRUE(driver->Tap("Win"));
    EXPECT_EQ(store.attempts, 1);

    driver->StepFrames(10 * 60);
    EXPECT_EQ(store.attempts, 1 + 3) << "tried again at 3, 6 and 9 s, and not in between";
    EXPECT_EQ(store.commit_count(), 0);

    store.full = false;
    driver->StepFrames(3 * 60);
    EXPECT_EQ(store.commit_count(), 1);
    EXPECT_EQ(store.GetInt(kCoinsKey, 0), 50);
    EXPECT_EQ(store.GetInt(kEasyLevelKey, 0), 5);

    const int attempts = store.attempts;
    driver->StepFrames(10 * 60);
    EXPECT_EQ(store.attempts, attempts) << "nothing left to save";
}

// Going to the background and the quit may be the last moments the game
// has: a failed save is tried then at once, whatever the wait.
TEST_F(ProgressKeeperTest, AFailedSaveIsTriedAgainAtOnceInTheBackgroundAndAtTheQuit) {
    driver->Load("Startup");
    driver->Load("Board");
    store.full = true;
    ASSERT_TRUE(driver->Tap("Win"));
    store.full = false;
    driver->app().background_notice().Send();
    EXPECT_EQ(store.commit_count(), 1);

    store.full = true;
    ASSERT_TRUE(driver->Tap("Win"));
    store.full = false;
    driver->engine().Shutdown();
    EXPECT_EQ(store.commit_count(), 2);
    EXPECT_EQ(store.GetInt(kCoinsKey, 0), 55);
}

int SavedReports(HeadlessDriver& driver) {
    const auto& lines = driver.captured_log().lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("debug: progress saved: ");
    }));
}

// The frames go on while the disk takes its time; the next save begins only
// once the last has landed, and holds everything changed meanwhile.
TEST_F(ProgressKeeperTest, ChangesMadeWhileASaveIsOnItsWayGoInTheNextSaveBegunOnceItLands) {
    store.in_background = true;
    driver->Load("Startup");
    driver->Load("Board");
    ASSERT_TRUE(driver->Tap("Win"));
    ASSERT_TRUE(driver->Tap("Win"));
    driver->StepFrames(60);
    EXPECT_EQ(store.begun, std::vector<int>{50});
    EXPECT_EQ(SavedReports(*driver), 0) << "not saved until the disk has it";

    store.Land(true);
    driver->Step();
    EXPECT_EQ(SavedReports(*driver), 1);
    EXPECT_EQ(store.begun, (std::vector<int>{50, 55}));
    store.Land(true);
    driver->StepFrames(60);
    EXPECT_EQ(store.begun.size(), 2u) << "nothing left to save";
    EXPECT_EQ(SavedReports(*driver), 2);
}

TEST_F(ProgressKeeperTest, ABackgroundSaveTheDiskTurnsDownIsTriedAgainAfterTheRetryWait) {
    store.in_background = true;
    driver->Load("Startup");
    driver->Load("Board");
    ASSERT_TRUE(driver->Tap("Win"));
    driver->StepFrames(10);
    store.Land(false);
    driver->Step();
    const int first_try = store.attempts;
    driver->StepFrames(3 * 60 - 2);
    EXPECT_EQ(store.attempts, first_try) << "not before 3 s";
    driver->StepFrames(2);
    EXPECT_EQ(store.attempts, first_try + 1);
    store.Land(true);
    driver->Step();
    EXPECT_EQ(SavedReports(*driver), 1);
}

// The quit may be the last moment the game has: it saves in the call what
// the save on its way does not hold.
TEST_F(ProgressKeeperTest, TheQuitSavesInTheCallWhileABackgroundSaveIsOnItsWay) {
    store.in_background = true;
    driver->Load("Startup");
    driver->Load("Board");
    ASSERT_TRUE(driver->Tap("Win"));
    ASSERT_TRUE(driver->Tap("Win"));
    driver->engine().Shutdown();
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt(kCoinsKey, 0), 55);
    EXPECT_EQ(SavedReports(*driver), 1);
}

TEST_F(ProgressKeeperTest, AStartupSceneThatNeverLoadsTheProgressNeverSavesOverIt) {
    driver->Load("BareStartup");
    driver->Load("Board");
    ASSERT_TRUE(driver->Tap("Win"));
    driver->app().background_notice().Send();
    EXPECT_FALSE(SaveData(driver->engine()));
    driver->engine().Shutdown();

    EXPECT_EQ(store.commit_count(), 0);
    EXPECT_EQ(store.GetInt(kCoinsKey, 0), 45);
    EXPECT_EQ(store.GetInt(kEasyLevelKey, 0), 4);
    const auto& lines = driver->captured_log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("progress not saved") != std::string::npos; }),
              1);
}

}  // namespace
}  // namespace meadow
