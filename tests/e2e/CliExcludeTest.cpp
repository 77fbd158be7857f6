/*
 * Checks what exclusion patterns do to the lists of a finished check. Each row runs the program
 * with JSON output, cuts one list out of it and looks for a text that must be there and one that
 * must not. Excluded references move to the ignored lists with the pattern as the reason, while
 * excluded files and folders vanish from the file lists. A second test takes the patterns from a
 * configuration file and checks the errors.
 */
#include "CliFixture.h"

namespace {

using namespace zentrel::e2e;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

/// The line of the JSON output that holds the list name, without the site's folder.
std::string List(const std::string& json, const std::string& name, const std::string& site) {
    // Relies on each list being on one line indented by four spaces. The closing quote in the
    // search keeps IgnoredReferences from matching IgnoredReferencesReason.
    const std::size_t start = json.find("\n    \"" + name + "\": ");
    if (start == std::string::npos) return "";
    // Both newlines are left out: with start at 10 and the next newline at 50, the line is the 39
    // characters from 11 to 49.
    std::string line = json.substr(start + 1, json.find('\n', start + 1) - start - 1);
    // The site text must not be empty, since an empty text is found everywhere and the loop would
    // never end.
    for (std::size_t at; (at = line.find(site)) != std::string::npos;) line.erase(at, site.size());
    return line;
}

struct ExcludeCase {
    const char* name;
    std::vector<std::string> args;
    const char* list;
    /// The list's line as the test sees it (the site's folder left out), or a part of it.
    const char* shows;
    // Empty when the row has nothing to rule out.
    const char* lacks;
};

// Each pattern against the fixture site (index.html links a.html, img/logo.gif, missing.html
// and a mail address) and a page whose link names a missing anchor.
TEST_F(Cli, ExclusionCases) {
    // The second link leads on to index.html, so missing.html is found from this page too and the
    // fragment rows can tell the two findings apart.
    std::ofstream(site / "f.html") << "<a href=\"a.html#gone\">x</a><a href=\"index.html\">i</a>";
    const std::string s = site.string() + "/";
    // The values of --exclude are regular expressions tried on the reference as written and as
    // resolved, so "^mailto:" and "/site/a\.html$" both work. Those of --exclude-path name files
    // and folders of the site, where "img" alone covers the whole folder. With several patterns
    // the reason names the one that matched.
    const std::vector<ExcludeCase> cases = {
        {"a reference as written",
         {"--exclude", "missing"},
         "IgnoredReferencesReason",
         "\"excluded by missing\"",
         ""},
        {"the same is no longer invalid",
         {"--exclude", "missing"},
         "InvalidReferences",
         "\"InvalidReferences\": []",
         ""},
        {"an address",
         {"--exclude", "^mailto:"},
         "IgnoredReferencesReason",
         "\"excluded by ^mailto:\"",
         ""},
        {"a reference as resolved",
         {"--exclude", "/site/a\\.html$"},
         "IgnoredReferences",
         "\"a.html\"",
         ""},
        {"an excluded page is not read",
         {"--exclude", "/site/a\\.html$"},
         "ReferenceListFrom",
         "",
         "\"a.html\""},
        {"a fragment",
         {"f.html", "--set", "CHECK_FRAGMENTS=1", "--exclude", "#gone$"},
         "InvalidReferences",
         "missing.html",
         "gone"},
        {"a fragment checked without it",
         {"f.html", "--set", "CHECK_FRAGMENTS=1"},
         "InvalidReferences",
         "a.html#gone",
         ""},
        {"several patterns",
         {"--exclude", "nothing", "--exclude", "^mail"},
         "IgnoredReferencesReason",
         "\"excluded by ^mail\"",
         ""},
        {"a file of the site",
         {"--exclude-path", "img/unused*"},
         "UnusedList",
         "clean.html",
         "unused.gif"},
        {"a file of the site is not listed",
         {"--exclude-path", "img/unused*"},
         "FileList",
         "logo.gif",
         "unused.gif"},
        {"a folder", {"--exclude-path", "img"}, "DirectoryList", "\"DirectoryList\": []", ""},
        {"references into a folder",
         {"--exclude-path", "img"},
         "IgnoredReferencesReason",
         "\"excluded by img\"",
         ""},
        {"a folder's references are not invalid",
         {"--exclude-path", "img/*"},
         "InvalidReferences",
         "missing.html",
         "logo.gif"},
    };
    for (const ExcludeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"check", "--quiet", "--format", "json"};
        // A leading f.html is the start page and not an option, so it is taken off the arguments;
        // other rows start at index.html. Each row needs at least one argument for front() to be
        // valid.
        if (c.args.front() == "f.html") {
            args.push_back(Page("f.html"));
            args.insert(args.end(), c.args.begin() + 1, c.args.end());
        } else {
            args.push_back(Page("index.html"));
            args.insert(args.end(), c.args.begin(), c.args.end());
        }
        const ProcessResult r = Run(args);
        // Without a finished check there are no lists to look at, so the test stops here.
        ASSERT_TRUE(r.status == 0 || r.status == 1) << r.err;
        const std::string line = List(r.out, c.list, s);
        EXPECT_TRUE(Has(line, c.shows)) << line;
        // An empty text is found in any line, so an empty lacks must be let through first; an
        // empty shows passes by the same rule.
        EXPECT_TRUE(*c.lacks == '\0' || !Has(line, c.lacks)) << line;
    }
}

TEST_F(Cli, ExclusionsFromTheConfigurationFileAndTheirErrors) {
    // The two keys are written in different forms on purpose: a list of texts and a single text
    // are both accepted.
    std::ofstream(root / "exclude.toml") << "exclude = [\"missing\", \"^mailto:\"]\n"
                                            "exclude_path = \"img\"\n";
    const ProcessResult r = Run({"check", Page("index.html"), "--config",
                                 (root / "exclude.toml").string(), "--quiet", "--format", "json"});
    // The only invalid link is excluded, so the run ends with 0.
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string line = List(r.out, "IgnoredReferencesReason", site.string() + "/");
    EXPECT_TRUE(Has(line, "\"excluded by missing\"") && Has(line, "\"excluded by ^mailto:\"") &&
                Has(line, "\"excluded by img\""))
        << line;

    // The group is never closed, so the pattern does not compile; the message repeats it as given.
    const ProcessResult bad = Run({"check", Page("index.html"), "--exclude", "a(b"});
    EXPECT_EQ(bad.status, 64);
    EXPECT_TRUE(Has(bad.err, "--exclude a(b: not a regular expression")) << bad.err;
    // A single number among the texts makes the whole list invalid, and the error names the file
    // and line.
    std::ofstream(root / "bad.toml") << "exclude = [\"x\", 3]\n";
    const ProcessResult list =
        Run({"check", Page("index.html"), "--config", (root / "bad.toml").string()});
    EXPECT_EQ(list.status, 64);
    EXPECT_TRUE(Has(list.err, "bad.toml:1: exclude must be a list of texts")) << list.err;
}

}  // namespace
