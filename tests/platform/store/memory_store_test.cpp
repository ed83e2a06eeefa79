/*
 * Checks that a store kept in memory gives back the caller's default until a key is set, drops a
 * write under "bad key", and counts each Commit, even one with nothing new to save.
 */
#include "platform/store/memory_store.h"

#include <gtest/gtest.h>

namespace meadow {
namespace {

TEST(MemoryStore, KeepsValuesAndCountsCommits) {
    MemoryStore store;
    SettingsStore& settings = store;
    EXPECT_EQ(settings.GetInt("coins", 4), 4);
    settings.SetInt("coins", 11);
    settings.SetInt("bad key", 1);
    EXPECT_TRUE(settings.HasKey("coins"));
    EXPECT_FALSE(settings.HasKey("bad key"));
    EXPECT_EQ(settings.GetInt("coins", 4), 11);
    EXPECT_EQ(store.commit_count(), 0);
    EXPECT_TRUE(settings.Commit());
    EXPECT_TRUE(settings.Commit());
    EXPECT_EQ(store.commit_count(), 2);
}

}  // namespace
}  // namespace meadow
