/*
 * Compares PlainBytes::RunEnd with SlowRunEnd, a simple scan of one character at a time, over many
 * texts. Both return the position of the first byte that cannot be copied as it stands, or the
 * length of the text when there is none.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Utf8Text.h"

using zentrel::common::PlainBytes;
using zentrel::common::Utf8Length;

namespace {

/// The run's end found a byte at a time: what the word-at-a-time scan must agree with.
std::size_t SlowRunEnd(std::string_view text, std::string_view escaped) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && escaped.find(static_cast<char>(c)) == std::string::npos) {
            ++i;
        } else if (c >= 0x80 && Utf8Length(text, i) > 0) {
            // A well-formed UTF-8 character is passed over as a whole, so the run cannot end
            // inside one.
            i += Utf8Length(text, i);
        } else {
            break;
        }
    }
    return i;
}

}  // namespace

TEST(PlainBytes, RunEndsAtTheFirstByteToEscapeWhereverItFalls) {
    static constexpr PlainBytes kJson("\"\\");
    const std::string breakers[] = {"\x01", "\x1f", "\x7f",     "\"",   "\\",
                                    "\xff", "\x80", "\xe2\x82", "\xc3", "\xed\xa0\x80"};
    const std::string plain[] = {" ", "~", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "&"};
    for (const std::string& breaker : breakers) {
        for (const std::string& filler : plain) {
            // Lengths from 0 to 19 move the breaker through the places of a machine word and
            // beyond it. A filler of several bytes may overshoot the length asked for.
            for (std::size_t at = 0; at < 20; ++at) {
                std::string text;
                while (text.size() < at) text += filler;
                text += breaker;
                text += "abcdefghijklmnop";
                EXPECT_EQ(kJson.RunEnd(text, 0), SlowRunEnd(text, "\"\\"))
                    << ::testing::PrintToString(text);
                // Starting at 1 may land inside a multibyte filler. The result counts from the
                // start of the text, hence the 1 added to the slow scan of the rest.
                EXPECT_EQ(kJson.RunEnd(text, 1),
                          1 + SlowRunEnd(std::string_view(text).substr(1), "\"\\"))
                    << ::testing::PrintToString(text);
            }
        }
    }
    static constexpr PlainBytes kNothing("");
    // With an empty set of escaped characters the quotes and the backslash are plain too, so the
    // run covers the whole 17 bytes.
    EXPECT_EQ(kNothing.RunEnd("a\"b\\c&d<e>f\"g\"h\"i", 0), 17U);
    EXPECT_EQ(kNothing.RunEnd("", 0), 0U);
}
