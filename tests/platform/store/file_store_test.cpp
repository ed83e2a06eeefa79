#include "platform/store/file_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace meadow {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes a crashed disk might leave behind: NULs, high bytes, stray newlines.
std::string BinaryGarbage(unsigned char salt) {
    std::string bytes;
    for (int i = 0; i < 600; ++i) bytes += static_cast<char>((i * 37 + salt) % 256);
    return bytes;
}

int CountLines(const CapturedLog& captured, std::string_view prefix) {
    int n = 0;
    for (const auto& line : captured.lines()) n += line.starts_with(prefix) ? 1 : 0;
    return n;
}

class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "meadow-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path file() const { return folder_ / "progress.txt"; }

    fs::path folder_;
    CapturedLog captured_;
};

TEST_F(FileStoreTest, RoundTripThroughAFileInANewFolder) {
    const fs::path data = folder_ / "saves" / "meadow";
    {
        FileStore store(data, captured_.log());
        store.SetInt("level.hard", INT_MIN);
        store.SetInt("coins", 12);
        store.SetInt("level.easy", INT_MAX);
        ASSERT_TRUE(store.Commit());
    }
    EXPECT_EQ(ReadBytes(data / "progress.txt"),
              "# Memory Meadow progress\ncoins=12\nlevel.easy=2147483647\nlevel.hard=-2147483648\n");
    EXPECT_FALSE(fs::exists(data / ".progress.txt.tmp"));

    FileStore reread(data, captured_.log());
    EXPECT_EQ(reread.GetInt("coins", 0), 12);
    EXPECT_EQ(reread.GetInt("level.easy", 0), INT_MAX);
    EXPECT_EQ(reread.GetInt("level.hard", 0), INT_MIN);
}

TEST_F(FileStoreTest, MissingFileIsEmptyAndNotDamaged) {
    FileStore store(folder_, captured_.log());
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins", 7), 7);
    EXPECT_TRUE(captured_.Contains("info: no saved progress"));
    EXPECT_FALSE(fs::exists(folder_ / "progress.txt.damaged-1"));
}

TEST_F(FileStoreTest, HandWrittenFileWithCommentsAndBlankLinesIsClean) {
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
        FileStore fresh(missing, captured_.log());
        store.SetInt("coins", 9);
        fresh.SetInt("coins", 9);
        EXPECT_EQ(store.GetInt("coins", 0), 9);
    }
    EXPECT_EQ(ReadBytes(file()), before);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(FileStoreTest, FailedWriteKeepsThePreviousFileAndLogsOncePerFailure) {
    const std::string before = "# Memory Meadow progress\ncoins=5\n";
    WriteBytes(file(), before);
    FileStore store(folder_, captured_.log());
    store.SetInt("coins", 9);

    const fs::path temp = folder_ / ".progress.txt.tmp";
    fs::create_directory(temp);  // the temporary file cannot be opened
    EXPECT_FALSE(store.Commit());
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(CountLines(captured_, "error:"), 1);
    EXPECT_TRUE(captured_.Contains(temp.string()));
    EXPECT_TRUE(captured_.Contains("Is a directory"));
    EXPECT_TRUE(fs::is_directory(temp)) << "not ours to remove";
    EXPECT_EQ(ReadBytes(file()), before);
    EXPECT_EQ(FileStore(folder_, captured_.log()).GetInt("coins", 0), 5);

    // Once saving works again, a new failure is worth a new line.
    fs::remove(temp);
    EXPECT_TRUE(store.Commit());
    store.SetInt("coins", 10);
    fs::create_directory(temp);
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(CountLines(captured_, "error:"), 2);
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

    WriteBytes(file(), second);
    FileStore store(folder_, captured_.log());
    EXPECT_EQ(ReadBytes(folder_ / "progress.txt.damaged-1"), first);
    EXPECT_EQ(ReadBytes(folder_ / "progress.txt.damaged-2"), second);
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\n");
}

// Files a crash or a full disk leaves: cut short or cut to nothing. The
// values before the cut are used and saved again at once, so a run that is
// ended before its first save still finds them.
struct DamagedFile {
    const char* name;
    const char* content;
    const char* complaint;
    const char* rescued;
    friend void PrintTo(const DamagedFile& file, std::ostream* out) { *out << file.name; }
};

