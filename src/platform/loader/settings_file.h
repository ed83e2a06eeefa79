#pragma once
// A small settings file of plain text values, one JSON object:
//
//   {"store_page": "https://example.org/memory-meadow"}
//
// Only the keys the caller knows are taken, so a misspelt key is noticed
// rather than silently ignored. The game runs on without the file: a
// missing or bad file is logged and gives no values.

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "platform/app/log.h"

namespace meadow {

using TextSettings = std::map<std::string, std::string, std::less<>>;

// The values of `file`; empty, with one warning naming the file, when it
// cannot be read, is not such an object, or holds an unknown key or a value
// that is not text.
TextSettings ReadTextSettings(const std::filesystem::path& file, std::initializer_list<std::string_view> known_keys,
                              Log& log);

}  // namespace meadow
