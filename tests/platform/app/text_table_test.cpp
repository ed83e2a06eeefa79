// The words of a language: `{}` places filled in order wherever the
// language puts them, and a translation that would lose or repeat a number
// refused in favour of the English.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/text_table.h"

namespace meadow {
namespace {

TEST(TextTableTest, PlacesAreFilledInOrderInTheTranslationOrTheEnglish) {
    CapturedLog captured;
    TextTable table;
    table.Replace({{"{} minutes of play", "{} Minuten Spielzeit"},
                   {"Levels: Easy {} Hard {}", "Stufen: Leicht {} Schwer {}"},
                   {"Grown-ups: what is {} + {}?", "Erwachsene: Wie viel ist {} + {}?"}},
                  captured.log());
    const struct {
        const char* english;
        std::vector<std::string> values;
        const char* shown;
    } cases[] = {
        {"{} minutes of play", {"30"}, "30 Minuten Spielzeit"},
        {"Levels: Easy {} Hard {}", {"4", "12"}, "Stufen: Leicht 4 Schwer 12"},
        {"Grown-ups: what is {} + {}?", {"80", "47"}, "Erwachsene: Wie viel ist 80 + 47?"},
        {"Level {}", {"3"}, "Level 3"},                    // no translation: the English
        {"Coins: {}", {}, "Coins: {}"},                    // nothing to fill
        {"{} and {}", {"1"}, "1 and {}"},                  // a place beyond the values stays
        {"12", {}, "12"},                                  // digits stay as they are
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(table.Translate(c.english, c.values), c.shown);
    }
    EXPECT_EQ(PlaceText(30) + PlaceText(-1) + PlaceText("x"), "30-1x");
    EXPECT_TRUE(captured.lines().empty());
}

TEST(TextTableTest, ATranslationWhosePlacesDifferFromTheEnglishIsRefused) {
    CapturedLog captured;
    TextTable table;
    table.Replace({{"Level {}", "Stufe"}, {"Coins: {}", "Münzen: {} {}"}, {"How hard?", "Wie schwer?"}},
                  captured.log());
    EXPECT_EQ(table.Translate("Level {}", std::vector<std::string>{"3"}), "Level 3");
    EXPECT_EQ(table.Translate("Coins: {}", std::vector<std::string>{"40"}), "Coins: 40");
    EXPECT_EQ(table.Translate("How hard?"), "Wie schwer?");
    ASSERT_EQ(captured.lines().size(), 2u);
    EXPECT_NE(captured.lines()[0].find("\"Coins: {}\""), std::string::npos) << captured.lines()[0];
    EXPECT_NE(captured.lines()[1].find("\"Level {}\""), std::string::npos) << captured.lines()[1];
}

}  // namespace
}  // namespace meadow
