// Remote runs against two FTP servers that no one here wrote, pyftpdlib and Debian's vsftpd,
// compared with a local run of the same folder, and the host's faults on both.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "RemoteRun.h"
#include "support/Vsftpd.h"

namespace zentrel::remote_test {
namespace {

namespace fs = std::filesystem;
using scan::RunOutcome;
using testsupport::FtpServer;
using testsupport::FtpServerOptions;
using testsupport::TempFolder;
using testsupport::VsftpdOptions;
using testsupport::VsftpdServer;

// Selects the server under test; the two need different means to bring about the same fault.
enum class Make { Pyftpdlib, Vsftpd };

// The result becomes part of test names, so it must hold only letters, digits and underscores.
const char* MakeName(Make make) { return make == Make::Pyftpdlib ? "pyftpdlib" : "vsftpd"; }

// Either server, serving one folder on 127.0.0.1.
class Host {
public:
    // The options reach pyftpdlib only, and their root is replaced by the given one; for vsftpd
    // they are ignored. The folder must outlive this object.
    Host(Make make, const fs::path& root, FtpServerOptions options = {}) {
        if (make == Make::Pyftpdlib) {
            options.root = root;
            m_pyftpdlib = std::make_unique<FtpServer>(options);
        } else {
            VsftpdOptions vsftpd;
            vsftpd.root = root;
            m_vsftpd = std::make_unique<VsftpdServer>(vsftpd);
        }
    }
    // The constructor fills exactly one of the two pointers, so a null m_pyftpdlib means that
    // vsftpd is the one running.
    RunOutcome Run(RemoteRun& run, const std::string& startPath) const {
        if (m_pyftpdlib) return run.Remote(*m_pyftpdlib, startPath);
        return run.Remote(m_vsftpd->Port(), m_vsftpd->User(), m_vsftpd->Password(), startPath);
    }

private:
    std::unique_ptr<FtpServer> m_pyftpdlib;
    std::unique_ptr<VsftpdServer> m_vsftpd;
};

// The seven lists of a run in host form (the local folder taken off), each sorted; pairs
// as "entry <- referrer". Sizes ride along with the files.
std::vector<std::vector<std::string>> SevenLists(const common::Program& p,
                                                 const std::string& prefix) {
    // With an empty prefix, as passed for a remote run, rfind matches at 0 and substr(0) returns
    // the entry whole, so one function serves both kinds of run.
    const auto strip = [&](const std::string& e) {
        return e.rfind(prefix, 0) == 0 ? e.substr(prefix.size()) : e;
    };
    const auto one = [&](const common::StringList& list) {
        std::vector<std::string> out;
        for (const auto& e : list.Items()) out.push_back(strip(e));
        std::sort(out.begin(), out.end());
        return out;
    };
    // Joins entry i with its referrer before sorting, so that sorting cannot part them.
    const auto pairs = [&](const common::StringList& list, const common::StringList& from) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < list.Count(); ++i)
            out.push_back(strip(list[i]) + " <- " + strip(from.At(i)));
        std::sort(out.begin(), out.end());
        return out;
    };
    // The order must match the names array in the test below, which labels a difference by its
    // index. FileSizes stands in for FileList: its entries begin with the path, so the prefix
    // comes off in the same way.
    return {one(p.DirectoryList),
            one(p.FileSizes),
            pairs(p.ReferenceList, p.ReferenceListFrom),
            one(p.UnusedList),
            pairs(p.InvalidReferences, p.InvalidReferencesFrom),
            pairs(p.IgnoredReferences, p.IgnoredReferencesFrom),
            one(p.DuplicateList)};
}

// Builds a site with the bench script and discards its output. The words are joined with blanks
// and read by a shell, so neither the folder nor an argument may contain blanks or shell
// characters. ASSERT needs a function that returns void, and it leaves only this one: the calling
// test goes on after a failure.
void Generate(const fs::path& folder, const std::vector<std::string>& arguments) {
    std::string command = "/usr/bin/python3 " + std::string(ZENTREL_SOURCE_DIR) +
                          "/bench/make_site.py " + folder.string() + " >/dev/null";
    for (const auto& argument : arguments) command += " " + argument;
    ASSERT_EQ(std::system(command.c_str()), 0);
}

