/*
 * Opens a FileStore on a scratch folder prepared with good, damaged, missing, blocked or planted
 * files, then checks three things: the values it returns, the lines it logs and the exact bytes
 * left on disk. Much of the work happens while a store is opened: it takes the folder for itself,
 * clears cut-off saves, reads the file, keeps a damaged one aside and saves what it rescued. Later
 * changes reach the disk through Commit, or when GetIntWithin drops a value. Because a folder
 * serves one store at a time, tests close a store, often by an inner block, before they open the
 * next on the same folder.
 */
#include "platform/store/file_store.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace meadow {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// Bytes a crashed disk might leave behind: NULs, high bytes, stray newlines.
std::string BinaryGarbage(unsigned char salt) {
    std::string bytes;
    // As 37 and 256 share no factor, 256 steps in a row give each byte value once, and 600 steps
    // give each at least twice. The salt shifts the start: salt 1 begins 1, 38, 75 and salt 2
    // begins 2, 39, 76, so two damaged files can be told apart by their bytes.
    for (int i = 0; i < 600; ++i) bytes += static_cast<char>((i * 37 + salt) % 256);
    return bytes;
}

int CountLines(const CapturedLog& captured, std::string_view prefix) {
    int n = 0;
    for (const auto& line : captured.lines()) n += line.starts_with(prefix) ? 1 : 0;
    return n;
}

// Unlike CountLines, this finds the text anywhere in a line. A line that holds it twice still
// counts once.
int CountLinesHolding(const CapturedLog& captured, std::string_view part) {
    int n = 0;
    for (const auto& line : captured.lines()) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

// The names in the folder of the files a save writes first.
std::vector<std::string> TemporaryFiles(const fs::path& folder) {
    std::vector<std::string> names;
    // The prefix matches the plain name as well as those with a process and a number after it. The
    // folder must exist, as the iterator throws otherwise.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".progress.txt.tmp"))
            names.push_back(entry.path().filename().string());
    return names;
}

// A full disk, for as long as it lives: no file can grow by a single byte
// (a write fails with "File too large"), though names can still be made.
class FullDisk {
public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        // Must come before the limit is set: by default SIGXFSZ ends the process, and only when it
        // is ignored does the write return an error that the store can log.
        ignored_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops to zero. The hard limit stays as it was, so the destructor may
        // raise the soft one again without special rights.
        const rlimit none{0, before_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    // The limit goes back first and the signal second, so there is no moment when a write could
    // meet the zero limit with the old signal handling. Both belong to the whole process, so tests
    // keep a FullDisk in a short block of its own.
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, ignored_);
    }
    // A copy would put the limit and the signal back a second time, perhaps while another FullDisk
    // still counts on them.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit before_{};
    void (*ignored_)(int) = nullptr;
};

class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()) << "no scratch folder"; }

    fs::path file() const { return folder_ / "progress.txt"; }

    testing::ScratchFolder scratch_{"store"};
    // Reads scratch_, so it has to be declared after it.
    const fs::path folder_ = scratch_.path();
    CapturedLog captured_;
};

TEST_F(FileStoreTest, RoundTripThroughAFileInANewFolder) {
    // Neither "saves" nor "meadow" exists yet, so the store has to create both levels.
    const fs::path data = folder_ / "saves" / "meadow";
    {
        FileStore store(data, captured_.log());
        // The keys are set out of order on purpose: the file below lists them sorted, so the same
        // values give the same bytes whatever the order of the calls. INT_MIN and INT_MAX are the
        // last values that still fit.
        store.SetInt("level.hard", INT_MIN);
        store.SetInt("coins", 12);
        store.SetInt("level.easy", INT_MAX);
        ASSERT_TRUE(store.Commit());
    }
    EXPECT_EQ(ReadBytes(data / "progress.txt"),
              "# Memory Meadow progress\ncoins=12\nlevel.easy=2147483647\nlevel.hard=-2147483648\n");
    EXPECT_TRUE(TemporaryFiles(data).empty());

    FileStore reread(data, captured_.log());
    EXPECT_EQ(reread.GetInt("coins", 0), 12);
    EXPECT_EQ(reread.GetInt("level.easy", 0), INT_MAX);
    EXPECT_EQ(reread.GetInt("level.hard", 0), INT_MIN);
}

