#include "CliFixture.h"
#include "support/Numbered.h"
#include "support/Servers.h"

namespace {

using namespace zentrel::e2e;
using zentrel::testsupport::FtpServer;
using zentrel::testsupport::FtpServerOptions;

// A chain of image-map files, each naming the next, read without the chain's depth on the
// stack, in both modes. Remote mode fetches each map over FTP, so its chain is shorter; a
// reading by recursion overflowed the stack at either length (the longer one also in an
// optimised build).
class CliMapChain : public Cli {
protected:
    void MakeChain(int maps) {
        mapCount = maps;
        chain = root / "chain";
        fs::create_directories(chain);
        std::ofstream(chain / "index.html") << "<a href=\"m0.map\"><img src=\"nav.gif\" ismap></a>";
        std::ofstream(chain / "nav.gif") << "GIF";
        for (int i = 0; i < mapCount; ++i) {
            std::ofstream map(chain / (zentrel::test::Numbered("m", i) + ".map"), std::ios::binary);
            if (i + 1 < mapCount) map << "rect m" << i + 1 << ".map 0,0 1,1\r\n";
            map << "rect end" << i << ".html 0,0 1,1\r\n";
        }
        std::ofstream(chain / (zentrel::test::Numbered("end", mapCount - 1) + ".html")) << "x";
    }

    /// Checks the run's lists: every map and the last page are used, and the pages that the
    /// other maps name are missing.
    void Expect(const ProcessResult& r, const std::string& prefix) {
        ASSERT_EQ(r.status, 1) << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
        EXPECT_NE(r.out.find("\"outcome\": \"finished\""), std::string::npos);
        EXPECT_NE(r.out.find("\"UnusedList\": []"), std::string::npos);
        const std::size_t invalid = r.out.find("\"InvalidReferences\": [");
        ASSERT_NE(invalid, std::string::npos);
        const std::string last =
            "\"" + prefix + zentrel::test::Numbered("end", mapCount - 1) + ".html\"";
        EXPECT_NE(r.out.find("\"" + prefix + "end0.html\"", invalid), std::string::npos);
        EXPECT_EQ(r.out.find(last, invalid), std::string::npos);
    }

    int mapCount = 0;
    fs::path chain;
};

TEST_F(CliMapChain, LocalMode) {
    MakeChain(15000);
    const ProcessResult r = Run({"check", (chain / "index.html").string(), "--set",
                                 "LIST_MAXIMUM=100000", "--format", "json"});
    Expect(r, chain.string() + "/");
}

TEST_F(CliMapChain, RemoteMode) {
    MakeChain(6700);
    FtpServerOptions options;
    options.root = chain;
    FtpServer server(options);
    const ProcessResult r =
        Run({"check", "/index.html", "--set", "HOST_NAME=127.0.0.1", "--set",
             "HOST_PORT=" + std::to_string(server.Port()), "--set", "USER_NAME=" + options.user,
             "--password-stdin", "--format", "json"},
            options.password + "\n");
    Expect(r, "/");
}

}  // namespace
