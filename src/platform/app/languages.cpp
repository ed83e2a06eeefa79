/*
 * Holds the table of languages and matches codes and system locales against it. PreferredLanguage
 * tries a locale's full code and then its language part before it turns to the next locale, so a
 * loose match early in the list beats an exact one later.
 */
#include "platform/app/languages.h"

#include <array>
#include <cctype>

namespace meadow {
namespace {

// PreferredLanguage falls back to index 0, so English has to stay first.
constexpr std::array kLanguages{
    Language{"en", "English"},
    Language{"de", "Deutsch"},
    Language{"fr", "Français"},
    Language{"es", "Español"},
    Language{"it", "Italiano"},
    Language{"pt-BR", "Português (Brasil)"},
    Language{"pt-PT", "Português (Portugal)"},
    Language{"nl", "Nederlands"},
    Language{"pl", "Polski"},
    Language{"ru", "Русский"},
};

char Folded(char c) {
    if (c == '_') return '-';
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool SameCode(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Folded(a[i]) != Folded(b[i])) return false;
    }
    return true;
}

// "de_AT.UTF-8" -> "de_AT": a POSIX locale's encoding and modifier say
// nothing of the language.
std::string_view WithoutEncoding(std::string_view locale) {
    return locale.substr(0, locale.find_first_of(".@"));
}

std::string_view LanguagePart(std::string_view code) { return code.substr(0, code.find_first_of("-_")); }

}  // namespace

std::span<const Language> Languages() { return kLanguages; }

std::optional<std::size_t> LanguageIndex(std::string_view code) {
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        if (SameCode(kLanguages[i].code, code)) return i;
    }
    return std::nullopt;
}

std::size_t PreferredLanguage(std::span<const std::string_view> locales) {
    for (std::string_view raw : locales) {
        const std::string_view locale = WithoutEncoding(raw);
        // For "de_AT.UTF-8" followed by "fr", "de_AT" is not in the table but "de" is, so the
        // result is 1 and "fr" is not looked at.
        if (auto exact = LanguageIndex(locale)) return *exact;
        // The first of ours that shares the language part: "pt" and "pt_AO"
        // take the first Portuguese in the table.
        for (std::size_t i = 0; i < kLanguages.size(); ++i) {
            if (SameCode(LanguagePart(kLanguages[i].code), LanguagePart(locale))) return i;
        }
    }
    return 0;
}

}  // namespace meadow
