/*
 * Drives CurlFtp against a local FTP server that can be told to deny paths, cut transfers, stall
 * or send without end. The fixture writes a small site, StartServer serves it, and Client returns
 * a configured but unconnected client whose events go to the shared Recorder. The server comes
 * first because the client needs its port, and FtpConnect must precede requests. Failure,
 * ErrorNumber and FailedTransfer turn expected exceptions into values to compare, while the
 * server's count of logins shows whether a session was kept or replaced.
 */
#include "platform/CurlFtp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "common/RunError.h"
#include "support/RaisedError.h"
#include "support/Servers.h"

namespace zentrel::platform {
namespace {

using testsupport::FtpServer;
using testsupport::FtpServerOptions;
using testsupport::TempFolder;

// Records what the component raises, and the operation code seen with each dialogue line.
struct Recorder : FtpEvents {
    // Must be set before the first dialogue line arrives, because FtpReply calls through it.
    FtpXCtl* ftp = nullptr;
    std::vector<std::string> items;
    std::vector<std::string> lines;
    std::vector<std::int32_t> operations;
    void DirItem(const std::string& item) override { items.push_back(item); }
    void FtpReply(const std::string& line) override {
        lines.push_back(line);
        // The operation is asked for while the line is being delivered, so lines and operations
        // stay parallel: the same index describes the same moment.
        operations.push_back(ftp->FtpOperation());
    }
    bool Saw(const std::string& prefix) const {
        for (const auto& line : lines)
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

// The explicit length carries the content past the embedded NUL. It counts the 17 bytes written
// here and the literal's terminating NUL, which gives the size of 18 that the listing tests
// expect.
const std::string kBinary = std::string("GIF89a\r\n\0\x01\xff\r\rend\n", 18);

class CurlFtpTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_site.Write("www/index.html", "<html><a href=\"a.html\">a</a></html>\r\n");
        m_site.Write("www/images/logo.gif", kBinary);
        m_site.Write("www/My Page #1.html", "spaces and a hash");
        m_site.Write("www/old.html", "to delete");
        m_site.Write("www/locked.html", "never served");
        m_site.Write("www/secret/inside.html", "never listed");
        std::filesystem::create_directories(m_site.Path() / "www/emptydir");
        std::string big(300000, '\0');
        // The values run from 0 to 250 and repeat every 251 bytes, so NUL, CR and LF occur
        // throughout. A converted line end, or a block of a power-of-two size lost or sent twice,
        // changes the content.
        for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) % 251);
        m_big = big;
        m_site.Write("www/big.bin", m_big);
    }

    std::unique_ptr<FtpServer> StartServer(FtpServerOptions options = {}) {
        // The root is always replaced by the fixture's folder, whatever the caller set.
        options.root = m_site.Path();
        // A caller's own list replaces these denials instead of adding to them.
        if (options.deny.empty()) options.deny = {"/www/secret", "/www/locked.html"};
        return std::make_unique<FtpServer>(options);
    }

    std::unique_ptr<CurlFtp> Client(const FtpServer& server, FtpLimits limits = {}) {
        auto ftp = std::make_unique<CurlFtp>(limits);
        // The recorder follows the client made last; a test with several clients has it point at
        // the current one.
        m_events.ftp = ftp.get();
        ftp->SetEvents(&m_events);
        ftp->SetFtpNoPassive(false);
        ftp->SetFtpHost("127.0.0.1");
        // The port is stored in a signed 16-bit number, so one above 32767 turns negative here:
        // 46261 is passed as -19275.
        ftp->SetFtpPort(static_cast<std::int16_t>(server.Port()));
        ftp->SetFtpUser(server.Options().user);
        ftp->SetFtpPassword(server.Options().password);
        ftp->SetFtpAccount("");
        return ftp;
    }

    // The fixture outlives the local variables of a test, so the folder and the recorder are still
    // there while the server and the client shut down.
    TempFolder m_site;
    Recorder m_events;
    std::string m_big;
};

// The RunError a call raises, which always says what went wrong.
common::RunError Failure(const std::function<void()>& call) {
    // The error is returned by value, so that a caller can check its number and its text after the
    // call has ended.
    const common::RunError error = testsupport::RaisedError(call);
    EXPECT_FALSE(error.Description().empty());
    return error;
}