TEST_F(FileStoreTest, MissingFileIsEmptyAndNotDamaged) {
    FileStore store(folder_, captured_.log());
    EXPECT_FALSE(store.HasKey("coins"));
    // The default comes back unchanged, which tells a missing key from a stored zero.
    EXPECT_EQ(store.GetInt("coins", 7), 7);
    EXPECT_TRUE(captured_.Contains("info: no saved progress"));
    EXPECT_FALSE(fs::exists(folder_ / "progress.txt.damaged-1"));
}

TEST_F(FileStoreTest, HandWrittenFileWithCommentsAndBlankLinesIsClean) {
    // Covers what a text editor may leave: a Windows line end after -0, a line of two spaces,
    // leading zeros, and both kinds of dash in keys. The defaults asked for below differ from the
    // stored values, so a line that was skipped would show.
    WriteBytes(file(), "# Memory Meadow progress\n\n# by hand\ncoins=-0\r\n  \nlevel_easy=007\nlevel-hard=3\n");
    FileStore store(folder_, captured_.log());
    EXPECT_EQ(store.GetInt("coins", 1), 0);
    EXPECT_EQ(store.GetInt("level_easy", 0), 7);
    EXPECT_EQ(store.GetInt("level-hard", 0), 3);
    EXPECT_FALSE(fs::exists(folder_ / "progress.txt.damaged-1"));
    EXPECT_EQ(CountLines(captured_, "warning:"), 0);
}

TEST_F(FileStoreTest, SetIntWithoutCommitLeavesTheDiskAlone) {
    const std::string before = "# Memory Meadow progress\ncoins=5\n";
    WriteBytes(file(), before);
    const fs::path missing = folder_ / "not-yet";
    {
        FileStore store(folder_, captured_.log());
        // Two stores may be open at once here because each has its own folder.
        FileStore fresh(missing, captured_.log());
        store.SetInt("coins", 9);
        fresh.SetInt("coins", 9);
        EXPECT_EQ(store.GetInt("coins", 0), 9);
    }
    // Both stores are gone by now, so this also shows that closing a store does not save what was
    // never committed.
    EXPECT_EQ(ReadBytes(file()), before);
    EXPECT_FALSE(fs::exists(missing / "progress.txt"));
}

TEST_F(FileStoreTest, FailedWriteKeepsThePreviousFileAndLogsOncePerFailure) {
    const std::string before = "# Memory Meadow progress\ncoins=5\n";
    WriteBytes(file(), before);
    // Held by pointer so that the test can close the store midway and open another on the same
    // folder.
    auto store = std::make_unique<FileStore>(folder_, captured_.log());
    store->SetInt("coins", 9);
    {
        FullDisk full;
        EXPECT_FALSE(store->Commit());
        // The second failure in a row adds no line, hence the single error counted below.
        EXPECT_FALSE(store->Commit());
    }
    EXPECT_EQ(CountLines(captured_, "error:"), 1);
    EXPECT_TRUE(
        captured_.Contains("error: cannot save progress: write of \"" + (folder_ / ".progress.txt.tmp-").string()));
    EXPECT_TRUE(captured_.Contains("File too large"));
    EXPECT_TRUE(TemporaryFiles(folder_).empty());
    EXPECT_EQ(ReadBytes(file()), before);

    // Once saving works again, a new failure is worth a new line.
    EXPECT_TRUE(store->Commit());
    store->SetInt("coins", 10);
    {
        FullDisk full;
        EXPECT_FALSE(store->Commit());
    }
    EXPECT_EQ(CountLines(captured_, "error:"), 2);
    store.reset();
    // The answer is 9 and not 10: the 10 was refused by the full disk, and closing the store did
    // not try it again.
    EXPECT_EQ(FileStore(folder_, captured_.log()).GetInt("coins", 0), 9);
}

// However many saves failed before, the first that works says so, once.
TEST_F(FileStoreTest, SavingThatWorksAgainAfterFailuresSaysSoOnce) {
    const fs::path blocker = folder_ / "blocker";
    WriteBytes(blocker, "a file where the data folder should be");
    // A folder cannot be made beneath a regular file, so each commit fails until the blocker is
    // removed.
    FileStore store(blocker / "data", captured_.log());
    store.SetInt("coins", 1);
    EXPECT_FALSE(store.Commit());
    store.SetInt("coins", 2);
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(CountLines(captured_, "error: cannot save progress: cannot create folder"), 1);

    fs::remove(blocker);
    EXPECT_TRUE(store.Commit());
    store.SetInt("coins", 3);
    EXPECT_TRUE(store.Commit());
    // Two saves worked after the failures, but only the first of them is announced.
    EXPECT_EQ(CountLinesHolding(captured_, "\" again"), 1);
    EXPECT_EQ(ReadBytes(blocker / "data" / "progress.txt"), "# Memory Meadow progress\ncoins=3\n");
}

