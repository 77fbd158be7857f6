/*
 * Checks which targets are taken from style sheets, at two levels. One test runs a fixture through
 * the extractor and compares the filed references, the ignored ones and the page each came from.
 * The other feeds short CSS strings straight to StyleSheetTargets, with no program or files
 * involved.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "RefsWorld.h"
#include "refs/StyleSheet.h"

namespace zentrel::refs::test {
namespace {

using Texts = std::vector<std::string>;

TEST(StyleSheet, FilesUrlAndImportTargetsFromTheStyleSheet) {
    RefsWorld world;
    // Relative targets resolve against the directory of this page, so it has to be set before
    // parsing; hence the /www/css/ paths below.
    world.ScanFrom("/www/css/site.css");
    std::filesystem::copy_file(Fixture("site.css"), world.program.ProgramFile("Zentrel.html"));
    world.extractor.ParseStyleSheet();
    EXPECT_EQ(world.References(),
              (Texts{"/www/css/base.css", "/www/css/print.css", "/www/css/theme.css",
                     "/www/css/img/bg.gif", "/www/css/img/h1 big.png", "/www/shared/dot.png"}));
    EXPECT_EQ(world.Ignored(),
              (Texts{"data:image/png;base64,AAAA", "http://cdn.example.com/c.cur"}));
    for (const auto& from : world.program.ReferenceListFrom.Items())
        EXPECT_EQ(from, "/www/css/site.css");
}

// Targets come out unquoted and otherwise unchanged, so p%20q.gif keeps its escape. An unclosed
// url, string or comment yields nothing, and the escaped quote in the content case does not end
// its string, so the url after it is still plain text.
TEST(StyleSheet, Targets) {
    const std::vector<std::pair<std::string, Texts>> cases = {
        {"a{b:url(x.gif)}", {"x.gif"}},
        {"a{b:url( \"q.gif\" )}", {"q.gif"}},
        {"a{b:url('s.gif')}", {"s.gif"}},
        {"a{b:url(\"p%20q.gif\")}", {"p%20q.gif"}},
        {"@import \"a.css\" screen;", {"a.css"}},
        {"@import url(\"b.css\");", {"b.css"}},
        {"a{b:url(unclosed.gif}", {}},
        {"a{b:url(\"unclosed.gif)}", {}},
        {"/* unclosed comment url(x.gif)", {}},
        {"a{content:\"\\\"url(x.gif)\"}", {}},
        {"", {}}};
    for (const auto& [css, targets] : cases) {
        std::vector<std::string_view> found;
        StyleSheetTargets(css, found);
        EXPECT_EQ(Texts(found.begin(), found.end()), targets) << css;
    }
}

}  // namespace
}  // namespace zentrel::refs::test
