/*
 * Scans whole pages and checks what ends up in the lists of filed and ignored references. A page
 * is either given as text or written to the work file and parsed from there; its tags become
 * events, its attribute values are resolved against the current directory and any base, and each
 * is filed or ignored. Options for debugging, value attributes and fragments change that path, and
 * the tests set them before scanning. The largest test runs the same pages through three ways of
 * resolving values and demands equal results.
 */
#include <gtest/gtest.h>

#include <array>

#include "RefsWorld.h"
#include "common/RunError.h"

namespace zentrel::refs::test {
namespace {

using Texts = std::vector<std::string>;

// ---- What a page files, scanned from /www/sub/page.html of a site that starts at /www/.

struct PageCase {
    const char* name;
    std::string page;
    Texts references;
    Texts ignored;
    // Last and with a default, so that cases without an alias host can leave it out.
    std::string alias = {};
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class PageFiling : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageFiling, FilesTheseReferences) {
    RefsWorld world;
    // The alias has to be set before the scan, because values are judged against it while the page
    // is read.
    world.program.profile.HOST_ALIAS = GetParam().alias;
    world.Scan(GetParam().page);
    EXPECT_EQ(world.References(), GetParam().references);
    EXPECT_EQ(world.Ignored(), GetParam().ignored);
}

// In RelativeBase the base becomes "docs/index.html?x", so the later "#top" and "?p=2" both lead
// to /www/sub/docs/index.html, which is filed once; the "#top" before the base tag stays an
// ignored topic. From /www/sub/ the address "../../../up.html" climbs one level more than there is
// and is ignored as written. The commented-out link and the one in the script text leave no trace
// in either list.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageFiling,
    ::testing::Values(
        PageCase{"EntityInLink", "<a href=\"a&amp;b.html\">", {"/www/sub/a&b.html"}, {}},
        PageCase{"PlainCommentAndScriptTextNotCounted",
                 "<!-- <a href=\"old.html\"> --><script>h = '<a href=\"' + b + '\">';</script>",
                 {},
                 {}},
        PageCase{"TopicHiddenAndAboveTheTopUnchanged",
                 "<a href=\"#top\"><a href=\".hidden/a.html\"><a href=\"../../../up.html\">"
                 "<a href=\"gone.html#part\">",
                 {"/www/sub/gone.html"},
                 {"#top", ".hidden/a.html", "../../../up.html"}},
        PageCase{"MetaRefreshAndStyles",
                 "<meta http-equiv=\"refresh\" content=\"5; url=next.html\">"
                 "<style>@import url(print.css);</style><p style=\"background:url(bg.png)\">",
                 {"/www/sub/next.html", "/www/sub/print.css", "/www/sub/bg.png"},
                 {}},
        // Later relative references follow the base, "#x" and "?x" the base's own page, as a
        // browser resolves them; earlier references do not.
        PageCase{
            "RelativeBase",
            "<a href=\"before.html\"><a href=\"#top\"><base href=\"docs/index.html?x#y\">"
            "<a href=\"after.html\"><img srcset=\"i.png 2x\"><a href=\"#top\"><a href=\"?p=2\">"
            "<a href=\"mailto:me@example.com\">",
            {"/www/sub/before.html", "/www/sub/docs/after.html", "/www/sub/docs/i.png",
             "/www/sub/docs/index.html"},
            {"#top", "mailto:me@example.com"}},
        PageCase{"TopicBehindAFolderBase",
                 "<base href=\"../other/\"><a href=\"#x\">",
                 {"/www/other/"},
                 {}},
        // Relative references have nothing to resolve against; a topic stays with the base.
        PageCase{"OpaqueBase",
                 "<base href=\"mailto:me@example.com\"><a href=\"a.html\"><a href=\"/b.html\">"
                 "<a href=\"#x\"><a href=\"http://e.example/\">",
                 {},
                 {"a.html", "/b.html", "mailto:me@example.com#x", "http://e.example/"}},
        PageCase{"BaseThatClimbs",
                 "<base href=\"../other/\"><a href=\"o.html\">",
                 {"/www/other/o.html"},
                 {}},
        PageCase{"BaseOnAnotherHost",
                 "<base href=\"http://other.example/x/\"><a href=\"a.html\"><a href=\"/r.html\">",
                 {},
                 {"http://other.example/x/a.html", "http://other.example/r.html"}},
        PageCase{"BaseOnTheAliasHost",
                 "<base href=\"https://www.a.example/d/\"><a href=\"p.html\"><a href=\"/q.html\">",
                 {"/www/d/p.html", "/www/q.html"},
                 {},
                 "www.a.example"},
        PageCase{"BareHostBase",
                 "<base href=\"http://www.a.example\"><a href=\"p.html\">",
                 {"/www/p.html"},
                 {},
                 "www.a.example"}),
    [](const auto& info) { return info.param.name; });

TEST(PageFiling, AnOpaqueBaseGivesItsReason) {
    RefsWorld world;
    world.Scan("<base href=\"mailto:me@example.com\"><a href=\"a.html\"><a href=\"#x\">");
    EXPECT_EQ(world.program.IgnoredReasons,
              (std::unordered_map<std::string, std::string>{
                  {"a.html", "the base address is not hierarchical"}}));
}

TEST(PageFiling, ValueFollowsIgnoreValue) {
    for (const std::int16_t ignoreValue : {1, 0}) {
        RefsWorld world;
        world.program.options.IGNORE_VALUE = ignoreValue;
        world.Scan("<input type=\"text\" value=\"go.html\">");
        // With IGNORE_VALUE at 1 the value attribute is passed over; at 0 its text is filed like a
        // link.
        EXPECT_EQ(world.References(), ignoreValue ? Texts{} : Texts{"/www/sub/go.html"});
    }
}

TEST(PageFiling, ConfiguredKeywordsMatchUpperCasedWholeNames) {
    RefsWorld world;
    // The attribute name is put in upper case before the comparison, but the configured keyword is
    // not. "DATA-ORIGINAL" therefore matches, the lower-case "data-lazy" never does, and
    // "data-original-set" fails because the whole name has to be equal.
    world.program.lstCheckCommand.Append("DATA-ORIGINAL");
    world.program.lstCheckCommand.Append("data-lazy");
    world.Scan("<img data-original=\"o.jpg\" data-lazy=\"l.jpg\" data-original-set=\"s.jpg\">");
    EXPECT_EQ(world.References(), Texts{"/www/sub/o.jpg"});
}

TEST(PageFiling, PostsDetailMessagesForTagsAndAttributes) {
    RefsWorld world;
    world.Scan("<p class=\"x\">\r\n<img\r\nsrc=\"a.gif\">");
    Texts scannerMessages;
    // The "Target Dir: " messages are set aside here and checked on their own below, so this list
    // holds just those about tags and attributes.
    for (const auto& text : world.services.Messages(true)) {
        if (text.rfind("Target Dir: ", 0) != 0) scannerMessages.push_back(text);
    }
    // Line breaks inside a tag arrive as blanks, one for each character: the CR LF after "img"
    // gives the two blanks before "src".
    EXPECT_EQ(scannerMessages,
              (Texts{"Check Command: p class=\"x\"", "Check Command: img  src=\"a.gif\"",
                     "ParseObject: img  src=\"a.gif\""}));
    EXPECT_EQ(world.services.DetailsStartingWith("Target Dir: "),
              Texts{"Target Dir:  File:a.gif Target: a.gif CurDir:/www/sub/"});
    EXPECT_TRUE(world.services.Messages(false).empty());
}

TEST(PageFiling, NoDetailMessagesWithoutDebug) {
    RefsWorld world;
    // With DEBUG at 0 no message may be posted at all, yet the references must come out the same.
    world.program.options.DEBUG = 0;
    world.Scan("<a href=\"#top\"><img src=\"img/a.gif\">");
    EXPECT_TRUE(world.services.messages.empty());
    EXPECT_EQ(world.References(), Texts{"/www/sub/img/a.gif"});
}

// Turns each fragment reference into one line of text, so that two worlds can be compared with a
// plain list comparison and a difference is readable in the failure output.
Texts FragmentTexts(const RefsWorld& world) {
    Texts texts;
    for (const FragmentReference& r : world.extractor.Anchors().References()) {
        texts.push_back(r.page + "|" + r.fragment + "|" + r.target + "|" + r.from +
                        (r.samePage ? "|same" : ""));
    }
    return texts;
}

// A run files a value met again from the same directory and base as it did the first time
// (without detail messages); with them, every value is resolved afresh; with read-ahead
// workers, each page's values are decided on the worker before the page is filed (the last
// page after START_PATH has changed, so its decisions are no longer valid). All must agree.
TEST(PageFiling, ValuesMetAgainAreFiledAsTheFirstTime) {
    // A mix of the kinds of value that take different paths: directories with and without fragment
    // or query, a slash inside a fragment, climbing and root-relative addresses, a topic, mail,
    // the alias host, an escaped letter, a map and an address above the top.
    const std::string values =
        "<a href=\"a/#x\"><a href=\"a/\"><a href=\"a/?q\"><a href=\"b.html#x/y\">"
        "<a href=\"b.html\"><a href=\"../up.html\"><a href=\"/root.html\"><a href=\"#top\">"
        "<a href=\"mailto:me@example.com\"><a href=\"http://www.a.example/d/p.html\">"
        "<a href=\"./c.html\"><a href=\"%61.html\"><a href=\"nav.map\"><a href=\"../../../x\">";
    // Page, its text, and START_PATH before it is filed.
    const std::vector<std::array<std::string, 3>> pages = {
        {"/www/sub/page.html", values, "/www/index.html"},
        {"/www/sub/other.html", values + values, "/www/index.html"},
        {"/www/page2.html", values, "/www/index.html"},
        {"/www/sub/based.html", "<base href=\"../other/\">" + values, "/www/index.html"},
        {"/www/sub/page.html", values, "/www/sub/index.html"},
    };
    for (const std::int16_t checkFragments : {0, 1}) {
        // Remembered outcomes, fresh resolutions, values decided ahead.
        std::array<RefsWorld, 3> worlds;
        for (std::size_t way = 0; way < worlds.size(); ++way) {
            RefsWorld& world = worlds[way];
            common::Program& program = world.program;
            // Way 1 is the yardstick: with detail messages on, values are resolved afresh, so
            // nothing remembered or decided ahead can affect it.
            program.options.DEBUG = way == 1 ? 1 : 0;
            program.options.CHECK_FRAGMENTS = checkFragments;
            program.profile.ROOT_LEVEL = 1;
            program.profile.HOST_ALIAS = "www.a.example";
            // The directory and file lists are filled before DirectoryScanDone is called, and the
            // prefiler is started after that, so all three worlds begin with the same knowledge of
            // the site.
            for (const char* directory : {"/www/", "/www/sub/", "/www/sub/a/"}) {
                program.DirectoryList.Append(directory);
            }
            for (const char* file :
                 {"/www/index.html", "/www/sub/a/index.html", "/www/sub/b.html"}) {
                program.FileList.Append(file);
            }
            world.extractor.DirectoryScanDone();
            world.services.hostFiles["/www/sub/nav.map"] = Fixture("nav.map");
            // The prefiler is started under the start path of the first page. The last page sets
            // another one, which is what makes its early decisions outdated.
            program.profile.START_PATH = pages.front()[2];
            const Prefiler* prefiler = world.extractor.StartPrefiling();
            // With detail messages on there is no prefiler; way 1 never uses the null pointer
            // because it takes the plain scan below.
            EXPECT_EQ(prefiler != nullptr, way != 1);
            for (const auto& [page, text, start] : pages) {
                program.profile.START_PATH = start;
                world.ScanFrom(page);
                if (way != 2) {
                    world.Scan(text);
                    continue;
                }
                PageEvents events;
                // The steps of the worker, run here one after the other: read the page into
                // events, decide their values, then file both together. Events and decisions
                // belong to the same page and have to stay alive until the filing is done.
                world.extractor.Reader().Read(text, events);
                PrefiledValues prefiled;
                prefiler->Decide(page, events, prefiled);
                world.extractor.FilePageEvents(events, &prefiled);
            }
        }
        const common::Program& fresh = worlds[1].program;
        // Besides the references and their sources, the fragments and the retrievals must agree,
        // so a remembered or early decision may not skip or repeat the fetch of nav.map.
        for (const std::size_t way : {0, 2}) {
            const common::Program& program = worlds[way].program;
            EXPECT_EQ(program.ReferenceList.Items(), fresh.ReferenceList.Items());
            EXPECT_EQ(program.ReferenceListFrom.Items(), fresh.ReferenceListFrom.Items());
            EXPECT_EQ(program.IgnoredReferences.Items(), fresh.IgnoredReferences.Items());
            EXPECT_EQ(program.IgnoredReferencesFrom.Items(), fresh.IgnoredReferencesFrom.Items());
            EXPECT_EQ(FragmentTexts(worlds[way]), FragmentTexts(worlds[1]));
            EXPECT_EQ(worlds[way].services.retrievals, worlds[1].services.retrievals);
        }
    }
}

TEST(PageFiling, ScansAWholePageWithMixedLineEnds) {
    RefsWorld world;
    // The first link has a lone CR between tag name and attribute, the image tag runs over several
    // LF lines, and the last line has no end. The fragment of "three.html#part" is dropped when
    // the page is filed.
    world.WriteWorkFile(
        "<html>\r\n<body background=\"bg.gif\">\n<a\rhref=\"one.html\">One</a>\r\n"
        "<img\n  src='two.gif'\n  alt=x>\n<a href=\"mailto:me@example.com\">mail</a>\n"
        "<a href=\"three.html#part\">last line, no line end</a>");
    world.extractor.ParseFile();
    EXPECT_EQ(world.References(), (Texts{"/www/sub/bg.gif", "/www/sub/one.html", "/www/sub/two.gif",
                                         "/www/sub/three.html"}));
    EXPECT_EQ(world.Ignored(), Texts{"mailto:me@example.com"});
}

TEST(PageFiling, LongTags) {
    RefsWorld world;
    // The long title stands before the href, so a reader that gave up or cut the tag inside the
    // title would lose the link.
    world.WriteWorkFile("<a title=\"" + std::string(70000, 'x') + "\" href=\"big.html\">");
    world.extractor.ParseFile();
    EXPECT_EQ(world.References(), Texts{"/www/sub/big.html"});
}

TEST(PageFiling, MissingWorkFileGoesToTheCaller) {
    RefsWorld world;
    // No work file was written in this world. The error has to leave ParseFile, so that a missing
    // page is not taken for one without references.
    EXPECT_THROW(world.extractor.ParseFile(), common::RunError);
}

}  // namespace
}  // namespace zentrel::refs::test
