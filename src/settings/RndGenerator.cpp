/*
 * Steps a 24-bit state by multiply, add and mask, then scales it to a fraction; reseeding changes
 * the state but not the last value returned.
 */
#include "RndGenerator.h"

#include <bit>

namespace zentrel::settings {

namespace {

constexpr std::uint32_t kMask = 0xFFFFFF;
constexpr std::uint32_t kMultiplier = 0x43FD43FD;
constexpr std::uint32_t kIncrement = 0xC39EC3;
constexpr float kScale = 16777216.0F;

}  // namespace

float RndGenerator::Next() {
    m_state = (m_state * kMultiplier + kIncrement) & kMask;
    m_last = static_cast<float>(m_state) / kScale;
    return m_last;
}

float RndGenerator::FromSeed(float seed) {
    if (seed == 0) return m_last;
    if (seed < 0) {
        const auto bits = std::bit_cast<std::uint32_t>(seed);
        // For -1 the bits are 0xBF800000; adding the top byte 0xBF and masking gives the state
        // 0x8000BF.
        m_state = (bits + (bits >> 24)) & kMask;
    }
    return Next();
}

void RndGenerator::Reseed(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto high = static_cast<std::uint32_t>(bits >> 32);
    const std::uint32_t mixed = ((high & 0xFFFF) ^ (high >> 16)) << 8;
    m_state = (m_state & 0xFF) | (mixed & 0xFFFF00);
}

}  // namespace zentrel::settings