long ErrorNumber(const std::function<void()>& call) { return Failure(call).Number(); }

TEST_F(CurlFtpTest, OneLoginServesEveryRequestAndPwdIsOperation10) {
    auto server = StartServer();
    auto ftp = Client(*server);
    ftp->FtpConnect();
    ftp->SetNumericOptions(1, 1);
    EXPECT_EQ(ftp->FtpConnected(), 1);
    ftp->SetFtpHost("elsewhere.invalid");  // settings count from the next connect on
    ftp->FtpList("/www/");
    ftp->FtpList("/www/images");
    ftp->FtpGetBytes("/www/index.html");
    ftp->FtpGetBytes("/www/images/logo.gif");
    EXPECT_EQ(ftp->FtpConnected(), 1);
    ftp->FtpDisconnect();
    EXPECT_EQ(ftp->FtpConnected(), 0);
    // Two listings and two downloads ran over the one login, and the changed host name did not
    // cause another.
    EXPECT_EQ(server->Logins(), 1);

    // Both directions of the dialogue, the 257 reply alone under operation 10.
    std::vector<std::string> pwdReplies;
    // The two vectors are read side by side to pick out the lines that arrived while the PWD
    // operation was running.
    for (std::size_t i = 0; i < m_events.lines.size(); ++i)
        if (m_events.operations[i] == FtpXCtl::kOperationPwd)
            pwdReplies.push_back(m_events.lines[i]);
    EXPECT_EQ(pwdReplies, std::vector<std::string>{"257 \"/\" is the current directory."});
    EXPECT_TRUE(m_events.Saw("220 "));
    EXPECT_TRUE(m_events.Saw("USER tester"));
    EXPECT_TRUE(m_events.Saw("PASS "));
    EXPECT_TRUE(m_events.Saw("FEAT"));
    // The host offers MLSD; a directory is named with its trailing slash.
    EXPECT_TRUE(m_events.Saw("MLSD /www/images/"));
    EXPECT_TRUE(m_events.Saw("RETR /www/images/logo.gif"));
    // The farewell is the last line recorded, so the session was closed with QUIT and its reply
    // was awaited.
    EXPECT_EQ(m_events.lines.back().substr(0, 4), "221 ");
    for (const auto& line : m_events.lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
}

TEST_F(CurlFtpTest, ListingLinesEndInCrLfInBothTransferModes) {
    FtpServerOptions options;
    options.noMlsd = true;
    auto server = StartServer(options);
    // Both rounds use the same server with a new client each, which accounts for the two logins
    // expected at the end.
    for (bool noPassive : {false, true}) {
        auto ftp = Client(*server);
        ftp->SetFtpNoPassive(noPassive);
        ftp->FtpConnect();
        m_events.items.clear();
        m_events.lines.clear();
        ftp->FtpList("/www/");
        // The eight entries are five plain files and the folders images, secret and emptydir; the
        // denied ones are still listed by their parent.
        ASSERT_EQ(m_events.items.size(), 8u);
        bool sawDirectory = false;
        for (const auto& item : m_events.items) {
            ASSERT_GE(item.size(), 2u);
            EXPECT_EQ(item.substr(item.size() - 2), "\r\n");
            // The first CR found is the one in the final pair, so an item holds one line and not
            // several run together.
            EXPECT_EQ(item.find('\r'), item.size() - 2);
            if (item[0] == 'd' && item.ends_with(" images\r\n")) sawDirectory = true;
        }
        EXPECT_TRUE(sawDirectory);
        // pyftpdlib takes "-a" for a name: the listing is asked once more without it, and the
        // session goes on without it.
        EXPECT_EQ(std::count(m_events.lines.begin(), m_events.lines.end(), "LIST -a /www/"), 1);
        EXPECT_EQ(std::count(m_events.lines.begin(), m_events.lines.end(), "LIST /www/"), 1);
        m_events.items.clear();
        ftp->FtpList("/www/images/");
        EXPECT_TRUE(m_events.Saw("LIST /www/images/"));
        // The dialogue still holds the lines of the first listing, but those name /www/, so this
        // finds a repeated "-a" for the second folder alone.
        EXPECT_FALSE(m_events.Saw("LIST -a /www/images/"));
        ASSERT_EQ(m_events.items.size(), 1u);
        // The size stands in the columns 33 to 42 of the host's long format.
        EXPECT_EQ(std::stol(m_events.items[0].substr(32, 10)), 18);
        // Active mode announces a port with EPRT, passive mode asks for one with EPSV.
        EXPECT_TRUE(m_events.Saw(noPassive ? "EPRT" : "EPSV"));
        m_events.items.clear();
        // Without a path the login directory is listed, where www is the single entry.
        ftp->FtpList();
        ASSERT_EQ(m_events.items.size(), 1u);
        EXPECT_TRUE(m_events.items[0].ends_with(" www\r\n"));
        ftp->FtpDisconnect();
    }
    EXPECT_EQ(server->Logins(), 2);
}

TEST_F(CurlFtpTest, MachineListingWhereTheHostOffersIt) {
    auto server = StartServer();
    auto ftp = Client(*server);
    ftp->FtpConnect();
    ftp->FtpList("/www/images/");
    ASSERT_EQ(m_events.items.size(), 1u);
    EXPECT_NE(m_events.items[0].find("type=file;"), std::string::npos) << m_events.items[0];
    EXPECT_NE(m_events.items[0].find("size=18;"), std::string::npos) << m_events.items[0];
    EXPECT_TRUE(m_events.items[0].ends_with("; logo.gif\r\n"));
    EXPECT_TRUE(ftp->FtpIsDirectory("/www/images"));
    EXPECT_FALSE(ftp->FtpIsDirectory("/www/index.html"));
    // Asking whether a path is a directory raises no DirItem, so a caller's listing is not mixed
    // with the answers to such questions.
    EXPECT_EQ(m_events.items.size(), 1u);
    EXPECT_EQ(ftp->FtpConnected(), 1);
}

TEST_F(CurlFtpTest, RetrieveGivesTheExactBytes) {
    auto server = StartServer();
    auto ftp = Client(*server);
    ftp->FtpConnect();
    const std::vector<std::pair<std::string, std::string>> files{
        {"/www/images/logo.gif", kBinary},
        {"/www/big.bin", m_big},
        {"/www/My Page #1.html", "spaces and a hash"},
        {"/www/index.html", "<html><a href=\"a.html\">a</a></html>\r\n"}};
    // The name with a space and a hash has to reach the host unaltered; in a URL, an unescaped
    // hash would cut the path short.
    for (const auto& [path, bytes] : files) EXPECT_EQ(ftp->FtpGetBytes(path), bytes) << path;
    EXPECT_EQ(server->Logins(), 1);
}

// The fault of a failed transfer, and the session afterwards.
TransferError FailedTransfer(const std::function<void()>& call) {
    try {
        call();
    } catch (const TransferError& error) {
        return error;
    }
    ADD_FAILURE() << "no TransferError raised";
    return TransferError(TransferFault::Other, 0, "", "");
}

TEST_F(CurlFtpTest, RefusedFileCarriesTheReplyAndKeepsTheSession) {
    auto server = StartServer();
    auto ftp = Client(*server);
    ftp->FtpConnect();
    // A file that does not exist and one that is denied look alike to the client: both are
    // answered with 550.
    for (const std::string path : {"/www/missing.html", "/www/locked.html"}) {
        const TransferError error = FailedTransfer([&] { ftp->FtpGetBytes(path); });
        EXPECT_EQ(error.Fault(), TransferFault::Refused) << path;
        EXPECT_EQ(error.Reply().substr(0, 4), "550 ") << path;
        EXPECT_EQ(ftp->FtpConnected(), 1);
    }
    // Retrieving a directory fails too, and the download after it proves that the session is still
    // usable.
    EXPECT_NE(ErrorNumber([&] { ftp->FtpGetBytes("/www/images/"); }), 0);
    EXPECT_EQ(ftp->FtpGetBytes("/www/My Page #1.html"), "spaces and a hash");
    EXPECT_EQ(server->Logins(), 1);
}

// A host that refuses or cuts every RETR: the fault says whether another try may help.
struct MisbehaviourCase {
    // Serves twice: as the fault the server is told to produce and, except for "short", as the
    // reply code expected in the error.
    const char* kind;
    TransferFault fault;
};

// Joins the site and the helpers of CurlFtpTest with a parameter for each case.
class MisbehavingHostTest : public CurlFtpTest,
                            public ::testing::WithParamInterface<MisbehaviourCase> {};

TEST_P(MisbehavingHostTest, RetrieveFailsWithTheFaultOfTheReply) {
    FtpServerOptions options;
    options.retrFault = std::string(GetParam().kind) + ":1";
    auto server = StartServer(options);
    auto ftp = Client(*server);
    ftp->FtpConnect();
    // The second round shows that the fault is reported the same way again, on the kept session or
    // on a new one.
    for (int i = 0; i < 2; ++i) {
        if (std::string(GetParam().kind) == "short") {
            // Half the file and 226: only the listed size can tell.
            EXPECT_EQ(ftp->FtpGetBytes("/www/big.bin"), m_big.substr(0, m_big.size() / 2));
        } else {
            const TransferError error = FailedTransfer([&] { ftp->FtpGetBytes("/www/big.bin"); });
            EXPECT_EQ(error.Fault(), GetParam().fault) << error.Description();
            EXPECT_EQ(error.Reply().substr(0, 3), GetParam().kind) << error.Description();
        }
        // A reconnect, where curl dropped the session, serves the next try.
        if (ftp->FtpConnected() != 1) ftp->FtpConnect();
        EXPECT_EQ(ftp->FtpConnected(), 1);
    }
}

// The replies 425, 426 and 450 to 452 count as transient, 500 and 530 do not. The fault in the
// "short" row is not compared, since that branch expects no error.
INSTANTIATE_TEST_SUITE_P(Replies, MisbehavingHostTest,
                         ::testing::Values(MisbehaviourCase{"425", TransferFault::Transient},
                                           MisbehaviourCase{"426", TransferFault::Transient},
                                           MisbehaviourCase{"450", TransferFault::Transient},
                                           MisbehaviourCase{"451", TransferFault::Transient},
                                           MisbehaviourCase{"452", TransferFault::Transient},
                                           MisbehaviourCase{"500", TransferFault::Other},
                                           MisbehaviourCase{"530", TransferFault::Other},
                                           MisbehaviourCase{"short", TransferFault::Other}),
                         [](const ::testing::TestParamInfo<MisbehaviourCase>& info) {
                             return std::string("reply_") + info.param.kind;
                         });

TEST_F(CurlFtpTest, UnlistableDirectoryRaisesAndKeepsTheSession) {
    auto server = StartServer();
    auto ftp = Client(*server);
    ftp->FtpConnect();
    // A denied folder and one that does not exist both raise, and neither costs the login.
    EXPECT_NE(ErrorNumber([&] { ftp->FtpList("/www/secret/"); }), 0);
    EXPECT_NE(ErrorNumber([&] { ftp->FtpList("/www/nothing/"); }), 0);
    EXPECT_EQ(ftp->FtpConnected(), 1);
    m_events.items.clear();
    ftp->FtpList("/www/images/");
    EXPECT_EQ(m_events.items.size(), 1u);
    EXPECT_EQ(server->Logins(), 1);
}

TEST_F(CurlFtpTest, DeletesByAbsolutePathOnly) {
    auto server = StartServer();
    auto ftp = Client(*server);
    ftp->FtpConnect();
    ftp->FtpList("/www/images/");  // a later relative DELE must not run in this directory
    // The path is absolute, so the directory listed just before has no influence on which file
    // goes.
    ftp->FtpDeleteFile("/www/old.html");
    EXPECT_FALSE(std::filesystem::exists(m_site.Path() / "www/old.html"));
    ftp->FtpRemoveDirectory("/www/emptydir/");
    EXPECT_FALSE(std::filesystem::exists(m_site.Path() / "www/emptydir"));
    EXPECT_TRUE(m_events.Saw("DELE /www/old.html"));
    // The slash at the end of the path given is taken off before the command is sent.
    EXPECT_TRUE(m_events.Saw("RMD /www/emptydir"));

    const auto before = m_events.lines.size();
    // A relative or empty path is rejected, and so is one with a line break, which would end the
    // first command and send the rest as a second DELE.
    for (const std::string path :
         {"www/index.html", "logo.gif", "", "/www/a\r\nDELE /www/index.html"})
        EXPECT_EQ(ErrorNumber([&] { ftp->FtpDeleteFile(path); }), common::errors::kInvalidArgument);
    EXPECT_EQ(m_events.lines.size(), before);  // nothing was sent
    EXPECT_TRUE(std::filesystem::exists(m_site.Path() / "www/index.html"));
    EXPECT_TRUE(std::filesystem::exists(m_site.Path() / "www/images/logo.gif"));

    const auto refused = Failure([&] { ftp->FtpDeleteFile("/www/gone.html"); });
    // A refused delete surfaces as curl's error for a failed quote command, with the host's reply
    // in the description.
    EXPECT_EQ(refused.Number(), CURLE_QUOTE_ERROR);
    EXPECT_NE(refused.Description().find("550 "), std::string::npos);
    EXPECT_EQ(ftp->FtpConnected(), 1);
    EXPECT_NE(ErrorNumber([&] { ftp->FtpRemoveDirectory("/www/images/"); }), 0);  // not empty
    EXPECT_TRUE(std::filesystem::exists(m_site.Path() / "www/images/logo.gif"));
    ftp->FtpDisconnect();
    EXPECT_EQ(ftp->FtpConnected(), 0);
}

TEST_F(CurlFtpTest, WrongPasswordAndRefusedPortRaiseWithoutConnection) {
    auto server = StartServer();
    auto ftp = Client(*server);
    ftp->SetFtpPassword("wrong");
    const auto denied = Failure([&] { ftp->FtpConnect(); });
    EXPECT_EQ(denied.Number(), CURLE_LOGIN_DENIED);
    // The description may end up in a log or on a screen, so the password must not appear in it.
    EXPECT_EQ(denied.Description().find("wrong"), std::string::npos);
    EXPECT_EQ(ftp->FtpConnected(), 0);
    EXPECT_TRUE(m_events.Saw("530 "));
    EXPECT_EQ(server->Logins(), 0);
    // A request without a connection raises at once instead of logging in by itself; the login
    // count stays at 0.
    EXPECT_EQ(ErrorNumber([&] { ftp->FtpList("/www/"); }), CURLE_COULDNT_CONNECT);
    EXPECT_EQ(server->Logins(), 0);

    ftp->SetFtpPort(static_cast<std::int16_t>(testsupport::RefusedPort()));
    // A port where nothing listens is told apart from a refused login by the error number.
    EXPECT_EQ(ErrorNumber([&] { ftp->FtpConnect(); }), CURLE_COULDNT_CONNECT);
    EXPECT_EQ(ftp->FtpConnected(), 0);
    ftp->FtpDisconnect();  // harmless without a connection
}

TEST_F(CurlFtpTest, ServerStoppedMidSessionEndsTheConnection) {
    auto server = StartServer();
    auto ftp = Client(*server);
    ftp->FtpConnect();
    ftp->FtpList("/www/");
    server->Stop();
    // The closed connection may take a moment to be noticed, so the check is repeated for up to 50
    // * 20 ms, one second.
    for (int i = 0; i < 50 && ftp->FtpConnected() == 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ftp->FtpConnected(), 0);
    EXPECT_NE(ErrorNumber([&] { ftp->FtpList("/www/images/"); }), 0);
    EXPECT_NE(ErrorNumber([&] { ftp->FtpGetBytes("/www/index.html"); }), 0);
    // Disconnecting after the host has gone must not raise.
    ftp->FtpDisconnect();
}

TEST_F(CurlFtpTest, ServerDyingDuringACommandRaises) {
    FtpServerOptions options;
    // The first download succeeds and the server dies at the second RETR, in the middle of a
    // working session.
    options.dieOn = "RETR:2";
    auto server = StartServer(options);
    auto ftp = Client(*server);
    ftp->FtpConnect();
    ftp->FtpGetBytes("/www/index.html");
    EXPECT_NE(ErrorNumber([&] { ftp->FtpGetBytes("/www/big.bin"); }), 0);
    EXPECT_EQ(ftp->FtpConnected(), 0);
}

// A stalled host fails the one operation within the limits.
struct StallCase {
    const char* mode;
    const char* operation;
};

void PrintTo(const StallCase& c, std::ostream* os) { *os << c.mode << " " << c.operation; }

// The operation a stall case names: connect, list or get.
void RunOperation(CurlFtp& ftp, const std::string& operation) {
    // A name that matches none of the three does nothing, and the missing error then fails the
    // test.
    if (operation == "connect") ftp.FtpConnect();
    if (operation == "list") ftp.FtpList("/www/");
    if (operation == "get") ftp.FtpGetBytes("/www/big.bin");
}

class CurlFtpStallTest : public CurlFtpTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(CurlFtpStallTest, FailsWithinTheLimits) {
    auto server = StartServer();
    FtpLimits limits;
    // With 2 seconds for each limit, the test can wait a stall out and still stay far below the
    // bound of 20.
    limits.connectSeconds = 2;
    limits.responseSeconds = 2;
    limits.lowSpeedSeconds = 2;
    auto ftp = Client(*server, limits);
    const std::string operation = GetParam().operation;
    // A listing or download needs a finished login, so the stall begins after it; a connect has to
    // meet a server that already hangs.
    if (operation != "connect") ftp->FtpConnect();
    server->Stall(GetParam().mode);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_NE(ErrorNumber([&] { RunOperation(*ftp, operation); }), 0);
    // Generous bound: the point is that the call returns instead of hanging.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

INSTANTIATE_TEST_SUITE_P(Stalls, CurlFtpStallTest,
                         ::testing::Values(StallCase{"greeting", "connect"},
                                           StallCase{"silent", "list"}, StallCase{"data", "list"},
                                           StallCase{"silent", "get"}, StallCase{"data", "get"}),
                         [](const ::testing::TestParamInfo<StallCase>& info) {
                             return std::string(info.param.mode) + "_" + info.param.operation;
                         });

TEST_F(CurlFtpTest, AFailingEventHandlerEndsTheCallWithItsError) {
    // Only DirItem is replaced: dialogue lines are still recorded, which is why this recorder
    // needs its client pointer as well.
    struct Throwing : Recorder {
        void DirItem(const std::string&) override { throw std::logic_error("handler failed"); }
    } events;
    auto server = StartServer();
    auto ftp = Client(*server);
    events.ftp = ftp.get();
    ftp->SetEvents(&events);
    ftp->FtpConnect();
    // The handler's exception has to arrive with its own type, not converted into a RunError.
    EXPECT_THROW(ftp->FtpList("/www/"), std::logic_error);
    ftp->SetEvents(&m_events);
    // The failed listing leaves the session usable, and the items of the next one go to the other
    // recorder.
    ftp->FtpList("/www/images/");
    EXPECT_EQ(m_events.items.size(), 1u);
}

TEST_F(CurlFtpTest, RefusalsCarryTheHostsReply) {
    auto server = StartServer();
    auto ftp = Client(*server);
    ftp->FtpConnect();
    const std::string listing = Failure([&] { ftp->FtpList("/www/secret/"); }).Description();
    EXPECT_NE(listing.find("550 Permission denied."), std::string::npos) << listing;
    // The error must quote the reply to the listing and must not mention a download, which was not
    // asked for.
    EXPECT_EQ(listing.find("RETR"), std::string::npos) << listing;
    const std::string file = Failure([&] { ftp->FtpGetBytes("/www/locked.html"); }).Description();
    EXPECT_NE(file.find("550 Permission denied."), std::string::npos) << file;
    EXPECT_EQ(ftp->FtpConnected(), 1);
}

TEST_F(CurlFtpTest, ATimedOutReplyEndsTheSession) {
    auto server = StartServer();
    FtpLimits limits;
    limits.responseSeconds = 1;
    auto ftp = Client(*server, limits);
    ftp->FtpConnect();
    server->Stall("silent");
    EXPECT_NE(ErrorNumber([&] { ftp->FtpList("/www/"); }), 0);
    server->Unstall();
    // The late reply would answer the next command: the session is over.
    EXPECT_EQ(ftp->FtpConnected(), 0);
    // Even with the server answering again, no new login happens behind the caller's back;
    // FtpConnect would have to be called first.
    EXPECT_NE(ErrorNumber([&] { ftp->FtpList("/www/"); }), 0);
}

// The stop flag ends a stalled connect, listing or transfer within a second.
class CurlFtpStopTest : public CurlFtpTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(CurlFtpStopTest, StopEndsTheCallWithinASecond) {
    auto server = StartServer();
    auto ftp = Client(*server);
    std::atomic<bool> stop{false};
    // The flag is handed over before connecting, so it covers the connect case too.
    ftp->SetStopFlag(&stop);
    const std::string operation = GetParam().operation;
    if (operation != "connect") ftp->FtpConnect();
    server->Stall(GetParam().mode);
    std::thread stopper([&] {
        // The delay lets the call get stuck first, so that the flag interrupts a running operation
        // rather than one about to start.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.store(true);
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_NE(ErrorNumber([&] { RunOperation(*ftp, operation); }), 0);
    const auto took = std::chrono::steady_clock::now() - started;
    // The thread has to be joined before it goes out of scope, since destroying a joinable
    // std::thread ends the program.
    stopper.join();
    // The bound is made of the 300 ms before the flag is set and the second allowed for noticing
    // it.
    EXPECT_LT(took, std::chrono::milliseconds(1300));
    // A stopped operation leaves the dialogue at an unknown point, so the session is given up with
    // it.
    EXPECT_EQ(ftp->FtpConnected(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stalls, CurlFtpStopTest,
                         ::testing::Values(StallCase{"greeting", "connect"},
                                           StallCase{"silent", "list"}, StallCase{"trickle", "get"},
                                           StallCase{"data", "get"}),
                         [](const ::testing::TestParamInfo<StallCase>& info) {
                             return std::string(info.param.mode) + "_" + info.param.operation;
                         });

// A hostile host that sends without end has the transfer cut off with a message that says so.
struct HostileCase {
    // The kind is passed to the server and also selects the call: "endless-retr" leads to a
    // download, the others to a listing.
    const char* kind;
    const char* text;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.kind; }

class CurlFtpHostileTest : public CurlFtpTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(CurlFtpHostileTest, EndlessAnswersAreCutOff) {
    FtpServerOptions options;
    options.hostile = GetParam().kind;
    auto server = StartServer(options);
    auto ftp = Client(*server);
    // This is 4194304 bytes, the number quoted in the expected messages.
    ftp->SetTransferMaximum(4 * 1024 * 1024);
    ftp->FtpConnect();
    const TransferError error = FailedTransfer([&] {
        if (options.hostile == "endless-retr")
            ftp->FtpGetBytes("/www/index.html");
        else
            ftp->FtpList("/www/");
    });
    EXPECT_NE(error.Description().find(GetParam().text), std::string::npos) << error.Description();
    EXPECT_EQ(error.Fault(), TransferFault::TooLarge);
    // Lines may be delivered before the limit strikes, but their number stays bounded: 60000 lines
    // within 4194304 bytes would be about 70 bytes each.
    EXPECT_LT(m_events.items.size(), 60000u);
}

// A line without an end is cut at 65536 bytes, long before the total reaches 4194304, so it gets
// its own message under the same fault.
INSTANTIATE_TEST_SUITE_P(
    Hosts, CurlFtpHostileTest,
    ::testing::Values(
        HostileCase{"endless-retr",
                    "the host sent more than 4194304 bytes for /www/index.html (TRANSFER_MAXIMUM)"},
        HostileCase{"endless-list",
                    "the host sent more than 4194304 bytes for /www/ (TRANSFER_MAXIMUM)"},
        HostileCase{"endless-line",
                    "a listing line of /www/ runs past 65536 bytes without a line end"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) {
        std::string name = info.param.kind;
        // GoogleTest accepts letters, digits and underscores in these names, so "endless-retr"
        // becomes "endless_retr".
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

}  // namespace
}  // namespace zentrel::platform