TEST_F(FileStoreTest, GarbageReadsAsEmptyAndEachDamagedFileIsKeptAside) {
    const std::string first = BinaryGarbage(1);
    const std::string second = BinaryGarbage(2);
    WriteBytes(file(), first);
    {
        FileStore store(folder_, captured_.log());
        EXPECT_FALSE(store.HasKey("coins"));
    }
    EXPECT_TRUE(captured_.Contains("warning: saved progress \"" + file().string() + "\" is damaged"));
    EXPECT_EQ(ReadBytes(folder_ / "progress.txt.damaged-1"), first);
    // A clean file is back at once, holding what could be read: nothing.
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\n");

    // The block above has closed the first store, so the next one may take the folder and find
    // this second damaged file.
    WriteBytes(file(), second);
    FileStore store(folder_, captured_.log());
    EXPECT_EQ(ReadBytes(folder_ / "progress.txt.damaged-1"), first);
    // The copy takes the next free number, so the one kept earlier is not overwritten.
    EXPECT_EQ(ReadBytes(folder_ / "progress.txt.damaged-2"), second);
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\n");
}

// Files a crash or a full disk leaves: cut short or cut to nothing. The
// values before the cut are used and saved again at once, so a run that is
// ended before its first save still finds them.
struct DamagedFile {
    const char* name;
    const char* content;
    // Part of a logged line, while rescued is the whole file expected after the store has opened.
    const char* complaint;
    const char* rescued;
    // GoogleTest finds this through the argument's type and prints the short name in place of the
    // raw pointers.
    friend void PrintTo(const DamagedFile& file, std::ostream* out) { *out << file.name; }
};

class FileStoreDamagedFileTest : public FileStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(FileStoreDamagedFileTest, KeepsTheOriginalAsideAndSavesWhatReadCleanlyAtOnce) {
    const std::string content = GetParam().content;
    WriteBytes(file(), content);
    {
        FileStore store(folder_, captured_.log());
        // The default of -1 cannot be mistaken for the stored 5.
        EXPECT_EQ(store.GetInt("coins", -1), 5);
        // A last line without its newline is not believed: "level_easy=3" could be the start of
        // 35. Using it might hand back a wrong number that looks right.
        EXPECT_FALSE(store.HasKey("level_easy"));
    }
    EXPECT_TRUE(captured_.Contains(GetParam().complaint));
    EXPECT_EQ(ReadBytes(folder_ / "progress.txt.damaged-1"), content);
    // No Commit was called, so these bytes were written while the store was being opened.
    EXPECT_EQ(ReadBytes(file()), GetParam().rescued);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileStoreDamagedFileTest,
    ::testing::Values(
        DamagedFile{"CutInANumber", "# Memory Meadow progress\ncoins=5\nlevel_easy=3", "line 3: cut short",
                    "# Memory Meadow progress\ncoins=5\n"},
        DamagedFile{"CutInAKey", "# Memory Meadow progress\ncoins=5\nlevel_ea", "line 3: cut short",
                    "# Memory Meadow progress\ncoins=5\n"},
        DamagedFile{"WithoutItsHeader", "coins=5\n", "line 1: not the header",
                    "# Memory Meadow progress\ncoins=5\n"}));

TEST_F(FileStoreTest, EmptyFileIsDamagedAndKeptAside) {
    // A file of no bytes is not the same as no file: the missing one is taken as a first start,
    // this one as damage.
    WriteBytes(file(), "");
    FileStore store(folder_, captured_.log());
    EXPECT_TRUE(captured_.Contains("is damaged: the file is empty"));
    EXPECT_TRUE(fs::is_regular_file(folder_ / "progress.txt.damaged-1"));
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\n");
}

