/*
 * Checks how the program finds and applies its configuration file, and how it reports mistakes in
 * it. Each run goes through a shell that sets the current folder and HOME, since both decide which
 * files the program looks at. The tests write a fresh file for each row, run the program and
 * compare the status and one telling piece of output.
 */
#include "CliFixture.h"

namespace {

using namespace zentrel::e2e;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

/// Runs zentrel-cli in folder with HOME in the test's folder and no --home.
ProcessResult RunIn(const fs::path& folder, const fs::path& homeFolder,
                    const std::vector<std::string>& args) {
    // The text "sh" becomes $0 and folder $1; after the first shift $1 is homeFolder, and after
    // the second "$@" is the program with its arguments. Passing paths as arguments keeps spaces
    // and quotes in them harmless. XDG_CONFIG_HOME is unset so that the caller's environment
    // cannot point to another folder, and exec makes the status the program's own.
    std::vector<std::string> all = {"-c",
                                    "cd \"$1\" && shift && HOME=\"$1\" && shift && "
                                    "export HOME && unset XDG_CONFIG_HOME && exec \"$@\"",
                                    "sh",
                                    folder.string(),
                                    homeFolder.string(),
                                    ZENTREL_CLI};
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess("/bin/sh", all);
}

struct ConfigCase {
    const char* name;
    // The name under which the row's configuration is written in the current folder.
    const char* file;
    std::vector<std::string> args;
    int status;
    /// On stdout, or on stderr for a usage error.
    const char* shows;
};

// zentrel.toml is found in the current folder; --config names another; the command line
// replaces the file's values; every wrong key or value names the file and its line.
TEST_F(Cli, ConfigurationFileCases) {
    // Relative to the current folder, which RunIn sets to root.
    const std::string start = "START_PATH = \"site/index.html\"\n";
    // The file asks for JSON, so "outcome" on standard output shows that it was read, and "Host
    // File Listing" that --format text replaced it. The duplicate check message shows that a
    // settings key took effect.
    const std::vector<ConfigCase> cases = {
        {"found in the folder", "zentrel.toml", {"check"}, 1, "\"outcome\": \"finished\""},
        {"settings by name", "zentrel.toml", {"check"}, 1, "Checking For Duplicate Files"},
        {"given by --config",
         "other.toml",
         {"check", "--config", "other.toml"},
         1,
         "\"outcome\": \"finished\""},
        {"the command line wins",
         "zentrel.toml",
         {"check", "--format", "text"},
         1,
         "Host File Listing"},
        {"a start page on the command line",
         "zentrel.toml",
         {"check", "site/a.html"},
         1,
         "a.html\",\"Zentrel running"},
        {"a --config that is missing",
         "zentrel.toml",
         {"check", "--config", "none.toml"},
         64,
         "no configuration file none.toml"},
    };
    for (const ConfigCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both names are removed first; otherwise the zentrel.toml of the row before would still
        // be there when other.toml is tested.
        fs::remove(root / "zentrel.toml");
        fs::remove(root / "other.toml");
        std::ofstream(root / c.file) << start << "CHECK_DUPES = true\nformat = \"json\"\n";
        const ProcessResult r = RunIn(root, root / "user", c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(Has(r.status == 64 ? r.err : r.out, c.shows)) << r.out << r.err;
        // The data folder is neither created nor written.
        EXPECT_FALSE(fs::exists(root / "user")) << "data folder made";
    }
}

TEST_F(Cli, ConfigurationFileErrorsNameTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"START_PATH = \"x\"\nBOGUS = 1\n", "zentrel.toml:2: unknown key \"BOGUS\""},
        {"[settings]\nMAX_LEVELS = 1\n", "zentrel.toml:1: unknown key \"settings\""},
        {"\n\nMAX_LEVELS = \"deep\"\n", "zentrel.toml:3: Invalid value for MAX_LEVELS"},
        {"quiet = 1\n", "zentrel.toml:1: quiet must be true or false"},
        {"format = \"xml\"\n", "zentrel.toml:1: --format must be"},
        {"USER_PASSWORD = \"x\"\n", "zentrel.toml:1: USER_PASSWORD cannot"},
        {"MAX_LEVELS = [\n", "zentrel.toml:1: "},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        // Opening the stream empties the file, so nothing of the previous text remains.
        std::ofstream(root / "zentrel.toml") << text;
        const ProcessResult r = RunIn(root, root / "user", {"check", "site/index.html"});
        EXPECT_EQ(r.status, 64) << r.err;
        EXPECT_TRUE(Has(r.err, message)) << r.err;
    }
}

}  // namespace
