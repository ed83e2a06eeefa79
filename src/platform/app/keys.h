#pragma once
// The keys the game listens to, by what they do rather than where they sit
// on a keyboard.

#include <optional>
#include <string_view>

namespace meadow {

// Tab is Next and Shift+Tab Previous; Enter and Space are Press; Escape is
// Back. A switch interface sends the same keys.
enum class Key { Next, Previous, Left, Right, Up, Down, Press, Back };

// "tab", "shift+tab", "left", "right", "up", "down", "enter", "space",
// "escape"; nothing for any other name.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace meadow
