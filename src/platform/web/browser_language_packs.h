#pragma once
// A language's media in the browser: the site keeps each language's voices,
// words and pictures in a part of its own, which the page fetches into the
// media folder only when the language is chosen (web/pre.js). This is the
// backend's LanguagePackFetcher (AppServices::set_language_pack_fetcher):
// it asks the page, and answers the game when the page says the files are
// there or could not be fetched.

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/app/log.h"

namespace meadow {

class BrowserLanguagePacks {
public:
    explicit BrowserLanguagePacks(Log& log) : log_(log) {}

    // Asks the page for the language's part on behalf of `game` (the handle
    // the page answers with); `done` hears whether it is in the media folder.
    void Fetch(void* game, const std::string& code, std::function<void(bool ready)> done);
    // The page's answer to the ask with this ticket.
    void Arrived(int ticket, bool ready);

private:
    Log& log_;
    int next_ticket_ = 1;
    std::map<int, std::pair<std::string, std::function<void(bool ready)>>> waiting_;
};

}  // namespace meadow
