/*
 * Runs tables of input and expected output through the functions that turn attribute text into
 * addresses: decoding character references, picking the addresses out of srcset and refresh
 * values, and joining a reference with a base address. The functions are tested one by one and
 * share no state. Malformed input has a defined result in each table, such as text left as it
 * stands, an empty list or no address.
 */
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "refs/AttributeAddresses.h"
#include "refs/CharacterReferences.h"
#include "refs/ReferencePath.h"

namespace zentrel::refs::test {
namespace {

using Texts = std::vector<std::string>;

// The decoder writes into a string of the caller, so each value gets a fresh one and no result can
// run into the next.
std::string Decoded(const std::string& value) {
    std::string out;
    DecodeCharacterReferences(value, out);
    return out;
}

TEST(CharacterReferences, DecodedAsInAttributeValues) {
    // Numbers that name no character give U+FFFD: zero, the surrogate D800, 110000 just past the
    // last code point, and 99999999999, which exceeds 32 bits. Hex 80 becomes the euro sign as in
    // windows-1252, but 9D has no meaning there and stays U+009D. "&notit;" stays as written
    // because the legacy name "not" is followed by a letter.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a&amp;b &lt;&gt;&quot;&apos;", "a&b <>\"'"},
        {"&#65;&#x42;&#X43;&#68", "ABCD"},
        {"&#0;&#xD800;&#x110000;&#99999999999;", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"&#x80;&#x9d;", "\u20AC\u009D"},  // windows-1252 where it means something
        {"&eacute;&nbsp;&zwnj;", "\u00E9\u00A0\u200C"},
        {"&CounterClockwiseContourIntegral;&NotNestedLessLess;", "\u2233\u2AA1\u0338"},
        // Legacy names work without ";", but not before a name character or "=".
        {"&AElig &copy2 ?a=1&copy=2 &notit; &not;", "\u00C6 &copy2 ?a=1&copy=2 &notit; \u00AC"},
        {"&nosuch; & &# &#x; &;", "&nosuch; & &# &#x; &;"},
        {"no references", "no references"},
        {"&", "&"},
        {"", ""}};
    for (const auto& [value, decoded] : cases) EXPECT_EQ(Decoded(value), decoded) << value;
}

TEST(AttributeAddresses, SrcSetCandidates) {
    // A comma ends a candidate only outside an address and outside parentheses: the one in
    // "base64,AAA=" belongs to the address, and the one in "(a, b)" to the descriptor. Stray
    // commas and blanks yield no candidate.
    const std::vector<std::pair<std::string, Texts>> cases = {
        {"a.png", {"a.png"}},
        {"a.png 1x, b.png 2x", {"a.png", "b.png"}},
        {"data:image/png;base64,AAA= 1x, c.png 2x", {"data:image/png;base64,AAA=", "c.png"}},
        {"x.png (a, b) 1x, y.png", {"x.png", "y.png"}},
        {" , ,", {}},
        {"", {}}};
    for (const auto& [value, expected] : cases) {
        // The results are views, so the text they were taken from has to outlive them; here it is
        // the entry in cases.
        std::vector<std::string_view> addresses;
        SrcSetAddresses(value, addresses);
        EXPECT_EQ(Texts(addresses.begin(), addresses.end()), expected) << value;
    }
}

TEST(AttributeAddresses, RefreshAddress) {
    // The content must start with a number, so "x;" and "5x;" give no address. The prefix "url" is
    // dropped only when "=" follows: "urlish.html" and a lone "url" are addresses themselves. A
    // quoted address ends at its closing quote, which cuts off " trailing".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"5; url=next.html", "next.html"},
        {"5;URL = 'q.html' trailing", "q.html"},
        {"0,\"d.html\"", "d.html"},
        {".5 ; urlish.html", "urlish.html"},
        {"0; url", "url"},
        {"  3  ", ""},
        {"30", ""},
        {"x; url=n.html", ""},
        {"5x; url=n.html", ""},
        {"", ""}};
    for (const auto& [content, address] : cases) {
        EXPECT_EQ(RefreshAddress(content), address) << content;
    }
}

// A base resolves as a browser resolves it: the fragment of the href dropped, "#x" and "?x"
// against the base's own address, "/x" against its host, others against its folder; an
// opaque base (mailto:) leaves relative references unresolved.
TEST(ReferencePath, BaseAddressAndJoin) {
    // The query stays in the base and only the fragment goes; a host without a path gets "/", so
    // that a later join finds a folder.
    EXPECT_EQ(BaseAddress("docs/index.html?x#y"), "docs/index.html?x");
    EXPECT_EQ(BaseAddress("http://h.example"), "http://h.example/");
    EXPECT_EQ(BaseAddress("//h.example#z"), "//h.example/");
    EXPECT_EQ(BaseAddress(""), "");
    // nullopt means that the reference cannot be resolved. The folder ends at the last slash
    // before the query, so "docs/index.html?x=a/b" gives "docs/" and not a part of "x=a/". "../"
    // is joined as it stands and not collapsed, and a base without a host leaves "/r.html"
    // unchanged.
    const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> cases = {
        {"http://h.example/a/b", "c.html", "http://h.example/a/c.html"},
        {"http://h.example/a/", "/r.html", "http://h.example/r.html"},
        {"//h.example/a/", "/r.html", "//h.example/r.html"},
        {"sub/", "/r.html", "/r.html"},
        {"sub/", "../a.html", "sub/../a.html"},
        {"page.html", "a.html", "a.html"},
        {"docs/index.html?x", "#top", "docs/index.html?x#top"},
        {"docs/index.html?x", "?p=2", "docs/index.html?p=2"},
        {"docs/index.html?x=a/b", "c.html", "docs/c.html"},
        {"sub/", "https://x.example/", "https://x.example/"},
        {"sub/", "//x.example/y", "//x.example/y"},
        {"mailto:me@example.com", "a.html", std::nullopt},
        {"mailto:me@example.com", "?x", std::nullopt},
        {"mailto:me@example.com", "#x", "mailto:me@example.com#x"},
        {"mailto:me@example.com", "http://e.example/", "http://e.example/"}};
    for (const auto& [base, value, joined] : cases) {
        EXPECT_EQ(JoinBase(base, value), joined) << base << " + " << value;
    }
}

}  // namespace
}  // namespace zentrel::refs::test
