/*
 * Ties the two controller classes to text names, with the members that can be filled in and the
 * commands that buttons can call by name.
 */
#include "bonus/register_bonus.h"

#include "bonus/controller_bonus.h"
#include "bonus/sticker_book.h"
#include "platform/scene/controller_registry.h"

namespace meadow {

void RegisterBonusControllers(ControllerRegistry& registry) {
    registry.Register<Controller_Bonus>("Controller_Bonus", [](ControllerType::Builder<Controller_Bonus>& t) {
        t.Field("StickerObjects", &Controller_Bonus::StickerObjects);
        t.Field("StickerSprites", &Controller_Bonus::StickerSprites);
        t.Field("Egg", &Controller_Bonus::Egg);
        t.Field("SprkPref", &Controller_Bonus::SprkPref);
        t.Field("BonusAudios", &Controller_Bonus::BonusAudios);
        t.Field("Egg0", &Controller_Bonus::Egg0);
        t.Field("Egg1", &Controller_Bonus::Egg1);
        t.Field("Egg2", &Controller_Bonus::Egg2);
        t.Field("Egg3", &Controller_Bonus::Egg3);
        t.Field("EndEggs", &Controller_Bonus::EndEggs);
        t.Command("ChangeLayer", &Controller_Bonus::ChangeLayer);
    });
    registry.Register<StickerBook>("StickerBook", [](ControllerType::Builder<StickerBook>& t) {
        // The order counts, as flags map straight to entries: at StickerIndex 20, flag 3 shows
        // entry 19.
        t.Field("StickerObjects", &StickerBook::StickerObjects);
        // Start copies these into the book's sound bank, so they must be filled in before it runs.
        t.Field("BonusAudios", &StickerBook::BonusAudios);
        // Takes the slot to move, and ignores one whose image is not shown.
        t.Command("Wiggle", &StickerBook::Wiggle);
    });
}

}  // namespace meadow
