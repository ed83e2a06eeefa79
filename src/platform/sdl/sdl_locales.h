#pragma once
// The languages the system's user prefers, best first, as locale names
// ("de_AT", "en"): what a first start of the window shows its texts in.

#include <string>
#include <vector>

namespace meadow {

std::vector<std::string> SystemPreferredLocales();

}  // namespace meadow
