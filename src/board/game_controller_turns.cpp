// Play: a touched card turns over, two turned cards are evaluated, a pair is
// set aside and spoken, two different cards turn back.

#include "board/game_controller.h"

#include <algorithm>

#include "platform/app/text_case.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "state/config.h"
#include "state/sound_bank.h"

namespace meadow {

namespace {

constexpr TweenOptions kTurnHalf{.duration = GameController::kTurnStretch, .ease = Ease::OutExpo};
constexpr TweenOptions kPopup{.duration = 0.5, .ease = Ease::OutExpo};
// A lucky pair keeps every card still this long, the jingle's length.
constexpr double kLuckyHold = 1.2;
// How long two different cards stay up when a grown-up asks for longer.
constexpr double kLongerWrongPairSeconds = 1.5;

}  // namespace

void GameController::OnButtonClick(SceneObject* btn) {
    if (!btn) {
        engine().log().Error("GameController.OnButtonClick: the button gives no card (bind it with \"self\")");
        return;
    }
    PlayByName(UiSounds, "Ui_13", audioSource);
    TurnBackTheWrongPair();
    if (Config::SayEveryCard) SayName(*btn);
    StartSequence(ButtonAnim(btn->ref()));
    InputBtns.push_back(btn);
    StartSequence(CheckMatch());
}

void GameController::SetScalesForBoard() {
    if (const float s = CardScale(); s > 0) {
        MaximizeScale = {s, s, s};
        MinimizeScale = {0.1f, s, s};
    }
}

Sequence GameController::ButtonAnim(ObjectRef BtnObject) {
    SetScalesForBoard();
    if (!BtnObject) co_return;
    engine().tweens().ScaleTo(*BtnObject.get(), MinimizeScale, kTurnHalf);
    SetCardEnabled(BtnObject.get(), false);
    co_await Wait{kFaceShowsAfter};
    if (!BtnObject) co_return;
    ShowCover(BtnObject.get(), false);
    // Takes the scale over from the squeeze, which is still running; at the
    // size of the grid now, should the window have changed meanwhile.
    SetScalesForBoard();
    engine().tweens().ScaleTo(*BtnObject.get(), MaximizeScale, kTurnHalf);
}

Sequence GameController::CoverTheButton(ObjectRef CurrentBtn) {
    SetScalesForBoard();
    if (!CurrentBtn) co_return;
    engine().tweens().ScaleTo(*CurrentBtn.get(), MinimizeScale, kTurnHalf);
    co_await Wait{0.2};
    if (!CurrentBtn) co_return;
    ShowCover(CurrentBtn.get(), true);
    SetScalesForBoard();
    engine().tweens().ScaleTo(*CurrentBtn.get(), MaximizeScale, kTurnHalf);
    CurrentBtn->set_tag("Opened");
}

bool GameController::IsPair(const SceneObject& a, const SceneObject& b) {
    return a.name() == b.name() + "_Match" || b.name() == a.name() + "_Match";
}

void GameController::RemoveFromPlay(const SceneObject& card) {
    auto same_name = std::find_if(btnlist.begin(), btnlist.end(),
                                  [&](const SceneObject* in_play) { return in_play->name() == card.name(); });
    if (same_name != btnlist.end()) btnlist.erase(same_name);
}

Sequence GameController::CheckMatch() {
    if (InputBtns.size() == 2) {
        const ObjectRef first = InputBtns[0], second = InputBtns[1];
        if (first && second && IsPair(*first.get(), *second.get())) {
            DisableBtnActions();
            PlayObjectname();
            PlayerFoundPair();
            StartSequence(MarkAsFound(first, second));
            // Both cards new to the child, and other pairs still to find.
            if (first->tag() == "Closed" && second->tag() == "Closed" && btnlist.size() >= 3) {
                Lucky = true;
                PlayByName(UiSounds, "Lucky", audioSource);
                StartSequence(ShowLuckyBadge(first, second));
                co_await Wait{kLuckyHold};
            }
            StartSequence(UpdateCoins(second));
            for (const ObjectRef& card : {first, second}) {
                if (!card) continue;
                SetCardEnabled(card.get(), false);
                RemoveFromPlay(*card.get());
            }
            ++MatchIndex;
            InputBtns.clear();
            EnableBtnActions();
        } else {
            DisableBtnActions();
            PlayByName(UiSounds, "Ui_2", audioSource);
            PassTheTurn();
            if (Config::WrongPairWait == Config::kWrongPairUntilNextTap) {
                // The two stay up for a child who wants to look; the next
                // card pressed turns them back.
                wrong_pair_up_ = {first, second};
                InputBtns.clear();
                EnableBtnActions();
                for (const ObjectRef& card : wrong_pair_up_)
                    if (card) SetCardEnabled(card.get(), false);
                StartSequence(CheckLevelWon());
                co_return;
            }
            co_await Wait{Config::WrongPairWait == Config::kWrongPairLonger ? kLongerWrongPairSeconds : 0.5};
            StartSequence(CoverTheButton(first));
            StartSequence(CoverTheButton(second));
            InputBtns.clear();
            // Clickable again from here; their covers come back 0.2 s later.
            EnableBtnActions();
        }
    }
    StartSequence(CheckLevelWon());
}

Sequence GameController::ShowLuckyBadge(ObjectRef first, ObjectRef second) {
    // The badge waits until the child has seen the second face, and covers
    // only the pair, so the child may play on while it shows.
    co_await Wait{kTurnTime};
    if (!LuckyPopup || !first || !second) co_return;
    lucky_first_ = first;
    lucky_second_ = second;
    const float scale = PlaceLuckyBadge(*first.get(), *second.get());
    LuckyPopup->SetActive(true);
    engine().tweens().ScaleTo(*LuckyPopup, {scale, scale, scale}, kPopup);
    co_await Wait{0.6};
    lucky_first_ = lucky_second_ = ObjectRef{};
    engine().tweens().ScaleTo(*LuckyPopup, {0, 0, 0}, kPopup);
}

void GameController::TurnBackTheWrongPair() {
    for (const ObjectRef& card : wrong_pair_up_) {
        if (!card) continue;
        StartSequence(CoverTheButton(card));
        SetCardEnabled(card.get(), true);
    }
    wrong_pair_up_.clear();
}

void GameController::SayName(const SceneObject& card) {
    if (!ObjectSounds || !ObjectAudioSource) return;
    const std::string& face = FaceName(&card);
    for (const ClipRef& clip : *ObjectSounds)
        if (clip && Lowered(clip->name) == face) {
            ObjectAudioSource->set_clip(clip);
            ObjectAudioSource->Play();
            return;
        }
}

void GameController::PlayObjectname() {
    // The game cannot know who or what is in a family photo, so a found
    // pair of photos is cheered instead of named.
    if (index == kPhotoCategory) {
        if (InputBtns.size() >= 2 && ObjectAudioSource) PlayByName(UiSounds, "clapps", ObjectAudioSource);
        return;
    }
    if (InputBtns.size() < 2 || !ObjectSounds || !ObjectAudioSource) return;
    const std::string& first = FaceName(InputBtns[0]);
    const std::string& second = FaceName(InputBtns[1]);
    for (const ClipRef& clip : *ObjectSounds) {
        if (!clip) continue;
        const std::string spoken = Lowered(clip->name);
        if (spoken == first && spoken == second) {
            ObjectAudioSource->set_clip(clip);
            ObjectAudioSource->Play();
            StartSequence(DuckUnderName());
            StartSequence(CallAfterName(first));
        }
    }
}

void GameController::DisableBtnActions() {
    for (SceneObject* card : AllBtns) SetCardEnabled(card, false);
}

void GameController::EnableBtnActions() {
    for (SceneObject* card : btnlist) SetCardEnabled(card, true);
}

}  // namespace meadow
