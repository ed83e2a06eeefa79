#pragma once
// Names compared without regard to case: a clip called "Lion" speaks the
// picture "lion". Only ASCII letters change, so a name from a file can never
// grow or shrink.

#include <string>
#include <string_view>

namespace meadow {

std::string Lowered(std::string_view text);

}  // namespace meadow
