/*
 * Tests the tag scanner in two stages, then as a whole. The gathering cases write a work file, run
 * ParseFile and read the tag texts back from the detail messages that CheckCommand posts. The
 * attribute cases call CheckCommand directly with a tag text and compare what was filed or
 * ignored. The remaining tests cover message order, the hand-over to path resolution, a full page,
 * very long tags and a missing work file. Each test builds its own world, so no list or message
 * carries over.
 */
#include <gtest/gtest.h>

#include "RefsWorld.h"
#include "common/RunError.h"

namespace zentrel::refs::test {
namespace {

using Texts = std::vector<std::string>;

// ---- Gathering and the buffer scan: which tag texts reach CheckCommand.

struct GatherCase {
    // Also serves as the test name suffix, so it must be unique within the suite and made of
    // letters and digits.
    const char* name;
    std::string file;
    Texts tags;
};

// GoogleTest finds this by argument lookup and prints the case name on failure, in place of a dump
// of the struct.
void PrintTo(const GatherCase& c, std::ostream* os) { *os << c.name; }

class TagGathering : public ::testing::TestWithParam<GatherCase> {};

TEST_P(TagGathering, HandsTheseTagTextsToCheckCommand) {
    RefsWorld world;
    world.WriteWorkFile(GetParam().file);
    world.extractor.ParseFile();
    Texts tags;
    for (const auto& text : world.services.DetailsStartingWith("Check Command: ")) {
        // 15 is the length of "Check Command: ", blank included; the rest is the tag text exactly
        // as gathered, so blanks at its ends count in the comparison.
        tags.push_back(text.substr(15));
    }
    EXPECT_EQ(tags, GetParam().tags);
}

// Quotes do not shield a close bracket: onload="x>y" ends one tag at x, and y" up to the next
// bracket becomes a second. After the first open bracket, a close bracket with no new open one
// still ends a tag, as in "text ", while a new open bracket discards what was gathered, so "<a
// <b>" gives only b. The binary case passes its length of 6 because the bytes start and end with
// NUL, where a plain literal would be cut off.
INSTANTIATE_TEST_SUITE_P(
    Cases, TagGathering,
    ::testing::Values(
        GatherCase{"CrLfLine", "<a href=\"x.html\">\r\n", {"a href=\"x.html\""}},
        // Each line-end byte becomes a blank, so a tag may span lines in every style.
        GatherCase{"SplitCrLf", "<a\r\nhref=\"x.html\">\r\n", {"a  href=\"x.html\""}},
        GatherCase{"SplitLf", "<img\nsrc=\"a.gif\">\n", {"img src=\"a.gif\""}},
        GatherCase{"SplitCr", "<img\rsrc=\"a.gif\">\r", {"img src=\"a.gif\""}},
        GatherCase{"LfWithoutEmptyLine", "<p>\n<a href=\"b.html\">\n", {"p", "a href=\"b.html\""}},
        GatherCase{
            "LastLineWithoutLineEnd", "<p>\r\n<a href=\"c.html\">", {"p", "a href=\"c.html\""}},
        GatherCase{
            "TextBeforeFirstOpenIgnored", "a > b <a href=\"c.html\">", {"a href=\"c.html\""}},
        GatherCase{"StrayCloseIsATag", "<x>text > more", {"x", "text "}},
        GatherCase{"CloseInsideQuotesEndsTag",
                   "<body background=\"bg.gif\" onload=\"x>y\">",
                   {"body background=\"bg.gif\" onload=\"x", "y\""}},
        GatherCase{"OpenRestartsTag", "<a <b>", {"b"}}, GatherCase{"EmptyTag", "<>", {""}},
        GatherCase{"LastCharacterNeverOpens", "text<", {}},
        GatherCase{"UnclosedTagDropped", "<p>end <a href=\"d.html\"", {"p"}},
        GatherCase{"NoTags", "plain text\r\n", {}}, GatherCase{"EmptyFile", "", {}},
        GatherCase{"BinaryBytes", std::string("\0<\xff\x01>\0", 6), {std::string("\xff\x01", 2)}}),
    [](const auto& info) { return info.param.name; });

// ---- Attribute matching and value reading (CheckCommand and ParseObject).

struct AttributeCase {
    const char* name;
    std::string tag;
    // With 1 the VALUE keyword is passed over; with 0 its value is filed like that of other
    // keywords.
    std::int16_t ignoreValue;
    Texts references;  // entries filed from /www/sub/
    Texts ignored;
};

void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.name; }

class AttributeValues : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeValues, FileTheValueOfTheFirstMatchingKeyword) {
    RefsWorld world;
    world.program.options.IGNORE_VALUE = GetParam().ignoreValue;
    // The tag text goes in without its brackets, as gathering would deliver it, so no work file is
    // needed.
    world.extractor.CheckCommand(GetParam().tag);
    EXPECT_EQ(world.References(), GetParam().references);
    EXPECT_EQ(world.Ignored(), GetParam().ignored);
}

