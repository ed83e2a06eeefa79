#include "navigation/bonus_payment.h"

#include "navigation/initiate.h"
#include "platform/engine/engine.h"
#include "state/config.h"

namespace meadow {

bool BonusAffordable() { return Config::EggPaid || Config::CoinsCount >= kBonusPrice; }

bool PayForBonusVisit(Engine& engine, BonusPayer payer) {
    if (!BonusAffordable() || Initiate::Underway(engine)) return false;
    if (payer == BonusPayer::Board && Config::NextClicked) return false;
    // The coins and the egg they bought change in the same frame, so they
    // are saved together: a game ended now still owes the child the egg.
    if (!Config::EggPaid) {
        Config::CoinsCount -= kBonusPrice;
        Config::EggPaid = true;
    }
    Config::PreviousScene = engine.scenes().active_scene_name();
    return true;
}

}  // namespace meadow
