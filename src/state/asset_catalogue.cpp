/*
 * Empties the process-wide catalogue by dropping its shared pointers; whoever still holds a copy
 * of one keeps that set or bank alive until letting go.
 */
#include "state/asset_catalogue.h"

namespace meadow {

void AssetCatalogue::Clear() {
    for (SharedPictures* set : {&AlphabetSprites, &NumberSprites, &AnimalSprites, &BirdSprites, &VegetableSprites,
                                &FruitsSprites, &PhotoSprites, &LowerCaseSprites, &AlphabetCovers, &NumberCovers, &AnimalCovers,
                                &BirdCovers, &VegetableCovers, &FruitsCovers})
        set->reset();
    UiSounds.reset();
    ObjectSounds.reset();
    CallSounds.reset();
}

}  // namespace meadow
