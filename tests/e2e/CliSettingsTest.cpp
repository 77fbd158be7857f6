/*
 * Holds the program to its own documentation: short options against long ones, exit statuses
 * against the man page, and the settings table against both check --help and the values --set
 * accepts. It also covers file: addresses and the suggestions for misspelt keys. Expected values
 * come partly from a first run of the program and partly from documents cut up by
 * ManPageExitStatus and SettingsRows, so a change on one side alone makes a test fail.
 */
#include <sys/socket.h>

#include <netinet/in.h>
#include <unistd.h>

#include "CliFixture.h"

namespace {

using namespace zentrel::e2e;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

/// A port on 127.0.0.1 that nothing listens on: bound, then closed.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system to pick a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Bind does not report the port it picked; getsockname writes it back into address, in network
    // byte order.
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

TEST_F(Cli, ShortHelpAndVersionAreTheLongOnes) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"-h"}, {"--help"}},
        {{"-V"}, {"--version"}},
        {{"check", "-h"}, {"check", "--help"}},
    };
    for (const auto& [shortForm, longForm] : cases) {
        const ProcessResult brief = Run(shortForm);
        const ProcessResult full = Run(longForm);
        EXPECT_EQ(brief.status, 0) << shortForm.back() << brief.err;
        EXPECT_FALSE(brief.out.empty()) << shortForm.back();
        EXPECT_EQ(brief.out, full.out) << shortForm.back();
    }
    // An unknown short option is a usage error and does not fall back to the help.
    EXPECT_EQ(Run({"-x"}).status, 64);
}

TEST_F(Cli, FileAddressesNameTheLocalPath) {
    // The plain path gives the list that every address form below has to reproduce exactly.
    const std::string references =
        Run({"check", "--quiet", Page("index.html"), "--list", "Host File References"}).out;
    ASSERT_FALSE(references.empty());
    const std::string path = Page("index.html");
    // The forms cover no slashes, an empty host, localhost, and scheme and host in mixed case. The
    // folder address has to lead to its index.html, and the query and fragment must be dropped
    // before the path is looked up.
    for (const std::string& address :
         {"file:" + path, "file://" + path, "file://localhost" + path, "FILE://LocalHost" + path,
          "file:" + site.string() + "/", "file:" + path + "?query#top"}) {
        const ProcessResult r =
            Run({"check", "--quiet", address, "--list", "Host File References"});
        EXPECT_EQ(r.out, references) << address << "\n" << r.err;
        // The same address as a key, as a configuration file or a profile gives it.
        EXPECT_EQ(Run({"check", "--quiet", "--set", "START_PATH=" + address, "--list",
                       "Host File References"})
                      .out,
                  references)
            << address;
    }
    // Only localhost stands for this machine. The loopback number is refused like a foreign host,
    // and localhost.example shows that the whole host is compared, not just its beginning.
    for (const std::string host : {"example.com", "127.0.0.1", "localhost.example"}) {
        const ProcessResult r = Run({"check", "file://" + host + path});
        EXPECT_EQ(r.status, 64) << host;
        EXPECT_TRUE(Has(r.err, "on the host " + host + " cannot be checked")) << r.err;
    }
}

/// The text of the man page's EXIT STATUS entry for status.
std::string ManPageExitStatus(int status) {
    const std::string page = Read(fs::path(ZENTREL_SOURCE_DIR) / "docs/zentrel-cli.1.in");
    const std::size_t section = page.find(".SH EXIT STATUS");
    // Starting at the section skips similar bold lines earlier in the page, and the line break
    // after the number keeps status 6 from matching the entry for 64. If the section is missing,
    // this search finds nothing either.
    const std::size_t entry = page.find(".B " + std::to_string(status) + "\n", section);
    // An empty result makes the caller's expectation fail, since it looks for words that are not
    // empty.
    if (section == std::string::npos || entry == std::string::npos) return "";
    // An entry runs up to the next .TP. After the last one there is none; the length then becomes
    // huge and substr stops at the end of the page.
    return page.substr(entry, page.find(".TP", entry) - entry);
}

TEST_F(Cli, ExitStatusesAreTheOnesTheManPageGives) {
    const std::string page = Page("index.html");
    const std::string closedHost = "HOST_NAME=127.0.0.1:" + std::to_string(ClosedPort());
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string manPageWords;
    };
    // The status is checked twice, once as the program returns it and once by looking for the
    // words in the man page's entry for that same number. Changing a status means changing both.
    const std::vector<Case> cases = {
        {{"check", (site / "absent.html").string()}, 2, "start page that cannot be read"},
        {{"check", page}, 1, "Finished with new findings"},
        {{"check", "/index.html", "--set", closedHost}, 3, "connection that failed"},
        {{"check", page, "--report", (root / "no/folder/r.txt").string()}, 3, "report"},
        {{"check", page, "--set", "JOB=1"}, 64, "setting key"},
        {{"nothing"}, 64, "command"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << "\n" << r.err;
        EXPECT_TRUE(Has(ManPageExitStatus(c.status), c.manPageWords)) << c.status;
    }
}

