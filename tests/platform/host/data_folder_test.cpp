#include "platform/host/data_folder.h"

#include <gtest/gtest.h>

#include <ostream>

namespace meadow {
namespace {

// The environment as a desktop session, a login shell, a service or a
// careless script may leave it; null is a variable that is not set.
struct Environment {
    const char* name;
    const char* xdg_data_home;
    const char* home;
    const char* folder;  // empty: progress is kept in memory only
    friend void PrintTo(const Environment& e, std::ostream* out) { *out << e.name; }
};

class UserDataFolderTest : public ::testing::TestWithParam<Environment> {};

TEST_P(UserDataFolderTest, FollowsTheXdgRules) {
    EXPECT_EQ(UserDataFolder(GetParam().xdg_data_home, GetParam().home).string(), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, UserDataFolderTest,
    ::testing::Values(
        Environment{"OnlyHome", nullptr, "/home/ana", "/home/ana/.local/share/MemoryMeadow/memory-meadow"},
        Environment{"XdgDataHome", "/data/ana", "/home/ana", "/data/ana/MemoryMeadow/memory-meadow"},
        Environment{"XdgDataHomeWithoutHome", "/data/ana", nullptr, "/data/ana/MemoryMeadow/memory-meadow"},
        Environment{"XdgDataHomeEndingInASlash", "/data/ana/", "/home/ana", "/data/ana/MemoryMeadow/memory-meadow"},
        Environment{"EmptyXdgDataHome", "", "/home/ana", "/home/ana/.local/share/MemoryMeadow/memory-meadow"},
        Environment{"RelativeXdgDataHome", "share", "/home/ana", "/home/ana/.local/share/MemoryMeadow/memory-meadow"},
        Environment{"DotXdgDataHome", ".", "/home/ana", "/home/ana/.local/share/MemoryMeadow/memory-meadow"},
        Environment{"RootAsHome", nullptr, "/", "/.local/share/MemoryMeadow/memory-meadow"},
        Environment{"Nothing", nullptr, nullptr, ""},
        Environment{"EmptyHome", nullptr, "", ""},
        Environment{"RelativeHome", nullptr, "ana", ""},
        Environment{"EmptyBoth", "", "", ""},
        Environment{"RelativeBoth", "share", "ana", ""}));

}  // namespace
}  // namespace meadow
