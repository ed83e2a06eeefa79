// Coins for every pair, the won level (applause, win popup, fireworks), and
// the move on to the next level or to the bonus scene.

#include "board/game_controller.h"

#include <utility>
#include <vector>

#include "navigation/bonus_payment.h"
#include "navigation/initiate.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "state/config.h"
#include "state/sound_bank.h"

namespace meadow {

namespace {

// Counts a scoring sequence as in flight for as long as it runs, including
// one that is stopped before its coins are added.
class AwardInFlight {
public:
    explicit AwardInFlight(int& count) : count_(count) { ++count_; }
    ~AwardInFlight() { --count_; }
    AwardInFlight(const AwardInFlight&) = delete;
    AwardInFlight& operator=(const AwardInFlight&) = delete;

private:
    int& count_;
};

constexpr int kOrdinaryAward = 5;
constexpr int kLuckyAward = 10;

}  // namespace

TemplateRef GameController::ScoreTemplate() const {
    // A 3:4 tablet gets popups drawn for its shape.
    const std::size_t which = Aspect == 0.75f ? (Lucky ? 3 : 1) : (Lucky ? 2 : 0);
    return which < AddScorePrefabs.size() ? AddScorePrefabs[which] : nullptr;
}

Sequence GameController::UpdateCoins(ObjectRef second_card) {
    const AwardInFlight in_flight(awards_in_flight_);
    SceneManager& scenes = engine().scenes();
    PlayByName(UiSounds, "AddScore", audioSource);

    bool placed_popup = false;
    SceneObject* coin = scenes.Find("Image_Coin");
    if (const TemplateRef popup = ScoreTemplate(); popup && coin && second_card) {
        scenes.Instantiate(*popup, second_card->world_position(), 0, coin);
        placed_popup = true;
    }
    const int amount = Lucky ? kLuckyAward : kOrdinaryAward;
    if (Lucky) Lucky = false;

    co_await Wait{1};

    // Popups leave in the order they came: the oldest is the first child.
    coin = scenes.Find("Image_Coin");
    if (placed_popup && coin && coin->child_count() > 0) scenes.Destroy(*coin->child(0));
    Config::CoinsCount += amount;
    coins_this_board_ += amount;
    SetText(CoinsText, std::to_string(Config::CoinsCount));
    if (ExplosionPref && CoinsText) {
        SceneObject& burst =
            scenes.Instantiate(*ExplosionPref, CoinsText->world_position(), ExplosionPref->local_rotation());
        scenes.DestroyAfter(burst, 2);
    }
}

Sequence GameController::CheckLevelWon() {
    const BoardRules* rules = Rules();
    if (!rules || MatchIndex != rules->winning_pairs) co_return;
    co_await Wait{1};
    // The last pair's coins fall due in this very frame. The popup shows the
    // balance, and a child who just earned coins must see them counted, so
    // the popup waits (within the frame) for every award still in flight.
    co_await WaitUntil{[this] { return awards_in_flight_ <= 0; }};

    *rules->level_counter += 1;
    if (rules->advances_cover) ++Config::CardSpriteCount;
    engine().log().Info(engine().scenes().active_scene_name() + ": level " +
                        std::to_string(*rules->level_counter - 1) + " won, " +
                        std::to_string(Config::CoinsCount) + " coins");
    PlayWinPop();
    co_await Wait{3};

    SceneManager& scenes = engine().scenes();
    // A press of the popup's next button, or of home, has already sent the
    // child on: the board does not move on by itself as well.
    if (Initiate::Underway(engine())) co_return;
    if (!Config::NextClicked && !BonusAffordable()) scenes.RequestLoad(scenes.active_scene_name());
    if (BonusAffordable()) StartSequence(LoadbonusScene());
}

void GameController::PlayWinPop() {
    PlayClapps();
    if (Winmenu) {
        if (Winmenu->image) Winmenu->image->shown = true;
        Winmenu->SetActive(true);
    }
    if (const BoardRules* rules = Rules())
        SetText(WinLeveltext, Tr("LEVEL {}", *rules->level_counter - 1));
    SetText(WinCoinsText, Tr("Coins: {}", Config::CoinsCount));
    if (SceneObject* panel = Winmenu ? Winmenu->child(0) : nullptr)
        engine().tweens().ScaleFrom(*panel, {0, 0, 0}, {.duration = 0.5, .ease = Ease::Spring});
    Fireeffect();
    ShowWinCardExtras();
}

void GameController::PlayClapps() {
    if (AudioSource* music = MusicSource()) music->Stop();
    PlayByName(UiSounds, "clapps", audioSource);
}

void GameController::Fireeffect() {
    SceneManager& scenes = engine().scenes();
    SceneObject* win_menu = scenes.Find("WinMenu");
    if (!Firepreafb || !win_menu) return;
    std::vector<ObjectRef> fireworks;
    for (const SceneObject* place : FireposTrans)
        fireworks.push_back(scenes.Instantiate(*Firepreafb, place->world_position(), 0, win_menu).ref());
    StartSequence(KeepFireworksBlooming(std::move(fireworks)));
}

Sequence GameController::LoadbonusScene() {
    co_await Wait{1};
    // A press of the next button has already paid for the child's way on,
    // and a press of home is taking the child elsewhere (the coins stay for
    // the next won board): then nothing is paid, and the board stays.
    if (PayForBonusVisit(engine(), BonusPayer::Board)) engine().scenes().RequestLoad(kBonusScene);
}

}  // namespace meadow
