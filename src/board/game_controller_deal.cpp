// The board before play: dealing pictures in pairs, the shuffle and fly-in,
// the level label, and the preview of every face.

#include "board/game_controller.h"

#include "platform/app/app_services.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "state/config.h"
#include "state/sound_bank.h"

namespace meadow {

void GameController::AssignSprites() {
    // Start has checked the category and the groups; a board that failed
    // keeps what its scene laid out.
    if (!deal_possible_ || !ParseCategory(index)) return;
    const PictureSet& pictures = *ObjectSpriteList[index];
    const PictureSet& covers = *CardSpriteList[index];
    if (covers.empty()) return;

    SpriteList = pictures;
    Random& random = engine().app().random();
    for (std::size_t pair = 0; pair < FirstGroup.size() && pair < SecondGroup.size() && !SpriteList.empty(); ++pair) {
        const auto drawn = static_cast<std::size_t>(random.Range(static_cast<int>(SpriteList.size())));
        for (SceneObject* card : {FirstGroup[pair], SecondGroup[pair]})
            if (card->image) card->image->picture = SpriteList[drawn];
        SpriteList.erase(SpriteList.begin() + static_cast<std::ptrdiff_t>(drawn));
    }

    for (SceneObject* card : AllBtns) {
        // A category with fewer covers than the last one starts again at its
        // first; a negative position never comes from play and is treated
        // the same way rather than read outside the set.
        if (Config::CardSpriteCount < 0 || static_cast<std::size_t>(Config::CardSpriteCount) >= covers.size())
            Config::CardSpriteCount = 0;
        if (SceneObject* cover = CoverOf(card); cover && cover->image)
            cover->image->picture = covers[static_cast<std::size_t>(Config::CardSpriteCount)];
    }
}

void GameController::ArrangeInRandom() {
    // Each card remembers its place, so a new grid puts it where it was.
    std::vector<std::size_t> free_places(AllPositions.size());
    for (std::size_t place = 0; place < free_places.size(); ++place) free_places[place] = place;
    card_slots_.assign(AllBtns.size(), 0);
    Random& random = engine().app().random();
    for (std::size_t i = 0; i < AllBtns.size() && !free_places.empty(); ++i) {
        const auto drawn = static_cast<std::size_t>(random.Range(static_cast<int>(free_places.size())));
        card_slots_[i] = free_places[drawn];
        AllBtns[i]->set_world_position(AllPositions[card_slots_[i]]);
        free_places.erase(free_places.begin() + static_cast<std::ptrdiff_t>(drawn));
    }
    MoveFromOrigin();
}

void GameController::MoveFromOrigin() {
    for (SceneObject* card : AllBtns)
        engine().tweens().MoveFrom(*card, {0, 0, 0}, {.duration = 1.0, .ease = Ease::OutExpo});
}

void GameController::AssignLevelText() {
    if (const BoardRules* rules = Rules()) SetText(LevelNum, "Level " + std::to_string(*rules->level_counter));
}

void GameController::GO() {
    PlayByName(UiSounds, "Ui_29", audioSource);
    if (StartButton) StartButton->SetActive(true);
    StartSequence(StartGame());
}

Sequence GameController::StartGame() {
    StartSequence(CoverAllBtns());
    co_await EndOfFrame{};
}

Sequence GameController::CoverAllBtns() {
    for (const SceneObject* card : AllBtns) ShowCover(card, false);
    co_await Wait{20};
    for (SceneObject* card : AllBtns) {
        ShowCover(card, true);
        SetCardEnabled(card, true);
    }
    EndPreview();
    co_await EndOfFrame{};
}

void GameController::StartMatch() {
    PlayByName(UiSounds, "Ui_24", audioSource);
    StopAllSequences();
    for (SceneObject* card : AllBtns) {
        ShowCover(card, true);
        SetCardEnabled(card, true);
    }
    EndPreview();
}

// The start control exists for the preview only. Pressed during play it
// would cover and re-enable every card, the matched ones too, and stop the
// evaluation of the cards just turned; so it goes away the moment play
// begins, whichever way the preview ended.
void GameController::EndPreview() {
    if (StartButton) StartButton->SetActive(false);
}

}  // namespace meadow
