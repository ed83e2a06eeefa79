/*
 * Switches the game's language in two steps: the app service fetches the pack, and its answer puts
 * the language in place. Choose and Show share that path and differ in whether Config::Language is
 * written.
 */
#include "state/language_choice.h"

#include <cstdint>
#include <string>
#include <utility>

#include "platform/app/app_services.h"
#include "platform/app/languages.h"
#include "platform/engine/engine.h"
#include "state/config.h"

namespace meadow {

LanguageChoice& LanguageChoice::Of(Engine& engine) { return engine.Service<LanguageChoice>(); }

void LanguageChoice::Choose(std::size_t language, std::function<void(bool changed)> done) {
    FetchThenApply(language, true, std::move(done));
}

void LanguageChoice::Show(std::size_t language) { FetchThenApply(language, false, {}); }

void LanguageChoice::FetchThenApply(std::size_t language, bool keep, std::function<void(bool changed)> done) {
    // An index past the list is answered with false at once, and nothing is fetched.
    if (language >= Languages().size()) {
        if (done) done(false);
        return;
    }
    const std::string code(Languages()[language].code);
    engine_.app().FetchLanguagePack(code, [this, language, keep, code, done = std::move(done)](bool ready) {
        if (!ready) {
            engine_.log().Warning("the media of language \"" + code + "\" are not available; the language stays");
        } else {
            // While the applier runs, current() still gives the language before the change.
            if (applier_) applier_(language);
            current_ = language;
            // Setting the field is enough: it is in the stored table, so the progress keeper saves
            // it at a frame's end.
            if (keep) Config::Language = static_cast<std::int32_t>(language);
        }
        if (done) done(ready);
    });
}

bool LanguageChoice::TakeReopenCorner() { return std::exchange(reopen_corner_, false); }

}  // namespace meadow
