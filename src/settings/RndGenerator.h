#pragma once

#include <cstdint>

namespace zentrel::settings {

/// A deterministic single-precision generator in the manner of a classic BASIC Rnd:
/// a 24-bit linear congruential state, values r with 0 <= r < 1.
class RndGenerator {
public:
    /// Advances the state and returns the new value.
    float Next();
    /// For seed < 0: restarts from a state that depends on seed alone and returns the first
    /// value. For seed = 0: the value returned last, without advancing. Otherwise Next().
    float FromSeed(float seed);
    /// Gives the generator a new state derived from value (its low byte is kept).
    void Reseed(double value);

private:
    std::uint32_t m_state = 0x50000;
    float m_last = 0;
};

}  // namespace zentrel::settings
