#pragma once
// The game opens a web page only from the grown-ups' corner, and only a plain
// http(s) address: anything a browser could run or use to reach local files
// (javascript:, file:, data:, intent:) is refused.

#include <cstddef>
#include <string_view>

namespace meadow {

// Far longer than any store page; a longer address is refused rather than
// handed to the browser.
inline constexpr std::size_t kMaxWebAddressLength = 2000;

// True for "http://host..." or "https://host..." (scheme in any case) with a
// non-empty host, no user name before the host ("user@host"), at most
// kMaxWebAddressLength characters, and no whitespace, control bytes,
// backslashes or non-ASCII bytes anywhere.
bool IsSafeWebAddress(std::string_view address);

}  // namespace meadow