TEST_F(Cli, UnknownSettingKeySuggestsTheNearestOne) {
    // The suggestions cover a missing last letter, lower case, a left-out underscore and a hyphen
    // too many. In the last two rows the line break directly after the quoted key proves that
    // nothing was suggested when no key is near.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"JOB", "Unknown setting key \"JOB\"; did you mean JOBS?"},
        {"max_level", "Unknown setting key \"max_level\"; did you mean MAX_LEVELS?"},
        {"CHECKDUPES", "Unknown setting key \"CHECKDUPES\"; did you mean CHECK_DUPES?"},
        {"ignore-case", "Unknown setting key \"ignore-case\"; did you mean IGNORECASE?"},
        {"FILEMASK", "Unknown setting key \"FILEMASK\"; did you mean FILEMASKS?"},
        {"X", "Unknown setting key \"X\"\n"},
        {"COLOUR", "Unknown setting key \"COLOUR\"\n"},
    };
    for (const auto& [key, message] : cases) {
        const ProcessResult r = Run({"check", Page("index.html"), "--set", key + "=1"});
        EXPECT_EQ(r.status, 64) << key;
        EXPECT_TRUE(Has(r.err, "zentrel-cli: " + message)) << r.err;
    }
}

}  // namespace

namespace {

/// The rows of "zentrel-cli settings" as columns, split where the header's columns begin.
std::vector<std::vector<std::string>> SettingsRows(const std::string& out) {
    std::istringstream lines(out);
    std::string header;
    std::getline(lines, header);
    // The header words give the offsets for all rows: with DEFAULT at 20 and RANGE at 32, the
    // second cell would be the twelve characters from 20. A line that ends before the start of a
    // column makes substr throw.
    const std::vector<std::size_t> starts = {0, header.find("DEFAULT"), header.find("RANGE"),
                                             header.find("MEANING")};
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> row;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            std::string cell = line.substr(
                starts[i], i + 1 < starts.size() ? starts[i + 1] - starts[i] : std::string::npos);
            // For a cell of blanks only, find_last_not_of returns npos, and adding 1 wraps it to
            // 0, so the whole cell is erased. That is how an empty default comes out as "".
            cell.erase(cell.find_last_not_of(' ') + 1);
            row.push_back(cell);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(Cli, SettingsListsEveryKeyWithDefaultRangeAndMeaning) {
    const ProcessResult r = Run({"settings"});
    ASSERT_EQ(r.status, 0) << r.err;
    // It reads no data folder, so it makes none.
    EXPECT_FALSE(fs::exists(home));
    const auto rows = SettingsRows(r.out);
    // check --help names the same keys in the same order.
    const std::string help = Run({"check", "--help"}).out;
    std::istringstream helpKeys(help.substr(help.find("The keys of --set")));
    std::string word;
    // Drops the heading line. All words after it are taken as keys, so the key list has to stay
    // the last thing in the help text.
    std::getline(helpKeys, word);
    std::vector<std::string> keys;
    while (helpKeys >> word) keys.push_back(word);
    ASSERT_EQ(keys.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0], keys[i]);
        // A default may be empty, as it is for HOST_NAME, but range and meaning may not.
        EXPECT_FALSE(rows[i][2].empty() || rows[i][3].empty()) << rows[i][0];
    }
    const std::vector<std::vector<std::string>> cases = {
        {"HOST_NAME", "", "text"},
        {"HOST_PORT", "21", "0 to 65535"},
        {"MAX_LEVELS", "0", "-32768 to 32767"},
        {"URL_PARALLEL", "8", "1 to 64"},
        {"LIST_MAXIMUM", "10000000", "31000 to 2147483647"},
        {"FILEMASKS", "", "text"},
    };
    for (const auto& c : cases) {
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](auto& x) { return x[0] == c[0]; });
        ASSERT_NE(row, rows.end()) << c[0];
        EXPECT_EQ((*row)[1], c[1]) << c[0];
        EXPECT_EQ((*row)[2], c[2]) << c[0];
    }
    // The ranges are the ones --set holds to.
    EXPECT_EQ(Run({"check", Page("index.html"), "--quiet", "--set", "URL_PARALLEL=64"}).status, 1);
    // The top of the listed range, 64, is accepted and the check ends with 1 for the site's
    // missing page; one more is refused as wrong usage, whose status also happens to be 64.
    EXPECT_EQ(Run({"check", Page("index.html"), "--set", "URL_PARALLEL=65"}).status, 64);
    EXPECT_EQ(Run({"settings", "extra"}).status, 64);
}

}  // namespace