// Expected paths start with /www/sub/ because the fixture scans from there. The keyword list
// decides before the position in the tag: href="h.html" src="s.gif" files s.gif, as SRC is listed
// first. A keyword needs its own equals sign, so "a href title=..." does not borrow the title's
// value. Empty, blank and unclosed values leave both lists empty, whereas a bare fragment such as
// #errno.ESRCH lands in the ignored list.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeValues,
    ::testing::Values(
        AttributeCase{"DoubleQuoted", "a href=\"x.html\"", 1, {"/www/sub/x.html"}, {}},
        // Keywords count only as attribute names, not inside other names or values.
        AttributeCase{
            "LowsrcIsNotSrc", "img lowsrc=\"a.gif\" src=\"b.gif\"", 1, {"/www/sub/b.gif"}, {}},
        AttributeCase{"DataSrcIsNotSrc",
                      "img data-src=\"d.gif\" href=\"h.html\"",
                      1,
                      {"/www/sub/h.html"},
                      {}},
        AttributeCase{"KeywordInsideValue", "a href=\"#errno.ESRCH\"", 1, {}, {"#errno.ESRCH"}},
        AttributeCase{"KeywordAfterQuote",
                      "a title=\"src=bad.gif\" href=\"good.html\"",
                      1,
                      {"/www/sub/good.html"},
                      {}},
        AttributeCase{"AfterSlash", "img/src=\"s.gif\"", 1, {"/www/sub/s.gif"}, {}},
        AttributeCase{"AtTagStart", "src=\"u.gif\"", 1, {"/www/sub/u.gif"}, {}},
        AttributeCase{"BlanksAroundEquals", "a href  =  \"y.html\"", 1, {"/www/sub/y.html"}, {}},
        // Tabs and form feeds separate attributes in HTML as spaces do.
        AttributeCase{"TabBeforeName", "a\thref=\"t.html\"", 1, {"/www/sub/t.html"}, {}},
        AttributeCase{"TabsAroundEquals", "a href\t=\t\"q.html\"", 1, {"/www/sub/q.html"}, {}},
        AttributeCase{"TabEndsUnquoted", "a href=u.html\ttitle=\"x\"", 1, {"/www/sub/u.html"}, {}},
        AttributeCase{"FormFeedBeforeName", "img\fsrc=\"f.gif\"", 1, {"/www/sub/f.gif"}, {}},
        AttributeCase{"UpperCaseTag", "A HREF=\"Z.html\"", 1, {"/www/sub/Z.html"}, {}},
        AttributeCase{"NameWithoutEquals", "a href title=\"t.html\"", 1, {}, {}},
        AttributeCase{
            "ListOrderWins", "a href=\"h.html\" src=\"s.gif\"", 1, {"/www/sub/s.gif"}, {}},
        AttributeCase{"Unquoted", "a href=page.html title=\"Home\"", 1, {"/www/sub/page.html"}, {}},
        AttributeCase{"UnquotedAtEnd", "img src=a.gif", 1, {"/www/sub/a.gif"}, {}},
        AttributeCase{"SingleQuoted", "a href='page.html'", 1, {"/www/sub/page.html"}, {}},
        AttributeCase{
            "QuoteOfTheOtherKindKept", "a href=\"it's.html\"", 1, {"/www/sub/it's.html"}, {}},
        AttributeCase{"Trimmed", "a href=\"  x.html  \"", 1, {"/www/sub/x.html"}, {}},
        AttributeCase{"EmptyValue", "a href=\"\"", 1, {}, {}},
        AttributeCase{"BlankValue", "a href=\"   \"", 1, {}, {}},
        AttributeCase{"NothingAfterEquals", "a href=", 1, {}, {}},
        AttributeCase{"UnclosedValue", "a href=\"x.html", 1, {}, {}},
        AttributeCase{"CaseKept", "a href=\"Dir/Page.HTML\"", 1, {"/www/sub/Dir/Page.HTML"}, {}},
        AttributeCase{"ValuePassedOver", "input type=\"text\" value=\"go.html\"", 1, {}, {}},
        AttributeCase{
            "ValueTaken", "input type=\"text\" value=\"go.html\"", 0, {"/www/sub/go.html"}, {}},
        AttributeCase{"ValueSkippedForLaterKeyword",
                      "param value=\"v.html\" src=\"s.gif\"",
                      1,
                      {"/www/sub/s.gif"},
                      {}}),
    [](const auto& info) { return info.param.name; });

