/*
 * Looks up translations and fills their `{}` places. Replace compares place counts before it
 * stores a table, so Translate can fill whichever text it ends up with, translated or English,
 * from the same list of values.
 */
#include "platform/app/text_table.h"

#include "platform/app/log_text.h"

namespace meadow {

std::size_t PlaceholderCount(std::string_view text) {
    std::size_t count = 0;
    // Resumes behind the whole `{}`, so places never overlap: "{}{}" counts 2 and "{{}}" counts 1.
    for (std::size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2)) ++count;
    return count;
}

std::string FillPlaceholders(std::string_view text, std::span<const std::string> values) {
    std::string filled;
    std::size_t next_value = 0;
    std::size_t from = 0;
    // Searches only the original text, never the filled one, so a value that itself contains `{}`
    // is copied as it is. Surplus values are ignored.
    for (std::size_t at = text.find("{}"); at != std::string_view::npos && next_value < values.size();
         at = text.find("{}", from)) {
        filled.append(text.substr(from, at - from));
        filled.append(values[next_value++]);
        from = at + 2;
    }
    // With "{} of {}" and the single value "3", the loop ends after one place and this adds " of
    // {}".
    filled.append(text.substr(from));
    return filled;
}

void TextTable::Replace(std::map<std::string, std::string, std::less<>> translations, const Log& log) {
    for (auto it = translations.begin(); it != translations.end();) {
        // These refer into the map's node, so the warning has to be built before the erase
        // destroys them.
        const auto& [english, translated] = *it;
        if (PlaceholderCount(english) != PlaceholderCount(translated)) {
            log.Warning("translation of " + Quoted(english) + " has " + std::to_string(PlaceholderCount(translated)) +
                        " {} places, the English " + std::to_string(PlaceholderCount(english)) +
                        "; the English is shown");
            it = translations.erase(it);
        } else {
            ++it;
        }
    }
    translations_ = std::move(translations);
}

const std::string* TextTable::Find(std::string_view english) const {
    const auto it = translations_.find(english);
    return it == translations_.end() ? nullptr : &it->second;
}

std::string TextTable::Translate(std::string_view english, std::span<const std::string> values) const {
    const std::string* translated = Find(english);
    return FillPlaceholders(translated ? std::string_view(*translated) : english, values);
}

}  // namespace meadow
