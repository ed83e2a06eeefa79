// Two children taking turns on one board. Each has a badge at the top of the
// board, their animal and their pair count on it; the badge of the child
// whose turn it is is the large one, and it bounces, so a child who cannot
// read sees whose go it is. A found pair keeps the turn; two different cards
// pass it, with a short call and the badges swapping sizes. Coins and lucky
// pairs stay the family's, as with one child. The win card shows both
// children's pairs and crowns the one with more, or both after a draw.

#include <cmath>
#include <numbers>
#include <string>

#include "board/game_controller.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "state/config.h"
#include "state/sound_bank.h"

namespace meadow {

namespace {

constexpr int kPlayers = 2;
// The badge whose turn it is, and the other one, in their own units.
constexpr float kTurnScale = 0.82f;
constexpr float kWaitScale = 0.62f;
constexpr TweenOptions kSwap{.duration = 0.4, .ease = Ease::Spring};
// The turn badge hops this high, this often: lively, not restless.
constexpr float kHopHeight = 0.1f;
constexpr double kHopSeconds = 0.8;

}  // namespace

bool GameController::TwoPlayers() const {
    return Config::PlayerCount == kPlayers && PlayerBadges.size() == kPlayers &&
           PlayerPairsTexts.size() == kPlayers && PlayerBadges[0] && PlayerBadges[1];
}

void GameController::SetUpPlayers() {
    player_pairs_ = {};
    Config::PlayerTurn = 0;
    const bool two = TwoPlayers();
    if (Config::PlayerCount == kPlayers && !two)
        engine().log().Error(BoardName() + ": two players chosen, but the board has no pair of player badges; "
                                           "playing as one");
    // The badges take the level badge's place; the level shows on the win card.
    for (SceneObject* badge : PlayerBadges)
        if (badge && badge->parent()) badge->parent()->SetActive(false);
    if (LevelNum && LevelNum->parent()) LevelNum->parent()->SetActive(!two);
    if (!two) return;
    for (int i = 0; i < kPlayers; ++i) SetText(PlayerPairsTexts[i], "0");
    ShowTurn(false);
}

void GameController::ShowPlayers() {
    if (!TwoPlayers()) return;
    for (SceneObject* badge : PlayerBadges) {
        if (badge->parent()) badge->parent()->SetActive(true);
        engine().tweens().ScaleFrom(*badge, {0, 0, 0}, kSwap);
    }
    StartSequence(HopTheTurnBadge());
}

void GameController::PlayerFoundPair() {
    if (!TwoPlayers()) return;
    const int player = Config::PlayerTurn;
    ++player_pairs_[player];
    SetText(PlayerPairsTexts[player], std::to_string(player_pairs_[player]));
    if (SceneObject* text = PlayerPairsTexts[player])
        engine().tweens().ScaleFrom(*text, {1.6f, 1.6f, 1.6f}, {.duration = 0.5, .ease = Ease::Spring});
}

void GameController::PassTheTurn() {
    if (!TwoPlayers()) return;
    Config::PlayerTurn = 1 - Config::PlayerTurn;
    PlayByName(UiSounds, "TurnSwap", audioSource);
    ShowTurn(true);
}

void GameController::ShowTurn(bool animated) {
    for (int i = 0; i < kPlayers; ++i) {
        SceneObject& badge = *PlayerBadges[i];
        const float s = i == Config::PlayerTurn ? kTurnScale : kWaitScale;
        if (animated) {
            engine().tweens().ScaleTo(badge, {s, s, s}, kSwap);
        } else {
            badge.set_local_scale({s, s, s});
        }
        if (i != Config::PlayerTurn) badge.set_local_position({0, 0, 0});
    }
}

Sequence GameController::HopTheTurnBadge() {
    const double began = engine().clock().now();
    for (;;) {
        co_await Wait{0};
        if (!TwoPlayers()) co_return;
        const double phase = std::fmod(engine().clock().now() - began, kHopSeconds) / kHopSeconds;
        const float height = kHopHeight * static_cast<float>(std::sin(phase * std::numbers::pi));
        PlayerBadges[Config::PlayerTurn]->set_local_position({0, height, 0});
    }
}

void GameController::ShowPlayersOnWinCard() {
    const bool two = TwoPlayers() && WinPlayerBadges.size() == kPlayers && WinPlayerPairsTexts.size() == kPlayers;
    for (SceneObject* badge : WinPlayerBadges)
        if (badge) badge->SetActive(two);
    if (!two) return;
    const int most = std::max(player_pairs_[0], player_pairs_[1]);
    for (int i = 0; i < kPlayers; ++i) {
        SetText(WinPlayerPairsTexts[i], std::to_string(player_pairs_[i]));
        if (SceneObject* badge = WinPlayerBadges[i])
            engine().tweens().ScaleFrom(*badge, {0.3f, 0.3f, 0.3f},
                                        {.duration = 0.9, .ease = Ease::Spring, .delay = 0.3 + 0.2 * i});
        if (i < static_cast<int>(WinCrowns.size()) && WinCrowns[i]) {
            // No child leaves with nothing: the one with more pairs is
            // crowned, and after a draw both are.
            const bool crowned = player_pairs_[i] == most;
            WinCrowns[i]->SetActive(crowned);
            if (crowned)
                engine().tweens().ScaleFrom(*WinCrowns[i], {0, 0, 0},
                                            {.duration = 0.7, .ease = Ease::Spring, .delay = 0.9});
        }
    }
}

}  // namespace meadow