// Names that listings get wrong: blanks, a leading blank, dot files, an empty folder.
void WriteOddNames(const TempFolder& host) {
    // Six links, of which "gone.html" has no file and must turn up as invalid. The second one
    // begins with a blank that belongs to the file's name.
    host.Write("www/index.html",
               "<a href=\"My Page.html\">a</a><a href=\" lead.html\">b</a>"
               "<a href=\".htaccess\">c</a><a href=\".well-known/security.txt\">d</a>"
               "<a href=\"deep/a/b/c/page.html\">e</a><a href=\"gone.html\">f</a>");
    host.Write("www/My Page.html", "<img src=\"img/x.gif\">");
    host.Write("www/ lead.html", "<img src=\"img/y.gif\">");
    host.Write("www/.htaccess", "Options -Indexes\n");
    host.Write("www/.well-known/security.txt", "Contact: me\n");
    // Four steps up from www/deep/a/b/c lead to www, so the image meant is www/img/x.gif and not
    // the x.gif beside the page.
    host.Write("www/deep/a/b/c/page.html", "<img src=\"../../../../img/x.gif\">");
    // The same content as www/img/x.gif, which makes the two duplicates; no page links this one.
    host.Write("www/deep/a/b/c/x.gif", "same");
    host.Write("www/img/x.gif", "same");
    host.Write("www/img/y.gif", "other");
    host.Write("www/img/unused.png", "u");
    // An empty folder has no file that could give it away, so it appears only if the listing of
    // its parent is read rightly.
    fs::create_directories(host.Path() / "www/empty");
}

struct SiteCase {
    Make make;
    // Picks the site the test builds and ends the test's name. Anything but "example", "odd" and
    // "small" gives the larger generated site.
    const char* site;
};

// Gives names such as "vsftpd_odd", unique as long as no pair of server and site is listed twice.
std::string CaseName(const ::testing::TestParamInfo<SiteCase>& info) {
    return std::string(MakeName(info.param.make)) + "_" + info.param.site;
}

class SameListsTest : public ::testing::TestWithParam<SiteCase> {};

// Fills a folder, serves it, runs it once over FTP and once from disk, and compares the seven
// lists. The folder is declared before the server, so the server is gone before the folder is
// removed.
TEST_P(SameListsTest, RemoteRunGivesTheListsOfALocalRun) {
    TempFolder host;
    const std::string site = GetParam().site;
    if (site == "example") {
        fs::copy(fs::path(ZENTREL_SOURCE_DIR) / "examples/site", host.Path() / "www",
                 fs::copy_options::recursive);
    } else if (site == "odd") {
        WriteOddNames(host);
    } else {
        Generate(host.Path() / "www",
                 site == "small" ? std::vector<std::string>{"--files", "120", "--pages", "30",
                                                            "--dirs", "3", "--size", "1000"}
                                 : std::vector<std::string>{"--files", "600", "--pages", "150",
                                                            "--dirs", "12", "--size", "1000"});
    }
    // Started only when the site is complete, so the two runs see the same files.
    Host server(GetParam().make, host.Path());
    TempFolder remoteData;
    TempFolder localData;
    RemoteRun remote(remoteData.Path());
    RemoteRun local(localData.Path());
    const RunOutcome outcome = server.Run(remote, "/www/index.html");
    // Compares the outcomes first, so a remote run that broke off stops the test here with its
    // messages printed, before the lists add their differences.
    ASSERT_EQ(outcome, local.Local(host.Path() / "www/index.html"))
        << ::testing::PrintToString(remote.view.messages);
    EXPECT_EQ(outcome, RunOutcome::Finished);
    const auto remoteLists = SevenLists(remote.program, "");
    // Only the local entries carry the temporary folder's path; without it they read like host
    // paths.
    const auto localLists = SevenLists(local.program, host.Path().string());
    const char* names[] = {"directories", "files",   "references", "unused",
                           "invalid",     "ignored", "duplicates"};
    // Goes on after a list that differs, so one failing run shows each of the lists concerned.
    for (std::size_t i = 0; i < remoteLists.size(); ++i)
        EXPECT_EQ(remoteLists[i], localLists[i]) << names[i];
    // These three keep two runs that both found nothing from passing as equal. Each site therefore
    // needs more than five files, an unused one and a broken link.
    EXPECT_GT(remote.program.FileList.Count(), 5u);
    EXPECT_FALSE(remote.program.UnusedList.Empty());
    EXPECT_FALSE(remote.program.InvalidReferences.Empty());
}

