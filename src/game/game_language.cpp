/*
 * Settles the language a run starts in and puts a language in place. StartLanguage only answers
 * with an index; ApplyLanguage takes such an index, switches media and words and records it as
 * current. PublishLanguageSets is a separate step that refills the shared sets from the catalogue
 * it is given, so after a change of language it has to follow ApplyLanguage, or boards go on using
 * the sets published before.
 */
#include "game/game_language.h"

#include <utility>
#include <vector>

#include "platform/app/languages.h"
#include "platform/app/log_text.h"
#include "platform/engine/engine.h"
#include "platform/engine/texts.h"
#include "platform/loader/language_media.h"
#include "state/asset_catalogue.h"
#include "state/language_choice.h"
#include "state/stored_progress.h"

namespace meadow {

std::size_t StartLanguage(std::string_view command_line, const SettingsStore& store,
                          std::span<const std::string> preferred_locales, const Log& log) {
    if (!command_line.empty()) {
        if (auto index = LanguageIndex(command_line)) return *index;
        log.Warning("--language: the game has no language " + Quoted(command_line) + "; playing in English");
        return 0;
    }
    if (store.HasKey(kLanguageKey)) {
        const int kept = store.GetInt(kLanguageKey, -1);
        // A kept number outside the list falls through to the system's locales: with five
        // languages 4 is taken and 5 is not. The sign is tested before the cast, which would turn
        // -1 into a huge index.
        if (kept >= 0 && static_cast<std::size_t>(kept) < Languages().size()) return static_cast<std::size_t>(kept);
    }
    const std::vector<std::string_view> locales(preferred_locales.begin(), preferred_locales.end());
    return PreferredLanguage(locales);
}

void PublishLanguageSets(const MediaCatalogue& media) {
    // The ids the start-up scene names for each of them.
    const std::pair<const char*, SharedPictures*> sets[] = {
        {"objects/alphabet", &AssetCatalogue::AlphabetSprites},
        {"objects/number", &AssetCatalogue::NumberSprites},
        {"objects/animal", &AssetCatalogue::AnimalSprites},
        {"objects/bird", &AssetCatalogue::BirdSprites},
        {"objects/vegetable", &AssetCatalogue::VegetableSprites},
        {"objects/fruits", &AssetCatalogue::FruitsSprites},
        {"objects/lowercase", &AssetCatalogue::LowerCaseSprites},
        {"covers/alphabet", &AssetCatalogue::AlphabetCovers},
        {"covers/number", &AssetCatalogue::NumberCovers},
        {"covers/animal", &AssetCatalogue::AnimalCovers},
        {"covers/bird", &AssetCatalogue::BirdCovers},
        {"covers/vegetable", &AssetCatalogue::VegetableCovers},
        {"covers/fruits", &AssetCatalogue::FruitsCovers},
    };
    for (const auto& [id, published] : sets) {
        PictureSet pictures;
        // A set the catalogue lacks is still published, as an empty one, so the pictures of the
        // language before do not linger under that name.
        if (const auto* ids = media.FindSet(id))
            for (const std::string& picture : *ids) pictures.push_back(media.FindPicture(picture));
        *published = std::make_shared<const PictureSet>(std::move(pictures));
    }
    const std::pair<const char*, SharedBank*> banks[] = {
        {"ui", &AssetCatalogue::UiSounds},
        {"objects", &AssetCatalogue::ObjectSounds},
        {"calls", &AssetCatalogue::CallSounds},
    };
    for (const auto& [id, published] : banks) {
        std::vector<ClipRef> clips;
        if (const auto* ids = media.FindBank(id))
            for (const std::string& clip : *ids) clips.push_back(media.FindClip(clip));
        *published = std::make_shared<const SoundBank>(std::move(clips));
    }
}

// `language` must be below Languages().size(), as the log line indexes the list with it. Apply
// both switches the media and returns the words that replace the table's.
void ApplyLanguage(Engine& engine, LanguageMedia& media, std::size_t language) {
    Texts::Of(engine).table().Replace(media.Apply(language), engine.log());
    LanguageChoice::Of(engine).set_current(language);
    engine.log().Info("language: " + std::string(Languages()[language].own_name));
}

}  // namespace meadow
