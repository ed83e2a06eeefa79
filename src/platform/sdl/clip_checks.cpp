/*
 * Judges a clip by its length in seconds, before and after decoding; a length equal to its limit
 * passes.
 */
#include "platform/sdl/clip_checks.h"

#include <cstdio>

namespace meadow {

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

std::string TooLongToDecode(const SoundLength& length, DecodeAllowance allowance) {
    if (length.seconds > allowance.longest_seconds)
        return "it lasts " + SecondsText(length.seconds) + ", longer than the " +
               SecondsText(allowance.longest_seconds) + " " + allowance.kind + " may last";
    if (length.most_seconds > allowance.most_seconds)
        return "its packets could make " + SecondsText(length.most_seconds) + " of sound, longer than the " +
               SecondsText(allowance.most_seconds) + " " + allowance.kind + " may make";
    return {};
}

bool DecodedCutShort(double decoded_seconds, double expected_seconds) {
    // Written as a negation so that NaN counts as cut short too.
    if (!(decoded_seconds > 0)) return true;
    // An expected length of 0 or less gives nothing to compare with. When 10 s are expected, less
    // than 8.95 s counts as cut short.
    return expected_seconds > 0 && decoded_seconds < expected_seconds * 0.9 - 0.05;
}

}  // namespace meadow
