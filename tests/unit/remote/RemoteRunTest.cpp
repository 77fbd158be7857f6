/*
 * Runs the engine against a Python FTP server on this machine and checks outcome, lists, messages
 * and traces. The fixture copies a small site into a temporary folder that serves both as the
 * server's root and as the disk a local run reads, so the two runs can be compared once the
 * folder's path is taken off the local entries. Further tests stop the run early, make the host
 * fail in set ways, check web addresses and delete files on the host. A server is started in each
 * test after the settings for its faults are known, and the run's lists are read only after
 * HostHandler has returned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "RemoteRun.h"
#include "results/ContextActions.h"

namespace zentrel::remote_test {
namespace {

namespace fs = std::filesystem;
using scan::RunOutcome;
using testsupport::FtpServer;
using testsupport::FtpServerOptions;
using testsupport::TempFolder;

// Each test gets its own copy of the site, so a test may add or delete host files without touching
// the fixtures or another test.
class RemoteRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(fs::path(ZENTREL_FIXTURES_DIR) / "remote/site", m_host.Path(),
                 fs::copy_options::recursive);
    }

    // Sets the root itself, so callers pass only the faults they want. The site folder belongs to
    // the fixture and outlives the returned server, which is a local of the test body.
    std::unique_ptr<FtpServer> StartServer(FtpServerOptions options = {}) {
        options.root = m_host.Path();
        return std::make_unique<FtpServer>(options);
    }

    // Entries in host form (the local site folder taken off), sorted: a listing's order is the
    // server's own.
    std::vector<std::string> HostForm(const common::StringList& list) const {
        // The prefix has no slash at its end, so the rest keeps its leading one: with "/tmp/x"
        // taken off, "/tmp/x/www/a.html" becomes "/www/a.html". Entries of a remote run do not
        // begin with the folder and pass unchanged.
        const std::string prefix = m_host.Path().string();
        std::vector<std::string> entries;
        for (const auto& entry : list.Items())
            entries.push_back(entry.rfind(prefix, 0) == 0 ? entry.substr(prefix.size()) : entry);
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    // A list and its companion as sorted (entry, referrer) pairs in host form.
    std::vector<std::string> Pairs(const common::StringList& list,
                                   const common::StringList& from) const {
        const std::string prefix = m_host.Path().string();
        const auto strip = [&](const std::string& e) {
            return e.rfind(prefix, 0) == 0 ? e.substr(prefix.size()) : e;
        };
        // Entry i of the list belongs to entry i of its companion, so the two are joined before
        // sorting. Sorting them apart would lose which page refers to what.
        std::vector<std::string> pairs;
        for (std::size_t i = 0; i < list.Count(); ++i)
            pairs.push_back(strip(list[i]) + " <- " + strip(from.At(i)));
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }

    // The size as the run's FileSizes entries carry it, padded with zeros to nine digits: 1234
    // gives "000001234". It holds for sizes of up to nine digits. The leading slash is dropped
    // with substr(1), because joining an absolute path to a folder would replace the folder.
    std::string FileSize(const std::string& hostPath) const {
        std::string digits = std::to_string(fs::file_size(m_host.Path() / hostPath.substr(1)));
        return std::string(9 - digits.size(), '0') + digits;
    }

    // The served site, then the data folders of the remote and the local run. These are apart
    // because each run writes its log into its own data folder.
    TempFolder m_host;
    TempFolder m_data;
    TempFolder m_localData;
};

TEST_F(RemoteRunTest, RemoteRunFindsWhatTheLocalRunFinds) {
    auto server = StartServer();
    RemoteRun remote(m_data.Path());
    // ASSERT rather than EXPECT: after an unfinished run the list comparisons below would only add
    // noise.
    ASSERT_EQ(remote.Remote(*server, "/www/index.html"), RunOutcome::Finished);
    // One login per connection.
    EXPECT_EQ(server->Logins(), remote.program.options.FTP_CONNECTIONS);
    RemoteRun local(m_localData.Path());
    ASSERT_EQ(local.Local(m_host.Path() / "www/index.html"), RunOutcome::Finished);

    // Both programs are read only from here on, and neither run is repeated, so the lists stay as
    // the runs left them.
    const common::Program& r = remote.program;
    const common::Program& l = local.program;
    EXPECT_EQ(HostForm(r.DirectoryList), HostForm(l.DirectoryList));
    EXPECT_EQ(HostForm(r.FileList), HostForm(l.FileList));
    EXPECT_EQ(Pairs(r.ReferenceList, r.ReferenceListFrom),
              Pairs(l.ReferenceList, l.ReferenceListFrom));
    EXPECT_EQ(Pairs(r.InvalidReferences, r.InvalidReferencesFrom),
              Pairs(l.InvalidReferences, l.InvalidReferencesFrom));
    EXPECT_EQ(Pairs(r.IgnoredReferences, r.IgnoredReferencesFrom),
              Pairs(l.IgnoredReferences, l.IgnoredReferencesFrom));
    EXPECT_EQ(HostForm(r.UnusedList), HostForm(l.UnusedList));
    EXPECT_EQ(HostForm(r.DuplicateList), HostForm(l.DuplicateList));

    // The fixture's findings, so that the comparison is not between two empty runs.
    EXPECT_EQ(HostForm(r.UnusedList), std::vector<std::string>{"/www/images/unused.png"});
    // One name of a set of equal files is enough here; the comparison above already holds the
    // local run to the same choice.
    EXPECT_EQ(HostForm(r.DuplicateList), std::vector<std::string>{"/www/docs/logo.gif"});
    // The root-relative link to a script that is not there is followed, as a relative one is.
    EXPECT_EQ(HostForm(r.InvalidReferences),
              (std::vector<std::string>{"/www/cgi-bin/form.cgi", "/www/images/nothere.gif",
                                        "/www/missing.html"}));
    EXPECT_EQ(r.FileList.Count(), 11u);

    // Sizes come from the host's listing; the statistics add them up.
    double total = 0;
    // The loop uses an index of FileList in FileSizes as well, so unequal lengths must end the
    // test before it.
    ASSERT_EQ(r.FileSizes.Count(), r.FileList.Count());
    for (std::size_t i = 0; i < r.FileList.Count(); ++i) {
        // An entry is the path with the nine digits directly behind it, so "/www/a.html" of 1234
        // bytes reads "/www/a.html000001234".
        EXPECT_EQ(r.FileSizes[i], r.FileList[i] + FileSize(r.FileList[i]));
        total += static_cast<double>(fs::file_size(m_host.Path() / r.FileList[i].substr(1)));
    }
    // Comparing doubles exactly is right here: sums of whole numbers this small are exact in a
    // double, in whatever order they are added.
    EXPECT_EQ(r.state.TotalFileBytes, total);
    EXPECT_EQ(r.state.TotalUnusedBytes,
              static_cast<double>(fs::file_size(m_host.Path() / "www/images/unused.png")));
}

// What servers and crawlers use by convention is read from the host as from the disk.
TEST_F(RemoteRunTest, ConventionalFilesAreUsedOnTheHostAsOnTheDisk) {
    // The second site lies beside the "www" of the fixture in the same root, and the run starts
    // inside it. It is copied before either run lists the folder.
    fs::copy(fs::path(ZENTREL_FIXTURES_DIR) / "sites/conventions", m_host.Path() / "site",
             fs::copy_options::recursive);
    auto server = StartServer();
    RemoteRun remote(m_data.Path());
    // Set on both runs alike, since a setting that differed would show up as a difference between
    // the lists.
    remote.program.profile.ROOT_LEVEL = 1;
    ASSERT_EQ(remote.Remote(*server, "/site/index.html"), RunOutcome::Finished);
    RemoteRun local(m_localData.Path());
    local.program.profile.ROOT_LEVEL = 1;
    ASSERT_EQ(local.Local(m_host.Path() / "site/index.html"), RunOutcome::Finished);

    const common::Program& r = remote.program;
    const common::Program& l = local.program;
    EXPECT_EQ(Pairs(r.ReferenceList, r.ReferenceListFrom),
              Pairs(l.ReferenceList, l.ReferenceListFrom));
    EXPECT_EQ(Pairs(r.InvalidReferences, r.InvalidReferencesFrom),
              Pairs(l.InvalidReferences, l.InvalidReferencesFrom));
    EXPECT_EQ(Pairs(r.IgnoredReferences, r.IgnoredReferencesFrom),
              Pairs(l.IgnoredReferences, l.IgnoredReferencesFrom));
    // The names are spelled out as well as compared, so two runs that agree on a wrong or empty
    // list still fail. A file in a hidden folder and a 404.html below the site's top are among the
    // unused.
    EXPECT_EQ(HostForm(r.UnusedList),
              (std::vector<std::string>{"/site/.hidden/h.txt", "/site/img/orphan.png",
                                        "/site/orphan.png", "/site/sub/404.html"}));
    EXPECT_EQ(HostForm(r.UnusedList), HostForm(l.UnusedList));
}

TEST_F(RemoteRunTest, ThePasswordReachesNeitherTraceNorLogNorMessages) {
    auto server = StartServer();
    RemoteRun run(m_data.Path());
    ASSERT_EQ(run.Remote(*server, "/www/index.html"), RunOutcome::Finished);
    // The trace window keeps the last lines only: a short dialogue puts a login into them.
    results::DeleteHostFile(run.program, run.ftp, *run.engine, "/www/none.html");
    // Saved into the data folder, which is removed with the test.
    const auto savedTrace = m_data.Path() / "trace.txt";
    run.engine->SaveTrace(savedTrace);

    const std::vector<std::string>& traces = run.view.traces;
    // Compares whole lines, so "PASS" is found only if nothing follows the command. A line with
    // the password behind it would not match.
    const auto traced = [&](const std::string& line) {
        return std::find(traces.begin(), traces.end(), line) != traces.end();
    };
    EXPECT_TRUE(traced("USER tester"));
    EXPECT_TRUE(traced("PASS"));
    // The server's login directory is "/", so the start path needs no folder put in front of it;
    // the check of START_PATH below relies on that.
    EXPECT_TRUE(traced("257 \"/\" is the current directory."));
    EXPECT_TRUE(traced("MLSD /www/docs/"));
    EXPECT_TRUE(traced("RETR /www/docs/guide.html"));
    EXPECT_TRUE(traced("Zentrel : Zentrel Finished"));
    EXPECT_TRUE(traced("QUIT"));
    EXPECT_EQ(run.program.profile.START_PATH, "/www/index.html");

    // The password is looked for in four places: the lines and messages the view recorded, the log
    // file and the saved trace.
    const std::string& password = server->Options().password;
    for (const auto& line : traces) EXPECT_EQ(line.find(password), std::string::npos) << line;
    for (const auto& text : run.view.messages) EXPECT_EQ(text.find(password), std::string::npos);
    const std::string log = TempFolder::Read(m_data.Path() / "Zentrel.log");
    // Finding an expected text first shows that the log was written and read; an empty string
    // would pass the password check too.
    EXPECT_NE(log.find("Zentrel Finished"), std::string::npos);
    EXPECT_EQ(log.find(password), std::string::npos);
    const std::string trace = TempFolder::Read(savedTrace);
    // The line end directly after PASS shows that the saved file holds the bare command, and that
    // the login is among the lines kept in it.
    EXPECT_NE(trace.find("PASS\r\n"), std::string::npos);
    EXPECT_EQ(trace.find(password), std::string::npos);
}

// A Stop before the start page is read ends the run as a stop: not as a missing start file,
// a refused login or a failure.
TEST_F(RemoteRunTest, AStopBeforeTheStartPageIsAStopOnly) {
    auto server = StartServer();
    // The first two cases both stop before HostHandler is entered and differ in the kind of run;
    // the third stops from inside a remote run. SCOPED_TRACE prints the case as its number, 0 to
    // 2.
    enum class When { BeforeALocalRun, BeforeTheLogin, AsTheStartFileIsFetched };
    for (const When when :
         {When::BeforeALocalRun, When::BeforeTheLogin, When::AsTheStartFileIsFetched}) {
        SCOPED_TRACE(static_cast<int>(when));
        RemoteRun run(m_data.Path());
        scan::ScanEngine& engine = *run.engine;
        if (when == When::AsTheStartFileIsFetched) {
            // The engine posts this message as it turns to the start file, so the Stop is called
            // from within the run, out of the view's callback. The hook must be in place before
            // the run begins.
            run.view.onMessage = [&engine](const std::string& text) {
                if (text == "Retrieving /www/index.html") engine.Stop();
            };
        } else {
            // The request comes before the run starts, so the run must not clear it on entry.
            engine.Stop();
        }
        const RunOutcome outcome = when == When::BeforeALocalRun
                                       ? run.Local(m_host.Path() / "www/index.html")
                                       : run.Remote(*server, "/www/index.html");
        EXPECT_EQ(outcome, RunOutcome::Aborted);
        // Texts of the failures a stop could be mistaken for, and of the directory scan, which
        // must not have begun.
        for (const char* word : {"Unable", "An Error Has Occurred", "Getting Directory"})
            EXPECT_FALSE(run.PostedStartingWith(word)) << word;
        EXPECT_TRUE(run.Posted("Stopping Zentrel...Please Wait"));
        EXPECT_EQ(run.view.messages.back(), "Zentrel Aborted");
        // The flag is down again once the run has returned, so that it does not reach a later run
        // on the same program.
        EXPECT_FALSE(run.program.state.AbortFlag.load());
    }
}

// The command is an FTP verb with a count, as in "RETR:1" for the first retrieval, which is the
// start file.
FtpServerOptions DyingOn(const std::string& command) {
    FtpServerOptions options;
    options.dieOn = command;
    return options;
}

// A host lost with the start file did not give it: unlike a Stop, the run says so.
TEST_F(RemoteRunTest, AHostLostWithTheStartFileLeavesItUnretrieved) {
    auto server = StartServer(DyingOn("RETR:1"));
    RemoteRun run(m_data.Path());
    // EXPECT is enough here, as the messages below tell more about what happened than the outcome
    // does.
    EXPECT_EQ(run.Remote(*server, "/www/index.html"), RunOutcome::Aborted);
    const auto& messages = run.view.messages;
    const auto lost =
        std::find(messages.begin(), messages.end(), "Lost the connection to 127.0.0.1 - Aborting");
    // Needed before lost + 1 is formed, which would be out of range if the message was not found.
    ASSERT_NE(lost, messages.end());
    const std::vector<std::string> after(lost + 1, messages.end());
    const std::vector<std::string> expected{"Unable to retrieve start file",
                                            "Unable to locate Start File - Aborting"};
    // Guards begin() + 2 in the next check, which would run past the end of a shorter list.
    ASSERT_GE(after.size(), expected.size());
    // The two messages must follow the loss directly and in this order; more may come after them.
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 2), expected);
    EXPECT_EQ(messages.back(), "Zentrel Aborted");
}

// A failure of the host ends the run the way the engine's traps say, within the limits.
struct FailureCase {
    // Also the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    FtpServerOptions server;
    // What the started server is told to stall on. An empty string means no stall; null is not
    // allowed, as the test reads its first character.
    const char* stall;
    bool wrongPassword;
    // Sends the run to a port that refuses connections while the server itself stays up, since its
    // options still supply the login.
    bool refusedPort;
    RunOutcome outcome;
    const char* messagePrefix;
    // A host path that must end up among the invalid references, or an empty string for none; not
    // null, for the same reason as stall.
    const char* invalid;
    /// FTP_CONNECTIONS when not the default: on one the fault meets the transfer under way.
    int connections = 0;
};

// GoogleTest finds this by argument lookup and prints the name in place of the bytes of the
// struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Inherits the fixture's copied site and StartServer, and adds the case as a parameter.
class RemoteFailureTest : public RemoteRunTest,
                          public ::testing::WithParamInterface<FailureCase> {};

// Fills in the profile by hand instead of calling Remote, which would always take the port and the
// password from the server. The checks then depend on the expected outcome, while the limits on
// time, logins and open connections hold for each case.
TEST_P(RemoteFailureTest, EndsAsTheTrapsSay) {
    const FailureCase& c = GetParam();
    auto server = StartServer(c.server);
    if (*c.stall) server->Stall(c.stall);
    RemoteRun run(m_data.Path());
    const auto started = std::chrono::steady_clock::now();
    // The wrong password is set here and the right one below only when this case is not meant, so
    // the two assignments never overwrite each other.
    if (c.wrongPassword) run.program.profile.USER_PASSWORD = "not-the-password";
    run.program.profile.HOST_NAME = "127.0.0.1";
    run.program.profile.HOST_PORT =
        static_cast<std::int16_t>(c.refusedPort ? testsupport::RefusedPort() : server->Port());
    run.program.profile.USER_NAME = server->Options().user;
    if (!c.wrongPassword) run.program.profile.USER_PASSWORD = server->Options().password;
    run.program.profile.START_PATH = "/www/index.html";
    if (c.connections > 0)
        run.program.options.FTP_CONNECTIONS = static_cast<std::int16_t>(c.connections);
    EXPECT_EQ(run.engine->HostHandler(), c.outcome);
    // The FTP limits of this run are 2 s each, so 30 s leaves room for several of them in a row
    // and for a slow machine. The time is checked after the run has returned.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_TRUE(run.PostedStartingWith(c.messagePrefix)) << c.messagePrefix;
    const auto& invalid = run.program.InvalidReferences.Items();
    // Filled in only for the unretrievable page, the one case that still finishes.
    if (*c.invalid) {
        EXPECT_NE(std::find(invalid.begin(), invalid.end(), c.invalid), invalid.end());
        // Linked, though unreadable: not unused.
        const auto& unused = run.program.UnusedList.Items();
        EXPECT_EQ(std::find(unused.begin(), unused.end(), c.invalid), unused.end());
    }
    // Runs that end as Failed skip this block: they break off at the connection or the login, and
    // "Zentrel Aborted" is not expected of them.
    if (c.outcome == RunOutcome::Aborted) {
        // No false list: nothing that is on the host is reported missing or unused.
        for (const auto& entry : invalid) EXPECT_FALSE(fs::exists(m_host.Path() / entry.substr(1)));
        EXPECT_TRUE(run.program.UnusedList.Empty());
        EXPECT_FALSE(run.Posted("Zentrel Finished"));
        EXPECT_TRUE(run.Posted("Zentrel Aborted"));
    }
    // An upper limit only, since a failure may come before some connections have logged in, or
    // before the first one has. A host that fails must not lead to repeated logins.
    EXPECT_LE(server->Logins(), run.program.options.FTP_CONNECTIONS);
    // Whatever the failure, the run must leave no connection open.
    EXPECT_EQ(run.ftp.FtpConnected(), 0);
    for (const auto& text : run.view.messages)
        EXPECT_EQ(text.find(server->Options().password), std::string::npos);
}

// The path is in host form and may name a folder or a file; which of the two decides whether a
// listing or a retrieval is refused.
FtpServerOptions Denying(const std::string& path) {
    FtpServerOptions options;
    options.deny = {path};
    return options;
}

// Takes a verb, its count and a manner, as in "RETR:3:silent". After "silent" the run reports a
// lost connection, after "trickle" a host that sends too slowly.
FtpServerOptions StallingOn(const std::string& stall) {
    FtpServerOptions options;
    options.stallOn = stall;
    return options;
}

// The rows go from failures at the connection and login, which give Failed, to failures after it,
// which give Aborted. Only the refused page lets the run finish, as an invalid reference; a
// refused listing ends it. A count above 1, as in "RETR:3", lets the run get under way before the
// fault strikes. The "2 s" in the stall message goes with lowSpeedSeconds in ShortFtpLimits, so a
// change there needs one here.
INSTANTIATE_TEST_SUITE_P(
    Failures, RemoteFailureTest,
    ::testing::Values(FailureCase{"WrongPassword",
                                  {},
                                  "",
                                  true,
                                  false,
                                  RunOutcome::Failed,
                                  "An Error Has Occurred (Login denied",
                                  ""},
                      FailureCase{"RefusedPort",
                                  {},
                                  "",
                                  false,
                                  true,
                                  RunOutcome::Failed,
                                  "An Error Has Occurred (Couldn't connect",
                                  ""},
                      FailureCase{"StalledGreeting",
                                  {},
                                  "greeting",
                                  false,
                                  false,
                                  RunOutcome::Failed,
                                  "An Error Has Occurred (Timeout",
                                  ""},
                      FailureCase{"KilledInDirectoryScan", DyingOn("MLSD:2"), "", false, false,
                                  RunOutcome::Aborted, "Lost the connection to 127.0.0.1", ""},
                      FailureCase{"KilledInCrawl", DyingOn("RETR:3"), "", false, false,
                                  RunOutcome::Aborted, "Lost the connection to 127.0.0.1", ""},
                      FailureCase{"ControlStalledInCrawl", StallingOn("RETR:3:silent"), "", false,
                                  false, RunOutcome::Aborted, "Lost the connection to 127.0.0.1",
                                  ""},
                      FailureCase{"DataStalledInCrawl", StallingOn("RETR:3:trickle"), "", false,
                                  false, RunOutcome::Aborted,
                                  "Error The host stalled: less than 1024 bytes in 2 s", "", 1},
                      FailureCase{"UnlistableDirectory", Denying("/www/secret"), "", false, false,
                                  RunOutcome::Aborted,
                                  "Error Listing refused: 550 Permission denied.", ""},
                      FailureCase{"UnretrievablePage", Denying("/www/locked.html"), "", false,
                                  false, RunOutcome::Finished, "Error ", "/www/locked.html"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(RemoteRunTest, UrlCheckSortsTheAddressesIntoReferencesAndInvalidReferences) {
    testsupport::HttpServer web;
    // HEAD is asked first: a not-found text on a page that answers 200 is not seen.
    const std::vector<std::string> passing{web.Url("/ok"), web.Url("/moved"), web.Url("/chain/3"),
                                           web.Url("/text-on-200")};
    // The last address does not answer in time and is ended by the 2 s limits of ShortHttpLimits,
    // which counts as a failed check.
    const std::vector<std::string> failing{web.Url("/gone-text"), web.Url("/gone"),
                                           web.Url("/stall")};
    std::string page = "<html><body>\r\n";
    for (const auto& url : passing) page += "<a href=\"" + url + "\">x</a>\r\n";
    for (const auto& url : failing) page += "<a href=\"" + url + "\">x</a>\r\n";
    page += "<a href=\"mailto:me@example.com\">m</a></body></html>\r\n";
    // Written before the run, and linked from no other page: the run starts on it directly.
    m_host.Write("www/links.html", page);

    auto server = StartServer();
    RemoteRun run(m_data.Path());
    // The check of web addresses is not among the switches RemoteRun turns on, so it is set here.
    run.program.profile.CHECK_URL = 1;
    ASSERT_EQ(run.Remote(*server, "/www/links.html"), RunOutcome::Finished);
    const auto& references = run.program.ReferenceList.Items();
    const auto& invalid = run.program.InvalidReferences.Items();
    for (const auto& url : passing) {
        EXPECT_NE(std::find(references.begin(), references.end(), url), references.end()) << url;
        EXPECT_TRUE(run.Posted("Check For " + url + " Passed")) << url;
    }
    for (const auto& url : failing) {
        EXPECT_NE(std::find(invalid.begin(), invalid.end(), url), invalid.end()) << url;
        EXPECT_TRUE(run.Posted("Check For " + url + " Failed")) << url;
    }
    // at() throws if no reason was recorded, which fails the test too.
    EXPECT_EQ(run.program.InvalidReasons.at(web.Url("/gone")), "HTTP 404");
    EXPECT_TRUE(run.Posted("Status For " + web.Url("/gone") + ": HTTP 404"));
    // Five in all: the four passing addresses and one more. With the counts below this shows that
    // no address is in two lists or entered twice.
    EXPECT_EQ(run.program.ReferenceList.Count(), 1 + passing.size());
    EXPECT_EQ(run.program.InvalidReferences.Count(), failing.size());
    EXPECT_EQ(run.program.IgnoredReferences.Items(),
              std::vector<std::string>{"mailto:me@example.com"});
}

TEST_F(RemoteRunTest, DeleteHostFileOnTheRealServer) {
    // Made before the run, and empty, because the server removes only empty folders; the refusal
    // further down shows the other case.
    fs::create_directories(m_host.Path() / "www/empty");
    auto server = StartServer();
    RemoteRun run(m_data.Path());
    ASSERT_EQ(run.Remote(*server, "/www/index.html"), RunOutcome::Finished);
    // Drops the messages of the run, so the comparison below sees those of the two deletes alone.
    run.view.messages.clear();

    results::DeleteHostFile(run.program, run.ftp, *run.engine, "/www/images/unused.png");
    EXPECT_FALSE(fs::exists(m_host.Path() / "www/images/unused.png"));
    // The slash at the end marks a folder. The message still says "file", as the expected texts
    // show.
    results::DeleteHostFile(run.program, run.ftp, *run.engine, "/www/empty/");
    EXPECT_FALSE(fs::exists(m_host.Path() / "www/empty"));
    EXPECT_EQ(run.view.messages,
              (std::vector<std::string>{"Attempting to delete file /www/images/unused.png",
                                        "Delete completed", "Attempting to delete file /www/empty/",
                                        "Delete completed"}));
    // Shows that the delete went over FTP and did not merely reach the shared folder on disk.
    EXPECT_NE(
        std::find(run.view.traces.begin(), run.view.traces.end(), "DELE /www/images/unused.png"),
        run.view.traces.end());

    run.view.messages.clear();
    // This folder still holds logo.gif, so the server answers 550 and the folder must survive.
    results::DeleteHostFile(run.program, run.ftp, *run.engine, "/www/images/");
    EXPECT_TRUE(fs::exists(m_host.Path() / "www/images/logo.gif"));
    // Guards the use of messages[1] below: one message for the attempt, one for its result.
    ASSERT_EQ(run.view.messages.size(), 2u);
    EXPECT_EQ(
        run.view.messages[1].rfind("An Error Has Occurred (Quote command returned error: 550", 0),
        0u)
        << run.view.messages[1];
    // A refused delete must close its connection as well.
    EXPECT_EQ(run.ftp.FtpConnected(), 0);

    run.view.messages.clear();
    // Changed after the run, so only the next delete logs in with it; the file must still be there
    // afterwards.
    run.program.profile.USER_PASSWORD = "not-the-password";
    results::DeleteHostFile(run.program, run.ftp, *run.engine, "/www/index.html");
    EXPECT_TRUE(fs::exists(m_host.Path() / "www/index.html"));
    ASSERT_EQ(run.view.messages.size(), 2u);
    EXPECT_EQ(run.view.messages[1].rfind("An Error Has Occurred (Login denied", 0), 0u);
    // The last five characters hold libcurl's code for a denied login, 67, in its own brackets,
    // and the bracket that closes the whole message.
    EXPECT_EQ(run.view.messages[1].substr(run.view.messages[1].size() - 5), "(67))");
    // The run's connections, then one for each delete.
    EXPECT_EQ(server->Logins(), run.program.options.FTP_CONNECTIONS + 3);
}

}  // namespace
}  // namespace zentrel::remote_test
