/*
 * Tests which loaded files can be read out of script text, and how distinctive parts of file names
 * link a script to files it never spells out whole. One parameterised suite runs ReadScript on
 * snippets and compares the addresses found, each with its base. The later tests register parts
 * from file names, let ReadScript report the ones it meets and hand them to SiteScripts, which
 * queues a file for reading once its parts have been seen.
 */
#include <gtest/gtest.h>

#include "refs/ScriptNames.h"
#include "refs/SiteScripts.h"

namespace zentrel::refs::test {
namespace {

using Texts = std::vector<std::string>;

/// The names a script gives, "S address" (against the script) or "P address" (the page).
Texts Names(const std::string& script) {
    // No parts are registered here, so a snippet is judged by its names alone.
    const NameParts none;
    ScriptFindings findings;
    ReadScript(script, none, findings);
    Texts texts;
    for (const ScriptName& name : findings.names) {
        texts.push_back(std::string(name.base == ScriptNameBase::Script ? "S " : "P ") +
                        std::string(name.address));
    }
    return texts;
}

struct NamesCase {
    const char* name;
    std::string script;
    Texts names;
};

// GoogleTest finds this by argument lookup and shows the case name in failures instead of the
// bytes of the struct.
void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.name; }

class ScriptReading : public ::testing::TestWithParam<NamesCase> {};

TEST_P(ScriptReading, NamesWhatTheScriptLoads) {
    EXPECT_EQ(Names(GetParam().script), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Constructs, ScriptReading,
    ::testing::Values(
        NamesCase{"StaticImports",
                  "import a from './a.js';\nimport {b as c} from \"../b.mjs\"; import './side.js'\n"
                  "export * from './re.js';export{d}from\"./d.js\"",
                  {"S ./a.js", "S ../b.mjs", "S ./side.js", "S ./re.js", "S ./d.js"}},
        NamesCase{"DynamicImport",
                  "const m = await import( /* chunk */ `./lazy.js`); import(name); import.meta",
                  {"S ./lazy.js"}},
        NamesCase{"ModuleUrl",
                  "new URL('./data.json', import.meta.url); new URL(\"x.png\", location.href)",
                  {"S ./data.json"}},
        NamesCase{"Workers",
                  "new Worker('/w.js'); new SharedWorker(\"shared.js\", {type: 'module'});"
                  "new Worker(new URL('./m-worker.js', import.meta.url))",
                  {"P /w.js", "P shared.js", "S ./m-worker.js"}},
        NamesCase{"ImportScriptsTakesEveryArgument",
                  "importScripts('lunr.js', \"lang.js\" , 'x.js'); importScripts(base + 'y.js')",
                  {"S lunr.js", "S lang.js", "S x.js"}},
        NamesCase{
            "ServiceWorker",
            "navigator.serviceWorker.register('/sw.js', {scope: '/'}); other.register('no.js')",
            {"P /sw.js"}},
        // Strings a script builds, or that name nothing it loads, give no name.
        NamesCase{"NothingNamed",
                  "var s = 'import.js'; fetch('data.json'); from(x); Array.from('abc');"
                  "import(`./${page}.js`); import('./a\\'b.js'); new Worker(url)",
                  {}},
        NamesCase{"UnfinishedText", "import('./never.js", {}}, NamesCase{"Empty", "", {}}),
    [](const auto& info) { return info.param.name; });

TEST(NameParts, DistinctiveTokens) {
    // Eight characters are enough: f09030fe passes and the seven of f09030f fail. Digits alone
    // pass, as does the irregular capitalisation of BHoqYnhk.
    for (const char* token : {"f09030fe", "17896441", "DsG3rHkL", "BHoqYnhk", "C-9_aB1x"}) {
        EXPECT_TRUE(NameParts::Distinctive(token)) << token;
    }
    // Length is not sufficient: plain words, hyphenated words and regular camel case such as
    // ArgumentParser fail, and so do a token with a dollar sign and an overlong one.
    for (const char* token :
         {"main", "f09030f", "framework", "getting-started", "genindex-S", "ArgumentParser",
          "a$b12345c", "0123456789012345678901234567890123456789012345678901234567890123x"}) {
        EXPECT_FALSE(NameParts::Distinctive(token)) << token;
    }
}

TEST(NameParts, FileNamesGiveTheirHashesAndChunkNames) {
    NameParts parts;
    std::vector<std::uint32_t> found;
    EXPECT_TRUE(parts.AddFile("/s/assets/js/935f2afb.7c7fd2a1.js", found));
    // Both dotted pieces, 935f2afb and 7c7fd2a1, become parts. The next call leaves one entry in
    // found, so AddFile replaces the earlier contents instead of appending.
    EXPECT_EQ(found.size(), 2U);
    EXPECT_TRUE(parts.AddFile("/s/assets/js/runtime~main.7c7fd2a1.js", found));
    // One part for one text, whichever file has it.
    EXPECT_EQ(found,
              std::vector<std::uint32_t>{static_cast<std::uint32_t>(parts.Find("7c7fd2a1"))});
    EXPECT_TRUE(parts.AddFile("/s/assets/guide_start.md.DsG3rHkL.lean.js", found));
    EXPECT_EQ(found,
              std::vector<std::uint32_t>{static_cast<std::uint32_t>(parts.Find("DsG3rHkL"))});
    EXPECT_FALSE(parts.AddFile("/s/assets/js/main.js", found));
    // Only the last path segment is searched: the folder name would be distinctive enough, yet it
    // is not registered.
    EXPECT_FALSE(parts.AddFile("/s/img/f09030fe12/logo.png", found));
    EXPECT_EQ(parts.Find("f09030fe12"), -1);
}

TEST(NameParts, ScriptsMentionParts) {
    NameParts parts;
    std::vector<std::uint32_t> found;
    parts.AddFile("/s/assets/js/935f2afb.7c7fd2a1.js", found);
    ScriptFindings findings;
    ReadScript("r.u=e=>\"assets/js/\"+({53:\"935f2afb\"}[e]||e)+\".\"+{53:\"7c7fd2a1\"}[e]+\".js\"",
               parts, findings);
    EXPECT_EQ(findings.parts, found);
    findings.Clear();
    // Run together, the two registered texts form one sixteen-character token that matches neither
    // of them; parts are compared as whole tokens. The other long token was never registered.
    ReadScript("var x = '935f2afb7c7fd2a1' + abcdefgh12;", parts, findings);
    EXPECT_TRUE(findings.parts.empty());
}

TEST(SiteScripts, NamesFilesWhoseEveryPartIsMentioned) {
    common::StringList files;
    for (const char* file : {"/s/a/935f2afb.7c7fd2a1.js", "/s/a/0badc0de.7c7fd2a1.js",
                             "/s/a/main.js", "/s/a/18c41134.json"}) {
        files.Append(file);
    }
    SiteScripts scripts;
    scripts.Start(files);
    ScriptFindings findings;
    // The script mentions three parts. File 0 has both of its own among them, file 1 lacks
    // 0badc0de, file 2 has no part at all and so cannot be named this way, and file 3 needs just
    // one.
    ReadScript("{53:\"935f2afb\"}, {53:\"7c7fd2a1\"}, '18c41134'", scripts.Parts(), findings);
    scripts.SeeParts(findings.parts);
    scripts.NameByParts("/s/index.html");
    EXPECT_EQ(scripts.Named(), (std::vector<bool>{true, false, false, true}));
    std::string script;
    std::string page;
    // Files come out in list order, each with the page given to NameByParts.
    ASSERT_TRUE(scripts.NextScript(script, page));
    EXPECT_EQ(script, "/s/a/935f2afb.7c7fd2a1.js");
    EXPECT_EQ(page, "/s/index.html");
    ASSERT_TRUE(scripts.NextScript(script, page));
    EXPECT_EQ(script, "/s/a/18c41134.json");
    EXPECT_FALSE(scripts.NextScript(script, page));
    // A file named once waits to be read once.
    scripts.Name(0, "/s/other.html");
    EXPECT_FALSE(scripts.Waiting());
}

TEST(SiteScripts, ScriptFiles) {
    // The ending is matched without regard to case and must close the path, so d.js/e fails, as
    // does a bare js with no dot.
    for (const char* file : {"a.js", "b.MJS", "c.cjs", "d/e.json"}) EXPECT_TRUE(IsScriptFile(file));
    for (const char* file : {"a.jsx", "js", "d.js/e", "f.json.gz", "g.ts"}) {
        EXPECT_FALSE(IsScriptFile(file));
    }
}

}  // namespace
}  // namespace zentrel::refs::test
