// A second copy of the game started on a data folder in use: the store it
// gets keeps nothing, and the window's screen says so and closes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/app/app_services.h"
#include "platform/headless/headless_driver.h"
#include "platform/host/already_open_screen.h"
#include "platform/host/host_start.h"
#include "platform/scene/controller_registry.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;

TEST(AlreadyOpenTest, TheSecondStoreOnAFolderInUseKeepsNothingAndLeavesTheFileAlone) {
    const testing::ScratchFolder scratch("host");
    const fs::path& folder = scratch.path();
    ASSERT_FALSE(folder.empty()) << "no scratch folder";
    CapturedLog captured;
    {
        // The first store has to stay alive for the whole block, as the folder counts as in use
        // only while it is held.
        ProgressStore first = OpenProgressStore(folder, captured.log());
        first.store->SetInt("RemainCoins", 35);
        ASSERT_TRUE(first.store->Commit());
        // Read after the commit, so these bytes are the reference for the comparison at the end of
        // the block.
        const std::string saved = ReadBytes(folder / "progress.txt");

        ProgressStore second = OpenProgressStore(folder, captured.log());
        EXPECT_FALSE(first.already_open);
        EXPECT_TRUE(second.already_open);
        EXPECT_EQ(second.place, (folder / "progress.txt").string());
        // The coins are in the file by now, but the second store starts empty instead of reading
        // them.
        EXPECT_FALSE(second.store->HasKey("RemainCoins"));
        second.store->SetInt("RemainCoins", 99);
        // The result is not checked: what matters is that the file's bytes stay the same after a
        // write of 99 and a commit.
        second.store->Commit();
        EXPECT_EQ(ReadBytes(folder / "progress.txt"), saved);
    }
    // Once the first copy is gone, the folder is free again.
    EXPECT_FALSE(OpenProgressStore(folder, captured.log()).already_open);
}

TEST(AlreadyOpenTest, TheScreenSaysSoAndItsButtonClosesTheGame) {
    ScriptedSceneSource scenes;
    AddAlreadyOpenScreen(scenes, "/home/ana/progress.txt");
    ControllerRegistry registry;
    HeadlessDriver driver(scenes, registry);
    driver.Load(kAlreadyOpenScene);
    ASSERT_EQ(driver.engine().scenes().active_scene_name(), kAlreadyOpenScene);
    const SceneObject* line = driver.Find("ErrorLine");
    // Both the object and its text may be absent, so both are asserted before the text is read.
    ASSERT_TRUE(line && line->text);
    EXPECT_NE(line->text->text.find("Memory Meadow is already"), std::string::npos);

    // Checked before the tap as well, so that the quit request is known to come from the button.
    EXPECT_FALSE(driver.app().quit_requested());
    ASSERT_TRUE(driver.Tap("Btn_Quit"));
    EXPECT_TRUE(driver.app().quit_requested());
}

}  // namespace
}  // namespace meadow
