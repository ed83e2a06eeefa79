#pragma once
// The bonus scene's and the sticker book's controller types, under the
// names their scene files use.

namespace meadow {

class ControllerRegistry;

// "Controller_Bonus" (fields StickerObjects, StickerSprites, Egg, SprkPref,
// BonusAudios, Egg0 to Egg3, EndEggs; command ChangeLayer) and the sticker
// book's "StickerBook" (fields StickerObjects, BonusAudios; command Wiggle).
void RegisterBonusControllers(ControllerRegistry& registry);

}  // namespace meadow
