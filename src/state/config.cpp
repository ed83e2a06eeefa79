/*
 * Puts the shared record back by plain assignment, repeating the header's initial values, so a
 * field added there needs its line here or one test run's value reaches the next.
 */
#include "state/config.h"

namespace meadow {

void Config::ResetToProcessStart() {
    GameModeName = "GameScene_Easy";
    SpriteListName.clear();
    EasylevelCount = NormallevelCount = HardlevelCount = TinylevelCount = 1;
    // These flags go back together with GameModeName, as both name the difficulty.
    Easy = true;
    Normal = Hard = Tiny = false;
    CoinsCount = 0;
    CardSpriteCount = 0;
    NextClicked = false;
    PreviousScene.clear();
    backfrombonus = false;
    SettingsOpen = false;
    EggsIndex = -1;
    StickerStatus.fill(false);
    StickerIndex = 0;
    MusicVolume = VoicesVolume = EffectsVolume = 100;
    WrongPairWait = kWrongPairAsWritten;
    PreviewSeconds = 20;
    SayEveryCard = 0;
    LowerCaseLetters = 0;
    PlayMinutes = 0;
    PlayerCount = 1;
    PlayerTurn = 0;
    Language = -1;
    EggPaid = false;
    MusicOn = VoicesOn = true;
}

}  // namespace meadow
