/*
 * Checks the sticker rules without loading a scene: which names give a slot number, which flag a
 * slot uses at a given sticker count, and how a visit begins from a bad count. Only the last test
 * touches the global Config, so it resets it around its cases.
 */
#include "bonus/sticker_progress.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace meadow {
namespace {

struct NameCase {
    std::string name;
    std::optional<int> slot;
};

// The quotes keep the empty name and the leading space visible in GoogleTest's messages.
void PrintTo(const NameCase& c, std::ostream* out) { *out << "\"" << c.name << "\""; }

class SlotNumberTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SlotNumberTest, OnlyAWholeNumberOfACupboardSlotNamesOne) {
    EXPECT_EQ(SlotNumberOf(GetParam().name), GetParam().slot) << "\"" << GetParam().name << "\"";
}

// 0 and 33 sit just outside the range, and 99999999999 overflows a 32-bit int.
INSTANTIATE_TEST_SUITE_P(Names, SlotNumberTest,
                         ::testing::Values(NameCase{"1", 1}, NameCase{"16", 16}, NameCase{"32", 32},
                                           NameCase{"0", std::nullopt}, NameCase{"33", std::nullopt},
                                           NameCase{"-3", std::nullopt}, NameCase{"", std::nullopt},
                                           NameCase{"7a", std::nullopt}, NameCase{" 7", std::nullopt},
                                           NameCase{"star", std::nullopt},
                                           NameCase{"99999999999", std::nullopt}));

TEST(StickerProgressTest, EachSlotHasItsPlaceOnlyWhileItsSetIsFilled) {
    EXPECT_EQ(FlagOfSlot(1, 0), 0);
    EXPECT_EQ(FlagOfSlot(16, 15), 15);
    // At count 16 the second set begins, so slot 17 reuses flag 0 (17 - 17) and slot 16 has none.
    EXPECT_EQ(FlagOfSlot(17, 16), 0);
    EXPECT_EQ(FlagOfSlot(32, 31), 15);
    EXPECT_EQ(FlagOfSlot(17, 15), std::nullopt);
    EXPECT_EQ(FlagOfSlot(16, 16), std::nullopt);
}

TEST(StickerProgressTest, ACountOutsideTheCycleStartsItOver) {
    for (int broken : {-4, 33, 1000}) {
        Config::ResetToProcessStart();
        Config::StickerIndex = broken;
        // Raised beforehand, so the check below proves the flags are cleared along with the count.
        Config::StickerStatus[3] = true;
        BeginBonusVisit();
        EXPECT_EQ(Config::StickerIndex, 0) << broken;
        EXPECT_FALSE(Config::StickerStatus[3]) << broken;
    }
    Config::ResetToProcessStart();
}

}  // namespace
}  // namespace meadow
