/*
 * Holds a save still halfway to the disk and checks what a FileStore reports, and what the
 * progress file contains, before and after it lands. BeginCommit hands the save to HeldDisk, whose
 * Take blocks until the test calls LetThrough; CommitProgress, polled by Landed, answers Writing
 * until the outcome is in. Tests call WaitForSaves before they judge a save on its way, and
 * LetThrough before Landed. The fixture owns the disk and the log, so both outlive the store that
 * a test opens.
 */
#include "platform/store/file_store.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace meadow {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// A disk that holds every save until the test lets them through, as a busy
// disk holds its syncs; then it writes them for real, or turns them down.
class HeldDisk {
public:
    SaveWrite Write() {
        return [this](const SaveJob& job) { return Take(job); };
    }
    // Returns once `count` saves have reached the disk.
    void WaitForSaves(int count) {
        std::unique_lock lock(mutex_);
        // The count is of saves since the disk was made, not of those now held: saves_ never goes
        // down.
        changed_.wait_for(lock, kPatience, [&] { return saves_ >= count; });
    }
    // The disk stays open from here on, so later saves pass Take without waiting. Both flags
    // change under one lock, so Take never sees the disk open with an old answer.
    void LetThrough(bool works = true) {
        std::lock_guard lock(mutex_);
        open_ = true;
        works_ = works;
        changed_.notify_all();
    }

private:
    // Only a test that never lets the disk go waits this long, and fails.
    static constexpr std::chrono::seconds kPatience{10};

    SaveOutcome Take(const SaveJob& job) {
        std::unique_lock lock(mutex_);
        ++saves_;
        changed_.notify_all();
        if (!changed_.wait_for(lock, kPatience, [this] { return open_; }))
            return {job.generation, "held", "the test never let the save through"};
        if (!works_) return {job.generation, "sync-temp:5", "cannot save progress: sync failed: Input/output error"};
        // The real write runs without the lock, so the test can still call WaitForSaves or
        // LetThrough meanwhile.
        lock.unlock();
        return WriteSaveToDisk(job);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    int saves_ = 0;
    bool open_ = false;
    bool works_ = true;
};

class BackgroundSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.empty()) << "no scratch folder";
        WriteBytes(file(), kBefore);
    }
    fs::path file() const { return folder_ / "progress.txt"; }
    FileStore OpenStore() {
        return FileStore(folder_, "progress.txt", captured_.log(), FileStore::Saving::OnWriterThread, disk_.Write());
    }
    // Until the store has heard from the disk, which the test let through.
    static SaveState Landed(FileStore& store) {
        SaveState state = store.CommitProgress();
        // Ends only when the state is no longer Writing. A disk still held would keep this
        // spinning until Take gives up after its ten seconds.
        for (; state == SaveState::Writing; state = store.CommitProgress()) std::this_thread::yield();
        return state;
    }
    int ErrorLines() const {
        int n = 0;
        for (const auto& line : captured_.lines()) n += line.starts_with("error:") ? 1 : 0;
        return n;
    }

    static constexpr const char* kBefore = "# Memory Meadow progress\ncoins=5\n";
    testing::ScratchFolder scratch_{"background-save"};
    // Initialised from scratch_, so it must stay declared after it.
    const fs::path folder_ = scratch_.path();
    CapturedLog captured_;
    HeldDisk disk_;
};

TEST_F(BackgroundSaveTest, TheCallReturnsWhileTheDiskHoldsTheSaveAndTheChangeCountsOnlyOnceItLands) {
    FileStore store = OpenStore();
    store.SetInt("coins", 9);
    EXPECT_EQ(store.BeginCommit(), SaveState::Writing);
    // Without this wait, Writing below could merely mean that the save had not reached the disk
    // yet.
    disk_.WaitForSaves(1);
    EXPECT_EQ(store.CommitProgress(), SaveState::Writing);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(ReadBytes(file()), kBefore);

    disk_.LetThrough();
    EXPECT_EQ(Landed(store), SaveState::Saved);
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\ncoins=9\n");
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(BackgroundSaveTest, AChangeMadeWhileASaveIsOnItsWayStaysUnsavedUntilTheNextSaveLands) {
    FileStore store = OpenStore();
    store.SetInt("coins", 1);
    ASSERT_EQ(store.BeginCommit(), SaveState::Writing);
    disk_.WaitForSaves(1);
    // The held save already carries coins=1, so this change belongs to the next one. Saved then
    // speaks of the landed save only, and HasUnsavedChanges stays true for the 2.
    store.SetInt("coins", 2);
    disk_.LetThrough();
    EXPECT_EQ(Landed(store), SaveState::Saved);
    EXPECT_TRUE(store.HasUnsavedChanges()) << "the disk holds 1, not 2";
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\ncoins=1\n");

    EXPECT_TRUE(store.Commit());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\ncoins=2\n");
}

// The quit and going to the background commit: they wait for the save on
// its way, then save what came since.
TEST_F(BackgroundSaveTest, ACommitWaitsForTheSaveOnItsWayAndThenSavesTheLatest) {
    FileStore store = OpenStore();
    store.SetInt("coins", 1);
    ASSERT_EQ(store.BeginCommit(), SaveState::Writing);
    store.SetInt("coins", 2);
    disk_.WaitForSaves(1);
    // Commit blocks this thread until the held save is through, so another thread has to open the
    // disk. The check after it is an EXPECT, which does not leave the test, so the join is always
    // reached.
    std::thread later([this] { disk_.LetThrough(); });
    EXPECT_TRUE(store.Commit());
    later.join();
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\ncoins=2\n");
}

TEST_F(BackgroundSaveTest, ASaveTheDiskTurnsDownIsLoggedOnceAndLeavesTheChangeUnsaved) {
    FileStore store = OpenStore();
    store.SetInt("coins", 9);
    disk_.LetThrough(false);
    ASSERT_EQ(store.BeginCommit(), SaveState::Writing);
    EXPECT_EQ(Landed(store), SaveState::Failed);
    ASSERT_EQ(store.BeginCommit(), SaveState::Writing);
    EXPECT_EQ(Landed(store), SaveState::Failed);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_TRUE(captured_.Contains("error: cannot save progress: sync failed"));
    EXPECT_EQ(ReadBytes(file()), kBefore);

    disk_.LetThrough(true);
    // No new SetInt is needed: coins=9 is still pending from the two failed saves, and this one
    // carries it.
    ASSERT_EQ(store.BeginCommit(), SaveState::Writing);
    EXPECT_EQ(Landed(store), SaveState::Saved);
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_TRUE(captured_.Contains("info: progress saved to \"" + file().string() + "\" again"));
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\ncoins=9\n");
}

}  // namespace
}  // namespace meadow
