/*
 * Checks which addresses a reader takes out of HTML and in what order. A table row pairs a page
 * with the event texts expected of it; the one parameterised test hands the page to Read, which
 * runs a PageReader, walks the PageEvents it filled and flattens them to strings, so a row
 * compares as a plain list. Three tables share that test body: tokens and raw text, attributes,
 * then styles with refresh and base. The tests behind them cover what the tables leave at its
 * default: tag texts, anchors, settings from a Program, long stretches of text, and where the
 * event texts are stored.
 */
#include <gtest/gtest.h>

#include "refs/PageReader.h"

namespace zentrel::refs::test {
namespace {

using Texts = std::vector<std::string>;

/// The events of page as "kind attribute=value" texts: R reference, S style target, B base,
/// M meta refresh, T tag text, A anchor, J inline script.
Texts Read(const std::string& page, bool tagTexts = false, bool anchors = false) {
    // The listed names play the part of configured keywords. The tables also expect lowsrc,
    // poster, srcset and others that aren't listed here, so the reader must know those by itself.
    // Keywords are in upper case and most pages in lower case, so a match can't depend on case.
    const PageReader reader({"SRC", "HREF", "BACKGROUND"}, tagTexts, anchors);
    PageEvents events;
    // Events can hold views into page, so page has to stay alive until the loop below has copied
    // their texts. The strings returned are copies, which lets a caller pass a temporary.
    reader.Read(page, events);
    Texts texts;
    for (const PageEvent& event : events.Events()) {
        // Stays empty for a kind that the switch doesn't list; such an event gives a text with a
        // leading blank and fails the comparison.
        const char* kind = "";
        switch (event.kind) {
            case PageEventKind::TagText:
                kind = "T";
                break;
            case PageEventKind::Reference:
                kind = "R";
                break;
            case PageEventKind::StyleTarget:
                kind = "S";
                break;
            case PageEventKind::Base:
                kind = "B";
                break;
            case PageEventKind::Refresh:
                kind = "M";
                break;
            case PageEventKind::Anchor:
                kind = "A";
                break;
            case PageEventKind::Script:
                kind = "J";
                break;
        }
        // Where an event has no attribute name, the blank and the equals sign meet: script text
        // gives "J =x", a style element "S =b.png", but a style attribute "S style=bg.png".
        texts.push_back(std::string(kind) + " " + std::string(event.attribute) + "=" +
                        std::string(event.value));
    }
    return texts;
}

struct ReadCase {
    // Becomes the end of the test's name, so GoogleTest needs it non-empty, unique within its
    // table and free of blanks and dashes.
    const char* name;
    std::string page;
    // Expected texts in page order; an empty list means that the page must yield nothing at all.
    Texts events;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class PageReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PageReading, YieldsWhatABrowserLoads) {
    // Whole lists are compared, so a missing, extra or misplaced event fails a row just as a wrong
    // value does.
    EXPECT_EQ(Read(GetParam().page), GetParam().events);
}

// Where markup starts and ends. A tag cut off by the end of the page is dropped even if its href
// is complete, and an unclosed comment swallows the rest. "<!-->" and "<!--->" are whole comments,
// and "--!>" closes one too. Script text runs up to an end tag whose full name is script, so
// "</scripts>" doesn't end it. In SrcDocsWithinSrcDocs the outer value decodes "&amp;quot;" to
// "&quot;" and the inner one decodes that to a quote, so one decoding per level is needed to reach
// deep.png.
INSTANTIATE_TEST_SUITE_P(
    Tokens, PageReading,
    ::testing::Values(
        ReadCase{"Link", "<a href=\"x.html\">", {"R href=x.html"}},
        // "<" opens a tag only before a letter, "/", "!" or "?"; a stray ">" is text.
        ReadCase{"LessThanAsText", "1 < 2 <a href=x.html> 3<4 and <=5", {"R href=x.html"}},
        ReadCase{"StrayCloseAsText", "<p>a > b <a href=y.html>", {"R href=y.html"}},
        ReadCase{"CloseInsideQuotes",
                 "<body background=\"bg.gif\" onload=\"x>y\" src='z.gif'>",
                 {"R background=bg.gif", "R src=z.gif"}},
        ReadCase{"CloseInsideSingleQuotes", "<a title='a>b' href=c.html>", {"R href=c.html"}},
        ReadCase{"TagOverLines", "<a\r\nhref=\"x.html\"\n>", {"R href=x.html"}},
        ReadCase{"UnfinishedTagDropped", "<p><a href=\"d.html\"", {}},
        ReadCase{"UnclosedQuoteDropped", "<a href=\"x.html>text", {}},
        ReadCase{"EndTagAttributesIgnored",
                 "</a href=\"no.html\"><a href=yes.html>",
                 {"R href=yes.html"}},
        ReadCase{"EndTagsOfEveryShape", "</p></a ></b/><img src=x.gif></i", {"R src=x.gif"}},
        ReadCase{
            "Comment", "<!-- <a href=\"no.html\"> --><a href=\"yes.html\">", {"R href=yes.html"}},
        ReadCase{"DashesInsideComment", "<!-- a -- b > c --><img src=y.gif>", {"R src=y.gif"}},
        ReadCase{"UnclosedComment", "<a href=a.html><!-- <a href=b.html>", {"R href=a.html"}},
        ReadCase{"AbruptComments",
                 "<!--><a href=a.html><!---><a href=b.html><!-- x --!><a href=c>",
                 {"R href=a.html", "R href=b.html", "R href=c"}},
        // Old browsers load what a downlevel-hidden conditional comment names.
        ReadCase{"ConditionalComment",
                 "<!--[if lt IE 9]><script src=\"shiv.js\"></script><![endif]--><a href=a.html>",
                 {"R src=shiv.js", "R href=a.html"}},
        ReadCase{"DownlevelRevealed",
                 "<!--[if !IE]><!--><link href=\"modern.css\"><!--<![endif]-->",
                 {"R href=modern.css"}},
        ReadCase{"ConditionInPlainComment", "<!-- [if x]> <a href=no.html> -->", {}},
        ReadCase{
            "CData", "<![CDATA[ <a href=\"no.html\"> ]]><a href=yes.html>", {"R href=yes.html"}},
        ReadCase{"DeclarationAndInstruction",
                 "<!DOCTYPE html><?xml version=\"1.0\"?><html manifest=\"app.appcache\">",
                 {"R manifest=app.appcache"}},
        // Script text is program text, read for what it loads apart from the markup.
        ReadCase{
            "Script",
            "<script src=\"app.js\">var s = '<a href=\"' + b + '\">';</script><a href=z>"
            "<script src=\"empty.js\"></script>",
            {"R src=app.js", "J =var s = '<a href=\"' + b + '\">';", "R href=z", "R src=empty.js"}},
        ReadCase{"ScriptEndInOtherCase",
                 "<SCRIPT>x=\"<img src=no.gif>\"</Script ><img src=yes.gif>",
                 {"J =x=\"<img src=no.gif>\"", "R src=yes.gif"}},
        ReadCase{"ScriptEndNeedsWholeName",
                 "<script>\"</scripts><img src=no.gif>\"</script><img src=yes.gif>",
                 {"J =\"</scripts><img src=no.gif>\"", "R src=yes.gif"}},
        ReadCase{"UnclosedScript",
                 "<script>document.write('<img src=no.gif>')",
                 {"J =document.write('<img src=no.gif>')"}},
        ReadCase{"TitleAndTextarea",
                 "<title><a href=no.html></title><textarea><img src=no.gif></textarea><a href=y>",
                 {"R href=y"}},
        ReadCase{"NoScriptIsMarkup",
                 "<noscript><img src=\"pixel.gif\"></noscript>",
                 {"R src=pixel.gif"}},
        // A browser with frames and plugins never shows their fallback.
        ReadCase{"FrameAndPluginFallbackIsText",
                 "<iframe src=f.html><img src=no.gif></iframe><noembed><img src=no2.gif>"
                 "</noembed><noframes><a href=no.html></noframes><img src=yes.gif>",
                 {"R src=f.html", "R src=yes.gif"}},
        // srcdoc is a page of its own, read after this one, whose addresses resolve as this
        // page's; its base is its own.
        ReadCase{"SrcDocIsAPage",
                 "<iframe srcdoc=\"<base href=&quot;x/&quot;><img src=&quot;in.png&quot;>"
                 "<script>import('./m.js')</script>\" src=s.html></iframe><a href=after.html>",
                 {"R src=s.html", "R href=after.html", "R src=in.png", "J =import('./m.js')"}},
        ReadCase{"SrcDocOnlyOnIframe", "<div srcdoc=\"<img src=no.png>\">", {}},
        ReadCase{"SrcDocsWithinSrcDocs",
                 "<iframe srcdoc=\"<iframe srcdoc='<img src=&amp;quot;deep.png&amp;quot;>'>\">",
                 {"R src=deep.png"}}),
    [](const auto& info) { return info.param.name; });

// In SrcSetOddCandidates an address runs to the next blank, so "a,b.png" keeps its inner comma.
// "(x,y)" is an address too, with " c.png" as its descriptor up to the comma; spare commas are
// skipped, and one at the end of "d.png," is taken off. An unquoted value keeps its slash, hence
// "f.gif/", while a slash after a closing quote belongs to the tag. "&copy=2" stays as written
// because an equals sign follows a name without semicolon, yet "&#67" decodes to C without one.
INSTANTIATE_TEST_SUITE_P(
    Attributes, PageReading,
    ::testing::Values(
        // Every reference attribute of a tag, in tag order; names match whole.
        ReadCase{"EveryAttributeInTagOrder",
                 "<img lowsrc=\"a.gif\" src=\"b.gif\" longdesc=\"d.html\" usemap=\"#m\">",
                 {"R lowsrc=a.gif", "R src=b.gif", "R longdesc=d.html", "R usemap=#m"}},
        ReadCase{"DataSrcIsNotSrcNorData",
                 "<img data-src=\"no.gif\" src=\"yes.gif\">",
                 {"R src=yes.gif"}},
        ReadCase{"AddressAttributesOfHtml",
                 "<object data=\"gin.svg\"><video poster=\"p.jpg\" src=\"v.mp4\" dynsrc=\"d.avi\">"
                 "<form action=\"send.cgi\"><button formaction=\"other.cgi\">"
                 "<blockquote cite=\"source.html\"><command icon=\"i.png\">"
                 "<svg><use xlink:href=\"sprite.svg#icon\"/></svg>",
                 {"R data=gin.svg", "R poster=p.jpg", "R src=v.mp4", "R dynsrc=d.avi",
                  "R action=send.cgi", "R formaction=other.cgi", "R cite=source.html",
                  "R icon=i.png", "R xlink:href=sprite.svg#icon"}},
        ReadCase{"NamesInAnyCase",
                 "<IMG SRC=A.GIF Background=b.gif>",
                 {"R SRC=A.GIF", "R Background=b.gif"}},
        ReadCase{"BrowserKeepsFirstOfTwoEqualNames", "<img src=a.gif SRC=b.gif>", {"R src=a.gif"}},
        ReadCase{"Quoting",
                 "<a href=page.html title=\"Home\"><a href='it\"s.html'><a href = \"  t.html  \">"
                 "<a\thref\t=\tu.html\ttitle=x><img\fsrc=f.gif/>",
                 {"R href=page.html", "R href=it\"s.html", "R href=t.html", "R href=u.html",
                  "R src=f.gif/"}},
        ReadCase{"EmptyValuesYieldNothing", "<a href=\"\"><a href=\"  \"><a href><a href=>", {}},
        ReadCase{"TabsAndLineBreaksLeaveAddresses", "<a href=\"a\nb\t.html\">", {"R href=ab.html"}},
        ReadCase{"SelfClosingSlash",
                 "<img src=\"a.gif\"/><img/src=\"b.gif\">",
                 {"R src=a.gif", "R src=b.gif"}},
        ReadCase{"SrcSet",
                 "<img srcset=\"a.png 1x, b.png 2x,c.png\" src=\"d.png\">",
                 {"R srcset=a.png", "R srcset=b.png", "R srcset=c.png", "R src=d.png"}},
        ReadCase{"SrcSetOddCandidates",
                 "<source srcset=\"  a,b.png 100w, (x,y) c.png,, d.png, e.png,\">",
                 {"R srcset=a,b.png", "R srcset=(x,y)", "R srcset=d.png", "R srcset=e.png"}},
        ReadCase{"ImageSrcSet",
                 "<link rel=preload imagesrcset=\"w.png 480w, x.png 800w\">",
                 {"R imagesrcset=w.png", "R imagesrcset=x.png"}},
        ReadCase{"CharacterReferences",
                 "<a href=\"a&amp;b.html\"><a href=\"?x=1&copy=2\"><a href=\"&#x41;&#66;&#67\">"
                 "<a href=\"caf&eacute;.html\"><a href=\"&nosuch;&\">",
                 {"R href=a&b.html", "R href=?x=1&copy=2", "R href=ABC", "R href=caf\xc3\xa9.html",
                  "R href=&nosuch;&"}}),
    [](const auto& info) { return info.param.name; });

// Style text is read as CSS, so a tag inside url('...') is an address and a url inside a CSS
// comment is nothing. A tab drops out of a quoted url, giving tab.png, whereas a line break spoils
// the string and yields no event. A refresh needs a number first: "soon; url=n" and a bare "30"
// give nothing, while "0 ; r.html" works without the word url. The order of content and http-equiv
// doesn't matter. A base without href leaves the place free for the next one.
INSTANTIATE_TEST_SUITE_P(
    StylesRefreshAndBase, PageReading,
    ::testing::Values(
        ReadCase{"StyleElement",
                 "<style>@import \"a.css\"; b{background:url(b.png)} /* url(no.png) */</style>"
                 "<style media=print>i{x:url('<a href=no.html>')}</STYLE><a href=y>",
                 {"S =a.css", "S =b.png", "S =<a href=no.html>", "R href=y"}},
        ReadCase{"StyleAttribute",
                 "<div style=\"background: url('bg.png')\"><p style='x:url(&quot;q.png&quot;)'>",
                 {"S style=bg.png", "S style=q.png"}},
        ReadCase{"MetaRefresh",
                 "<meta http-equiv=\"refresh\" content=\"5; url=next.html\">"
                 "<meta content=\"0;URL='q.html'\" http-equiv=\"Refresh\">"
                 "<meta http-equiv=\"refresh\" content=\"0 ; r.html\">",
                 {"M =next.html", "M =q.html", "M =r.html"}},
        // The keyword is compared as written, blanks and all.
        ReadCase{"HttpEquivNotTrimmed",
                 "<meta http-equiv=\" refresh\" content=\"0; url=no.html\">"
                 "<meta http-equiv=\"refresh \" content=\"0;url=no2.html\">",
                 {}},
        ReadCase{"ImageSetAndTabsInStyle",
                 "<div style=\"background: -webkit-image-set('a.png' 1x, url(b.png) 2x)\">"
                 "<style>i{x:url(\"t\tab.png\")} j{x:url(\"cut\nline.png\")}</style>",
                 {"S style=a.png", "S style=b.png", "S =tab.png"}},
        ReadCase{"MetaWithoutAddress",
                 "<meta http-equiv=\"refresh\" content=\"30\"><meta name=\"x\" content=\"0;url=n\">"
                 "<meta http-equiv=\"refresh\" content=\"soon; url=n\">",
                 {}},
        ReadCase{"OnlyTheFirstBase",
                 "<base href=\" http://x.example/d/ \"><base href=\"e/\">",
                 {"B href=http://x.example/d/"}},
        ReadCase{"BaseWithoutHrefDoesNotCount",
                 "<base target=\"_top\"><base href=\"f/\">",
                 {"B href=f/"}}),
    [](const auto& info) { return info.param.name; });

TEST(PageReader, TagTextsWhenAskedFor) {
    // The tag text comes without its angle brackets and keeps its line break, and it precedes the
    // references of the same tag. The end tag and the comment add none.
    EXPECT_EQ(Read("<p class=x><img\r\nsrc=a.gif></p><!-- c -->", true),
              (Texts{"T =p class=x", "T =img\r\nsrc=a.gif", "R src=a.gif"}));
}

TEST(PageReader, AnchorsWhenAskedFor) {
    // An id counts on the tags here whatever their kind, but name counts on a, img and form and
    // not on div. Of two ids on one tag the first is kept. "a&amp;b" is decoded, while the blanks
    // around "spaced" stay, unlike those around an address. End tags, comments, script text and
    // style text hold no anchors.
    const std::string page =
        "<h2 ID=\"Install\">x</h2><a name=top-link href=#x><img name='pic'><form name=f>"
        "<div name=\"boxed\"></div><p id=\"a&amp;b\" id=\"second\"></p></h2 id=\"end\">"
        "<!-- <a id=\"commented\"> --><script>'<a id=\"scripted\">'</script>"
        "<style>#styled { }</style><span id=\" spaced \">";
    EXPECT_EQ(Read(page, false, true),
              (Texts{"A ID=Install", "A name=top-link", "R href=#x", "A name=pic", "A name=f",
                     "A id=a&b", "J ='<a id=\"scripted\">'", "A id= spaced "}));
    // With anchors off the reference and the script must still come, so the flag only adds events.
    EXPECT_EQ(Read(page), (Texts{"R href=#x", "J ='<a id=\"scripted\">'"}));
    common::Program program;
    EXPECT_EQ(PageReader(program).Anchors(), false);
    // A default Program leaves anchors off; this setting turns them on for a reader built after
    // it.
    program.options.CHECK_FRAGMENTS = 1;
    EXPECT_EQ(PageReader(program).Anchors(), true);
}

TEST(PageReader, ReferenceAttributesFromTheSettings) {
    common::Program program;
    // Names of 31 bytes and more share one length in the reader's first test.
    const std::string longName(31, 'L');
    // The two long names have 34 and 31 bytes, so by the rule above the reader's first test can't
    // tell them apart and the full comparison has to.
    for (const std::string& keyword :
         std::vector<std::string>{"SRC", "VALUE", "DATA-SRC", "href", longName + "ONG", longName}) {
        program.lstCheckCommand.Append(keyword);
    }
    // VALUE is in the list, but with this setting at 1 the reader must act as if it weren't. The
    // other names are unaffected.
    program.options.IGNORE_VALUE = 1;
    const PageReader ignoring(program);
    EXPECT_TRUE(ignoring.IsReferenceAttribute("data-src"));
    EXPECT_FALSE(ignoring.IsReferenceAttribute("value"));
    EXPECT_TRUE(ignoring.IsReferenceAttribute("HREF"));  // an address attribute of HTML
    EXPECT_TRUE(ignoring.IsReferenceAttribute(std::string(31, 'l') + "ong"));
    EXPECT_TRUE(ignoring.IsReferenceAttribute(longName));
    // 32 bytes, between the two listed lengths: it extends one name and is a prefix of the other,
    // so a match on a shared beginning would accept it wrongly.
    EXPECT_FALSE(ignoring.IsReferenceAttribute(longName + "O"));
    EXPECT_FALSE(ignoring.IsReferenceAttribute("DATA-SRCS"));
    EXPECT_FALSE(ignoring.TagTexts());
    // The second reader is built from the same Program with both settings changed: VALUE counts
    // again, in mixed case too, and DEBUG switches tag texts on.
    program.options.IGNORE_VALUE = 0;
    program.options.DEBUG = 1;
    const PageReader taking(program);
    EXPECT_TRUE(taking.IsReferenceAttribute("Value"));
    EXPECT_TRUE(taking.TagTexts());
}

// The ends of values and the next "<" are sought a word at a time near, then by memchr.
TEST(PageReader, FindsEndsAtEveryDistance) {
    // Lengths 1 to 149 shift the ends byte by byte, so each offset within a machine word comes up.
    // A slip at one offset fails at certain lengths, which the streamed number names.
    for (std::size_t length = 1; length < 150; ++length) {
        const std::string value(length, 'v');
        const std::string text(length, 't');
        // The title makes the reader pass over a value it doesn't want; href then ends at a quote
        // and src, being unquoted, at the ">".
        const std::string page = "<p>" + text + "<a title='" + text + "' href=\"" + value + "\">" +
                                 text + "<img src=" + value + ">" + text;
        EXPECT_EQ(Read(page), (Texts{"R href=" + value, "R src=" + value})) << length;
        // No closing quote follows, so the search runs to the end of the page and the tag is
        // dropped.
        EXPECT_EQ(Read("<a href=\"" + value), Texts{}) << length;
        // Nothing follows this "<" to make it a tag, so it counts as text.
        EXPECT_EQ(Read(text + "<"), Texts{}) << length;
    }
}

TEST(PageReader, EventsPointIntoThePageOrTheirOwnTexts) {
    const std::string page = "<a href=\"plain.html\"><a href=\"a&amp;b.html\">";
    // No keywords are given, yet both href values must come, since href is an address attribute of
    // HTML.
    const PageReader reader({}, false);
    PageEvents events;
    reader.Read(page, events);
    // Stops the test here on a wrong count, as the lines below index the first two events.
    ASSERT_EQ(events.Count(), 2u);
    const PageEvent& plain = events.Events()[0];
    // A start inside the page's own buffer shows that the value is a view and not a copy, so page
    // must outlive the events.
    EXPECT_GE(plain.value.data(), page.data());
    EXPECT_LT(plain.value.data(), page.data() + page.size());
    EXPECT_EQ(plain.tag, "a href=\"plain.html\"");
    EXPECT_EQ(plain.element, "a");
    // The page has "a&amp;b.html" and nowhere "a&b.html", so the decoded text must be stored
    // outside it.
    EXPECT_EQ(events.Events()[1].value, "a&b.html");
    // A second page is added behind the first.
    reader.Read(page, events);
    // Read appends without clearing: two events from each pass make four.
    EXPECT_EQ(events.Count(), 4u);
}

}  // namespace
}  // namespace zentrel::refs::test
