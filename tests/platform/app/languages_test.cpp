#include "platform/app/languages.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace meadow {
namespace {

std::string_view Chosen(std::vector<std::string_view> locales) {
    return Languages()[PreferredLanguage(locales)].code;
}

TEST(LanguagesTest, PreferredLocalesPickTheBestOfOurs) {
    struct Case {
        std::vector<std::string_view> locales;
        std::string_view expected;
    };
    const std::vector<Case> cases{
        {{}, "en"},
        {{"C"}, "en"},
        {{"ja_JP", "zh"}, "en"},
        {{"de_AT.UTF-8"}, "de"},
        {{"pt_PT"}, "pt-PT"},
        {{"pt"}, "pt-BR"},
        {{"pt-AO"}, "pt-BR"},
        {{"ja", "ru-RU", "en"}, "ru"},
        {{"fr@euro", "de"}, "fr"},
        {{"NL-be"}, "nl"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Chosen(c.locales), c.expected) << (c.locales.empty() ? "none" : c.locales.front());
    }
}

TEST(LanguagesTest, CodesAreFoundWhicheverWayTheyAreWritten) {
    EXPECT_EQ(LanguageIndex("pt_br"), LanguageIndex("pt-BR"));
    EXPECT_TRUE(LanguageIndex("PL").has_value());
    EXPECT_FALSE(LanguageIndex("pt").has_value());
    EXPECT_FALSE(LanguageIndex("").has_value());
    EXPECT_EQ(Languages()[0].code, "en");
}

}  // namespace
}  // namespace meadow
