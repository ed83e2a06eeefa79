#pragma once
// The bonus scene: a surprise egg slides in and shakes, three taps crack
// it, crush it and open it, and the sticker inside grows, sparkles and
// flies into its place in the sticker cupboard. The cupboard stays to be
// looked at for a few seconds, or until a tap, and the game fades back to
// the board by itself. The egg look and the sticker advance every visit
// (see sticker_progress.h); the cupboard shows the set being filled. The egg
// was paid for on the board; a visit left before its sticker lands keeps
// it paid for the next visit (bonus_payment.h).

#include <string_view>
#include <vector>

#include "platform/app/notice.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/components.h"
#include "platform/scene/controller.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/object_ref.h"
#include "state/sound_bank.h"

namespace meadow {

class AudioSource;

class Controller_Bonus : public Controller {  // NOLINT: the scenes know it by this name
public:
    // The cupboard slots: 0-15 the first set, 16-31 the second. Each has an
    // image of its sticker, hidden until the slot is shown as won.
    std::vector<SceneObject*> StickerObjects;
    // The stickers in the order they are won, each picture named by the
    // number of its slot counted from 1.
    std::vector<PictureRef> StickerSprites;
    // The egg, with a button that calls ChangeLayer; its parent is the
    // sticker object, so the egg covers the sticker and moves with it.
    SceneObject* Egg = nullptr;
    TemplateRef SprkPref;
    // The scene's own sounds: "egg_open", "crushed", "egg shake", "drag",
    // "trinkels", "surprise_voice".
    std::vector<ClipRef> BonusAudios;
    // One egg look each: 0 whole, 2 cracked (1 is never shown).
    std::vector<PictureRef> Egg0, Egg1, Egg2, Egg3;
    // 1 is the crushed egg every look ends as (0 is never shown).
    std::vector<PictureRef> EndEggs;

    void OnCreate() override;
    void Start() override;

    // The egg's button: crack, crush, then open it.
    void ChangeLayer();
    // Shows the won stickers of the set being filled; never hides one.
    void UpdateCupboard();
    void PlayCurrentClip(const SoundBank& clips, std::string_view currentclipname);

private:
    Sequence SetTheEgg();
    Sequence PlaySurprise();
    Sequence FadeOutEgg();
    bool DimEggAStep(const ObjectRef& egg);
    Sequence MoveStickerToVacant(ObjectRef Sticker);
    // The look at the cupboard is over (its time is up, or a tap): back to
    // the board, once.
    void EndTheLook();

    SceneObject* StickerObject() const;
    SceneObject* Slot(int entry) const;
    const std::vector<PictureRef>* CurrentEggLook() const;
    void ShowOnEgg(const std::vector<PictureRef>* pictures, std::size_t entry, std::string_view what);
    void OfferSticker(SceneObject& sticker);
    void ShowSparkle(const SceneObject& sticker);
    void FlyToSlot(SceneObject& sticker);
    void ReturnToBoard();
    void ReportSceneFaults();
    // After a change of the window: a sticker that has flown to the
    // cupboard stays in its slot, wherever the cupboard now stands.
    void FollowTheWindow();

    SoundBank BonusClips;
    std::vector<std::vector<PictureRef>> SurpriseEggs;
    int LayerIndex = 0;
    SceneObject* AudioObject = nullptr;
    AudioSource* audioSource = nullptr;
    // Where sparkles go: an object drawn before the sticker, so the burst
    // shines behind it rather than over it. Optional.
    SceneObject* SparkleLayer = nullptr;
    // "Btn_Back", shown once the egg has slid in. Optional.
    SceneObject* BackButton = nullptr;
    // False when the visit had no sticker picture to offer (already said).
    bool sticker_offered_ = false;
    // The slot the sticker flew to, once it has.
    ObjectRef sticker_place_;
    Subscription view_changed_;
    // While the child looks at the cupboard, a tap ends the look.
    Subscription tapped_;
    bool look_ended_ = false;
};

}  // namespace meadow
