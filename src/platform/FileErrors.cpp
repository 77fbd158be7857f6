/*
 * Translates errno values and system error codes into the program's error numbers and RunErrors,
 * with one table behind the lookups.
 */
#include "FileErrors.h"

#include <cerrno>
#include <cstring>

namespace zentrel::platform {

namespace {

namespace e = common::errors;

struct ErrorEntry {
    int errnum;
    long number;
    const char* description;
};

// The one table from system errors to the program's numbers; anything else is a file I/O error.
constexpr ErrorEntry kErrors[] = {
    {ENOENT, e::kFileNotFound, "File not found"},
    {ENOTDIR, e::kPathNotFound, "Path not found"},
    {EACCES, e::kPermissionDenied, "Permission denied"},
    {EPERM, e::kPermissionDenied, "Permission denied"},
    {EROFS, e::kPermissionDenied, "Permission denied"},
    {ENOSPC, e::kDiskFull, "Disk full"},
    {EDQUOT, e::kDiskFull, "Disk full"},
};

const ErrorEntry* Find(int errnum) {
    for (const ErrorEntry& entry : kErrors) {
        if (entry.errnum == errnum) return &entry;
    }
    return nullptr;
}

}  // namespace

long ErrorNumber(int errnum) {
    const ErrorEntry* entry = Find(errnum);
    return entry != nullptr ? entry->number : e::kFileIo;
}

long ErrorNumber(const std::error_code& code) {
    // Only these two categories carry errno values here; the same value in another category would
    // mean something else and must not reach the table.
    if (code.category() != std::generic_category() && code.category() != std::system_category()) {
        return e::kFileIo;
    }
    return ErrorNumber(code.value());
}

common::RunError FileError(int errnum) {
    if (const ErrorEntry* entry = Find(errnum)) return {entry->number, entry->description};
    // Unlisted errors share one number, so the system's text is added to tell them apart.
    return {e::kFileIo, std::string("Path/File access error (") + std::strerror(errnum) + ")"};
}

// The number follows the table but the text is the system's: EROFS gives kPermissionDenied with
// the text for a read-only file system.
common::RunError PathError(int errnum, const std::string& path) {
    return {ErrorNumber(errnum), std::string(std::strerror(errnum)) + " (" + path + ")"};
}

common::RunError NotRegularFile(const std::string& path) {
    return {e::kBadFileMode, "Not a regular file (" + path + ")"};
}

}  // namespace zentrel::platform
