#pragma once
// Which language a run starts in, and putting a language in place: its
// media in the catalogue the scenes are built from, its words in the
// engine's texts, and its picture sets and voices published for the boards.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/app/log.h"
#include "platform/store/settings_store.h"

namespace meadow {

class Engine;
class LanguageMedia;
class MediaCatalogue;

// The command line's language if it names one of ours (another is logged
// and gives English); else the grown-ups' kept choice; else, when there is
// none (a first start, a file from before the choice), the first of the
// system's preferred locales that the game speaks; else English.
std::size_t StartLanguage(std::string_view command_line, const SettingsStore& store,
                          std::span<const std::string> preferred_locales, const Log& log);

// The start-up scene's picture sets and sound banks published again from
// the catalogue, for the scenes still to come.
void PublishLanguageSets(const MediaCatalogue& media);

// `language`'s media and words in place for `engine`; a later scene shows them.
void ApplyLanguage(Engine& engine, LanguageMedia& media, std::size_t language);

}  // namespace meadow
