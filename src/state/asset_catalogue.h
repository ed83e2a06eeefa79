#pragma once
// The asset catalogue: the picture sets and sound banks that the start-up
// scene publishes once and every later scene reads. Each entry is shared,
// never copied: the board's, the menus' and the difficulty screen's
// interface banks are one and the same array.

#include <memory>
#include <vector>

#include "platform/scene/components.h"
#include "state/sound_bank.h"

namespace meadow {

using PictureSet = std::vector<PictureRef>;
using SharedPictures = std::shared_ptr<const PictureSet>;

struct AssetCatalogue {
    // Object pictures and card covers by category, in category order.
    static inline SharedPictures AlphabetSprites, NumberSprites, AnimalSprites, BirdSprites, VegetableSprites,
        FruitsSprites;
    // The small letters, dealt on the alphabet's covers when chosen.
    static inline SharedPictures LowerCaseSprites;
    // The family's own photos, as the game's card-sized copies; set by the
    // host from the data folder, never from the media.
    static inline SharedPictures PhotoSprites;
    static inline SharedPictures AlphabetCovers, NumberCovers, AnimalCovers, BirdCovers, VegetableCovers,
        FruitsCovers;
    static inline SharedBank UiSounds;
    static inline SharedBank ObjectSounds;
    // The animal and bird calls, each named as its picture is.
    static inline SharedBank CallSounds;

    // Empty again, as before the start-up scene ran (for tests).
    static void Clear();
};

}  // namespace meadow
