// The limits the program sets on a host's transfers: a page past TRANSFER_MAXIMUM is that page's
// failure, a listing past a limit or a transfer below the low-speed floor ends the run with
// that reason, not as a lost connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "RemoteRun.h"
#include "SevenLists.h"

namespace zentrel::remote_test {
namespace {

namespace fs = std::filesystem;
using scan::RunOutcome;
using testsupport::FtpServer;
using testsupport::FtpServerOptions;
using testsupport::TempFolder;

// Runs the program against an FTP server that sends too much or too slowly, once over one
// connection and once over four. Run starts a new server on a copy of the fixture site, and the
// tests then read the outcome, the messages and the lists left in the program. The text below is
// the report of a lost connection, which must not appear when a limit was the real cause.
constexpr const char* kLost = "Lost the connection to 127.0.0.1 - Aborting";

class TransferLimitsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        fs::copy(fs::path(ZENTREL_FIXTURES_DIR) / "remote/site", m_host.Path(),
                 fs::copy_options::recursive);
    }

    // Takes the options by value, since it fills in root itself. The server lives only as long as
    // this call, so a test can look only at what the run recorded.
    RunOutcome Run(RemoteRun& run, FtpServerOptions options) {
        options.root = m_host.Path();
        FtpServer server(options);
        run.program.options.FTP_CONNECTIONS = static_cast<std::int16_t>(GetParam());
        return run.Remote(server, "/www/index.html");
    }

    TempFolder m_host;
    TempFolder m_data;
};

TEST_P(TransferLimitsTest, APageLargerThanTheMaximumIsUnreadableAndTheRunGoesOn) {
    // The 100000 spaces take the page past the limit of 65536 bytes set below.
    m_host.Write("www/about.html", "<img src=\"images/bg.gif\">" + std::string(100000, ' '));
    RemoteRun run(m_data.Path());
    run.program.options.TRANSFER_MAXIMUM = common::kLowestTransferMaximum;
    ASSERT_EQ(Run(run, {}), RunOutcome::Finished) << ::testing::PrintToString(run.view.messages);
    EXPECT_TRUE(
        run.Posted("Error the host sent more than 65536 bytes for /www/about.html "
                   "(TRANSFER_MAXIMUM)"));
    EXPECT_FALSE(run.Posted(kLost));
    const auto& invalid = run.program.InvalidReferences.Items();
    EXPECT_NE(std::find(invalid.begin(), invalid.end(), "/www/about.html"), invalid.end());
    EXPECT_EQ(run.program.InvalidReasons["/www/about.html"], "larger than TRANSFER_MAXIMUM");
    // The page could not be read but is still referenced, so it must be listed as invalid and not
    // as unused.
    const auto& unused = run.program.UnusedList.Items();
    EXPECT_EQ(std::find(unused.begin(), unused.end(), "/www/about.html"), unused.end());
    // The pages after it were read on the connection it cut.
    EXPECT_TRUE(run.Posted("Retrieving /www/docs/guide.html"));
}

struct ListingCase {
    // Passed to the server as FtpServerOptions::hostile to choose how its listing misbehaves.
    const char* hostile;
    std::int64_t maximum;
    const char* message;
};

// The maximum decides which limit is met first. The endless line gets 4 MiB, so the limit of 65536
// bytes for one line ends it long before the total does; the endless list gets 65536 bytes in
// total, so TRANSFER_MAXIMUM ends it.
TEST_P(TransferLimitsTest, AListingPastALimitAbortsWithThatReason) {
    for (const ListingCase& c :
         {ListingCase{"endless-line", 4 * 1024 * 1024,
                      "Error a listing line of /www/ runs past 65536 bytes without a line end"},
          ListingCase{"endless-list", common::kLowestTransferMaximum,
                      "Error the host sent more than 65536 bytes for /www/ (TRANSFER_MAXIMUM)"}}) {
        // Each case has its own data folder, so nothing written by the first run reaches the
        // second.
        TempFolder data;
        RemoteRun run(data.Path());
        run.program.options.TRANSFER_MAXIMUM = c.maximum;
        FtpServerOptions options;
        options.hostile = c.hostile;
        EXPECT_EQ(Run(run, options), RunOutcome::Aborted) << c.hostile;
        EXPECT_TRUE(run.Posted(c.message)) << ::testing::PrintToString(run.view.messages);
        EXPECT_FALSE(run.Posted(kLost)) << c.hostile;
    }
}

// At two bytes a second, a window of 2 s brings about 4 bytes where 1024 are needed, so the run
// must give up although data still arrives.
TEST_P(TransferLimitsTest, ATransferBelowTheLowSpeedFloorIsAStalledHost) {
    RemoteRun run(m_data.Path());
    FtpServerOptions options;
    // Two bytes a second, for ever: the old floor of one byte a second never cut it.
    options.stallOn = "RETR:3:drip";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(run, options), RunOutcome::Aborted);
    // Far above the 2 s window, to allow for a slow machine, yet it fails a run that keeps waiting
    // on the drip.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_TRUE(
        run.PostedStartingWith("Error The host stalled: less than 1024 bytes in 2 s for /www/"))
        << ::testing::PrintToString(run.view.messages);
    EXPECT_FALSE(run.Posted(kLost));
    EXPECT_TRUE(run.Posted("Zentrel Aborted"));
    // An aborted run has not read every page, so files named only in the unread ones would wrongly
    // count as unused; the list must stay empty.
    EXPECT_TRUE(run.program.UnusedList.Empty());
}

INSTANTIATE_TEST_SUITE_P(Connections, TransferLimitsTest, ::testing::Values(1, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "on_" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace zentrel::remote_test
