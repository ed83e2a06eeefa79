#pragma once
// The soak and the reload test run briefly in every test run; a longer hunt
// multiplies their length: MEADOW_SOAK_SCALE=20 plays twenty times as long.

#include <cstdlib>
#include <string>

namespace meadow::testing {

inline int LongRunScale() {
    const char* text = std::getenv("MEADOW_SOAK_SCALE");
    if (text == nullptr || *text == '\0') return 1;
    try {
        const int scale = std::stoi(text);
        return scale < 1 ? 1 : (scale > 1000 ? 1000 : scale);
    } catch (const std::exception&) {
        return 1;
    }
}

}  // namespace meadow::testing
