/*
 * Helpers for settings tests: recorders that stand in for the message and notice interfaces,
 * byte-exact file access, and a guard that makes file writes fail on purpose.
 */
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/Program.h"
#include "platform/MessageSink.h"
#include "platform/UserNotice.h"
#include "support/TempFolder.h"

namespace zentrel::settings::testing {

using testsupport::TempFolder;

struct RecordingSink : platform::MessageSink {
    void MessageHandler(bool debugMode, const std::string& messageText) override {
        // The prefix keeps the debug flag visible in the recorded text, as in "D:text" or
        // "N:text".
        messages.push_back((debugMode ? "D:" : "N:") + messageText);
    }
    std::vector<std::string> messages;
};

struct RecordingNotice : platform::UserNotice {
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        shown.push_back(text);
        // Always yes, so the calling code goes on past its question.
        return true;
    }
    std::vector<std::string> shown;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps CR LF intact; a file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& content) {
    // The temporary stream closes at the end of this statement, so the content is written out
    // before the function returns.
    std::ofstream(path, std::ios::binary) << content;
}

/// Lines joined with CR LF, each line ended by one.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

/// While alive, no file may grow past a few bytes: writes fail as on a full disk, even for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process; when ignored, the write returns an error instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        // Only the soft limit drops, so the destructor can raise it again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        // Restored last, once the old limit is back.
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

/// The names in a folder, sorted.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace zentrel::settings::testing
