/*
 * Checks that reading a media file whole and opening it as a stream accept and refuse the same
 * paths. Each case builds something at a path in a scratch folder, then hands that path to
 * ReadMediaFile and OpenMediaStream with the same size limit. Accepted files must give their bytes
 * both ways, and refused ones must give the same reason from both.
 */
#include "platform/sdl/media_stream.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

namespace meadow {
namespace {

namespace fs = std::filesystem;

// Small enough for the cases to stand right at the limit: "meadow" and 10 more bytes make 16 and
// are accepted, while 11 more make 17 and are refused.
constexpr std::size_t kMostBytes = 16;

struct FileCase {
    const char* name;
    // Makes what stands at the path, in the folder given, and returns it.
    std::function<fs::path(const fs::path& folder)> make;
    const char* refusal;  // found in why; nullptr when it is read
};
// GoogleTest finds this by argument lookup and prints the case's name when a test fails.
std::ostream& operator<<(std::ostream& out, const FileCase& c) { return out << c.name; }

class MediaFileTest : public ::testing::TestWithParam<FileCase> {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()) << "no scratch folder"; }

    // Must stay above folder_, which is initialised from it: members are built in the order they
    // are declared.
    testing::ScratchFolder scratch_{"media-file"};
    const fs::path folder_ = scratch_.path();
};

// A pipe or a device stands where a file should: the read and the stream
// would both wait or run for ever if they opened it.
TEST_P(MediaFileTest, OnlyARegularFileOfASaneSizeIsOpened) {
    const FileCase& c = GetParam();
    const fs::path path = c.make(folder_);
    std::string read_why, stream_why;
    const std::optional<MediaBytes> bytes = ReadMediaFile(path, kMostBytes, read_why);
    const SdlStreamPtr stream = OpenMediaStream(path, kMostBytes, stream_why);
    if (!c.refusal) {
        ASSERT_TRUE(bytes) << read_why;
        EXPECT_EQ(bytes->size(), fs::file_size(path));
        // Both accepted cases write at least these six bytes, so the range stays inside the
        // buffer.
        EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 6), "meadow");
        ASSERT_TRUE(stream) << stream_why;
        // The seventh byte stays zero and ends the string that is compared below.
        char read[7] = {};
        EXPECT_EQ(SDL_RWread(stream.get(), read, 1, 6), 6u);
        EXPECT_STREQ(read, "meadow");
        return;
    }
    EXPECT_FALSE(bytes);
    EXPECT_FALSE(stream);
    EXPECT_NE(read_why.find(c.refusal), std::string::npos) << read_why;
    // Whichever way a file is opened, the player of the game gets the same explanation.
    EXPECT_EQ(stream_why, read_why);
}

fs::path Written(const fs::path& folder, const std::string& text) {
    const fs::path file = folder / "sound.ogg";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaFileTest,
    ::testing::Values(FileCase{"regular", [](const fs::path& f) { return Written(f, "meadow"); }, nullptr},
                      FileCase{"as_large_as_may_be",
                               [](const fs::path& f) { return Written(f, "meadow" + std::string(kMostBytes - 6, 'x')); },
                               nullptr},
                      FileCase{"too_large",
                               [](const fs::path& f) { return Written(f, "meadow" + std::string(kMostBytes - 5, 'x')); },
                               "more than the"},
                      FileCase{"missing", [](const fs::path& f) { return f / "none.ogg"; }, "No such file"},
                      FileCase{"folder", [](const fs::path& f) { return f; }, "a folder, not a regular file"},
                      FileCase{"pipe",
                               [](const fs::path& f) {
                                   const fs::path pipe = f / "sound.ogg";
                                   // EXPECT and not ASSERT, because ASSERT returns without a value
                                   // and this lambda has to return a path.
                                   EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
                                   return pipe;
                               },
                               "a pipe, not a regular file"},
                      // Never ends: read whole it would take all the memory there is.
                      FileCase{"endless_device", [](const fs::path&) { return fs::path("/dev/zero"); },
                               "a device, not a regular file"},
                      FileCase{"link_to_a_pipe",
                               [](const fs::path& f) {
                                   EXPECT_EQ(::mkfifo((f / "pipe").c_str(), 0600), 0);
                                   // The link itself is neither pipe nor file, so the expected
                                   // refusal shows that the check looks at what the link leads to.
                                   fs::create_symlink(f / "pipe", f / "sound.ogg");
                                   return f / "sound.ogg";
                               },
                               "a pipe, not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace meadow