class FileStoreDamagedFileTest : public FileStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(FileStoreDamagedFileTest, KeepsTheOriginalAsideAndSavesWhatReadCleanlyAtOnce) {
    const std::string content = GetParam().content;
    WriteBytes(file(), content);
    {
        FileStore store(folder_, captured_.log());
        EXPECT_EQ(store.GetInt("coins", -1), 5);
        EXPECT_FALSE(store.HasKey("level_easy"));
    }
    EXPECT_TRUE(captured_.Contains(GetParam().complaint));
    EXPECT_EQ(ReadBytes(folder_ / "progress.txt.damaged-1"), content);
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
    WriteBytes(file(), "");
    FileStore store(folder_, captured_.log());
    EXPECT_TRUE(captured_.Contains("is damaged: the file is empty"));
    EXPECT_TRUE(fs::is_regular_file(folder_ / "progress.txt.damaged-1"));
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\n");
}

TEST_F(FileStoreTest, DamagedFileThatCannotBeMovedAsideIsNeverSavedOverAndSaysSoOnce) {
    // Room for the file's own name, none for ".damaged-1" after it.
    const std::string longName(250, 'p');
    const std::string content = "# Memory Meadow progress\ncoins=5\ncoins=6\n";
    WriteBytes(folder_ / longName, content);
    FileStore store(folder_, longName, captured_.log());
    EXPECT_EQ(store.GetInt("coins", 0), 5);
    store.SetInt("coins", 9);
    EXPECT_FALSE(store.Commit());
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(CountLines(captured_, "error:"), 1);
    EXPECT_TRUE(captured_.Contains("could not be moved aside (File name too long), and it is never saved over"));
    EXPECT_EQ(ReadBytes(folder_ / longName), content);
}

TEST_F(FileStoreTest, ASaveCutOffByTheEndOfTheGameIsClearedAwayAndTheLastSaveRead) {
    WriteBytes(file(), "# Memory Meadow progress\ncoins=5\n");
    WriteBytes(folder_ / ".progress.txt.tmp", "# Memory Meadow progress\nco");
    FileStore store(folder_, captured_.log());
    EXPECT_EQ(store.GetInt("coins", 0), 5);
    EXPECT_FALSE(fs::exists(folder_ / ".progress.txt.tmp"));
    EXPECT_TRUE(captured_.Contains("a save cut off when the game last ended"));
    EXPECT_FALSE(fs::exists(folder_ / "progress.txt.damaged-1"));
}

// The file as read is the only record of a value the game cannot use.
TEST_F(FileStoreTest, ValueOutsideItsRangeIsDroppedAndItsFileKeptAside) {
    const std::string content = "# Memory Meadow progress\ncoins=2147483640\nlevel=4\nstars=-9\n";
    WriteBytes(file(), content);
    FileStore store(folder_, captured_.log());
    EXPECT_EQ(store.GetIntWithin("level", 1, {1, 10}), 4);
    EXPECT_FALSE(fs::exists(folder_ / "progress.txt.damaged-1"));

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
    EXPECT_FALSE(store.HasKey("level_hard"));
    EXPECT_TRUE(captured_.Contains("line 3: " + std::string(GetParam().complaint)));
    EXPECT_EQ(ReadBytes(folder_ / "progress.txt.damaged-1"), content);

    ASSERT_TRUE(store.Commit());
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
    WriteBytes(file() / "keep.txt", "mine");
    FileStore store(folder_, captured_.log());
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_TRUE(captured_.Contains("warning: a folder stands where the progress file"));

    store.SetInt("coins", 3);
    EXPECT_FALSE(store.Commit());
    EXPECT_TRUE(captured_.Contains("error: cannot save progress: cannot replace \"" + file().string()));
    EXPECT_EQ(ReadBytes(file() / "keep.txt"), "mine");
    EXPECT_FALSE(fs::exists(folder_ / ".progress.txt.tmp"));
    EXPECT_FALSE(fs::exists(folder_ / "progress.txt.damaged-1"));
}

TEST_F(FileStoreTest, InvalidKeyIsRefusedSoTheFileStaysReadable) {
    FileStore store(folder_, captured_.log());
    store.SetInt("coins\nlevel_easy", 99);
    store.SetInt("coins", 1);
    ASSERT_TRUE(store.Commit());
    EXPECT_TRUE(captured_.Contains("warning: refusing to save a value under the invalid key \"coins?level_easy\""));
    EXPECT_EQ(ReadBytes(file()), "# Memory Meadow progress\ncoins=1\n");
}

}  // namespace
}  // namespace meadow