// Both servers get the same four sites, eight tests in all. A site added for one server should be
// added for the other as well.
INSTANTIATE_TEST_SUITE_P(
    Sites, SameListsTest,
    ::testing::Values(SiteCase{Make::Pyftpdlib, "example"}, SiteCase{Make::Pyftpdlib, "odd"},
                      SiteCase{Make::Pyftpdlib, "small"}, SiteCase{Make::Pyftpdlib, "larger"},
                      SiteCase{Make::Vsftpd, "example"}, SiteCase{Make::Vsftpd, "odd"},
                      SiteCase{Make::Vsftpd, "small"}, SiteCase{Make::Vsftpd, "larger"}),
    CaseName);

// A host that fails in the middle of a run, on both servers: the run ends aborted with a
// message, or for an unreadable page finishes with the page invalid and not unused.
enum class Fault { Killed, ControlStalled, DataStalled, UnreadableDirectory, UnreadablePage };

// The message is the beginning of a text the run must post, not the whole of it. The name goes
// behind the server's name in the test's name, so the pair must be unique.
struct FaultCase {
    Make make;
    Fault fault;
    const char* name;
    const char* message;
};

// Lets GoogleTest show a failing case as "vsftpd Killed" instead of raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << MakeName(c.make) << " " << c.name; }

class HostFaultTest : public ::testing::TestWithParam<FaultCase> {};

