#pragma once
// The languages the game speaks and writes, in the order a grown-up sees
// them. A language is chosen by its code ("de", "pt-BR"); its index in this
// table is what the progress file keeps, so new languages go at the end.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace meadow {

struct Language {
    std::string_view code;      // as in a locale: "de", "pt-BR"
    std::string_view own_name;  // as its speakers write it: "Deutsch"
};

std::span<const Language> Languages();

// The table's index of `code`, matched case-insensitively with '-' or '_'
// ("pt_BR", "PT-br"); nothing for a language the game does not have.
std::optional<std::size_t> LanguageIndex(std::string_view code);

// The game's language for a list of preferred locales, best first ("de_AT",
// "en-US", "pt"): the first that names one of ours exactly, else the first
// whose language part does ("de_AT" gives "de", a bare "pt" gives
// "pt-BR"); English when none does.
std::size_t PreferredLanguage(std::span<const std::string_view> locales);

}  // namespace meadow
