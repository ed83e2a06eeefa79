#pragma once
// How much a text label may hold. The game's labels are a word or a few
// short lines (a level, a coin count, a line for grown-ups); a scene file or
// game code that hands a label a whole book would otherwise keep the frame
// busy laying it out, so only its beginning is ever drawn.

#include <cstddef>
#include <string_view>

namespace meadow {

inline constexpr std::size_t kMaxLabelCharacters = 2000;
inline constexpr std::size_t kMaxLabelLines = 20;

// The beginning of `text` that a label shows: at most kMaxLabelCharacters
// characters (UTF-8 sequences) on at most kMaxLabelLines lines, never cut
// inside a character. It is `text` itself when that fits. Looks at no more
// of `text` than it keeps, so a huge text costs no more than a full label.
std::string_view ShownInLabel(std::string_view text);

}  // namespace meadow
