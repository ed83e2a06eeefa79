/*
 * Finds where a label's text must end, in one pass without copying.
 */
#include "platform/scene/label_limits.h"

namespace meadow {

std::string_view ShownInLabel(std::string_view text) {
    std::size_t characters = 0;
    std::size_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Continuation bytes belong to the character before them.
        if ((byte & 0xC0) == 0x80) continue;
        if (++characters > kMaxLabelCharacters) return text.substr(0, i);
        // Counting starts at one line, so the 20th newline makes 21 and is cut.
        if (text[i] == '\n' && ++lines > kMaxLabelLines) return text.substr(0, i);
    }
    return text;
}

}  // namespace meadow
