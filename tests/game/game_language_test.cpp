// Which language a run starts in: the command line, else the grown-ups'
// kept choice, else (a first start, or a file from before the choice) the
// system's preferred language.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/game_language.h"
#include "platform/store/memory_store.h"
#include "state/stored_progress.h"

namespace meadow {
namespace {

TEST(GameLanguageTest, TheCommandLineThenTheKeptChoiceThenTheSystemsLanguage) {
    const struct {
        const char* what;
        const char* command_line;
        std::optional<int> kept;
        std::vector<std::string> preferred;
        std::size_t language;
    } cases[] = {
        {"the command line", "de", std::nullopt, {}, 1},
        {"the command line over the kept choice", "pt_br", 3, {"ru"}, 5},
        {"a code the game lacks gives English", "xx", 3, {"ru"}, 0},
        {"the kept choice over the system's", "", 3, {"ru"}, 3},
        {"no choice kept yet: the system's", "", -1, {"fr_CA", "en_GB"}, 2},
        {"an old file without the key: the system's", "", std::nullopt, {"de_AT.UTF-8", "en"}, 1},
        {"a kept value out of range: the system's", "", 42, {"pl"}, 8},
        {"nothing at all: English", "", std::nullopt, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStore store;
        store.SetInt(kCoinsKey, 40);
        if (c.kept) store.SetInt(kLanguageKey, *c.kept);
        CapturedLog captured;
        EXPECT_EQ(StartLanguage(c.command_line, store, c.preferred, captured.log()), c.language);
        EXPECT_EQ(captured.lines().size(), std::string(c.command_line) == "xx" ? 1u : 0u);
    }
}

}  // namespace
}  // namespace meadow
