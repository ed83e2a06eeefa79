/*
 * Wraps the page's JavaScript functions as C++ calls. Strings cross as zero-terminated UTF-8,
 * lists as one string with a name per line, and booleans as 0 or 1. The wrappers keep no state of
 * their own; where a call concerns a running game, its handle is passed through to the page
 * untouched.
 */
#include "platform/web/browser_page.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

namespace meadow {
namespace {

// Each calls the page's own function of the same role (web/pre.js), which
// is there before main() runs.
EM_JS(void, CallPageFlush, (), { Module.meadowPage.flushProgress(); });
EM_JS(int, CallPageOpen, (const char* address), { return Module.meadowPage.openInNewTab(UTF8ToString(address)); });
EM_JS(int, CallPageMediaHere, (void* game, const char* scene, const char* files), {
    return Module.meadowPage.sceneMediaHere(game, UTF8ToString(scene), UTF8ToString(files).split("\n").filter(Boolean));
});
EM_JS(void, CallPagePickPhotos, (void* game, int side), { Module.meadowPage.pickPhotos(game, side); });
EM_JS(void, CallPageFetchLanguage, (void* game, int ticket, const char* code),
      { Module.meadowPage.fetchLanguage(game, ticket, UTF8ToString(code)); });
EM_JS(int, CallPageLocalesLength, (), { return lengthBytesUTF8(Module.meadowPage.preferredLocales()); });
EM_JS(void, CallPageLocales, (char* into, int room), { stringToUTF8(Module.meadowPage.preferredLocales(), into, room); });
EM_JS(void, CallPageSound, (int running), { Module.meadowPage.setSoundRunning(!!running); });
EM_JS(void, CallPageStarted, (void* game), { Module.meadowPage.gameStarted(game); });
EM_JS(void, CallPageFrameDrawn, (int idle, const char* scene),
      { Module.meadowPage.frameDrawn(!!idle, UTF8ToString(scene)); });

}  // namespace

void CopyProgressToBrowserStorage() { CallPageFlush(); }

bool OpenInNewTab(const std::string& address) { return CallPageOpen(address.c_str()) != 0; }

bool SceneMediaHere(void* game, const std::string& scene, const std::vector<std::string>& files) {
    std::string lines;
    // The page splits on the newline and drops empty entries, so the one after the last name does
    // no harm, but a name must not contain a newline itself.
    for (const std::string& file : files) lines += file + "\n";
    return CallPageMediaHere(game, scene.c_str(), lines.c_str()) != 0;
}

void AskPageForPhotos(void* game, int side) { CallPagePickPhotos(game, side); }

void AskPageForLanguage(void* game, int ticket, const std::string& code) {
    CallPageFetchLanguage(game, ticket, code.c_str());
}

std::vector<std::string> BrowserPreferredLocales() {
    // One byte more than the text, for the zero that stringToUTF8 writes within the room it is
    // given. For "de-DE\nen" the length is 8, the buffer 9, and the resize below cuts the zero off
    // again.
    std::string lines(static_cast<std::size_t>(CallPageLocalesLength()) + 1, '\0');
    CallPageLocales(lines.data(), static_cast<int>(lines.size()));
    lines.resize(lines.size() - 1);
    std::vector<std::string> locales;
    std::size_t start = 0;
    while (start < lines.size()) {
        // The last line has no newline after it, so find gives npos and min turns that into the
        // end of the text. For "de-DE\nen" the first pass takes 0 to 5, the second 6 to 8, and
        // start becomes 9, which ends the loop. Empty lines are passed over.
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        if (end > start) locales.push_back(lines.substr(start, end - start));
        start = end + 1;
    }
    return locales;
}

void SetPageSoundRunning(bool running) { CallPageSound(running ? 1 : 0); }

void TellPageGameStarted(void* game) { CallPageStarted(game); }

void TellPageFrameDrawn(bool idle, const std::string& scene) { CallPageFrameDrawn(idle ? 1 : 0, scene.c_str()); }

}  // namespace meadow