// Prepares the fault on the server or through hooks on the run's messages and trace, runs once and
// then checks the outcome. The hooks are called while the run is under way, so they must be set
// before it starts.
TEST_P(HostFaultTest, EndsAsTheFaultSays) {
    const FaultCase& c = GetParam();
    TempFolder host;
    fs::copy(fs::path(ZENTREL_FIXTURES_DIR) / "remote/site", host.Path(),
             fs::copy_options::recursive);
    // A page that takes seconds to arrive, for a data connection that stalls mid-way.
    host.Write("www/about.html", "<html>" + std::string(200000, ' ') + "</html>");
    FtpServerOptions options;
    // pyftpdlib is told beforehand what to refuse; vsftpd gets the same two faults through file
    // permissions further down.
    if (c.make == Make::Pyftpdlib && c.fault == Fault::UnreadableDirectory)
        options.deny = {"/www/secret"};
    if (c.make == Make::Pyftpdlib && c.fault == Fault::UnreadablePage)
        options.deny = {"/www/locked.html"};
    // Both servers are held here directly and not through Host, because the faults need to stop,
    // stall, pause and resume them. Only one is created; the other pointer stays null and is
    // tested before use.
    std::unique_ptr<FtpServer> pyftpdlib;
    std::unique_ptr<VsftpdServer> vsftpd;
    if (c.make == Make::Pyftpdlib) {
        options.root = host.Path();
        if (c.fault == Fault::DataStalled) options.stallOn = "RETR:3:trickle";
        pyftpdlib = std::make_unique<FtpServer>(options);
    } else {
        VsftpdOptions vsftpdOptions;
        vsftpdOptions.root = host.Path();
        // Slows the transfer down: the page of 200013 bytes takes about ten seconds at 20000 bytes
        // a second, long enough to be interrupted part of the way.
        vsftpdOptions.maxRate = 20000;
        vsftpd = std::make_unique<VsftpdServer>(vsftpdOptions);
        // pyftpdlib runs as root, who reads everything; vsftpd serves files as an
        // unprivileged user, who may not.
        if (c.fault == Fault::UnreadableDirectory) chmod((host.Path() / "www/secret").c_str(), 0);
        if (c.fault == Fault::UnreadablePage) chmod((host.Path() / "www/locked.html").c_str(), 0);
    }
    const auto kill = [&] {
        if (pyftpdlib) pyftpdlib->Stop();
        if (vsftpd) vsftpd->Stop();
    };

    TempFolder data;
    RemoteRun run(data.Path());
    // Reacts to one page only. The start page links to it and has been read by then, so the fault
    // meets a run that is already crawling.
    run.view.onMessage = [&](const std::string& text) {
        if (text != "Retrieving /www/about.html") return;
        if (c.fault == Fault::Killed) kill();
        // The same fault by two means: vsftpd is paused as a whole, pyftpdlib is told to fall
        // silent.
        if (c.fault == Fault::ControlStalled && vsftpd) vsftpd->Pause();
        if (c.fault == Fault::ControlStalled && pyftpdlib) pyftpdlib->Stall("silent");
    };
    bool retrieving = false;
    // On one connection the stall meets the transfer under way (the dialogue of a page fetched
    // ahead reaches the trace after the page): a host that stops answering is lost, one that
    // stops sending has stalled. On several, whichever transfer the run takes first says it.
    if (c.fault == Fault::DataStalled || c.fault == Fault::ControlStalled)
        run.program.options.FTP_CONNECTIONS = 1;
    // Serves only the stalled data connection of vsftpd; pyftpdlib brings that fault about by
    // itself through stallOn.
    run.view.onTrace = [&](const std::string& line) {
        if (c.fault != Fault::DataStalled || !vsftpd) return;
        // Remembers that this page was asked for, because the reply that follows does not have to
        // name it. With a single connection the next 150 belongs to this request.
        if (line == "RETR /www/about.html") retrieving = true;
        // 150 is the server's reply that it is opening the data connection. After the wait of 300
        // ms about 6000 of the 200013 bytes can have been sent at the limited rate, so the pause
        // falls inside the transfer.
        if (!retrieving || line.rfind("150 ", 0) != 0) return;
        // The first bytes are on their way; then the host stops sending.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        vsftpd->Pause();
    };
    const auto started = std::chrono::steady_clock::now();
    const RunOutcome outcome = pyftpdlib ? run.Remote(*pyftpdlib, "/www/index.html")
                                         : run.Remote(vsftpd->Port(), vsftpd->User(),
                                                      vsftpd->Password(), "/www/index.html");
    // Well above the 2 s limits and above the ten seconds or so that the slow page needs.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    // Ends the pause of the two stall faults before the server is taken down. It is called after
    // the other faults too, so it must bear a server that is not paused or already stopped.
    if (vsftpd) vsftpd->Resume();
    EXPECT_TRUE(std::any_of(run.view.messages.begin(), run.view.messages.end(),
                            [&](const std::string& m) { return m.rfind(c.message, 0) == 0; }))
        << c.message << "\n"
        << ::testing::PrintToString(run.view.messages);

    // Taken after the run, when the lists no longer change.
    const auto& invalid = run.program.InvalidReferences.Items();
    const auto& unused = run.program.UnusedList.Items();
    // The only fault the run survives. It returns early, because the checks below are for aborted
    // runs.
    if (c.fault == Fault::UnreadablePage) {
        EXPECT_EQ(outcome, RunOutcome::Finished);
        EXPECT_NE(std::find(invalid.begin(), invalid.end(), "/www/locked.html"), invalid.end());
        // The host's own reply is the reason.
        EXPECT_EQ(run.program.InvalidReasons["/www/locked.html"].substr(0, 4), "550 ");
        EXPECT_EQ(std::find(unused.begin(), unused.end(), "/www/locked.html"), unused.end());
        return;
    }
    EXPECT_EQ(outcome, RunOutcome::Aborted);
    // An aborted run must say so and must not also report that it finished.
    EXPECT_TRUE(run.Posted("Zentrel Aborted"));
    EXPECT_FALSE(run.Posted("Zentrel Finished"));
    // No false list: nothing that is on the host is reported missing or unused.
    for (const auto& entry : invalid) EXPECT_FALSE(fs::exists(host.Path() / entry.substr(1)));
    EXPECT_TRUE(unused.empty());
}

