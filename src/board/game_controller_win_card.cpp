// The win card as a child sees it: the level number grows in on its badge,
// this board's coins are counted up as coins popping into a row beside the
// total, and the fireworks around the card keep blooming while it is up.
// None of it changes when the board moves on.

#include "board/game_controller.h"

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"

namespace meadow {

namespace {

// One coin icon for every 5 coins: a pair's worth, or half a lucky one.
constexpr int kCoinsPerIcon = 5;
// Rows of the coin row, so a whole Hard board (up to 15 icons) fits the card.
constexpr int kIconsPerRow = 8;
constexpr float kIconSpacing = 0.58f;
constexpr float kRowSpacing = 0.55f;
// The panel springs in first; the count waits for it.
constexpr double kCountStartsAfter = 0.5;
// Every icon within the first two seconds of the card, however many.
constexpr double kCountTime = 1.5;
constexpr double kLongestStep = 0.2;

// How long one bloom of a firework lasts: its longest track's end.
double BloomLength(const SceneObject& firework) {
    double length = 0;
    if (firework.animator) {
        const auto bloom = firework.animator->triggers.find(firework.animator->autoplay);
        if (bloom != firework.animator->triggers.end())
            for (const AnimationTrack& track : bloom->second)
                length = std::max(length, static_cast<double>(track.delay + track.duration));
    }
    return length;
}

}  // namespace

void GameController::ShowWinCardExtras() {
    if (WinLevelBadge)
        engine().tweens().ScaleFrom(*WinLevelBadge, {0.3f, 0.3f, 0.3f},
                                    {.duration = 0.9, .ease = Ease::Spring, .delay = 0.2});
    SetText(WinBoardCoinsText, "+0");
    StartSequence(CountUpBoardCoins());
    ShowPlayersOnWinCard();
}

Sequence GameController::CountUpBoardCoins() {
    const int coins = coins_this_board_;
    const int icons = coins / kCoinsPerIcon;
    const int rows = (icons + kIconsPerRow - 1) / kIconsPerRow;
    co_await Wait{kCountStartsAfter};
    const double step = std::min(kLongestStep, kCountTime / std::max(icons, 1));
    for (int i = 0; i < icons; ++i) {
        if (WinCoinRow && WinCoinPref) {
            const int row = i / kIconsPerRow;
            const int in_row = std::min(kIconsPerRow, icons - row * kIconsPerRow);
            const int column = i % kIconsPerRow;
            SceneObject& icon = engine().scenes().Instantiate(*WinCoinPref, WinCoinRow->world_position(), 0, WinCoinRow);
            icon.set_local_position({(column - (in_row - 1) / 2.f) * kIconSpacing,
                                     ((rows - 1) / 2.f - row) * kRowSpacing, 0});
            engine().tweens().ScaleFrom(icon, {0, 0, 0}, {.duration = 0.4, .ease = Ease::Spring});
        }
        SetText(WinBoardCoinsText, "+" + std::to_string((i + 1) * kCoinsPerIcon));
        co_await Wait{step};
    }
    SetText(WinBoardCoinsText, "+" + std::to_string(coins));
}

Sequence GameController::KeepFireworksBlooming(std::vector<ObjectRef> fireworks) {
    double length = 0;
    for (const ObjectRef& firework : fireworks)
        if (firework) length = std::max(length, BloomLength(*firework.get()));
    if (length <= 0) co_return;
    // Each bloom starts again as the last one ends, until the board moves on.
    for (;;) {
        co_await Wait{length};
        bool any = false;
        for (const ObjectRef& firework : fireworks) {
            if (!firework || BloomLength(*firework.get()) <= 0) continue;
            engine().FireTrigger(*firework.get(), firework->animator->autoplay);
            any = true;
        }
        if (!any) co_return;
    }
}

}  // namespace meadow
