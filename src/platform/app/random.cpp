#include "platform/app/random.h"

#include <limits>

namespace meadow {

Random::Random(std::uint64_t seed) : engine_(seed) {}

void Random::Reseed(std::uint64_t seed) { engine_.seed(seed); }

int Random::Range(int n) {
    if (n <= 0) return 0;
    static_assert(std::mt19937_64::min() == 0 &&
                  std::mt19937_64::max() == std::numeric_limits<std::uint64_t>::max());
    const auto bound = static_cast<std::uint64_t>(n);
    // 2^64 is rarely a multiple of n; draws in the short top slice would make
    // the low values more likely, so they are drawn again.
    const std::uint64_t leftover = (std::numeric_limits<std::uint64_t>::max() % bound + 1) % bound;
    const std::uint64_t lastFair = std::numeric_limits<std::uint64_t>::max() - leftover;
    std::uint64_t draw = engine_();
    while (draw > lastFair) draw = engine_();
    return static_cast<int>(draw % bound);
}

}  // namespace meadow