TEST_F(FileStoreTest, DamagedFileThatCannotBeMovedAsideIsNeverSavedOverAndSaysSoOnce) {
    // Room for the file's own name, none for ".damaged-1" after it.
    const std::string longName(250, 'p');
    // The key given twice is what makes this file damaged. The first value, 5, is the one used.
    const std::string content = "# Memory Meadow progress\ncoins=5\ncoins=6\n";
    WriteBytes(folder_ / longName, content);
    FileStore store(folder_, longName, captured_.log());
    EXPECT_EQ(store.GetInt("coins", 0), 5);
    store.SetInt("coins", 9);
    // The store refuses rather than replace the only record of the second value, 6. Opening and
    // both commits together log a single error.
    EXPECT_FALSE(store.Commit());
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(CountLines(captured_, "error:"), 1);
    EXPECT_TRUE(captured_.Contains("could not be moved aside (File name too long), and it is never saved over"));
    EXPECT_EQ(ReadBytes(folder_ / longName), content);
}

// Saves cut off by the end of a game, by this version (its names carry the
// process) and by older ones (one name for every save).
class FileStoreCutOffSaveTest : public FileStoreTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FileStoreCutOffSaveTest, IsClearedAwayAndTheLastSaveRead) {
    WriteBytes(file(), "# Memory Meadow progress\ncoins=5\n");
    WriteBytes(folder_ / GetParam(), "# Memory Meadow progress\nco");
    // Starts like a temporary file's name but is a folder, so the clearing at the start must pass
    // it by.
    fs::create_directory(folder_ / ".progress.txt.tmp-not-ours");
    FileStore store(folder_, captured_.log());
    EXPECT_EQ(store.GetInt("coins", 0), 5);
    // Nothing was committed, so opening the store alone has removed the leftover.
    EXPECT_FALSE(fs::exists(folder_ / GetParam()));
    EXPECT_TRUE(captured_.Contains("a save cut off when the game last ended"));
    EXPECT_FALSE(fs::exists(folder_ / "progress.txt.damaged-1"));
    EXPECT_TRUE(fs::is_directory(folder_ / ".progress.txt.tmp-not-ours")) << "a folder is never a save of ours";
}

INSTANTIATE_TEST_SUITE_P(Names, FileStoreCutOffSaveTest,
                         ::testing::Values(".progress.txt.tmp", ".progress.txt.tmp-4242-7"));

// Two copies of the game on one data folder (a double click on the menu
// entry): the second leaves the folder to the first, which saves as ever.
TEST_F(FileStoreTest, ASecondStoreOnAFolderInUseNeitherReadsNorWritesIt) {
    WriteBytes(file(), "# Memory Meadow progress\ncoins=5\n");
    // The order matters: whichever store opens first holds the folder for as long as it lives.
    FileStore first(folder_, captured_.log());
    FileStore second(folder_, captured_.log());
    EXPECT_TRUE(second.held_by_another_copy());
    EXPECT_FALSE(first.held_by_another_copy());
    // The file does hold coins=5, so a missing key here means that the second store did not load
    // it.
    EXPECT_FALSE(second.HasKey("coins"));
    EXPECT_EQ(CountLinesHolding(captured_, "warning: another copy of the game is using the data folder"), 1);

    second.SetInt("coins", 99);
    EXPECT_FALSE(second.Commit());
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\ncoins=5\n");
    first.SetInt("coins", 6);
    EXPECT_TRUE(first.Commit());
    // A finished save does not release the folder. The second store is still refused, and its 99
    // never reaches the file.
    EXPECT_FALSE(second.Commit());
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\ncoins=6\n");
}

TEST_F(FileStoreTest, TheFolderIsFreeForTheNextStoreOnceTheOneUsingItIsGone) {
    {
        FileStore first(folder_, captured_.log());
        first.SetInt("coins", 6);
        ASSERT_TRUE(first.Commit());
    }
    FileStore next(folder_, captured_.log());
    EXPECT_FALSE(next.held_by_another_copy());
    EXPECT_EQ(next.GetInt("coins", 0), 6);
    next.SetInt("coins", 7);
    EXPECT_TRUE(next.Commit());
}

