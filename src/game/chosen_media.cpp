/*
 * Turns the child's chosen category into the list of media files a board needs. The category picks
 * the same place in a list of picture sets and a list of cover sets, and the names of the pictures
 * then pick the matching clips from two sound banks.
 */
#include "game/chosen_media.h"

#include <algorithm>
#include <set>

#include "platform/app/text_case.h"
#include "state/asset_catalogue.h"
#include "state/config.h"

namespace meadow {
namespace {

// The category buttons are named by their place, in this order.
const SharedPictures* ChosenSet(const SharedPictures* const (&sets)[6]) {
    const std::string& chosen = Config::SpriteListName;
    // Just one digit from 0 to 5 passes, which keeps the index within the six sets: "3" gives the
    // fourth, while an empty text, "6" or "12" gives null.
    if (chosen.size() != 1 || chosen[0] < '0' || chosen[0] > '5') return nullptr;
    return sets[chosen[0] - '0'];
}

}  // namespace

std::vector<std::string> ChosenMediaFor(const std::string& scene) {
    if (!scene.starts_with("GameScene_")) return {};
    using A = AssetCatalogue;
    const SharedPictures* const sprites[6] = {&A::AlphabetSprites, &A::NumberSprites, &A::AnimalSprites,
                                              &A::BirdSprites,     &A::VegetableSprites, &A::FruitsSprites};
    const SharedPictures* const covers[6] = {&A::AlphabetCovers, &A::NumberCovers, &A::AnimalCovers,
                                             &A::BirdCovers,     &A::VegetableCovers, &A::FruitsCovers};
    const SharedPictures* faces = ChosenSet(sprites);
    // A published set can exist and still be empty, so both are tested; with no lower-case
    // pictures the alphabet set stays.
    if (faces == &A::AlphabetSprites && Config::LowerCaseLetters == 1 && A::LowerCaseSprites &&
        !A::LowerCaseSprites->empty())
        faces = &A::LowerCaseSprites;
    const SharedPictures* backs = ChosenSet(covers);
    std::vector<std::string> files;
    std::set<std::string> names;
    for (const SharedPictures* set : {faces, backs}) {
        if (!set || !*set) continue;
        for (const PictureRef& picture : **set) {
            if (!picture) continue;
            files.push_back(picture->file);
            // Cover names are left out, so a clip is listed only when a face bears its name.
            if (set == faces) names.insert(Lowered(picture->name));
        }
    }
    // The names are spoken as a pair is found (GameController::PlayObjectname).
    // So are the calls of the animals and birds that have one.
    for (const SharedBank* bank : {&A::ObjectSounds, &A::CallSounds})
        if (*bank)
            for (const ClipRef& clip : **bank)
                if (clip && names.contains(Lowered(clip->name))) files.push_back(clip->file);
    return files;
}

}  // namespace meadow
