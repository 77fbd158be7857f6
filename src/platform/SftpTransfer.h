#pragma once

#include <libssh/sftp.h>

#include <cstdint>
#include <memory>
#include <string>

namespace zentrel::platform {

struct SftpAttributesDeleter {
    void operator()(sftp_attributes attributes) const { sftp_attributes_free(attributes); }
};
using SftpAttributes = std::unique_ptr<sftp_attributes_struct, SftpAttributesDeleter>;

/// The path libssh is given for a host path: the login folder for an empty one.
std::string SftpPath(const std::string& hostPath);

/// How reading a folder or a file ended.
enum class SftpRead { Complete, TooLarge, Failed };

/// The listing of folder (a host path, "" for the login folder) as machine listing lines, one
/// a line, each ending with "\n": "type=file;size=12; name", "type=dir; name", and for a link
/// "type=OS.unix=slink:TARGET;size=12; name" with the size of what it names and TARGET its real
/// path relative to the real path of the folder. As in a local run, only files, folders and
/// links to them are listed. TooLarge past maximum bytes of lines.
SftpRead ReadSftpFolder(sftp_session sftp, const std::string& folder, std::int64_t maximum,
                        std::string& lines);

/// The whole of an open file, reads kept in flight; TooLarge past maximum bytes.
SftpRead ReadSftpFile(sftp_file file, std::int64_t maximum, std::string& bytes);

/// The absolute path to, written relative to the absolute folder from ("." for from itself).
std::string RelativeSftpPath(const std::string& from, const std::string& to);

}  // namespace zentrel::platform