// A damaged file is found on a full disk, or the game is ended the moment
// after: the file stays in place, readable, until the values rescued from
// it are saved over it, and its bytes are kept aside once.
TEST_F(FileStoreTest, ADamagedFileStaysReadableUntilTheRescuedValuesAreSaved) {
    // The last line lacks its newline, so level is dropped and coins=5 is the one value to rescue.
    const std::string damaged = "# Memory Meadow progress\ncoins=5\nlevel=3";
    WriteBytes(file(), damaged);
    {
        // Declared before the store, so it is destroyed after it: the disk stays full until the
        // store has closed.
        FullDisk full;
        FileStore store(folder_, captured_.log());
        EXPECT_EQ(store.GetInt("coins", 0), 5);
    }
    EXPECT_TRUE(captured_.Contains("error: cannot save progress"));
    EXPECT_EQ(ReadBytes(file()), damaged);
    // No byte could be written on the full disk, so the copy has to come from something like a
    // second name for the same file. A plain move would have left nothing at the first name.
    EXPECT_EQ(ReadBytes(folder_ / "progress.txt.damaged-1"), damaged);

    FileStore next(folder_, captured_.log());
    EXPECT_EQ(next.GetInt("coins", 0), 5);
    // With room on the disk again, opening the folder is enough to save the rescued value.
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\ncoins=5\n");
    EXPECT_EQ(ReadBytes(folder_ / "progress.txt.damaged-1"), damaged);
    EXPECT_FALSE(fs::exists(folder_ / "progress.txt.damaged-2")) << "the same bytes kept twice";
}

// An older game moved a damaged file aside before saving what it rescued,
// and could not save: the newest damaged copy is all there is, and what
// reads cleanly in it is the child's progress.
TEST_F(FileStoreTest, WithoutItsFileTheNewestDamagedCopyIsReadForWhatReadsCleanly) {
    const std::string oldest = BinaryGarbage(3);
    const std::string older = "# Memory Meadow progress\ncoins=1\n";
    const std::string newest = "# Memory Meadow progress\ncoins=7\nlevel=4";
    WriteBytes(folder_ / "progress.txt.damaged-1", oldest);
    WriteBytes(folder_ / "progress.txt.damaged-2", older);
    // Newest means the highest number, not the last in text order, where "10" would sort before
    // "2". The expected 7 comes from this copy, not from the 1 in copy 2.
    WriteBytes(folder_ / "progress.txt.damaged-10", newest);
    // A link with a higher number still must not be picked: followed, it would lead to copy 2 and
    // give coins=1.
    fs::create_symlink(folder_ / "progress.txt.damaged-2", folder_ / "progress.txt.damaged-11");
    {
        FileStore store(folder_, captured_.log());
        EXPECT_EQ(store.GetInt("coins", 0), 7);
        EXPECT_FALSE(store.HasKey("level"));
    }
    EXPECT_TRUE(captured_.Contains("warning: no saved progress at \"" + file().string() +
                                   "\", but its damaged copy \"" + (folder_ / "progress.txt.damaged-10").string()));
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\ncoins=7\n");
    EXPECT_EQ(ReadBytes(folder_ / "progress.txt.damaged-1"), oldest);
    EXPECT_EQ(ReadBytes(folder_ / "progress.txt.damaged-2"), older);
    EXPECT_EQ(ReadBytes(folder_ / "progress.txt.damaged-10"), newest);
    // The bytes read are already kept in copy 10, so saving the rescued value adds no further
    // copy.
    EXPECT_FALSE(fs::exists(folder_ / "progress.txt.damaged-12"));
}

// The file as read is the only record of a value the game cannot use.
TEST_F(FileStoreTest, ValueOutsideItsRangeIsDroppedAndItsFileKeptAside) {
    const std::string content = "# Memory Meadow progress\ncoins=2147483640\nlevel=4\nstars=-9\n";
    WriteBytes(file(), content);
    FileStore store(folder_, captured_.log());
    // A value within its range changes nothing on disk. The bad coins value goes unnoticed until
    // it is asked for, since ranges are known only to the caller.
    EXPECT_EQ(store.GetIntWithin("level", 1, {1, 10}), 4);
    EXPECT_FALSE(fs::exists(folder_ / "progress.txt.damaged-1"));

    // 2147483640 fits an int, so the file itself read cleanly; only the range 0..1000 rules it
    // out. The call returns the default, drops the key, keeps the file as read aside and saves the
    // rest, all without a Commit.
    EXPECT_EQ(store.GetIntWithin("coins", 0, {0, 1000}), 0);
    EXPECT_TRUE(captured_.Contains("warning: saved value coins=2147483640 is outside 0..1000; using 0 instead"));
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(ReadBytes(folder_ / "progress.txt.damaged-1"), content);
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\nlevel=4\nstars=-9\n");

    // The file on disk is now the store's own: it is saved over, not kept.
    EXPECT_EQ(store.GetIntWithin("stars", 0, {0, 3}), 0);
    EXPECT_FALSE(fs::exists(folder_ / "progress.txt.damaged-2"));
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\nlevel=4\n");
}

