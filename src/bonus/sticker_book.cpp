#include "bonus/sticker_book.h"

#include <string>

#include "bonus/sticker_progress.h"
#include "platform/engine/engine.h"
#include "state/config.h"

namespace meadow {

namespace {

// A quick springy hop, big enough for a small child to see which one it was.
constexpr Vec3 kWiggleFrom{1.35f, 1.35f, 1};
constexpr TweenOptions kWiggle{.duration = 0.6, .ease = Ease::Spring};
// A slot's own size, which every wiggle comes back to.
constexpr Vec3 kRestScale{1, 1, 1};

}  // namespace

void StickerBook::Start() {
    SceneObject* audio_object = engine().scenes().Find("AudioSource");
    audio_source_ = audio_object ? audio_object->audio() : nullptr;
    clips_ = BonusAudios;
    if (StickerObjects.size() < static_cast<std::size_t>(kStickerCycle))
        engine().log().Error("sticker book: it has " + std::to_string(StickerObjects.size()) +
                             " cupboard slots of " + std::to_string(kStickerCycle) + "; the rest stay empty");
    for (int flag = 0; flag < kStickerSetSize; ++flag) {
        if (!Config::StickerStatus[static_cast<std::size_t>(flag)]) continue;
        SceneObject* slot = SlotAt(ShownEntryOfFlag(flag, Config::StickerIndex));
        if (slot && slot->image) slot->image->shown = true;
    }
}

void StickerBook::Wiggle(SceneObject* Slot) {
    if (!Slot || !Slot->image || !Slot->image->shown) return;
    // A tap during a wiggle starts it again from the slot's own size, so
    // quick taps never leave a sticker grown.
    engine().tweens().Kill(*Slot);
    Slot->set_local_scale(kRestScale);
    engine().tweens().ScaleFrom(*Slot, kWiggleFrom, kWiggle);
    PlayByName(clips_, "trinkels", audio_source_);
}

SceneObject* StickerBook::SlotAt(int entry) const {
    if (entry < 0 || static_cast<std::size_t>(entry) >= StickerObjects.size()) return nullptr;
    return StickerObjects[static_cast<std::size_t>(entry)];
}

}  // namespace meadow
