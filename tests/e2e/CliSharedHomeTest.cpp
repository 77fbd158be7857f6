// Two remote checks at once under one data folder (two CI jobs, the desktop beside a script):
// each gives exactly the lists it gives alone.

#include <cstdlib>
#include <thread>

#include "CliFixture.h"
#include "support/Servers.h"
#include "support/Vsftpd.h"

namespace {

using namespace zentrel::e2e;
using zentrel::testsupport::FtpServer;
using zentrel::testsupport::FtpServerOptions;
using zentrel::testsupport::VsftpdOptions;
using zentrel::testsupport::VsftpdServer;

// Each test generates two different sites, serves each from a server of its own, and hands both
// logins to ExpectSoloListsTogether. Check turns one run into a comparable string; home is the
// data folder its runs have in common.
class CliSharedHome : public Cli {
protected:
    /// The JSON report of a check of host's /www/index.html, without the run's messages (they
    /// name the log a second run writes to).
    std::string Check(const Login& host, int connections) {
        // The page is fixed, so the server's root must hold the site in a folder www, as Site lays
        // it out.
        std::vector<std::string> args = {"check", "/www/index.html", "--format",
                                         "json",  "--quiet",         "--password-stdin"};
        for (const std::string& set : std::vector<std::string>{
                 "HOST_NAME=127.0.0.1", "HOST_PORT=" + std::to_string(host.port),
                 "USER_NAME=" + host.user, "FTP_CONNECTIONS=" + std::to_string(connections)})
            args.insert(args.end(), {"--set", set});
        const ProcessResult r = Run(args, host.password + "\n");
        EXPECT_EQ(r.status, 1) << r.err;
        std::string json = r.out;
        // Cuts from the line break before the messages up to the one that ends their line, so the
        // rest of the report stays in place. This relies on the messages being written on a single
        // line.
        const std::size_t messages = json.find("\n  \"messages\":");
        if (messages != std::string::npos)
            json.erase(messages, json.find('\n', messages + 1) - messages);
        return json;
    }

    /// A generated site in folder/www.
    std::filesystem::path Site(const std::string& folder, const std::string& shape) {
        const std::string command = "/usr/bin/python3 " + std::string(ZENTREL_SOURCE_DIR) +
                                    "/bench/make_site.py " + (root / folder / "www").string() +
                                    " " + shape + " >/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        // The folder above www is returned, since that is what becomes the server's root.
        return root / folder;
    }

    /// Checks each host alone, then both at once twenty times on 1 and on 4 connections.
    void ExpectSoloListsTogether(const Login& first, const Login& second) {
        for (const int connections : {1, 4}) {
            const std::string soloFirst = Check(first, connections);
            const std::string soloSecond = Check(second, connections);
            // If both sites gave the same list, a run that picked up the other's data would go
            // unnoticed.
            ASSERT_NE(soloFirst, soloSecond);
            // Two runs that stopped in the same way would also compare equal, so the baseline has
            // to be a finished check.
            ASSERT_NE(soloFirst.find("\"outcome\": \"finished\""), std::string::npos) << soloFirst;
            for (int round = 0; round < 20; ++round) {
                std::string together;
                // The thread writes together, which is read only after join. The check in between
                // must not be an ASSERT: returning early would destroy a thread that is still
                // joinable, and that terminates the whole program.
                std::thread other([&] { together = Check(second, connections); });
                EXPECT_EQ(Check(first, connections), soloFirst) << round;
                other.join();
                EXPECT_EQ(together, soloSecond) << round;
            }
        }
    }

    // The shapes differ in all four numbers, which keeps the two solo lists apart.
    static constexpr const char* kFirstShape = "--files 200 --pages 60 --dirs 4 --size 1000";
    static constexpr const char* kSecondShape = "--files 90 --pages 25 --dirs 3 --size 5000";
};

TEST_F(CliSharedHome, TwoRemoteRunsAtOnceGiveTheirSoloLists) {
    FtpServerOptions firstOptions, secondOptions;
    // The roots are filled in before the servers are constructed from these options.
    firstOptions.root = Site("first", kFirstShape);
    secondOptions.root = Site("second", kSecondShape);
    const FtpServer first(firstOptions), second(secondOptions);
    ExpectSoloListsTogether({first.Port(), firstOptions.user, firstOptions.password},
                            {second.Port(), secondOptions.user, secondOptions.password});
}

TEST_F(CliSharedHome, TwoRemoteRunsAtOnceOnVsftpdGiveTheirSoloLists) {
    // The same comparison against vsftpd; here the login comes from the server objects, not from
    // the options.
    VsftpdOptions firstOptions, secondOptions;
    firstOptions.root = Site("first", kFirstShape);
    secondOptions.root = Site("second", kSecondShape);
    const VsftpdServer first(firstOptions), second(secondOptions);
    ExpectSoloListsTogether({first.Port(), first.User(), first.Password()},
                            {second.Port(), second.User(), second.Password()});
}

}  // namespace
