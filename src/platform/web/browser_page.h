#pragma once
// The few things the game asks of the page it runs in (web/pre.js holds
// the page's side): copying the progress into IndexedDB, opening a page in
// a new tab, quieting the sound while the tab is hidden, and telling the
// page how far the game has come (the loading screen, the benchmark).

#include <string>
#include <vector>

namespace meadow {

// Starts copying the in-memory progress folder into IndexedDB now; a copy
// already under way is followed by one more, so the last save always lands.
void CopyProgressToBrowserStorage();

// Opens the address in a new tab within the event being handled, so that no
// popup blocker stops it. False when the browser refused.
bool OpenInNewTab(const std::string& address);

// Whether the media of the scene (what its scene file names, and `files`)
// is here. If not, the page fetches it and then tells `game` it arrived.
bool SceneMediaHere(void* game, const std::string& scene, const std::vector<std::string>& files);

// Asks the page to open its file picker for the family's photos, now if it
// is within a press, else as the press ends; it hands each chosen picture to
// `game` as an upright square `side` pixels wide (browser_photos.h).
void AskPageForPhotos(void* game, int side);

// Asks the page to fetch a language's media part into the media folder;
// it answers `game` with `ticket` (browser_language_packs.h).
void AskPageForLanguage(void* game, int ticket, const std::string& code);

// The languages the browser's user prefers, best first, as the browser
// names them ("de-DE", "pt-BR", "en"); empty when it names none.
std::vector<std::string> BrowserPreferredLocales();

// Suspends or resumes the page's sound.
void SetPageSoundRunning(bool running);

// The game is running: the page may hand events to it through `game`
// (see web_game_loop.cpp) and take its loading screen away.
void TellPageGameStarted(void* game);
// A frame has been drawn; `idle` when nothing moves on it.
void TellPageFrameDrawn(bool idle, const std::string& scene);

}  // namespace meadow
