/*
 * Runs the command-line program against outputs it cannot write and checks that it exits with
 * status 3, names the system's reason on stderr and leaves what was there before untouched. The
 * first test goes through a table of option and format pairs under a file size limit of zero, the
 * second meets a genuinely full tmpfs, and the third passes paths that can never become a file.
 * All of them compare file contents and folder listings from before and after, so a leftover
 * partial file counts as a failure too.
 */
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "CliFixture.h"

namespace {

using namespace zentrel::e2e;
namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct OutputCase {
    const char* option;
    const char* format;
    const char* name;
    /// The file that already holds an earlier output: name itself, or a file in the folder.
    const char* earlier;
    // Start of the expected error; the test appends the strerror text to it.
    const char* failure;
};

// For csv the output name is a folder, so the earlier file sits inside it and the listing compared
// is that of out/csv; in the other rows it is that of out.
constexpr OutputCase kOutputs[] = {
    {"--report", "text", "report.txt", "report.txt", "cannot write the report: "},
    {"--report", "json", "report.json", "report.json", "cannot write the report: "},
    {"--report", "html", "report.html", "report.html", "cannot write the report: "},
    {"--report", "csv", "csv", "csv/files.csv", "cannot write the report: "},
    {"--trace", "text", "trace.txt", "trace.txt", "cannot write the trace file: "},
};

// A file size limit of nothing makes every write of the child fail as a full disk would: the
// earlier output stays byte for byte, and no partial file is left beside it.
TEST_F(Cli, OutputsThatCannotBeWrittenLeaveTheEarlierOnes) {
    const fs::path out = root / "out";
    for (const OutputCase& c : kOutputs) {
        // Starting from an empty folder keeps the earlier output of the previous row out of this
        // row's listing.
        fs::remove_all(out);
        fs::create_directories(out / "csv");
        const fs::path earlier = out / c.earlier;
        // CR LF and a byte outside ASCII would show up any text conversion. The temporary stream
        // closes at the end of the statement, so the bytes are in the file before the child
        // starts.
        std::ofstream(earlier, std::ios::binary) << "earlier output\r\n\x9b";
        const std::vector<std::string> before = Names(earlier.parent_path());
        // Going over the limit raises SIGXFSZ, which kills a process by default. The shell ignores
        // it, and an ignored signal stays ignored across exec, so the program sees its write fail
        // with EFBIG instead. ZENTREL_CLI arrives as $0 and the rest as $@, which spares the
        // arguments any further quoting.
        const ProcessResult r = RunProcess(
            "/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\"", ZENTREL_CLI,
                        "--home", home.string(), "check", "--quiet", Page("index.html"), "--format",
                        c.format, c.option, (out / c.name).string()});
        EXPECT_EQ(r.status, 3) << c.earlier << r.err;
        EXPECT_TRUE(Has(r.err, c.failure + std::string(std::strerror(EFBIG)))) << r.err;
        EXPECT_EQ(Read(earlier), "earlier output\r\n\x9b") << c.earlier;
        EXPECT_EQ(Names(earlier.parent_path()), before) << c.earlier;
    }
}

TEST_F(Cli, AReportOntoAFullDiskLeavesTheEarlierReport) {
    const fs::path disk = root / "disk";
    fs::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0) {
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root): " << std::strerror(errno);
    }
    const std::string earlier = "earlier report\r\n";
    std::ofstream(disk / "report.txt", std::ios::binary) << earlier;
    // The rest of the disk filled up.
    {
        // Flushing after each small block makes the failed write visible to the loop condition,
        // which ends the loop once the tmpfs has no room left. The enclosing block closes the
        // stream before the program runs.
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(512, 'f');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    const ProcessResult r =
        Run({"check", "--quiet", Page("index.html"), "--report", (disk / "report.txt").string()});
    // The contents go away with the mount, so they are read into variables first; the expectations
    // follow the unmount, which therefore happens whether or not they hold.
    const std::string after = Read(disk / "report.txt");
    const std::vector<std::string> names = Names(disk);
    ::umount2(disk.c_str(), MNT_DETACH);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_TRUE(Has(r.err, "cannot write the report: " + std::string(std::strerror(ENOSPC))))
        << r.err;
    EXPECT_EQ(after, earlier);
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "report.txt"}));
}

// Found out before the run: nothing of it is shown, and the earlier files stay.
TEST_F(Cli, OutputPathsAreCheckedBeforeTheRun) {
    fs::create_directories(root / "folder");
    std::ofstream(root / "plain") << "x";
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const std::string folder = (root / "folder").string();
    const std::string missing = (root / "none" / "r.txt").string();
    // With csv the --report path is taken as a folder, so naming a plain file fails on the
    // files.csv that would go inside it.
    const std::string inPlain = (root / "plain" / "files.csv").string();
    for (const Case& c :
         {Case{{"--report", folder}, "cannot write the report: Is a directory (" + folder + ")"},
          Case{{"--report", missing},
               "cannot write the report: No such file or directory (" + missing + ")"},
          Case{{"--trace", folder}, "cannot write the trace file: Is a directory (" + folder + ")"},
          Case{{"--format", "csv", "--report", (root / "plain").string()},
               "cannot write the report: Not a directory (" + inPlain + ")"}}) {
        std::vector<std::string> args = {"check", Page("index.html")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult r = Run(args);
        EXPECT_EQ(r.status, 3) << c.error;
        // No --quiet is given, so a run that had started would have added its own messages here;
        // the exact match rules that out.
        EXPECT_EQ(r.err, "zentrel-cli: " + c.error + "\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(Names(root / "folder"), std::vector<std::string>{});
    EXPECT_EQ(Read(root / "plain"), "x");
}

}  // namespace
