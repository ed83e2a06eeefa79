// The board before play: dealing pictures in pairs, the shuffle and fly-in,
// the level label, and the preview of every face.

#include "board/game_controller.h"

#include <algorithm>

#include "platform/app/app_services.h"
#include "platform/app/log_text.h"
#include "platform/engine/engine.h"
#include "platform/engine/picture_check.h"
#include "platform/scene/scene_object.h"
#include "state/config.h"
#include "state/sound_bank.h"

namespace meadow {

namespace {

// The places in `left` of the pictures unlike every picture already dealt.
std::vector<std::size_t> UnlikeTheDealt(const PictureSet& left, const PictureSet& dealt) {
    std::vector<std::size_t> places;
    for (std::size_t place = 0; place < left.size(); ++place)
        if (std::none_of(dealt.begin(), dealt.end(),
                         [&](const PictureRef& on_board) { return LookAlike(*left[place], *on_board); }))
            places.push_back(place);
    return places;
}

}  // namespace

std::string GameController::BoardName() const { return "board " + Quoted(engine().scenes().active_scene_name()); }

PictureSet GameController::ShowablePictures(const PictureSet& pictures) {
    PictureCheck& check = PictureCheck::Of(engine());
    PictureSet showable;
    for (const PictureRef& picture : pictures)
        if (check.CanShow(picture)) showable.push_back(picture);
    if (std::find(pictures.begin(), pictures.end(), nullptr) != pictures.end())
        engine().log().Warning(BoardName() + ": category " + std::to_string(index) +
                               " names a picture missing from the media catalogue; it is not dealt");
    return showable;
}

PictureRef GameController::ShowableCover(const PictureSet& covers) {
    // A category with fewer covers than the last one starts again at its
    // first; a negative position never comes from play and is treated the
    // same way rather than read outside the set.
    if (Config::CardSpriteCount < 0 || static_cast<std::size_t>(Config::CardSpriteCount) >= covers.size())
        Config::CardSpriteCount = 0;
    // One that cannot be shown gives way to the next that can; the turn of
    // the covers from level to level goes on as before.
    PictureCheck& check = PictureCheck::Of(engine());
    const auto first = static_cast<std::size_t>(Config::CardSpriteCount);
    for (std::size_t step = 0; step < covers.size(); ++step)
        if (const PictureRef& cover = covers[(first + step) % covers.size()]; check.CanShow(cover)) return cover;
    return nullptr;
}

void GameController::AssignSprites() {
    // Start has checked the category and the groups; a board that failed
    // keeps what its scene laid out.
    if (!deal_possible_ || !ParseCategory(index)) return;
    // A picture that cannot be shown would leave a blank card that still
    // takes taps, so only pictures that can be shown are dealt, on the
    // faces and the backs alike (the check says once why one is left out).
    const PictureSet pictures = ShowablePictures(*ObjectSpriteList[index]);
    const PictureRef cover = ShowableCover(*CardSpriteList[index]);
    if (pictures.empty() || !cover) {
        engine().log().Error(BoardName() + ": category " + std::to_string(index) + " has no " +
                             (cover ? "pictures" : "covers") +
                             " that can be shown; the cards keep the pictures the scene gave them");
        return;
    }
    const std::size_t pairs = std::min(FirstGroup.size(), SecondGroup.size());
    if (pictures.size() < pairs)
        engine().log().Warning(BoardName() + ": only " + std::to_string(pictures.size()) + " pictures of category " +
                               std::to_string(index) + " can be shown for " + std::to_string(pairs) +
                               " pairs; some are dealt twice");

    Random& random = engine().app().random();
    SpriteList.clear();
    PictureSet dealt;
    bool look_alikes_dealt = false;
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        // Too few pictures for the pairs: they are all dealt again rather
        // than leave a pair blank.
        if (SpriteList.empty()) SpriteList = pictures;
        // Two pictures a child could take for one another (a swan and a
        // dove) never share a board while another picture can be drawn;
        // when none can, the board is still dealt, and the log says so.
        std::vector<std::size_t> places = UnlikeTheDealt(SpriteList, dealt);
        if (places.empty()) {
            look_alikes_dealt = true;
            places = UnlikeTheDealt(SpriteList, {});
        }
        const std::size_t drawn = places[static_cast<std::size_t>(random.Range(static_cast<int>(places.size())))];
        for (SceneObject* card : {FirstGroup[pair], SecondGroup[pair]})
            if (card->image) card->image->picture = SpriteList[drawn];
        dealt.push_back(SpriteList[drawn]);
        SpriteList.erase(SpriteList.begin() + static_cast<std::ptrdiff_t>(drawn));
    }
    if (look_alikes_dealt)
        engine().log().Warning(BoardName() + ": category " + std::to_string(index) + " has too few pictures unlike " +
                               "each other for " + std::to_string(pairs) + " pairs; some look-alikes share the board");
    for (SceneObject* card : AllBtns)
        if (SceneObject* back = CoverOf(card); back && back->image) back->image->picture = cover;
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
    if (const BoardRules* rules = Rules()) SetText(LevelNum, Tr("Level {}", *rules->level_counter));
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

double GameController::PreviewTime() const {
    const BoardRules* rules = Rules();
    return Config::PreviewSeconds * (rules ? rules->preview_share : 1.0);
}

Sequence GameController::CoverAllBtns() {
    for (const SceneObject* card : AllBtns) ShowCover(card, false);
    co_await Wait{PreviewTime()};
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
    ShowPlayers();
}

}  // namespace meadow
