#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessRunner.h"

namespace zentrel::e2e {

namespace fs = std::filesystem;

/// The last line of text (without its line end).
inline std::string LastLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text.substr(text.find_last_of('\n') + 1);
}

inline std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// How a test logs in to an FTP server it started.
struct Login {
    int port;
    std::string user;
    std::string password;
};

/// A copy of the fixture site and an empty data folder, both removed afterwards.
class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("zentrel-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        site = root / "site";
        home = root / "home";
        fs::create_directories(root);
        fs::copy(fs::path(ZENTREL_FIXTURES_DIR) / "cli/site", site, fs::copy_options::recursive);
        // A name that is not UTF-8 (Latin-1 e-acute).
        std::ofstream(site / "img" / "\xe9t\xe9.gif") << "x";
    }
    void TearDown() override { fs::remove_all(root); }

    ProcessResult Run(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"--home", home.string()});
        return RunProcess(ZENTREL_CLI, args, input);
    }
    /// The same with stderr on a pseudo-terminal.
    ProcessResult RunOnTerminal(std::vector<std::string> args) {
        args.insert(args.begin(), {"--home", home.string()});
        return RunProcess(ZENTREL_CLI, args, "", true);
    }
    std::string Page(const std::string& name) const { return (site / name).string(); }

    fs::path root, site, home;
};

}  // namespace zentrel::e2e
