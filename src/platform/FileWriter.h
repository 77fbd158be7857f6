#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "LocalFiles.h"
#include "common/RunError.h"

namespace zentrel::platform {

/// A file written as a stream into a new file beside it, which is renamed over it only when
/// Close has written, synced and closed all of it: a failure or a writer dropped unclosed
/// leaves what the path held before, and no partial file. Every failure is a RunError with the
/// program's error number and the path.
class FileWriter {
public:
    /// links: Follow for a file that the user named: a link there is followed and the file
    /// it leads to is replaced, keeping its permissions; a device or FIFO there (/dev/stdout)
    /// is written in place, as it has no earlier content to keep. Refuse for the program's own
    /// files: whatever the name holds is replaced, never written through. mode: permission of
    /// a new file (before the umask). RunError when the file cannot be made, or path is a
    /// folder.
    FileWriter(const std::filesystem::path& path, Links links, mode_t mode = 0666);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    std::ostream& Stream() { return m_stream; }
    /// Writes what is buffered and puts the file in place; RunError when any step failed.
    void Close();

private:
    using Failure = common::RunError (*)(int errnum, const std::string& path);
    FileWriter(const std::filesystem::path& path, Links links, mode_t mode, Failure failure);
    friend void ReplaceFile(const std::filesystem::path&, const std::string&, mode_t);

    class Buffer;
    std::string m_path;
    Failure m_failure;
    /// The name renamed over, and the new file beside it; both empty when written in place.
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    std::unique_ptr<Buffer> m_buffer;
    std::ostream m_stream;
};

/// Whether path could be written by a FileWriter, found out before a long run: its folder
/// exists and takes a new file, and path is no folder. Nothing is left behind and a device
/// there is not opened. RunError as the FileWriter would give it.
void CheckWritable(const std::filesystem::path& path, Links links);

/// Replaces path (never through a link) by content, as a FileWriter with Links::Refuse does.
/// The failure has the program's own description without the path, and a missing folder is
/// "Path not found". RunError on failure.
void ReplaceFile(const std::filesystem::path& path, const std::string& content, mode_t mode);

}  // namespace zentrel::platform
