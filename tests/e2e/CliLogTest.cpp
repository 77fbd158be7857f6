#include <sys/file.h>

#include "CliFixture.h"
#include "platform/FileDescriptor.h"

namespace zentrel::e2e {
namespace {

// Another process writing Zentrel.log holds its lock: a run beside it neither empties that log
// nor writes into it, and says where its own log goes.
TEST_F(Cli, ARunBesideAnotherKeepsToALogOfItsOwn) {
    fs::create_directories(home);
    const fs::path log = home / "Zentrel.log";
    std::ofstream(log, std::ios::binary) << "another run\r\n";
    const platform::FileDescriptor held(::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    ASSERT_TRUE(held);
    ASSERT_EQ(::flock(held.Get(), LOCK_EX | LOCK_NB), 0);

    const ProcessResult r = Run({"check", Page("index.html"), "--set", "LOG_FILE=1"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(Read(log), "another run\r\n");
    const std::string said = "Zentrel.log is in use by another run: this run logs to ";
    const std::size_t at = r.err.find(said);
    ASSERT_NE(at, std::string::npos) << r.err;
    const std::size_t from = at + said.size();
    const fs::path own = r.err.substr(from, r.err.find_first_of("\r\n", from) - from);
    EXPECT_EQ(own.parent_path(), home);
    const std::string ownLog = Read(own);
    EXPECT_EQ(ownLog.rfind(said + own.string() + "\r\n", 0), 0u) << ownLog;
    EXPECT_NE(ownLog.find("Zentrel Finished\r\n"), std::string::npos) << ownLog;
}

}  // namespace
}  // namespace zentrel::e2e
