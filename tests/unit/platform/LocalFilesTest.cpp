/*
 * Checks how system errors become numbered run errors and how files are read, created and appended
 * to. The error table is tested directly; the file tests work on real files, symbolic links and
 * fifos in a temporary folder and compare the number and text of the error raised. No process
 * holds the other end of a fifo here, so a call that opened one in blocking mode would hang the
 * test instead of failing an assertion.
 */
#include "platform/LocalFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "common/RunError.h"
#include "platform/FileErrors.h"
#include "support/RaisedError.h"
#include "support/TempFolder.h"

namespace zentrel::platform {
namespace {

namespace fs = std::filesystem;
using testsupport::RaisedError;
using testsupport::TempFolder;

struct ErrnoCase {
    int errnum;
    long number;
    const char* description;
};

TEST(FileErrorsTest, OneTableForEverySystemError) {
    namespace e = common::errors;
    // Two codes may share a number, as EACCES and EROFS do. The description for EIO carries the
    // system's own text in parentheses, so that row depends on the wording of the C library.
    for (const ErrnoCase& c :
         {ErrnoCase{ENOENT, e::kFileNotFound, "File not found"},
          ErrnoCase{ENOTDIR, e::kPathNotFound, "Path not found"},
          ErrnoCase{EACCES, e::kPermissionDenied, "Permission denied"},
          ErrnoCase{EROFS, e::kPermissionDenied, "Permission denied"},
          ErrnoCase{ENOSPC, e::kDiskFull, "Disk full"},
          ErrnoCase{EIO, e::kFileIo, "Path/File access error (Input/output error)"}}) {
        EXPECT_EQ(FileError(c.errnum).Number(), c.number) << c.description;
        EXPECT_EQ(FileError(c.errnum).Description(), c.description);
        EXPECT_EQ(PathError(c.errnum, "/a").Number(), c.number) << c.description;
        // The number has to be the same when the code arrives as a std::error_code, the form in
        // which std::filesystem reports errors.
        EXPECT_EQ(ErrorNumber(std::error_code(c.errnum, std::generic_category())), c.number);
    }
    EXPECT_EQ(PathError(EACCES, "/site/a/").Description(), "Permission denied (/site/a/)");
    EXPECT_EQ(ErrorNumber(std::make_error_code(std::errc::io_error)), e::kFileIo);
}

class LocalFilesTest : public ::testing::Test {
protected:
    fs::path Fifo(const std::string& name) const {
        const fs::path path = folder.Path() / name;
        // ASSERT_EQ would not compile here, because on failure it returns without a value and this
        // function has to return a path.
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    TempFolder folder;
};

TEST_F(LocalFilesTest, ReadsRegularFilesWholeAndRefusesTheRestWithoutWaiting) {
    // The explicit length 3 keeps the NUL byte; built from the literal alone, the string would end
    // after "a".
    const fs::path page = folder.Write("page.html", std::string("a\0b", 3));
    EXPECT_EQ(ReadWholeFile(page), std::string("a\0b", 3));
    fs::create_symlink(page, folder.Path() / "link.html");
    EXPECT_EQ(ReadWholeFile(folder.Path() / "link.html"), std::string("a\0b", 3));

    const fs::path fifo = Fifo("fifo.ini");
    const common::RunError refused = RaisedError([&] { ReadWholeFile(fifo); });
    EXPECT_EQ(refused.Number(), common::errors::kBadFileMode);
    EXPECT_EQ(refused.Description(), "Not a regular file (" + fifo.string() + ")");
    // The same link was read without complaint above; with Links::Refuse it is turned down like
    // the fifo.
    EXPECT_EQ(
        RaisedError([&] { ReadWholeFile(folder.Path() / "link.html", Links::Refuse); }).Number(),
        common::errors::kBadFileMode);
    EXPECT_EQ(RaisedError([&] { ReadWholeFile(folder.Path()); }).Number(),
              common::errors::kBadFileMode);
    const common::RunError missing = RaisedError([&] { ReadWholeFile(folder.Path() / "none"); });
    EXPECT_EQ(missing.Number(), common::errors::kFileNotFound);
    // The text is the system's message followed by the path, not the "File not found" that the
    // error table gives for the same number.
    EXPECT_EQ(missing.Description(),
              "No such file or directory (" + (folder.Path() / "none").string() + ")");
}

TEST_F(LocalFilesTest, ReadsIntoARoomThatHeldAnotherPage) {
    const std::string big(70000, 'b');
    const fs::path small = folder.Write("small.html", "tiny");
    const fs::path large = folder.Write("large.html", big);
    const fs::path empty = folder.Write("empty.html", "");
    // The buffer starts out longer than "tiny", then goes from 70000 bytes down to 4 and to 0, so
    // remains of an earlier read would show after the shorter ones.
    std::string bytes = "stale bytes of an earlier page";
    ReadWholeFile(small, bytes);
    EXPECT_EQ(bytes, "tiny");
    ReadWholeFile(large, bytes);
    EXPECT_EQ(bytes, big);
    ReadWholeFile(small, bytes);
    EXPECT_EQ(bytes, "tiny");
    ReadWholeFile(empty, bytes);
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(RaisedError([&] { ReadWholeFile(folder.Path() / "none", bytes); }).Number(),
              common::errors::kFileNotFound);
}

TEST_F(LocalFilesTest, CreatedFilesNeverFollowALinkNorWaitOnAFifo) {
    const fs::path target = folder.Write("precious.txt", "keep");
    const fs::path link = folder.Path() / "work.html";
    fs::create_symlink(target, link);
    EXPECT_EQ(RaisedError([&] { CreateRegularFile(link); }).Number(), common::errors::kBadFileMode);
    // Target and link must both be as before: a create that followed the link would have emptied
    // the target.
    EXPECT_EQ(TempFolder::Read(target), "keep");
    EXPECT_TRUE(fs::is_symlink(link));

    const fs::path fifo = Fifo("fifo.html");
    EXPECT_EQ(RaisedError([&] { CreateRegularFile(fifo); }).Number(), common::errors::kBadFileMode);

    const fs::path plain = folder.Write("plain.html", "old content");
    {
        // The block closes the descriptor before the file is read back. "new" is shorter than "old
        // content", so a file that was not cut to zero length first would keep a tail.
        const FileDescriptor fd = CreateRegularFile(plain);
        ASSERT_TRUE(WriteAll(fd.Get(), "new"));
    }
    EXPECT_EQ(TempFolder::Read(plain), "new");
}

TEST_F(LocalFilesTest, AppendingAddsToAFileAndRefusesWhatIsNone) {
    const fs::path hosts = folder.Path() / "known_hosts";
    // The first call has to create the file, the second to add to its end.
    AppendToFile(hosts, "a\n");
    AppendToFile(hosts, "b\n");
    EXPECT_EQ(TempFolder::Read(hosts), "a\nb\n");
    const fs::path fifo = Fifo("fifo.log");
    EXPECT_EQ(RaisedError([&] { AppendToFile(fifo, "x"); }).Number(), common::errors::kBadFileMode);
    const fs::path lost = folder.Path() / "none" / "known_hosts";
    // A missing folder is reported with the path of the file that was asked for, not with that of
    // the folder.
    EXPECT_EQ(RaisedError([&] { AppendToFile(lost, "x"); }).Description(),
              std::string(std::strerror(ENOENT)) + " (" + lost.string() + ")");
}

TEST(NativePathTest, BackslashFormAndEmptyPath) {
    EXPECT_EQ(NativePath("\\site\\a\\b.html").native(), "/site/a/b.html");
    // An empty path turns into the current directory instead of staying empty.
    EXPECT_EQ(NativePath("").native(), ".");
}

}  // namespace
}  // namespace zentrel::platform
