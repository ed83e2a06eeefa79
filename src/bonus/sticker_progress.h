#pragma once
// The sticker cycle across bonus visits, kept in the shared state: two sets
// of 16 cupboard places won one sticker a visit, and the egg looks taking
// turns. The rules live here so the scene's controller only shows them.

#include <optional>
#include <string_view>
#include <tuple>

#include "state/config.h"

namespace meadow {

// One set fills the 16 places of the cupboard; the second set begins where
// the first ends, and after both the cycle starts over.
inline constexpr int kStickerSetSize = static_cast<int>(std::tuple_size_v<decltype(Config::StickerStatus)>);
inline constexpr int kStickerCycle = 2 * kStickerSetSize;
// Three egg looks take turns (a fourth is in the art but never shown).
inline constexpr int kEggLooks = 3;

// A new visit: the next egg look, and an empty cupboard when a set begins
// (at the second set, and after the last sticker of the cycle).
void BeginBonusVisit();

// The cupboard slot (1 to 32) that a sticker picture's name gives, or none
// when the name is not such a number.
std::optional<int> SlotNumberOf(std::string_view picture_name);

// The place (0 to 15) in the shared flags that the slot fills while the
// set of `sticker_index` is being filled; none for a slot of the other set.
std::optional<int> FlagOfSlot(int slot_number, int sticker_index);

// The entry of the controller's 32 slots that shows the flag's sticker
// while the set of `sticker_index` is being filled.
int SlotEntryOfFlag(int flag, int sticker_index);

// The same between visits, for looking at the cupboard: the flags describe
// the set the last sticker went into, also when that set is full (16, 32).
int ShownEntryOfFlag(int flag, int sticker_index);

}  // namespace meadow
