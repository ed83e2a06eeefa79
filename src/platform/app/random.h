#pragma once
// The game's dice: shuffling cards, picking pictures. A seed must give the
// same board on every machine and with every standard library, so the
// engine and the mapping onto a range are both fixed here rather than left
// to std::uniform_int_distribution, whose output differs between libraries.

#include <cstdint>
#include <random>

namespace meadow {

class Random {
public:
    explicit Random(std::uint64_t seed);

    // Uniform r with 0 <= r < n; 0 when n <= 0.
    int Range(int n);
    void Reseed(std::uint64_t seed);

private:
    std::mt19937_64 engine_;
};

}  // namespace meadow
