// A host that refuses or cuts downloads: a run ends finished with the lists of a local run, or
// aborted with the host's reason, never finished with a file that exists listed as broken or
// unused.
#include <gtest/gtest.h>

#include <algorithm>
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

struct FaultCase {
    /// What each faulty RETR gets (see FtpServerOptions::retrFault).
    const char* kind;
    /// Another try may help.
    bool transient;
    /// The message that names the reason of an aborted run.
    const char* reason;
    int connections;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.kind << " on " << c.connections << " connections";
}

class DownloadOutcomesTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        fs::copy(fs::path(ZENTREL_FIXTURES_DIR) / "remote/site", m_host.Path(),
                 fs::copy_options::recursive);
        RemoteRun local(m_localData.Path());
        ASSERT_EQ(local.Local(m_host.Path() / "www/index.html"), RunOutcome::Finished);
        m_localLists = std::make_unique<SevenLists>(local.program, m_host.Path().string());
    }

    std::unique_ptr<FtpServer> Server(const std::string& fault) const {
        FtpServerOptions options;
        options.root = m_host.Path();
        options.retrFault = fault;
        options.seed = 7;
        return std::make_unique<FtpServer>(options);
    }

    TempFolder m_host;
    TempFolder m_localData;
    std::unique_ptr<SevenLists> m_localLists;
};

TEST_P(DownloadOutcomesTest, EveryRunEndsWithTheLocalListsOrAbortedWithTheReason) {
    const FaultCase& c = GetParam();
    const auto server = Server(std::string(c.kind) + ":0.3");
    int finished = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        TempFolder data;
        RemoteRun run(data.Path());
        run.program.options.FTP_CONNECTIONS = static_cast<std::int16_t>(c.connections);
        const RunOutcome outcome = run.Remote(*server, "/www/index.html");
        const std::string messages = ::testing::PrintToString(run.view.messages);
        if (outcome == RunOutcome::Finished) {
            ++finished;
            EXPECT_EQ(SevenLists(run.program, ""), *m_localLists) << messages;
            continue;
        }
        ASSERT_EQ(outcome, RunOutcome::Aborted) << messages;
        EXPECT_TRUE(run.PostedStartingWith(c.reason)) << messages;
        EXPECT_TRUE(run.PostedStartingWith("Unable to retrieve /www/")) << messages;
        EXPECT_TRUE(run.Posted("Zentrel Aborted"));
    }
    // A try again mends nearly every transient fault; a reply that is not one ends nearly
    // every run.
    if (c.transient) {
        EXPECT_GT(finished, 10);
    } else {
        EXPECT_LT(finished, 10);
    }
}

TEST_P(DownloadOutcomesTest, AFaultThatPersistsAbortsTheRunWithTheReason) {
    const FaultCase& c = GetParam();
    const auto server = Server(std::string(c.kind) + ":1");
    TempFolder data;
    RemoteRun run(data.Path());
    run.program.options.FTP_CONNECTIONS = static_cast<std::int16_t>(c.connections);
    EXPECT_EQ(run.Remote(*server, "/www/index.html"), RunOutcome::Aborted);
    const std::string messages = ::testing::PrintToString(run.view.messages);
    EXPECT_TRUE(run.PostedStartingWith(c.reason)) << messages;
    // The last word before the end names the reason, the host's reply where it gave one.
    const std::string kind = c.kind;
    EXPECT_TRUE(run.PostedStartingWith(
        std::string(c.transient ? "Unable to retrieve /www/index.html after 4 tries ("
                                : "Unable to retrieve /www/index.html (") +
        (kind == "short" ? "the host sent " : kind + " ")))
        << messages;
    EXPECT_FALSE(run.Posted("Zentrel Finished"));
    EXPECT_TRUE(run.program.InvalidReferences.Empty());
}

constexpr const char* kShort = "Error the host sent ";

INSTANTIATE_TEST_SUITE_P(
    Faults, DownloadOutcomesTest,
    ::testing::Values(FaultCase{"425", true, "Error Retrieve refused: 425 ", 1},
                      FaultCase{"426", true, "Error Retrieve refused: 426 ", 1},
                      FaultCase{"450", true, "Error Retrieve refused: 450 ", 1},
                      FaultCase{"451", true, "Error Retrieve refused: 451 ", 1},
                      FaultCase{"452", true, "Error Retrieve refused: 452 ", 1},
                      FaultCase{"short", true, kShort, 1},
                      FaultCase{"500", false, "Error Retrieve refused: 500 ", 1},
                      FaultCase{"530", false, "Error Retrieve refused: 530 ", 1},
                      FaultCase{"425", true, "Error Retrieve refused: 425 ", 4},
                      FaultCase{"426", true, "Error Retrieve refused: 426 ", 4},
                      FaultCase{"short", true, kShort, 4},
                      FaultCase{"530", false, "Error Retrieve refused: 530 ", 4}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        return std::string(info.param.kind) + "_on_" + std::to_string(info.param.connections);
    });

}  // namespace
}  // namespace zentrel::remote_test