// Expected both when the host is killed and when it stops answering: the run cannot tell the two
// apart.
constexpr const char* kLost = "Lost the connection to 127.0.0.1 - Aborting";
// Ends inside the path on purpose: the check compares beginnings, so it does not matter which page
// under /www/ is named. The "2 s" goes with lowSpeedSeconds in ShortFtpLimits.
constexpr const char* kStalled = "Error The host stalled: less than 1024 bytes in 2 s for /www/";

// Each of the five faults is listed for both servers. The refusals differ in wording, and vsftpd
// reports a folder it cannot open with 226, a code that otherwise stands for success. The run has
// to take it as a refusal all the same, or the folder would pass as empty.
INSTANTIATE_TEST_SUITE_P(
    Faults, HostFaultTest,
    ::testing::Values(
        FaultCase{Make::Pyftpdlib, Fault::Killed, "Killed", kLost},
        FaultCase{Make::Pyftpdlib, Fault::ControlStalled, "ControlStalled", kLost},
        FaultCase{Make::Pyftpdlib, Fault::DataStalled, "DataStalled", kStalled},
        FaultCase{Make::Pyftpdlib, Fault::UnreadableDirectory, "UnreadableDirectory",
                  "Error Listing refused: 550 Permission denied."},
        FaultCase{Make::Pyftpdlib, Fault::UnreadablePage, "UnreadablePage",
                  "Error Retrieve refused: 550 Permission denied."},
        FaultCase{Make::Vsftpd, Fault::Killed, "Killed", kLost},
        FaultCase{Make::Vsftpd, Fault::ControlStalled, "ControlStalled", kLost},
        FaultCase{Make::Vsftpd, Fault::DataStalled, "DataStalled", kStalled},
        FaultCase{Make::Vsftpd, Fault::UnreadableDirectory, "UnreadableDirectory",
                  "Error Listing refused: 226 Transfer done (but failed to open directory)."},
        FaultCase{Make::Vsftpd, Fault::UnreadablePage, "UnreadablePage",
                  "Error Retrieve refused: 550 Failed to open file."}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        // The names repeat between the servers, so the server's name in front is what makes them
        // unique.
        return std::string(MakeName(info.param.make)) + "_" + info.param.name;
    });

// vsftpd without a chroot answers PWD with the user's home: a start path that already lies
// there is used as it is, any other is read inside it.
TEST(LoginDirectoryTest, StartPathInsideTheLoginDirectoryIsKept) {
    TempFolder host;
    fs::copy(fs::path(ZENTREL_FIXTURES_DIR) / "remote/site", host.Path(),
             fs::copy_options::recursive);
    VsftpdOptions options;
    options.root = host.Path();
    // Logs in as a local user whose home is the served folder, so host paths here are full paths
    // on this machine.
    options.localUser = true;
    VsftpdServer vsftpd(options);
    const std::string home = host.Path().string();
    // Two spellings of one page that must lead to the same run. With the home at "/tmp/x", the
    // start "/tmp/x/www/index.html" stays and "/www/index.html" gets "/tmp/x" in front; adding it
    // to both would give "/tmp/x/tmp/x/www/index.html".
    for (const std::string& start : {home + "/www/index.html", std::string("/www/index.html")}) {
        // A fresh data folder and a fresh run for each start path, while the server is shared, so
        // nothing of the first run reaches the second.
        TempFolder data;
        RemoteRun run(data.Path());
        EXPECT_EQ(run.Remote(vsftpd.Port(), vsftpd.User(), vsftpd.Password(), start),
                  RunOutcome::Finished)
            << start;
        // The run writes the full path back into the profile, so both starts must leave the same
        // value here.
        EXPECT_EQ(run.program.profile.START_PATH, home + "/www/index.html");
        // The directory list uses the full form too, with a slash at the end of a folder.
        EXPECT_EQ(run.program.DirectoryList[0], home + "/www/docs/");
        EXPECT_TRUE(run.Posted("Zentrel Finished"));
    }
}

}  // namespace
}  // namespace zentrel::remote_test
