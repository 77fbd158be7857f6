/*
 * Covers the everyday use of the command-line program on a local site: report, lists, JSON,
 * profiles, help, usage errors and the list limit. Each test adds the files it needs to the
 * fixture's site, runs the program, and compares status, stdout and stderr. Results go to stdout
 * and messages to stderr, which --quiet silences, so the tests check the two streams separately. A
 * site with a broken link gives status 1, one without gives 0.
 */
#include "CliFixture.h"
#include "support/Numbered.h"

namespace {

using namespace zentrel::e2e;
namespace fs = std::filesystem;

TEST_F(Cli, ReportOnStdoutAndInvalidReferencesExitOne) {
    const ProcessResult r = Run({"check", Page("index.html")});
    EXPECT_EQ(r.status, 1) << r.err;
    // Only the beginning is pinned here. The line for the host is empty, as a local page has none.
    EXPECT_EQ(r.out.rfind("Zentrel Version 3.5.0\r\nResults For \r\nStart URL " +
                              Page("index.html") + "\r\n\r\nHost Directory Listing\r\n",
                          0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find("\r\nInvalid References Listing\r\n\r\n" + Page("index.html") + "\t" +
                         Page("missing.html") + "\r\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\r\n" + Page("img/unused.gif") + "\r\n"), std::string::npos);
    EXPECT_NE(r.err.find("Zentrel Finished"), std::string::npos) << r.err;
    // A fresh data folder gets its default settings file.
    EXPECT_TRUE(fs::is_regular_file(home / "Zentrel.ini"));

    // A second run with --report and --quiet must put exactly the bytes into the file that the
    // first one printed, so neither option may alter the report.
    ASSERT_EQ(
        Run({"check", Page("index.html"), "--report", (root / "r.txt").string(), "--quiet"}).status,
        1);
    EXPECT_EQ(Read(root / "r.txt"), r.out);
}

TEST_F(Cli, CleanSiteExitsZeroAndQuietIsSilent) {
    const ProcessResult r = Run({"check", "--quiet", Page("clean.html")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // An empty list still gets its heading, followed by (none).
    EXPECT_NE(r.out.find("Invalid References Listing\r\n\r\n(none)\r\n"), std::string::npos);
}

TEST_F(Cli, ListPrintsTheRowsOfOneItem) {
    ProcessResult r = Run({"check", Page("index.html"), "--list", "Invalid References"});
    EXPECT_EQ(r.status, 1);
    // A list on stdout ends its rows with a plain line feed, unlike the report, which uses CR LF.
    EXPECT_EQ(r.out, Page("index.html") + "\t" + Page("missing.html") + "\n");
    EXPECT_NE(r.err.find("Invalid References (1 Files)"), std::string::npos) << r.err;

    r = Run({"check", Page("index.html"), "--quiet", "--list", "Host File List", "--mask",
             "Image Files", "--sort", "Name"});
    // Upper-cased names in byte order: the Latin-1 name sorts last.
    EXPECT_EQ(r.out, Page("img/logo.gif") + "\n" + Page("img/unused.gif") + "\n" +
                         Page("img/\xe9t\xe9.gif") + "\n");
}

// Two names that differ only in the encoding of one letter stay two names: the Latin-1 one
// shows U+FFFD and keeps its bytes in name_bytes, from which it is found again on disk.
TEST_F(Cli, JsonMatchesItsSchemaAndEveryNameLeadsBackToItsFile) {
    std::ofstream(site / "img" / "caf\xe9.gif") << "latin-1";
    std::ofstream(site / "img" / "caf\xc3\xa9.gif") << "utf-8 name";
    // Ten characters, which the size of 10 expected below counts.
    std::ofstream(site / "x1.bin") << "1000000005";
    const ProcessResult r = Run({"check", Page("index.html"), "--format", "json", "--quiet"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\"outcome\": \"finished\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"InvalidReferences\": [\"" + Page("missing.html") + "\"]"),
              std::string::npos);
    EXPECT_NE(r.out.find("/img/caf\\ufffd.gif\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("/img/caf\xc3\xa9.gif\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("{\"path\": \"" + Page("x1.bin") + "\", \"size\": 10}"), std::string::npos)
        << r.out;
    // Python's parser and a JSON Schema validator are the independent judges.
    const ProcessResult judged = RunProcess("/usr/bin/python3",
                                            {ZENTREL_SOURCE_DIR "/tests/e2e/check_json.py",
                                             ZENTREL_SOURCE_DIR "/docs/report-schema.json"},
                                            r.out);
    // After the verdict come the original bytes in hex of the two Latin-1 names, the one made here
    // and the one the fixture's site already has. The UTF-8 name needs no such line.
    EXPECT_EQ(judged.out, "valid\n636166e92e676966\ne974e92e676966\n") << judged.err;
}

// Root-relative references are followed unless a setting says otherwise; then the run says
// how many it left, in the messages, the summary and the JSON.
TEST_F(Cli, RootRelativeReferencesFollowedOrCounted) {
    std::ofstream(site / "rooted.html") << "<img src=\"/img/logo.gif\"><img src=\"/nothing.gif\">";
    const std::string notice =
        "1 references begin with / and were not followed (Allow /'s is off): the unused list may "
        "name files they load";
    // The same page is checked twice. Followed, /nothing.gif is a broken reference and the status
    // is 1; with ROOT_LEVEL=0 nothing is found wrong and the status is 0, which is why the notice
    // matters.
    for (const bool followed : {true, false}) {
        std::vector<std::string> args = {"check", Page("rooted.html"), "--format", "json"};
        if (!followed) args.insert(args.end(), {"--set", "ROOT_LEVEL=0"});
        const ProcessResult r = Run(args);
        EXPECT_EQ(r.status, followed ? 1 : 0) << r.err;
        // Both sides are truth values: the notice must be there exactly when the references were
        // not followed.
        EXPECT_EQ(r.err.find(notice + "\n") != std::string::npos, !followed) << r.err;
        EXPECT_NE(r.out.find("\"RootReferencesNotFollowed\": " + std::string(followed ? "0" : "1")),
                  std::string::npos);
        // The quotes around the notice look for it as a JSON string of its own.
        EXPECT_EQ(r.out.find("\"" + notice + "\"") != std::string::npos, !followed);
    }
}

TEST_F(Cli, UsageErrorsExit64) {
    // The first case is a call without any command. Among the rest are a known key with a value
    // out of range (MAX_LEVELS ends at 32767), --mask without the list it applies to, a profile
    // that does not exist, and a profile name that is really a path.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"check", "--bogus", Page("index.html")},
        {"check", Page("index.html"), "--set", "NO_SUCH_KEY=1"},
        {"check", Page("index.html"), "--set", "MAX_LEVELS=70000"},
        {"check", Page("index.html"), "--set", "USER_PASSWORD=secret"},
        {"check", Page("index.html"), "--list", "Everything"},
        {"check", Page("index.html"), "--mask", "Image Files"},
        {"check", Page("index.html"), "--format", "xml"},
        {"check", Page("index.html"), "extra"},
        {"check", "--profile", "nobody"},
        {"check"},
        {"profile", "show", "../etc"},
    };
    for (const auto& args : cases) {
        const ProcessResult r = Run(args);
        EXPECT_EQ(r.status, 64) << testing::PrintToString(args) << r.err;
        // Nothing may reach stdout, so a script that reads it cannot mistake an error for a
        // result.
        EXPECT_EQ(r.out, "") << testing::PrintToString(args);
        EXPECT_EQ(r.err.rfind("zentrel-cli: ", 0), 0u) << r.err;
    }
    const ProcessResult r = Run({"check", Page("index.html"), "--set", "NO_SUCH_KEY=1"});
    EXPECT_NE(r.err.find("NO_SUCH_KEY"), std::string::npos) << r.err;
    // A password is refused as a setting, and the error has to point to the option that takes it
    // instead.
    EXPECT_NE(Run({"check", "--set", "USER_PASSWORD=secret"}).err.find("--password-stdin"),
              std::string::npos);
}

TEST_F(Cli, HelpAndVersion) {
    // Started with nothing but the option, so version and help must work without a --home.
    ProcessResult r = RunProcess(ZENTREL_CLI, {"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "zentrel-cli 3.5.0\n");
    r = RunProcess(ZENTREL_CLI, {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("profile show NAME"), std::string::npos);
    r = Run({"check", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--password-stdin"), std::string::npos);
}

TEST_F(Cli, ProfilesListShowAndCheck) {
    // No run has created the data folder yet, so the test makes it to have a place for the
    // profile.
    fs::create_directories(home);
    // The empty HOST_NAME makes this a check of local files. The port shows the conversion tested
    // below: -19275 + 65536 = 46261.
    const std::string records[] = {
        "#HOST_NAME=",     "#USER_NAME=webmaster", "#START_PATH=" + Page("clean.html"),
        "#ACCOUNT_NAME=",  "#USER_PASSWORD=",      "#GET_STATS=1",
        "#CHECK_DUPES=0",  "#IGNORE_TOPICS=1",     "#IGNORE_CGI=0",
        "#CHECK_URL=0",    "#IGNORE_VALUE=1",      "#MAX_LEVELS=0",
        "#START_COL=0",    "#END_COL=0",           "#HOST_PORT=-19275",
        "#DISABLE_PASV=0", "#UPPER_LEVELS=1",      "#ROOT_LEVEL=1",
        "#HOST_ALIAS="};
    // Listed, shown and checked by the name it is listed under, whatever the extension's case.
    std::ofstream profile(home / "fixture.PRO", std::ios::binary);
    for (const std::string& record : records) profile << record << "\r\n";
    // Closing flushes the records to disk before the program reads them.
    profile.close();

    ProcessResult r = Run({"profiles"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "fixture\n");

    r = Run({"profile", "show", "fixture"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("USER_NAME=webmaster\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("START_PATH=" + Page("clean.html") + "\n"), std::string::npos);
    // Stored as a signed 16-bit number, shown as the port it is.
    EXPECT_NE(r.out.find("HOST_PORT=46261\n"), std::string::npos) << r.out;
    // The file does have a USER_PASSWORD record, yet the key must not even be listed.
    EXPECT_EQ(r.out.find("USER_PASSWORD"), std::string::npos);
    EXPECT_EQ(Run({"profile", "show", "absent"}).status, 64);

    // No page is given on the command line; it comes from the profile's START_PATH.
    r = Run({"check", "--profile", "fixture", "--quiet", "--list", "Host File References"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The start page has no page that refers to it, so its row names (base file) as the source.
    // The second row is the one reference clean.html makes.
    EXPECT_EQ(r.out, "(base file)\t" + Page("clean.html") + "\n" + Page("clean.html") + "\t" +
                         Page("img/logo.gif") + "\n");
}

}  // namespace

namespace {

using namespace zentrel::e2e;

TEST_F(Cli, ListMaximumEndsAbortedWithTheHint) {
    const fs::path many = site / "many";
    fs::create_directories(many);
    // These files alone number 31000, so together with the rest of the site they go past the limit
    // set below. That limit is the smallest one LIST_MAXIMUM accepts, which is why so many files
    // are needed.
    for (int i = 0; i < 31000; ++i)
        std::ofstream(many / (zentrel::test::Numbered("f", i) + ".txt"));
    const ProcessResult r = Run({"check", "--quiet", Page("index.html"), "--list", "Host File List",
                                 "--set", "LIST_MAXIMUM=31000"});
    EXPECT_EQ(r.status, 2) << r.err;
    // The expected text stops before the suggested number, so the test does not depend on how it
    // is worked out.
    EXPECT_NE(r.err.find("the File List reached the list maximum of 31000 entries; enough for "
                         "this site: --set LIST_MAXIMUM="),
              std::string::npos)
        << r.err;
}

}  // namespace
