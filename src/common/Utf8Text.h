#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zentrel::common {

/// Length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view text, std::size_t i);

/// The bytes an escaping writer copies as they are: printable ASCII but the ones it escapes,
/// and whole UTF-8 characters. Writers copy each run at once instead of a byte at a time.
class PlainBytes {
public:
    constexpr explicit PlainBytes(std::string_view escaped) {
        for (std::size_t c = 0x20; c < 0x7F; ++c) m_plain[c] = true;
        for (const char c : escaped) m_plain[static_cast<unsigned char>(c)] = false;
    }

    /// Where the run of plain bytes of text that starts at from ends: text.size() or the
    /// first byte to escape (a control, an escaped character, a byte of no UTF-8 character).
    std::size_t RunEnd(std::string_view text, std::size_t from) const {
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
    std::array<bool, 256> m_plain{};
};

}  // namespace zentrel::common
