#pragma once
// A visit to the bonus scene costs coins, paid from the board the child has
// just won. The board pays by itself when its win card times out, and the
// card's next button pays at once; both go through here, so a won board is
// paid for at most once and the price is written in one place.
//
// What is paid for is an egg: it stays paid (Config::EggPaid) until its
// sticker is in the cupboard. A visit left early, or a game ended during
// one, leaves the egg waiting, and the next visit opens it for free.

#include <string>

namespace meadow {

class Engine;

inline constexpr int kBonusPrice = 100;
inline constexpr const char* kBonusScene = "BonusScene";

// Whether the next won board leads to a bonus visit: an egg is waiting, or
// the balance buys one.
bool BonusAffordable();

// Who pays: the board on its own, or the win card's next button.
enum class BonusPayer { Board, NextButton };

// Takes the price from the balance (unless an egg is waiting, already paid
// for) and notes the board on screen as the way back, when the visit can be had and the child is not already on the
// way elsewhere (a fade on its way; for the board, also a press of the next
// button, which paid for the way on itself). True when paid: the caller
// then opens the bonus scene.
bool PayForBonusVisit(Engine& engine, BonusPayer payer);

}  // namespace meadow
