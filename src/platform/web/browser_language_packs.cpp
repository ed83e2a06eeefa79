/*
 * Matches the page's answers to callbacks by ticket number, so several fetches can be open at once
 * and be answered in any order.
 */
#include "platform/web/browser_language_packs.h"

#include "platform/app/log_text.h"
#include "platform/web/browser_page.h"

namespace meadow {

void BrowserLanguagePacks::Fetch(void* game, const std::string& code, std::function<void(bool ready)> done) {
    const int ticket = next_ticket_++;
    // Stored before the page is asked, so even an answer given during that call finds its entry.
    waiting_.emplace(ticket, std::make_pair(code, std::move(done)));
    AskPageForLanguage(game, ticket, code);
}

void BrowserLanguagePacks::Arrived(int ticket, bool ready) {
    const auto found = waiting_.find(ticket);
    if (found == waiting_.end()) return;
    auto [code, done] = std::move(found->second);
    // Erased before done runs, so done may call Fetch again and a second answer to the same ticket
    // is ignored.
    waiting_.erase(found);
    if (ready)
        log_.Info("the media of the language " + Quoted(code) + " is here");
    else
        log_.Warning("the media of the language " + Quoted(code) +
                     " could not be fetched (offline, or not on this site); the game goes on without it");
    if (done) done(ready);
}

}  // namespace meadow
