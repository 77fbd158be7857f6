// The network module is loaded by the first run that needs the network, not by every start.

#include "CliFixture.h"

namespace {

using namespace zentrel::e2e;
namespace fs = std::filesystem;

TEST_F(Cli, LocalRunNeedsNoNetworkModuleAndARemoteOneSaysWhenItIsMissing) {
    // The program alone, without the module that sits beside it in the build.
    const fs::path alone = root / "bin" / "zentrel-cli";
    fs::create_directories(alone.parent_path());
    fs::copy_file(ZENTREL_CLI, alone);
    const std::vector<std::string> home = {"--home", (root / "home").string()};

    std::vector<std::string> local = home;
    local.insert(local.end(), {"check", "--quiet", Page("index.html")});
    const ProcessResult localRun = RunProcess(alone.string(), local);
    EXPECT_EQ(localRun.status, 1) << localRun.err;
    EXPECT_NE(localRun.out.find("Invalid References Listing"), std::string::npos);

    std::vector<std::string> remote = home;
    remote.insert(remote.end(), {"check", "--quiet", "/index.html", "--set", "HOST_NAME=127.0.0.1",
                                 "--set", "HOST_PORT=9"});
    const ProcessResult remoteRun = RunProcess(alone.string(), remote);
    EXPECT_EQ(remoteRun.status, 3);
    EXPECT_NE(remoteRun.err.find("Cannot load the network module zentrel-network.so: " +
                                 (alone.parent_path() / "zentrel-network.so").string()),
              std::string::npos)
        << remoteRun.err;

    // Beside it, the module is loaded, and the run fails at the closed port instead.
    fs::copy_file(fs::path(ZENTREL_CLI).parent_path() / "zentrel-network.so",
                  alone.parent_path() / "zentrel-network.so");
    const ProcessResult connected = RunProcess(alone.string(), remote);
    EXPECT_EQ(connected.status, 3);
    EXPECT_EQ(connected.err.find("network module"), std::string::npos) << connected.err;
    EXPECT_NE(connected.err.find("connect"), std::string::npos) << connected.err;
}

}  // namespace
