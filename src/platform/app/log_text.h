#pragma once
// Names, keys and paths quoted for a log line, the one way every part of the
// game writes them: in double quotes, with a stray control byte shown as "?"
// so that text from a file can never break or forge a line.

#include <string>
#include <string_view>

namespace meadow {

std::string Printable(std::string_view text);
std::string Quoted(std::string_view text);

}  // namespace meadow