TEST_F(FileStoreTest, OversizedFileIsDamaged) {
    // The first line takes 8 bytes, so the file ends up exactly 8 over the limit. The value near
    // its start is still used.
    WriteBytes(file(), "coins=4\n" + std::string(FileStore::kMaxFileBytes, '#'));
    FileStore store(folder_, captured_.log());
    EXPECT_EQ(store.GetInt("coins", 0), 4);
    EXPECT_TRUE(captured_.Contains("larger than 64 KiB"));
    EXPECT_TRUE(fs::exists(folder_ / "progress.txt.damaged-1"));
}

struct BadLine {
    const char* line;
    const char* complaint;
    friend void PrintTo(const BadLine& bad, std::ostream* out) { *out << '"' << bad.line << '"'; }
};

class FileStoreBadLineTest : public FileStoreTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(FileStoreBadLineTest, MarksTheFileDamagedButKeepsTheGoodLines) {
    const std::string content =
        std::string("# Memory Meadow progress\ncoins=5\n") + GetParam().line + "\nlevel_easy=3\n";
    WriteBytes(file(), content);
    FileStore store(folder_, captured_.log());

    EXPECT_EQ(store.GetInt("coins", 0), 5);
    EXPECT_EQ(store.GetInt("level_easy", 0), 3);
    // Holds for the whole table: a faulty level_hard line is dropped entirely, not read in part,
    // so "4.5" does not become 4.
    EXPECT_FALSE(store.HasKey("level_hard"));
    EXPECT_TRUE(captured_.Contains("line 3: " + std::string(GetParam().complaint)));
    EXPECT_EQ(ReadBytes(folder_ / "progress.txt.damaged-1"), content);

    ASSERT_TRUE(store.Commit());
    // Written out again, the file has the header and the good values but no trace of the faulty
    // line.
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\ncoins=5\nlevel_easy=3\n");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FileStoreBadLineTest,
    ::testing::Values(BadLine{"level_hard=abc", "value of \"level_hard\" is not a whole number"},
                      BadLine{"level_hard=4.5", "value of \"level_hard\" is not a whole number"},
                      BadLine{"level_hard=+4", "value of \"level_hard\" is not a whole number"},
                      BadLine{"level_hard=", "value of \"level_hard\" is not a whole number"},
                      BadLine{"level_hard=2147483648", "value of \"level_hard\" is out of range"},
                      BadLine{"level_hard=-2147483649", "value of \"level_hard\" is out of range"},
                      BadLine{"coins=6", "key \"coins\" appears again"},
                      BadLine{"level_hard 4", "not a key=value line"},
                      BadLine{"level hard=4", "not a valid key"},
                      BadLine{"=4", "not a valid key"}));

TEST_F(FileStoreTest, FolderWhereTheFileShouldBeIsLeftAloneAndSavingFails) {
    fs::create_directory(file());
    // Something inside the folder shows that a failed save neither empties nor replaces it.
    WriteBytes(file() / "keep.txt", "mine");
    FileStore store(folder_, captured_.log());
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_TRUE(captured_.Contains("warning: a folder stands where the progress file"));

    store.SetInt("coins", 3);
    EXPECT_FALSE(store.Commit());
    EXPECT_TRUE(captured_.Contains("error: cannot save progress: cannot replace \"" + file().string()));
    EXPECT_EQ(ReadBytes(file() / "keep.txt"), "mine");
    // The save fails at its last step, the replacing, when the temporary file may already be
    // written, so it has to be removed again.
    EXPECT_TRUE(TemporaryFiles(folder_).empty());
    EXPECT_FALSE(fs::exists(folder_ / "progress.txt.damaged-1"));
}

TEST_F(FileStoreTest, InvalidKeyIsRefusedSoTheFileStaysReadable) {
    FileStore store(folder_, captured_.log());
    // Written as it is, this key would break into two lines, "coins" and "level_easy=99", and the
    // second would read back as a real value. The log shows the newline as "?" so that its own
    // line stays whole.
    store.SetInt("coins\nlevel_easy", 99);
    store.SetInt("coins", 1);
    ASSERT_TRUE(store.Commit());
    EXPECT_TRUE(captured_.Contains("warning: refusing to save a value under the invalid key \"coins?level_easy\""));
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\ncoins=1\n");
}

