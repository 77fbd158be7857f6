#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zentrel::common {

/// Length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view text, std::size_t i);

/// The bytes an escaping writer copies as they are: printable ASCII but the ones it escapes,
/// and whole UTF-8 characters. Writers copy each run at once instead of a byte at a time.
class PlainBytes {
public:
    /// escaped: at most four printable ASCII characters.
    constexpr explicit PlainBytes(std::string_view escaped) {
        for (std::size_t c = 0x20; c < 0x7F; ++c) m_plain[c] = true;
        for (const char c : escaped) {
            m_plain[static_cast<unsigned char>(c)] = false;
            m_escaped[m_escapedCount++] = kOnes * static_cast<unsigned char>(c);
        }
    }

    /// Where the run of plain bytes of text that starts at from ends: text.size() or the
    /// first byte to escape (a control, an escaped character, a byte of no UTF-8 character).
    std::size_t RunEnd(std::string_view text, std::size_t from) const {
        while (from + 8 <= text.size() && PlainWord(Load(text.data() + from))) from += 8;
        while (from < text.size()) {
            const auto c = static_cast<unsigned char>(text[from]);
            if (m_plain[c]) {
                ++from;
            } else if (const std::size_t length = c >= 0x80 ? Utf8Length(text, from) : 0;
                       length > 0) {
                from += length;
            } else {
                break;
            }
        }
        return from;
    }

private:
    static constexpr std::uint64_t kOnes = 0x0101010101010101;
    static constexpr std::uint64_t kHigh = 0x8080808080808080;

    static std::uint64_t Load(const char* bytes) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }
    /// Whether a byte of word (all below 0x80) is zero.
    static bool HasZero(std::uint64_t word) { return ((word - kOnes) & ~word & kHigh) != 0; }

    /// Whether the eight bytes of word are all plain ASCII.
    bool PlainWord(std::uint64_t word) const {
        if ((word & kHigh) != 0) return false;
        // With every byte below 0x80, one below 0x20 borrows into its high bit.
        if (((word - kOnes * 0x20) & ~word & kHigh) != 0) return false;
        if (HasZero(word ^ (kOnes * 0x7F))) return false;
        for (std::size_t k = 0; k < m_escapedCount; ++k) {
            if (HasZero(word ^ m_escaped[k])) return false;
        }
        return true;
    }

    std::array<bool, 256> m_plain{};
    std::array<std::uint64_t, 4> m_escaped{};
    std::size_t m_escapedCount = 0;
};

}  // namespace zentrel::common
