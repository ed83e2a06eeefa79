#pragma once
// The bonus scene's controller type, under the name its scene file uses.

namespace meadow {

class ControllerRegistry;

// "Controller_Bonus" (fields StickerObjects, StickerSprites, Egg, SprkPref,
// BonusAudios, Egg0 to Egg3, EndEggs; command ChangeLayer).
void RegisterBonusControllers(ControllerRegistry& registry);

}  // namespace meadow
