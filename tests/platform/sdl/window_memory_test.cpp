/*
 * Exercises saving and reading back the window's place through a small key=value text file. The
 * tests work in a scratch folder with a captured log, so each can check three things: the
 * rectangle read, the files left on disk and the lines logged. A missing file is quiet, a damaged
 * one gives no rectangle and one warning, and a rectangle written is read back exactly.
 */
#include "platform/sdl/window_memory.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace meadow {

// Beside WindowRect, for the test's messages; this file's own.
static void PrintTo(const WindowRect& r, std::ostream* out) {
    *out << r.width << "x" << r.height << " at " << r.x << "," << r.y;
}

namespace {

namespace fs = std::filesystem;

class WindowMemoryTest : public ::testing::Test {
protected:
    // An assertion that fails in SetUp keeps the test body from running, so no test goes on to
    // write at a relative path made from an empty folder.
    void SetUp() override { ASSERT_FALSE(folder_.empty()) << "no scratch folder"; }
    fs::path file() const { return folder_ / kWindowMemoryFile; }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next read. Binary mode keeps the line ends and zero bytes as given.
    void Write(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }

    // Declared before folder_, which is initialised from it; members are initialised in the order
    // they are declared.
    testing::ScratchFolder scratch_{"window"};
    const fs::path folder_ = scratch_.path();
    CapturedLog captured_;
};

TEST_F(WindowMemoryTest, KeepsTheWindowFromOneStartToTheNext) {
    EXPECT_EQ(ReadWindowMemory(file(), captured_.log()), std::nullopt);  // the first start
    EXPECT_TRUE(captured_.lines().empty()) << "no file yet is nothing to complain of";

    // In a folder the game has not made yet, as with a fresh --data-dir.
    const fs::path nested = folder_ / "new" / kWindowMemoryFile;
    // The negative x must survive the round trip, since a display to the left of the main one has
    // negative coordinates.
    ASSERT_TRUE(WriteWindowMemory(nested, {-300, 60, 405, 720}, captured_.log()));
    EXPECT_EQ(ReadWindowMemory(nested, captured_.log()), (WindowRect{-300, 60, 405, 720}));
    // A second write must replace the first. Were it appended, each key would stand twice, which
    // the reader refuses.
    ASSERT_TRUE(WriteWindowMemory(nested, {10, 70, 500, 800}, captured_.log()));
    EXPECT_EQ(ReadWindowMemory(nested, captured_.log()), (WindowRect{10, 70, 500, 800}));
    EXPECT_EQ(std::distance(fs::directory_iterator(nested.parent_path()), fs::directory_iterator()), 1)
        << "only window.txt is left";
    EXPECT_TRUE(captured_.lines().empty());
}

// A link planted where the window's place is written first is removed, never
// written through: the file it points at stays as it was.
TEST_F(WindowMemoryTest, ALinkAtTheTemporaryNameIsNeverFollowed) {
    const fs::path outside = folder_ / "outside.txt";
    std::ofstream(outside) << "not the game's";
    fs::create_directory(folder_ / "data");
    const fs::path saved = folder_ / "data" / kWindowMemoryFile;
    // This must spell the temporary name just as the writer does, process id included. With any
    // other name the link would lie unused and the test would pass without trying anything.
    fs::create_symlink(outside, folder_ / "data" / (".window.txt.tmp-" + std::to_string(::getpid())));
    ASSERT_TRUE(WriteWindowMemory(saved, {10, 70, 500, 800}, captured_.log()));
    EXPECT_EQ(ReadWindowMemory(saved, captured_.log()), (WindowRect{10, 70, 500, 800}));
    std::ifstream kept(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not the game's");
}

TEST_F(WindowMemoryTest, ADamagedFileIsSaidOnceAndLeavesThePlaceToBeWorkedOut) {
    // The binary case gives its length, 7, because a std::string built from the bare literal would
    // end at the zero byte.
    const std::pair<const char*, std::string> damaged[] = {
        {"empty", ""},
        {"cut short", "x=10\ny=20\nwidth=300\n"},
        {"not key=value", "x=10\ny=20\nwidth 300\nheight=500\n"},
        {"not a number", "x=10\ny=twenty\nwidth=300\nheight=500\n"},
        {"a number and more", "x=10\ny=20px\nwidth=300\nheight=500\n"},
        {"beyond any desktop", "x=99999999\ny=20\nwidth=300\nheight=500\n"},
        {"a key twice", "x=10\nx=11\ny=20\nwidth=300\nheight=500\n"},
        {"a key of something else", "x=10\ny=20\nwidth=300\nheight=500\ncoins=100\n"},
        {"binary", std::string("x=1\0\xff\xfe", 7)},
        {"huge", std::string(100000, 'x')},
    };
    for (const auto& [what, text] : damaged) {
        Write(text);
        // The log gathers lines over all the cases, so each case is measured against the count
        // just before its read.
        const std::size_t lines_before = captured_.lines().size();
        EXPECT_EQ(ReadWindowMemory(file(), captured_.log()), std::nullopt) << what;
        ASSERT_EQ(captured_.lines().size(), lines_before + 1) << what;
        EXPECT_TRUE(captured_.lines().back().starts_with("warning: ")) << captured_.lines().back();
        EXPECT_NE(captured_.lines().back().find("placing the window afresh"), std::string::npos) << what;
    }
    // Comments, blank lines and Windows line ends are fine.
    Write("# moved by hand\r\n\r\nheight=500\r\nwidth=300\r\ny=20\r\nx=10\r\n");
    EXPECT_EQ(ReadWindowMemory(file(), captured_.log()), (WindowRect{10, 20, 300, 500}));
}

}  // namespace
}  // namespace meadow
