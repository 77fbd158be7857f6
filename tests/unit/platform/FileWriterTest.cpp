/*
 * Checks what FileWriter, ReplaceFile and CheckWritable leave on disk, using real files, links and
 * devices. New content goes to a file beside the target and takes its place when Close succeeds,
 * so a dropped or failed write must leave the old content and no stray file. Devices are the
 * exception and are written directly. Failures are expected as RunError, with a number and a
 * description made of the system's text and the path.
 */
#include "platform/FileWriter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include "common/RunError.h"
#include "support/RaisedError.h"
#include "support/TempFolder.h"

namespace zentrel::platform {
namespace {

namespace fs = std::filesystem;
using testsupport::RaisedError;
using testsupport::TempFolder;

// Sorted because directory_iterator gives no fixed order. Tests compare the whole list, so a
// leftover temporary file shows up as an extra name.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Close is what puts the content in place and reports a failed write. A writer destroyed without
// it leaves the target as it was.
void Write(const fs::path& path, Links links, const std::string& bytes) {
    FileWriter writer(path, links);
    writer.Stream() << bytes;
    writer.Close();
}

// GoogleTest builds a new fixture for each test, so each starts with its own folder.
class FileWriterTest : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(FileWriterTest, PassesEveryByteOverALongerOldContent) {
    // More than its buffer holds, with a NUL byte.
    std::string bytes(200000, 'x');
    bytes[7] = '\0';
    // The old content is 100000 bytes longer than the new, so a write that failed to shorten the
    // file would leave a tail of 'o'.
    const fs::path report = folder.Write("report.txt", std::string(300000, 'o'));
    Write(report, Links::Follow, bytes);
    EXPECT_EQ(TempFolder::Read(report), bytes);
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"report.txt"});
}

// The earlier file is whole until the new one is: the writer fills a file beside it.
TEST_F(FileWriterTest, AFailedOrUnfinishedWriteLeavesTheEarlierFile) {
    const fs::path report = folder.Write("report.txt", "earlier report\r\n");
    {
        FileWriter dropped(report, Links::Follow);
        dropped.Stream() << std::string(100000, 'n');
        // Read while the writer is still open and has taken 100000 bytes: none of them may show
        // under the final name yet.
        EXPECT_EQ(TempFolder::Read(report), "earlier report\r\n");
    }
    EXPECT_EQ(TempFolder::Read(report), "earlier report\r\n");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"report.txt"});

    // A file size limit makes the disk full for one child process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ would kill the child. Ignored, it lets the write beyond 4096 bytes
        // fail with EFBIG, which the writer can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            Write(report, Links::Follow, std::string(100000, 'n'));
        } catch (const common::RunError& error) {
            const bool named = error.Description() ==
                               std::string(std::strerror(EFBIG)) + " (" + report.string() + ")";
            // _Exit runs no destructors, so the child does not touch the test folder it shares
            // with the parent. Code 0 means the expected error, 2 another description, 1 no error
            // at all.
            std::_Exit(named ? 0 : 2);
        }
        std::_Exit(1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only after a normal exit, hence the check of WIFEXITED first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(TempFolder::Read(report), "earlier report\r\n");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"report.txt"});
}

// A file the user named may be a link to where it belongs: that file is replaced and the link
// kept. The program's own files are replaced by name, never written through a link.
TEST_F(FileWriterTest, LinksAreFollowedOnlyForFilesTheUserNamed) {
    const fs::path report = folder.Write("report.txt", "old");
    const fs::path link = folder.Path() / "latest.txt";
    // The target is relative, so it has to be resolved from the link's folder, not from the
    // working directory.
    fs::create_symlink("report.txt", link);
    Write(link, Links::Follow, "new");
    EXPECT_EQ(TempFolder::Read(report), "new");
    EXPECT_TRUE(fs::is_symlink(link));

    const fs::path dangling = folder.Path() / "next.txt";
    // This link points to a file that does not exist yet. Following it creates the target under
    // the target's name.
    fs::create_symlink("made-by-link.txt", dangling);
    Write(dangling, Links::Follow, "made");
    EXPECT_EQ(TempFolder::Read(folder.Path() / "made-by-link.txt"), "made");

    // With Refuse the link itself gives way to a regular file, and the report it pointed to keeps
    // "new".
    Write(link, Links::Refuse, "own");
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(TempFolder::Read(link), "own");
    EXPECT_EQ(TempFolder::Read(report), "new");

    const fs::path ini = folder.Path() / "Zentrel.ini";
    fs::create_symlink(report, ini);
    // ReplaceFile takes no Links argument and acts as Refuse does: the name gets a new file and
    // the link's target stays untouched.
    ReplaceFile(ini, "fresh", 0600);
    EXPECT_FALSE(fs::is_symlink(ini));
    EXPECT_EQ(TempFolder::Read(ini), "fresh");
    EXPECT_EQ(TempFolder::Read(report), "new");
}

