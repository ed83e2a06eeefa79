#pragma once
// The game opens a web page only from the grown-ups' corner, and only a plain
// http(s) address: anything a browser could run or use to reach local files
// (javascript:, file:, data:, intent:) is refused.

#include <string_view>

namespace meadow {

// True for "http://host..." or "https://host..." (scheme in any case) with a
// non-empty host and no whitespace, control bytes, backslashes or non-ASCII
// bytes anywhere.
bool IsSafeWebAddress(std::string_view address);

}  // namespace meadow
