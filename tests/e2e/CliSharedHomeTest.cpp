// Two remote checks at once under one data folder (two CI jobs, the desktop beside a script):
// each gives exactly the lists it gives alone.

#include <cstdlib>
#include <thread>

#include "CliFixture.h"
#include "support/Servers.h"

namespace {

using namespace zentrel::e2e;
using zentrel::testsupport::FtpServer;
using zentrel::testsupport::FtpServerOptions;

class CliSharedHome : public Cli {
protected:
    /// The JSON report of a check of host's /www/index.html, without the run's messages (they
    /// name the log a second run writes to).
    std::string Check(const FtpServer& host, int connections) {
        std::vector<std::string> args = {"check", "/www/index.html", "--format",
                                         "json",  "--quiet",         "--password-stdin"};
        for (const std::string& set : std::vector<std::string>{
                 "HOST_NAME=127.0.0.1", "HOST_PORT=" + std::to_string(host.Port()),
                 "USER_NAME=" + host.Options().user,
                 "FTP_CONNECTIONS=" + std::to_string(connections)})
            args.insert(args.end(), {"--set", set});
        const ProcessResult r = Run(args, host.Options().password + "\n");
        EXPECT_EQ(r.status, 1) << r.err;
        std::string json = r.out;
        const std::size_t messages = json.find("\n  \"messages\":");
        if (messages != std::string::npos)
            json.erase(messages, json.find('\n', messages + 1) - messages);
        return json;
    }

    std::unique_ptr<FtpServer> Host(const std::string& folder, const std::string& shape) {
        const std::string command = "/usr/bin/python3 " + std::string(ZENTREL_SOURCE_DIR) +
                                    "/bench/make_site.py " + (root / folder / "www").string() +
                                    " " + shape + " >/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        FtpServerOptions options;
        options.root = root / folder;
        return std::make_unique<FtpServer>(options);
    }
};

TEST_F(CliSharedHome, TwoRemoteRunsAtOnceGiveTheirSoloLists) {
    const auto first = Host("first", "--files 200 --pages 60 --dirs 4 --size 1000");
    const auto second = Host("second", "--files 90 --pages 25 --dirs 3 --size 5000");
    for (const int connections : {1, 4}) {
        const std::string soloFirst = Check(*first, connections);
        const std::string soloSecond = Check(*second, connections);
        ASSERT_NE(soloFirst, soloSecond);
        ASSERT_NE(soloFirst.find("\"outcome\": \"finished\""), std::string::npos) << soloFirst;
        for (int round = 0; round < 20; ++round) {
            std::string together;
            std::thread other([&] { together = Check(*second, connections); });
            EXPECT_EQ(Check(*first, connections), soloFirst) << round;
            other.join();
            EXPECT_EQ(together, soloSecond) << round;
        }
    }
}

}  // namespace