// Case is ignored only on the tag's side: the entry HREF finds href in a tag, but the entry href
// finds nothing, even in identical text. Entries in lstCheckCommand must therefore be upper case.
TEST(TagScanner, LowerCaseKeywordNeverMatches) {
    RefsWorld world;
    world.program.lstCheckCommand.Clear();
    world.program.lstCheckCommand.Append("href");
    world.extractor.CheckCommand("a href=\"x.html\"");
    EXPECT_TRUE(world.References().empty());
}

TEST(TagScanner, PostsDetailMessagesForTagAndMatch) {
    RefsWorld world;
    world.extractor.CheckCommand("p class=\"x\"");
    world.extractor.CheckCommand("img src=\"a.gif\"");
    // Drops the "Target Dir: " messages, which belong to path resolution, so that only the
    // scanner's own remain. The p tag shows that ParseObject is reported only after a keyword has
    // matched.
    const Texts scannerMessages = [&] {
        Texts texts;
        for (const auto& text : world.services.Messages(true)) {
            if (text.rfind("Target Dir: ", 0) != 0) texts.push_back(text);
        }
        return texts;
    }();
    EXPECT_EQ(scannerMessages,
              (Texts{"Check Command: p class=\"x\"", "Check Command: img src=\"a.gif\"",
                     "ParseObject: img src=\"a.gif\""}));
    EXPECT_TRUE(world.services.Messages(false).empty());
}

TEST(TagScanner, HandsDirectoryAndFilePartsToResolution) {
    RefsWorld world;
    world.extractor.CheckCommand("img src=\"img/a.gif\"");
    // The value is split after its last slash, into img/ and a.gif, and the whole is passed along
    // too. Comparing the full list also proves that resolution ran just once.
    EXPECT_EQ(world.services.DetailsStartingWith("Target Dir: "),
              Texts{"Target Dir: img/ File:a.gif Target: img/a.gif CurDir:/www/sub/"});
}

TEST(TagScanner, ScansAWholePageWithMixedLineEnds) {
    RefsWorld world;
    world.WriteWorkFile(
        "<html>\r\n<body background=\"bg.gif\">\n<a\rhref=\"one.html\">One</a>\r\n"
        "<img\n  src='two.gif'\n  alt=x>\n<a href=\"mailto:me@example.com\">mail</a>\n"
        "<a href=\"three.html#part\">last line, no line end</a>");
    // Tags split by CR or LF still match, references keep page order, and the fragment is cut, so
    // three.html#part is filed as three.html. The mailto link goes to the ignored list instead.
    world.extractor.ParseFile();
    EXPECT_EQ(world.References(), (Texts{"/www/sub/bg.gif", "/www/sub/one.html", "/www/sub/two.gif",
                                         "/www/sub/three.html"}));
    EXPECT_EQ(world.Ignored(), Texts{"mailto:me@example.com"});
}

TEST(TagScanner, TagsLongerThanSixteenBitPositions) {
    RefsWorld world;
    // The href starts at position 70011 of the tag text, beyond the 65535 that 16 bits can hold. A
    // position wrapped to 16 bits would be 4475, in the middle of the title's x characters, and
    // the reference would be lost.
    world.WriteWorkFile("<a title=\"" + std::string(70000, 'x') + "\" href=\"big.html\">");
    world.extractor.ParseFile();
    EXPECT_EQ(world.References(), Texts{"/www/sub/big.html"});
}

TEST(TagScanner, MissingWorkFileGoesToTheCaller) {
    RefsWorld world;
    // A new world has no work file until a test writes one, so ParseFile has nothing to read and
    // must let the error through.
    EXPECT_THROW(world.extractor.ParseFile(), common::RunError);
}

}  // namespace
}  // namespace zentrel::refs::test
