#include "CliFixture.h"

namespace {

using namespace zentrel::e2e;
namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

/// A site whose names hold control bytes: an escape sequence and a carriage return in broken
/// references, a tab and a line feed in the names of two files that exist.
class HostileNames : public Cli {
protected:
    void SetUp() override {
        Cli::SetUp();
        hostile = root / "hostile";
        fs::create_directories(hostile);
        std::ofstream(hostile / "index.html")
            << "<a href=\"evil%1B[31mred.html\">x</a><a href=\"tab%09here.html\">t</a>"
               "<img src=\"nl%0Aname.gif\"><img src=\"cr%0Dback.gif\">";
        std::ofstream(hostile / "tab\there.html") << "x";
        std::ofstream(hostile / "nl\nname.gif") << "y";
    }
    std::string Start() const { return (hostile / "index.html").string(); }
    std::string Name(const std::string& name) const { return (hostile / name).string(); }
    fs::path hostile;
};

TEST_F(HostileNames, RowsKeepTwoColumnsAndFilesKeepTheBytes) {
    ProcessResult r = Run({"check", "--quiet", Start(), "--list", "Host File References"});
    EXPECT_EQ(r.out, "(base file)\t" + Start() + "\n" + Start() + "\t" + Name("tab\\there.html") +
                         "\n" + Start() + "\t" + Name("nl\\nname.gif") + "\n" + Start() + "\t" +
                         Name("cr\\rback.gif") + "\n")
        << r.err;

    const std::string report = (root / "report.txt").string();
    const std::string json = (root / "report.json").string();
    r = Run({"check", "--quiet", Start(), "--report", report});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Has(Read(report), Start() + "\t" + Name("evil\033[31mred.html") + "\r\n"));
    EXPECT_TRUE(Has(Read(report), Start() + "\t" + Name("tab\there.html") + "\r\n"));
    Run({"check", "--quiet", Start(), "--format", "json", "--report", json});
    EXPECT_TRUE(Has(Read(json), "evil\\u001b[31mred.html")) << Read(json);
}

TEST_F(HostileNames, ATerminalSeesControlBytesEscaped) {
    const std::vector<std::string> args = {"--home", home.string(), "check", "--verbose", Start()};
    ProcessResult r = RunProcess(ZENTREL_CLI, args, "", true, true);
    EXPECT_EQ(r.status, 1) << r.err;
    // The report: no byte of the site's escape sequence; tabs and line ends are its own
    // format's, kept.
    EXPECT_FALSE(Has(r.out, "\033")) << r.out;
    EXPECT_TRUE(Has(r.out, Start() + "\t" + Name("evil\\x1b[31mred.html") + "\r")) << r.out;
    EXPECT_TRUE(Has(r.out, Start() + "\t" + Name("cr\\rback.gif") + "\r")) << r.out;
    // The messages: the program's own progress line is the only escape sequence.
    EXPECT_FALSE(Has(r.err, "\033[31m")) << r.err;
    EXPECT_TRUE(Has(r.err, "Added " + Name("evil\\x1b[31mred.html") + " To Invalid Reference"))
        << r.err;

    r = RunProcess(ZENTREL_CLI,
                   {"--home", home.string(), "check", Start(), "--list", "Invalid References"}, "",
                   true, true);
    EXPECT_FALSE(Has(r.out, "\033")) << r.out;
    EXPECT_TRUE(Has(r.out, Start() + "\t" + Name("evil\\x1b[31mred.html"))) << r.out;
}

// C1 controls act on a terminal as an escape does: a raw CSI byte, and U+009B in UTF-8. The
// same byte inside another character (U+011B) is that character.
TEST_F(Cli, ATerminalSeesC1ControlsEscaped) {
    const fs::path folder = root / "c1";
    fs::create_directories(folder);
    std::ofstream(folder / "index.html")
        << "<a href=\"raw%9B31m.html\">r</a><a href=\"utf%C2%9B31m.html\">u</a>"
           "<img src=\"ok%C4%9B.gif\">";
    std::ofstream(folder / "ok\xc4\x9b.gif") << "x";
    const std::string start = (folder / "index.html").string();
    const std::string report = (root / "report.txt").string();
    const std::vector<std::string> args = {"--home", home.string(), "check", "--verbose", start};
    const ProcessResult r = RunProcess(ZENTREL_CLI, args, "", true, true);
    EXPECT_EQ(r.status, 1) << r.err;
    for (const std::string* shown : {&r.out, &r.err}) {
        std::string rest = *shown;
        for (std::size_t at; (at = rest.find("\xc4\x9b")) != std::string::npos;) {
            rest.erase(at, 2);
        }
        EXPECT_FALSE(Has(rest, "\x9b")) << *shown;
    }
    EXPECT_TRUE(Has(r.out, (folder / "ok\xc4\x9b.gif").string())) << r.out;
    EXPECT_TRUE(Has(r.out, start + "\t" + (folder / "raw\\x9b31m.html").string() + "\r")) << r.out;
    EXPECT_TRUE(Has(r.out, start + "\t" + (folder / "utf\\xc2\\x9b31m.html").string() + "\r"))
        << r.out;
    EXPECT_TRUE(Has(r.err, "Added " + (folder / "raw\\x9b31m.html").string())) << r.err;

    Run({"check", "--quiet", start, "--report", report});
    const std::string raw = (folder / "raw").string() + "\x9b" + "31m.html";
    EXPECT_TRUE(Has(Read(report), start + "\t" + raw + "\r\n"));
}

// A value given for one run is used as given: nothing is stored, so a comma harms nothing.
TEST_F(Cli, SetValueWithACommaIsUsedAsGiven) {
    const fs::path folder = root / "a,b";
    fs::create_directories(folder);
    std::ofstream(folder / "index.html") << "<a href=\"x,y.html\">";
    std::ofstream(folder / "x,y.html") << "<p>";
    const std::string start = (folder / "index.html").string();
    const ProcessResult r = Run({"check", "--quiet", "--set", "START_PATH=" + start, "--set",
                                 "HOST_ALIAS=www.a,b.example", "--list", "Host File References"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "(base file)\t" + start + "\n" + start + "\t" +
                         (folder / "x,y.html").string() + "\n");
    EXPECT_EQ(Read(home / "Zentrel.ini").find(','), std::string::npos);
}

}  // namespace
