/*
 * Turns a text into printable characters and back under a key, changing the working text in place
 * at each step. Encoding runs DoXor and then Stretch; decoding runs Shrink and then DoXor. DoXor
 * uses up the stream as it goes, so KeyString has to restart it before each text.
 */
#include "Cipher.h"

#include <algorithm>
#include <cstdint>

#include "common/RunError.h"

namespace zentrel::settings {

namespace {

/// The fixed negative seed that starts every key's stream.
constexpr std::int16_t kSeed = -27183;
/// Code of ";", the lowest character of the scrambled form.
constexpr int kBase = 59;

int Code(char c) { return static_cast<unsigned char>(c); }
char Character(int code) { return static_cast<char>(static_cast<unsigned char>(code)); }

}  // namespace

void Cipher::KeyString(const std::string& sKeyString) {
    m_keyString = sKeyString;
    InitializeKey();
}

// Each key character scales the next draw by its code, and the negated product reseeds the
// generator, so the state after one character feeds the step for the next.
void Cipher::InitializeKey() {
    m_rnd.Reseed(m_rnd.FromSeed(static_cast<float>(kSeed)));
    for (char c : m_keyString) {
        const float r = m_rnd.Next();
        const float t = -(r * static_cast<float>(Code(c)));
        m_rnd.Reseed(m_rnd.FromSeed(t));
    }
}

void Cipher::DoXor() {
    for (char& c : m_text) {
        const int b = static_cast<int>(m_rnd.Next() * 256.0F);
        c = Character(Code(c) ^ b);
    }
}

// The low six bits of a byte become one character at once. The top two bits of three bytes gather
// in k and follow as a fourth. A first byte of 200 gives 200 & 63 = 8, written as code 67 ("C"),
// and 200 / 64 = 3 puts 48 into k.
void Cipher::Stretch() {
    const std::size_t n = m_text.size();
    std::string out;
    out.reserve(n + (n + 2) / 3);
    int k = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const int c = Code(m_text[i - 1]);
        out += Character((c & 63) + kBase);
        switch (i % 3) {
            case 1:
                k |= (c / 64) * 16;
                break;
            case 2:
                k |= (c / 64) * 4;
                break;
            default:
                out += Character((k | (c / 64)) + kBase);
                k = 0;
                break;
        }
    }
    // A last group of one or two bytes still needs its character of top bits.
    if (n % 3 != 0) out += Character(k + kBase);
    m_text = std::move(out);
}

void Cipher::Shrink() {
    if (std::any_of(m_text.begin(), m_text.end(), [](char c) { return Code(c) < kBase; })) {
        throw common::RunError(common::errors::kInvalidArgument,
                               "Invalid procedure call or argument");
    }
    const std::size_t m = m_text.size();
    // Takes off one top-bits character per started group: m = 6 gives 5 - 5 / 4 = 4 bytes.
    const std::size_t n = m == 0 ? 0 : m - 1 - (m - 1) / 4;
    std::string out;
    out.reserve(n);
    std::size_t j = 0;
    std::size_t k = 0;
    int e = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const int c = Code(m_text[j++]) - kBase;
        int d = 0;
        switch (i % 3) {
            case 1:
                // The top bits sit in the group's fourth place, or in the last place of a short
                // group: with m = 6 the second group reads min(8, 6) = 6.
                k = std::min(k + 4, m);
                e = Code(m_text[k - 1]) - kBase;
                d = ((e / 16) & 3) * 64;
                break;
            case 2:
                d = ((e / 4) & 3) * 64;
                break;
            default:
                d = (e & 3) * 64;
                // Steps over the top-bits character, which was already read through k.
                ++j;
                break;
        }
        out += Character(c | d);
    }
    m_text = std::move(out);
}

}  // namespace zentrel::settings
