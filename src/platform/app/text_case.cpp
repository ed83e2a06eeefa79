/*
 * Works on a copy, changing only bytes from 'A' to 'Z' by arithmetic, so the locale has no say.
 */
#include "platform/app/text_case.h"

#include <algorithm>

namespace meadow {

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lowered;
}

}  // namespace meadow