TEST_F(FileWriterTest, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheMode) {
    const fs::path shared = folder.Write("shared.txt", "old");
    fs::permissions(shared, fs::perms(0640));
    // No mode is passed here, so 0640 can only come from the file being replaced.
    Write(shared, Links::Follow, "new");
    EXPECT_EQ(fs::status(shared).permissions(), fs::perms(0640));

    const fs::path profile = folder.Path() / "site.pro";
    ReplaceFile(profile, "x", 0600);
    EXPECT_EQ(fs::status(profile).permissions(), fs::perms(0600));
    // Widened on purpose: ReplaceFile must bring it back to 0600, so its mode argument wins over
    // the permissions of an existing file.
    fs::permissions(profile, fs::perms(0644));
    ReplaceFile(profile, "y", 0600);
    EXPECT_EQ(fs::status(profile).permissions(), fs::perms(0600)) << "a profile holds a password";
}

// What cannot be written is found before anything is: by the writer and by the check that a
// long run makes first.
TEST_F(FileWriterTest, PlacesThatCannotTakeTheFileAreRefusedUpFront) {
    fs::create_directory(folder.Path() / "folder");
    const fs::path plain = folder.Write("plain", "x");
    struct Case {
        fs::path path;
        long number;
    };
    // Three distinct errors: a missing folder, a folder in place of the file, and a regular file
    // used as a folder. The early check and the writer's constructor must agree on the number.
    for (const Case& c :
         {Case{folder.Path() / "none" / "report.txt", common::errors::kFileNotFound},
          Case{folder.Path() / "folder", common::errors::kFileIo},
          Case{plain / "report.txt", common::errors::kPathNotFound}}) {
        EXPECT_EQ(RaisedError([&] { CheckWritable(c.path, Links::Follow); }).Number(), c.number)
            << c.path;
        EXPECT_EQ(RaisedError([&] { FileWriter writer(c.path, Links::Follow); }).Number(), c.number)
            << c.path;
    }
    EXPECT_EQ(
        RaisedError([&] { CheckWritable(folder.Path() / "folder", Links::Follow); }).Description(),
        std::string(std::strerror(EISDIR)) + " (" + (folder.Path() / "folder").string() + ")");
    // Neither call may throw. The listing below also shows that checking report.txt does not
    // create it.
    CheckWritable(folder.Path() / "report.txt", Links::Follow);
    CheckWritable("/dev/null", Links::Follow);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"folder", "plain"}));
}

// A device has no earlier content to keep: it is written in place, and its failure is one.
TEST_F(FileWriterTest, ADeviceIsWrittenInPlace) {
    Write("/dev/null", Links::Follow, "x");
    FileWriter full("/dev/full", Links::Follow);
    // /dev/full opens normally and fails each write with ENOSPC. Streaming more than the buffer
    // holds must not throw, since the failure is expected from Close.
    full.Stream() << std::string(200000, 'x');
    const common::RunError lost = RaisedError([&] { full.Close(); });
    EXPECT_EQ(lost.Number(), common::errors::kDiskFull);
    EXPECT_EQ(lost.Description(), std::string(std::strerror(ENOSPC)) + " (/dev/full)");
}

}  // namespace
}  // namespace zentrel::platform
