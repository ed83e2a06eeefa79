/*
 * Masks control bytes one for one, then adds quotes.
 */
#include "platform/app/log_text.h"

namespace meadow {

std::string Printable(std::string_view text) {
    std::string out;
    // Without the cast, UTF-8 bytes in a signed char would turn into '?'.
    for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

std::string Quoted(std::string_view text) { return "\"" + Printable(text) + "\""; }

}  // namespace meadow
