#include "navigation/bonus_payment.h"

#include "navigation/initiate.h"
#include "platform/engine/engine.h"
#include "state/config.h"

namespace meadow {

bool BonusAffordable() { return Config::CoinsCount >= kBonusPrice; }

bool PayForBonusVisit(Engine& engine, BonusPayer payer) {
    if (!BonusAffordable() || Initiate::Underway(engine)) return false;
    if (payer == BonusPayer::Board && Config::NextClicked) return false;
    Config::CoinsCount -= kBonusPrice;
    Config::PreviousScene = engine.scenes().active_scene_name();
    return true;
}

}  // namespace meadow
