#pragma once

#include <string>
#include <system_error>

#include "common/RunError.h"

namespace zentrel::platform {

/// The program's error number for a failed system call on a local file or folder (errno value).
long ErrorNumber(int errnum);
/// The same for a system error code; codes of other categories are file I/O errors.
long ErrorNumber(const std::error_code& code);
/// The failure with the program's own description: "File not found", "Permission denied" ...
common::RunError FileError(int errnum);
/// The failure with the system's description and the path: "Permission denied (/site/a/)".
common::RunError PathError(int errnum, const std::string& path);
/// The refusal of something that is not a regular file (a FIFO, a device, a refused link).
common::RunError NotRegularFile(const std::string& path);

}  // namespace zentrel::platform
