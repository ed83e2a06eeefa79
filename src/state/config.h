#pragma once
// The game's shared state: one process-wide record that every scene reads
// and writes in place. Scenes pass nothing to each other any other way.

#include <array>
#include <cstdint>
#include <string>

namespace meadow {

struct Config {
    // The board scene of the chosen difficulty.
    static inline std::string GameModeName = "GameScene_Easy";
    // The chosen picture category, "0" to "5" (0 Alphabet, 1 Number,
    // 2 Animal, 3 Bird, 4 Vegetable, 5 Fruits), or "6", the family's photos.
    static inline std::string SpriteListName;
    // The next level to be played in each difficulty.
    static inline std::int32_t EasylevelCount = 1;
    static inline std::int32_t NormallevelCount = 1;
    static inline std::int32_t HardlevelCount = 1;
    static inline std::int32_t TinylevelCount = 1;
    // Exactly one is true, matching GameModeName.
    static inline bool Easy = true;
    static inline bool Normal = false;
    static inline bool Hard = false;
    static inline bool Tiny = false;
    static inline std::int32_t CoinsCount = 0;
    // Which cover of the category's set the next board puts on its cards.
    static inline std::int32_t CardSpriteCount = 0;
    // The win popup's next button was pressed: the board does not move on.
    static inline bool NextClicked = false;
    // The board to return to from the bonus scene.
    static inline std::string PreviousScene;
    // The bonus scene was left by its back button: it does not leave itself.
    static inline bool backfrombonus = false;
    static inline bool SettingsOpen = false;
    // The egg design of the bonus visit: -1 before the first, then 0, 1, 2.
    static inline std::int32_t EggsIndex = -1;
    // The cupboard places filled in the current set of 16 stickers.
    static inline std::array<bool, 16> StickerStatus{};
    // Stickers won in the current cycle of 32.
    static inline std::int32_t StickerIndex = 0;
    // A bonus visit was paid for and its sticker has not reached the
    // cupboard yet: the next visit is free, so no coins are ever lost.
    static inline bool EggPaid = false;
    // The music and spoken-names switches; the sources' volumes follow them.
    static inline bool MusicOn = true;
    static inline bool VoicesOn = true;

    // The grown-ups' choices, kept between runs. Volumes in percent.
    static inline std::int32_t MusicVolume = 100;
    static inline std::int32_t VoicesVolume = 100;
    static inline std::int32_t EffectsVolume = 100;
    // How long two different cards stay up: kWrongPairAsWritten,
    // kWrongPairLonger or kWrongPairUntilNextTap.
    static inline std::int32_t WrongPairWait = 0;
    // How long the faces show before play (the Tiny board shows them for
    // half of it).
    static inline std::int32_t PreviewSeconds = 20;
    // 1: every turned card says its name; 0: only a found pair does.
    static inline std::int32_t SayEveryCard = 0;
    // 1: the letters deal shows small letters; 0: capitals.
    static inline std::int32_t LowerCaseLetters = 0;
    // Minutes of play before a rest; 0: no limit.
    static inline std::int32_t PlayMinutes = 0;
    // Children playing one board, taking turns: 1 or 2.
    static inline std::int32_t PlayerCount = 1;
    // The language a grown-up chose, as its index in Languages(); -1 until
    // one is chosen: the game follows the system's language.
    static inline std::int32_t Language = -1;
    // With two players: whose turn it is on the board now, 0 or 1.
    static inline std::int32_t PlayerTurn = 0;

    static constexpr std::int32_t kWrongPairAsWritten = 0;
    static constexpr std::int32_t kWrongPairLonger = 1;
    static constexpr std::int32_t kWrongPairUntilNextTap = 2;

    // Every field back to its value at process start. A new process starts
    // this way by itself; tests call it between runs of the game.
    static void ResetToProcessStart();
};

}  // namespace meadow
