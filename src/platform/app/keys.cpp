/*
 * Looks a key's name up in a small table; the match is exact, so "Tab" gives nothing, while
 * "enter" and "space" both give Key::Press.
 */
#include "platform/app/keys.h"

#include <utility>

namespace meadow {

std::optional<Key> KeyFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, Key> kNames[] = {
        {"tab", Key::Next},    {"shift+tab", Key::Previous}, {"left", Key::Left},   {"right", Key::Right},
        {"up", Key::Up},       {"down", Key::Down},          {"enter", Key::Press}, {"space", Key::Press},
        {"escape", Key::Back},
    };
    for (const auto& [known, key] : kNames)
        if (known == name) return key;
    return std::nullopt;
}

}  // namespace meadow
