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
        // The plain strings of image-set are images; a type() string is not.
        {"a{b:image-set(\"a.png\" 1x, 'b.png' 2x)}", {"a.png", "b.png"}},
        {"a{b:-webkit-image-set(\"c.png\" 1x)}", {"c.png"}},
        {"a{b:IMAGE-SET(\"d.avif\" type(\"image/avif\"), url(e.png) 2x) url(f.png)}",
         {"d.avif", "e.png", "f.png"}},
        {"a{b:my-image-set(\"no.png\")} c{content:\"image-set('no.png')\"}", {}},
        // A tab stays in the target (the address drops it); a line break makes a bad string,
        // which loads nothing, and the reading goes on after it (its closing quote on the next
        // line opens a string of its own).
        {"a{b:url(\"t\tab.gif\")}", {"t\tab.gif"}},
        {"a{b:url(\"x\ny.gif\")}\nc{d:url('ok.gif')}", {"ok.gif"}},
        {"@import \"bad\r.css\";\r@import 'good.css';", {"good.css"}},
        {"", {}}};
    for (const auto& [css, targets] : cases) {
        std::vector<std::string_view> found;
        StyleSheetTargets(css, found);
        EXPECT_EQ(Texts(found.begin(), found.end()), targets) << css;
    }
}

}  // namespace
}  // namespace zentrel::refs::test
