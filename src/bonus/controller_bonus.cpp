#include "bonus/controller_bonus.h"

#include <optional>
#include <string>

#include "bonus/sticker_progress.h"
#include "navigation/initiate.h"
#include "platform/app/log_text.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "state/config.h"

namespace meadow {

namespace {

constexpr TweenOptions kSlideIn{.duration = 0.5, .ease = Ease::InOutExpo};
constexpr TweenOptions kOneSecond{.duration = 1.0, .ease = Ease::InOutExpo};
constexpr Vec3 kShakeAmount{0.2f, 0.2f, 0};
constexpr double kShakeSeconds = 1.0;
constexpr Vec3 kRevealScale{3, 3, 3};
constexpr Vec3 kSlotScale{1, 1, 1};
// Once the sticker has landed the child may look at the cupboard this long,
// unless a tap says it is time to go on.
constexpr double kLookSeconds = 3.0;
constexpr float kReturnDamp = 2.5f;

// An egg look's first picture is the whole egg.
constexpr std::size_t kWholeEgg = 0;


}  // namespace

void Controller_Bonus::OnCreate() { SurpriseEggs = {Egg0, Egg1, Egg2, Egg3}; }

void Controller_Bonus::Start() {
    AudioObject = engine().scenes().Find("AudioSource");
    audioSource = AudioObject ? AudioObject->audio() : nullptr;
    SparkleLayer = engine().scenes().Find("SparkleLayer");
    ReportSceneFaults();
    BonusClips = BonusAudios;
    Config::backfrombonus = false;
    // The way out waits until the egg has arrived, so a child on the
    // keyboard or a switch meets the egg first.
    BackButton = engine().scenes().Find("Btn_Back");
    if (BackButton) BackButton->SetActive(false);
    view_changed_ = engine().view_changed().Subscribe([this] { FollowTheWindow(); });
    StartSequence(SetTheEgg());
    UpdateCupboard();
}

void Controller_Bonus::FollowTheWindow() {
    SceneObject* sticker = StickerObject();
    if (const SceneObject* place = sticker_place_.get(); place && sticker)
        sticker->set_world_position(place->world_position());
}

// A faulty scene still lets the child crack the egg and go back to the
// board; the faults are said once, here, and everything after guards.
void Controller_Bonus::ReportSceneFaults() {
    std::string faults;
    auto add = [&](const std::string& fault) { faults += (faults.empty() ? "" : "; ") + fault; };
    if (StickerObjects.size() < static_cast<std::size_t>(kStickerCycle))
        add("it has " + std::to_string(StickerObjects.size()) + " cupboard slots of " + std::to_string(kStickerCycle));
    if (StickerSprites.size() < static_cast<std::size_t>(kStickerCycle))
        add("it has " + std::to_string(StickerSprites.size()) + " sticker pictures of " +
            std::to_string(kStickerCycle));
    if (!Egg) add("it has no egg");
    if (Egg && !StickerObject()) add("the egg has no sticker object as its parent");
    if (!engine().scenes().Find("SurpriseRef")) add("it has no \"SurpriseRef\" for the egg to slide in from");
    if (!faults.empty()) engine().log().Error("bonus scene: " + faults);
    if (!audioSource) engine().log().Warning("bonus scene: no \"AudioSource\" object, so it stays silent");
}

Sequence Controller_Bonus::SetTheEgg() {
    BeginBonusVisit();
    ShowOnEgg(CurrentEggLook(), kWholeEgg, "whole egg");
    if (SceneObject* sticker = StickerObject()) {
        OfferSticker(*sticker);
        sticker->SetActive(true);
        if (SceneObject* start = engine().scenes().Find("SurpriseRef"))
            engine().tweens().MoveFrom(*sticker, start->world_position(), kSlideIn);
    }
    PlayCurrentClip(BonusClips, "drag");
    co_await Wait{0.6};
    if (BackButton) BackButton->SetActive(true);

    PlayCurrentClip(BonusClips, "egg shake");
    if (SceneObject* sticker = StickerObject()) engine().tweens().Shake(*sticker, kShakeAmount, kShakeSeconds);
}

void Controller_Bonus::OfferSticker(SceneObject& sticker) {
    const auto index = static_cast<std::size_t>(Config::StickerIndex);
    sticker_offered_ = index < StickerSprites.size() && StickerSprites[index] && sticker.image;
    if (!sticker.image) return;
    if (sticker_offered_) {
        sticker.image->picture = StickerSprites[index];
    } else {
        // Nothing to win this time (said at the start): no stand-in picture.
        sticker.image->shown = false;
    }
}

void Controller_Bonus::UpdateCupboard() {
    for (int flag = 0; flag < kStickerSetSize; ++flag) {
        if (!Config::StickerStatus[static_cast<std::size_t>(flag)]) continue;
        SceneObject* slot = Slot(SlotEntryOfFlag(flag, Config::StickerIndex));
        if (slot && slot->image) slot->image->shown = true;
    }
}

void Controller_Bonus::ChangeLayer() {
    LayerIndex += 1;
    if (LayerIndex == 1) {
        PlayCurrentClip(BonusClips, "egg_open");
        ShowOnEgg(CurrentEggLook(), static_cast<std::size_t>(LayerIndex + 1), "cracked egg");
    } else if (LayerIndex == 2) {
        PlayCurrentClip(BonusClips, "crushed");
        ShowOnEgg(&EndEggs, static_cast<std::size_t>(LayerIndex - 1), "crushed egg");
    } else {
        StartSequence(PlaySurprise());
        if (Egg && Egg->button) Egg->button->enabled = false;
        StartSequence(FadeOutEgg());
        StartSequence(MoveStickerToVacant(StickerObject()));
    }
}

Sequence Controller_Bonus::PlaySurprise() {
    PlayCurrentClip(BonusClips, "trinkels");
    co_await Wait{1};
    PlayCurrentClip(BonusClips, "surprise_voice");
}

// Once a frame by the frame's own time, so the egg is gone in about a
// second whatever the display's pace. The condition is asked at once and
// then at the end of every frame, and each asking dims the egg a step.
Sequence Controller_Bonus::FadeOutEgg() {
    const ObjectRef egg = Egg;
    co_await WaitUntil{[this, &egg] { return !DimEggAStep(egg); }};
}

// False, changing nothing, once the egg is gone or fully clear. A clear
// egg is hidden too: grown with the sticker it holds, it would otherwise
// still stand, unseen, over the cupboard.
bool Controller_Bonus::DimEggAStep(const ObjectRef& egg) {
    SceneObject* shown = egg.get();
    if (!shown || !shown->image) return false;
    const float alpha = shown->image->color.a;
    if (!(alpha > 0)) {
        shown->image->shown = false;
        return false;
    }
    shown->image->color = Color{1, 1, 1, alpha - static_cast<float>(engine().clock().frame_time())};
    return true;
}

Sequence Controller_Bonus::MoveStickerToVacant(ObjectRef Sticker) {
    co_await Wait{1};
    if (SceneObject* sticker = Sticker.get()) {
        ShowSparkle(*sticker);
        engine().tweens().ScaleTo(*sticker, kRevealScale, kOneSecond);
    }
    co_await Wait{1};
    if (SceneObject* sticker = Sticker.get()) FlyToSlot(*sticker);

    if (Config::backfrombonus) co_return;
    co_await Wait{kOneSecond.duration};
    // Landed. A plain timed wait, so nothing runs while the child looks;
    // a tap anywhere ends the look sooner.
    tapped_ = engine().tapped().Subscribe([this] { EndTheLook(); });
    co_await Wait{kLookSeconds};
    EndTheLook();
}

void Controller_Bonus::EndTheLook() {
    tapped_.Reset();
    // The back button may have been pressed while the child looked: its fade
    // is already taking the child to the board, which must not start twice.
    if (look_ended_ || Config::backfrombonus) return;
    look_ended_ = true;
    ReturnToBoard();
}

void Controller_Bonus::ShowSparkle(const SceneObject& sticker) {
    if (!SprkPref) return;
    SceneManager& scenes = engine().scenes();
    SceneObject& sparkle = scenes.Instantiate(*SprkPref, sticker.world_position(), 0, SparkleLayer);
    scenes.DestroyAfter(sparkle, 1);
}

void Controller_Bonus::FlyToSlot(SceneObject& sticker) {
    std::optional<int> slot;
    if (sticker_offered_) {
        const std::string name = sticker.image ? sticker.image->picture_name() : std::string();
        slot = SlotNumberOf(name);
        if (!slot)
            engine().log().Error("bonus scene: sticker picture " + Quoted(name) +
                                 " is not named by a cupboard slot 1 to " + std::to_string(kStickerCycle) +
                                 ", so it has no place to fly to");
    }
    if (SceneObject* place = slot ? Slot(*slot - 1) : nullptr) {
        engine().tweens().MoveTo(sticker, place->world_position(), kOneSecond);
        sticker_place_ = place->ref();
    }
    PlayCurrentClip(BonusClips, "drag");
    engine().tweens().ScaleTo(sticker, kSlotScale, kOneSecond);

    if (slot) {
        if (const std::optional<int> flag = FlagOfSlot(*slot, Config::StickerIndex)) {
            Config::StickerStatus[static_cast<std::size_t>(*flag)] = true;
        } else {
            engine().log().Error("bonus scene: sticker " + std::to_string(*slot) +
                                 " belongs to the other set of the cupboard, so no place is marked");
        }
    }
    // Counted even when a faulty sticker had no place, so the cycle goes on;
    // either way the egg that was paid for has been opened.
    Config::StickerIndex += 1;
    Config::EggPaid = false;
}

void Controller_Bonus::ReturnToBoard() {
    if (Config::PreviousScene.empty()) {
        engine().log().Error("bonus scene: there is no board to go back to, so it stays");
        return;
    }
    Initiate::Fade(engine(), Config::PreviousScene, kBlack, kReturnDamp);
}

void Controller_Bonus::PlayCurrentClip(const SoundBank& clips, std::string_view currentclipname) {
    PlayByName(clips, currentclipname, audioSource);
}

SceneObject* Controller_Bonus::StickerObject() const { return Egg ? Egg->parent() : nullptr; }

SceneObject* Controller_Bonus::Slot(int entry) const {
    if (entry < 0 || static_cast<std::size_t>(entry) >= StickerObjects.size()) return nullptr;
    return StickerObjects[static_cast<std::size_t>(entry)];
}

const std::vector<PictureRef>* Controller_Bonus::CurrentEggLook() const {
    const auto look = static_cast<std::size_t>(Config::EggsIndex);
    return look < SurpriseEggs.size() ? &SurpriseEggs[look] : nullptr;
}

void Controller_Bonus::ShowOnEgg(const std::vector<PictureRef>* pictures, std::size_t entry, std::string_view what) {
    if (!Egg || !Egg->image) return;
    if (!pictures || entry >= pictures->size() || !(*pictures)[entry]) {
        engine().log().Error("bonus scene: no picture of the " + std::string(what) + " (entry " +
                             std::to_string(entry) + "), so the egg keeps its look");
        return;
    }
    Egg->image->picture = (*pictures)[entry];
}

}  // namespace meadow
