#pragma once
// A compiled gettext catalogue (a .mo file): the translations of one
// language's on-screen texts, keyed by their English text. Files written on
// either byte order read alike. Every offset and length is checked against
// the file before it is used, so a damaged catalogue is refused whole, with
// a reason, and never read out of bounds.
//
// Only plain entries matter to the game: the header (the empty msgid) and
// entries with a context are passed over; a plural entry gives its first
// form for its singular text. An empty translation counts as none.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/log.h"

namespace meadow {

using MoEntries = std::map<std::string, std::string, std::less<>>;

// The entries of a catalogue's bytes; nothing, with `error` saying why,
// when they are not a whole catalogue.
std::optional<MoEntries> ParseMoCatalogue(std::string_view bytes, std::string& error);

// The file's entries; nothing after one warning naming the file when it is
// missing, too large or damaged.
std::optional<MoEntries> ReadMoCatalogue(const std::filesystem::path& file, const Log& log);

}  // namespace meadow
