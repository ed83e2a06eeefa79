/*
 * Ties the text names used in board scenes to members of GameController, so scene data can fill
 * its fields and call its commands.
 */
#include "board/register_board.h"

#include "board/game_controller.h"
#include "platform/scene/controller_registry.h"

namespace meadow {

void RegisterBoardControllers(ControllerRegistry& registry) {
    // The compiler checks each member pointer but not the text beside it: a renamed member must
    // keep its old text, odd spelling included, or scenes using it no longer match.
    registry.Register<GameController>("GameController", [](ControllerType::Builder<GameController>& t) {
        t.Field("AllBtns", &GameController::AllBtns);
        t.Field("Winmenu", &GameController::Winmenu);
        t.Field("LevelNum", &GameController::LevelNum);
        t.Field("CoinsText", &GameController::CoinsText);
        // Order matters: ScoreTemplate takes entry 0 for an ordinary pair and 2 for a lucky one,
        // or 1 and 3 when Aspect is 0.75.
        t.Field("AddScorePrefabs", &GameController::AddScorePrefabs);
        t.Field("Firepreafb", &GameController::Firepreafb);
        t.Field("FireposTrans", &GameController::FireposTrans);
        t.Field("ExplosionPref", &GameController::ExplosionPref);
        t.Field("LuckyPopup", &GameController::LuckyPopup);
        t.Field("WinLeveltext", &GameController::WinLeveltext);
        t.Field("WinCoinsText", &GameController::WinCoinsText);
        t.Field("FirstGroup", &GameController::FirstGroup);
        t.Field("SecondGroup", &GameController::SecondGroup);
        t.Field("StartButton", &GameController::StartButton);
        t.Field("FoundMark", &GameController::FoundMark);
        t.Field("WinLevelBadge", &GameController::WinLevelBadge);
        t.Field("WinCoinRow", &GameController::WinCoinRow);
        // CountUpBoardCoins places one per 5 coins, so 35 coins give 7.
        t.Field("WinCoinPref", &GameController::WinCoinPref);
        t.Field("WinBoardCoinsText", &GameController::WinBoardCoinsText);
        // TwoPlayers wants exactly two badges, both set, and two pair texts; otherwise the board
        // plays as one.
        t.Field("PlayerBadges", &GameController::PlayerBadges);
        t.Field("PlayerPairsTexts", &GameController::PlayerPairsTexts);
        t.Field("WinPlayerBadges", &GameController::WinPlayerBadges);
        t.Field("WinPlayerPairsTexts", &GameController::WinPlayerPairsTexts);
        // Matched to players by position; a missing entry is skipped.
        t.Field("WinCrowns", &GameController::WinCrowns);
        t.Field("TopBar", &GameController::TopBar);
        t.Field("CardGap", &GameController::CardGap);
        t.Field("CardGapLandscape", &GameController::CardGapLandscape);
        // Each card's button passes itself ("self").
        t.Command("OnButtonClick", &GameController::OnButtonClick);
        t.Command("GO", &GameController::GO);
        t.Command("StartMatch", &GameController::StartMatch);
    });
}

}  // namespace meadow