// A link planted at a name the game writes (by another program, or by
// someone who wants the game to write elsewhere) is never followed: the
// file it points at stays as it was, and nothing is made outside the
// folder.
struct PlantedLink {
    const char* name;  // in the data folder; "{pid}" is this process
    bool dangling;     // else it points at a file outside that must stay as it is
    bool damaged;      // the progress file is damaged, so a copy of it is kept
    friend void PrintTo(const PlantedLink& link, std::ostream* out) {
        *out << link.name << (link.dangling ? " (dangling)" : "") << (link.damaged ? " (damaged file)" : "");
    }
};

class FileStorePlantedLinkTest : public FileStoreTest, public ::testing::WithParamInterface<PlantedLink> {
protected:
    // GoogleTest runs only the most derived SetUp, so the check of the data folder has to be
    // called by hand.
    void SetUp() override {
        FileStoreTest::SetUp();
        ASSERT_FALSE(outside_.empty()) << "no scratch folder";
        WriteBytes(outside_ / "system.txt", "not the game's\n");
    }

    void Plant() {
        std::string name = GetParam().name;
        if (const auto at = name.find("{pid}"); at != std::string::npos)
            name.replace(at, 5, std::to_string(::getpid()));
        // A link may point at a name that does not exist. Following a dangling one to write would
        // create "made-by-the-game" outside, which the test then looks for.
        fs::create_symlink(outside_ / (GetParam().dangling ? "made-by-the-game" : "system.txt"), folder_ / name);
    }

    testing::ScratchFolder outside_scratch_{"outside"};
    const fs::path outside_ = outside_scratch_.path();
};

TEST_P(FileStorePlantedLinkTest, IsNeverFollowed) {
    const std::string damaged = "# Memory Meadow progress\ncoins=5\ncoins=6\n";
    WriteBytes(file(), GetParam().damaged ? damaged : "# Memory Meadow progress\ncoins=5\n");
    // Opening a store clears leftover temporary files, so a link with the process in its name
    // would be gone before the save. It is planted once the store is open, to stand in the way of
    // the save itself.
    const bool planted_while_open = std::string_view(GetParam().name).find("{pid}") != std::string_view::npos;
    if (!planted_while_open) Plant();
    {
        FileStore store(folder_, captured_.log());
        EXPECT_FALSE(store.held_by_another_copy());
        if (planted_while_open) Plant();
        store.SetInt("coins", 8);
        EXPECT_TRUE(store.Commit());
    }
    EXPECT_EQ(ReadBytes(outside_ / "system.txt"), "not the game's\n");
    EXPECT_FALSE(fs::exists(outside_ / "made-by-the-game"));
    // Only system.txt may be there, so a file made outside under some other name would be noticed
    // too.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside_), fs::directory_iterator()), 1);
    // symlink_status looks at the name itself. Plain is_regular_file would follow a link and
    // accept one that points at a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\ncoins=8\n");
    if (GetParam().damaged) {
        bool kept = false;
        // The planted link sits at number 1, so the copy may have replaced it or moved on to
        // number 2. Either will do, provided it is a real file with the damaged bytes.
        for (int copy = 1; copy <= 2; ++copy) {
            const fs::path aside = folder_ / ("progress.txt.damaged-" + std::to_string(copy));
            kept |= fs::is_regular_file(fs::symlink_status(aside)) && ReadBytes(aside) == damaged;
        }
        EXPECT_TRUE(kept) << "the damaged file is kept as a file of its own";
    }
    // And the next start is not locked out by what stands at the lock's name.
    FileStore next(folder_, captured_.log());
    EXPECT_FALSE(next.held_by_another_copy());
    EXPECT_EQ(next.GetInt("coins", 0), 8);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileStorePlantedLinkTest,
    ::testing::Values(PlantedLink{".progress.txt.tmp", false, false}, PlantedLink{".progress.txt.tmp", true, false},
                      PlantedLink{".progress.txt.tmp-{pid}-1", false, false},
                      PlantedLink{".progress.txt.tmp-{pid}-1", true, false},
                      PlantedLink{".progress.txt.lock", false, false}, PlantedLink{".progress.txt.lock", true, false},
                      PlantedLink{"progress.txt.damaged-1", false, true},
                      PlantedLink{"progress.txt.damaged-1", true, true}));

}  // namespace
}  // namespace meadow
