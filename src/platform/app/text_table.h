#pragma once
// The words of one language: every English text the game shows, and what a
// speaker of the chosen language reads in its place. A text may hold `{}`
// places that the game fills in order ("Level {}" with 3 -> "Level 3"), so a
// translation can move the number to where its language puts it.

#include <concepts>
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/app/log.h"

namespace meadow {

// How many `{}` places a text has.
std::size_t PlaceholderCount(std::string_view text);

// The text with its `{}` places filled by `values` in order; places beyond
// the values stay as written.
std::string FillPlaceholders(std::string_view text, std::span<const std::string> values);

// A value as it goes into a place: numbers in plain decimal.
inline std::string PlaceText(std::string value) { return value; }
inline std::string PlaceText(std::string_view value) { return std::string(value); }
inline std::string PlaceText(const char* value) { return value; }
template <std::integral Number>
std::string PlaceText(Number value) {
    return std::to_string(value);
}

// Marks an English text written into a table, for the translators' tools
// (which look for `Tr`): it is put into the chosen language where it is
// shown, with a real `Tr`.
namespace for_translators {
constexpr std::string_view Tr(std::string_view english) { return english; }
}  // namespace for_translators

class TextTable {
public:
    // Replaces every translation. An entry whose places do not match its
    // English text (the number would go missing, or appear twice) is left
    // out with a warning: the English is shown rather than a wrong count.
    void Replace(std::map<std::string, std::string, std::less<>> translations, const Log& log);
    void Clear() { translations_.clear(); }

    // The shown text: the translation of `english` if there is one, else the
    // English, with its places filled.
    std::string Translate(std::string_view english, std::span<const std::string> values = {}) const;

    // The translation alone, or null when there is none.
    const std::string* Find(std::string_view english) const;
    std::size_t size() const { return translations_.size(); }

private:
    std::map<std::string, std::string, std::less<>> translations_;
};

}  // namespace meadow
