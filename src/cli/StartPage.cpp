/*
 * Turns a profile's start path into a local file path and tests that it can be opened.
 * ResolveStartPage passes it through FileUrlPath and then, in local mode only, makes it absolute,
 * swaps a folder for its index page and opens the result. It writes to the profile as it goes, so
 * START_PATH may have changed even when a reason is returned.
 */
#include "StartPage.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "CliSupport.h"
#include "common/PathHelpers.h"
#include "refs/IndexPages.h"

namespace zentrel::cli {

namespace {

namespace fs = std::filesystem;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A '%' without two hex digits after it is copied as it stands. "%20" becomes 2 * 16 + 0 = 32, a
// blank; the output is not scanned again, so "%2541" yields "%41".
std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string FileUrlPath(const std::string& text) {
    if (common::UpperCase(text.substr(0, 5)) != "FILE:") return text;
    std::string rest = text.substr(5);
    if (rest.rfind("//", 0) == 0) {
        rest = rest.substr(2);
        const std::size_t slash = rest.find('/');
        const std::string host = rest.substr(0, slash);
        if (!host.empty() && common::UpperCase(host) != "LOCALHOST") {
            throw UsageError("a file address on the host " + host + " cannot be checked: " + text);
        }
        rest = slash == std::string::npos ? "/" : rest.substr(slash);
    } else if (rest.empty() || rest.front() != '/') {
        // Not an address: a local name that begins with "file:".
        return text;
    }
    // Query and fragment are cut before decoding, so an escaped "%23" or "%3F" stays part of the
    // file name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    return PercentDecoded(rest);
}

std::optional<std::string> ResolveStartPage(common::Program& program) {
    std::string& startPath = program.profile.START_PATH;
    startPath = FileUrlPath(startPath);
    if (!program.profile.LocalMode()) return std::nullopt;
    // A path with backslashes is converted only for the file system calls here: START_PATH keeps
    // its backslashes, and the path is not made absolute.
    const bool backslashForm = startPath.find('\\') != std::string::npos;
    fs::path path = fs::path(common::ToSlashes(startPath));
    if (!backslashForm) path = fs::absolute(path).lexically_normal();
    std::error_code error;
    // With the error_code argument a missing path gives false instead of an exception, and the
    // open further down supplies the reason.
    if (fs::is_directory(path, error)) {
        std::string problem;
        const auto page = refs::FolderIndexPage(path, program.options.IGNORECASE == 1, problem);
        if (!page) return problem;
        path /= *page;
        startPath = backslashForm ? common::ToBackslashes(path.string()) : path.string();
    } else if (!backslashForm) {
        startPath = path.string();
    }
    // The run reads the page itself; this only gives the reason a run would not.
    std::ifstream page(path, std::ios::binary);
    if (!page) return path.string() + ": " + std::strerror(errno);
    // An open can also succeed on something like a device, so the file type needs a test of its
    // own.
    if (!fs::is_regular_file(path, error)) return path.string() + ": not a file";
    return std::nullopt;
}

}  // namespace zentrel::cli
