#include "SftpTransfer.h"

#include <libssh/libssh.h>

#include <deque>
#include <optional>
#include <vector>

#include "FtpText.h"

namespace zentrel::platform {

namespace {

// Bytes asked for by one read, and reads kept in flight: two at first, so that a page of up
// to 64 KiB and the end of the file come in one round trip after the open, then more for a
// large file, at the speed of the link.
constexpr std::uint32_t kChunk = 32 * 1024;
constexpr std::size_t kFirstReads = 2;
constexpr std::size_t kReadsInFlight = 8;

struct FreeDeleter {
    void operator()(char* text) const { ssh_string_free_char(text); }
};
using SftpText = std::unique_ptr<char, FreeDeleter>;

std::vector<std::string> PathParts(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool IsFileOrFolder(std::uint8_t type) {
    return type == SSH_FILEXFER_TYPE_REGULAR || type == SSH_FILEXFER_TYPE_DIRECTORY;
}

// The line of one entry of folder (a host path ending with "/" or empty); empty for an entry
// that is not listed. realFolder: the folder's real path, looked up at its first link.
std::string EntryLine(sftp_session sftp, const std::string& folder, sftp_attributes entry,
                      std::optional<std::string>& realFolder) {
    const std::string name = entry->name != nullptr ? entry->name : "";
    // A name with a line break would end its line early.
    if (name.empty() || name == "." || name == ".." || HasLineBreak(name)) return "";
    if (entry->type == SSH_FILEXFER_TYPE_REGULAR)
        return "type=file;size=" + std::to_string(entry->size) + "; " + name;
    if (entry->type == SSH_FILEXFER_TYPE_DIRECTORY) return "type=dir; " + name;
    // Sockets, pipes and devices are no site files, and a link to nothing names none.
    if (entry->type != SSH_FILEXFER_TYPE_SYMLINK) return "";
    const std::string path = folder + name;
    const SftpAttributes target(sftp_stat(sftp, path.c_str()));
    if (!target || !IsFileOrFolder(target->type)) return "";
    // The scan knows a folder by the name it listed it under, which may differ from its real
    // path above the site: the target is told relative to the folder's real path.
    std::string where;
    if (const SftpText real(sftp_canonicalize_path(sftp, path.c_str())); real) {
        if (!realFolder) {
            const SftpText here(sftp_canonicalize_path(sftp, SftpPath(folder).c_str()));
            realFolder = here ? std::string(here.get()) : std::string();
        }
        if (!realFolder->empty()) where = RelativeSftpPath(*realFolder, real.get());
    }
    // The machine line ends its facts at ";": a target holding one stays unsaid.
    if (where.find(';') != std::string::npos || HasLineBreak(where)) where.clear();
    return "type=OS.unix=slink" + (where.empty() ? "" : ":" + where) +
           ";size=" + std::to_string(target->size) + "; " + name;
}

}  // namespace

std::string SftpPath(const std::string& hostPath) { return hostPath.empty() ? "." : hostPath; }

std::string RelativeSftpPath(const std::string& from, const std::string& to) {
    const std::vector<std::string> base = PathParts(from);
    const std::vector<std::string> target = PathParts(to);
    std::size_t common = 0;
    while (common < base.size() && common < target.size() && base[common] == target[common])
        ++common;
    std::string relative;
    for (std::size_t i = common; i < base.size(); ++i) relative += "../";
    for (std::size_t i = common; i < target.size(); ++i) relative += target[i] + "/";
    if (relative.empty()) return ".";
    relative.pop_back();
    return relative;
}

SftpRead ReadSftpFolder(sftp_session sftp, const std::string& folder, std::int64_t maximum,
                        std::string& lines) {
    sftp_dir dir = sftp_opendir(sftp, SftpPath(folder).c_str());
    if (dir == nullptr) return SftpRead::Failed;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::optional<std::string> realFolder;
    bool tooLarge = false;
    for (;;) {
        const SftpAttributes entry(sftp_readdir(sftp, dir));
        if (!entry) break;
        if (tooLarge) continue;
        const std::string line = EntryLine(sftp, prefix, entry.get(), realFolder);
        if (line.empty()) continue;
        lines += line + "\n";
        tooLarge = static_cast<std::int64_t>(lines.size()) > maximum;
    }
    const bool complete = sftp_dir_eof(dir) != 0;
    sftp_closedir(dir);
    if (!complete) return SftpRead::Failed;
    return tooLarge ? SftpRead::TooLarge : SftpRead::Complete;
}

SftpRead ReadSftpFile(sftp_file file, std::int64_t maximum, std::string& bytes) {
    std::vector<char> buffer(kChunk);
    std::deque<std::uint32_t> inFlight;
    bool failed = false;
    const auto ask = [&] {
        const int id = sftp_async_read_begin(file, kChunk);
        if (id < 0) {
            failed = true;
        } else {
            inFlight.push_back(static_cast<std::uint32_t>(id));
        }
    };
    for (std::size_t i = 0; i < kFirstReads; ++i) ask();
    // A read shorter than asked ends the file; one that brings data after it means a host
    // that sends less than asked anywhere, and the rest is read in order. Every read asked
    // for is collected, so that no answer stays queued in the session: libssh answers the
    // reads after the end of the file without collecting them unless told the end is not
    // yet known.
    bool ended = false;
    bool gap = false;
    bool tooLarge = false;
    while (!inFlight.empty()) {
        file->eof = 0;
        const int got = sftp_async_read(file, buffer.data(), kChunk, inFlight.front());
        inFlight.pop_front();
        if (got < 0) {
            failed = true;
            continue;
        }
        if (ended || failed || tooLarge) {
            gap = gap || got > 0;
            continue;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
        tooLarge = static_cast<std::int64_t>(bytes.size()) > maximum;
        if (static_cast<std::uint32_t>(got) < kChunk) {
            ended = true;
        } else if (!tooLarge) {
            ask();
            if (inFlight.size() < kReadsInFlight) ask();
        }
    }
    if (failed) return SftpRead::Failed;
    if (gap && !tooLarge) {
        sftp_seek64(file, bytes.size());
        for (;;) {
            const ssize_t got = sftp_read(file, buffer.data(), kChunk);
            if (got < 0) return SftpRead::Failed;
            if (got == 0) break;
            bytes.append(buffer.data(), static_cast<std::size_t>(got));
            tooLarge = static_cast<std::int64_t>(bytes.size()) > maximum;
            if (tooLarge) break;
        }
    }
    return tooLarge ? SftpRead::TooLarge : SftpRead::Complete;
}

}  // namespace zentrel::platform
