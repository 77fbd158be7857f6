#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "LocalFiles.h"

namespace zentrel::platform {

/// A file written as a stream: created or emptied when the writer is made, and written only
/// once Close has returned. Every failure is a RunError with the program's error number and
/// the path, so a file that was cut short is never taken for a written one.
class FileWriter {
public:
    /// Follow for a file that the user named (a link to it is followed); Refuse for the
    /// program's own work files, which are never written through a link, a FIFO or a device.
    /// RunError when the file cannot be made.
    FileWriter(const std::filesystem::path& path, Links links);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    std::ostream& Stream() { return m_stream; }
    /// Writes what is buffered and closes the file; RunError when a write or the close failed.
    void Close();

private:
    class Buffer;
    std::string m_path;
    std::unique_ptr<Buffer> m_buffer;
    std::ostream m_stream;
};

}  // namespace zentrel::platform
