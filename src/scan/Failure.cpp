#include "Failure.h"

#include <cerrno>
#include <filesystem>
#include <new>

#include "common/RunError.h"

namespace zentrel::scan {

long ErrorNumber(const std::error_code& code) {
    namespace errors = common::errors;
    if (code.category() != std::generic_category() && code.category() != std::system_category()) {
        return errors::kFileIo;
    }
    switch (code.value()) {
        case ENOENT:
            return errors::kPathNotFound;
        case EACCES:
        case EPERM:
            return errors::kPermissionDenied;
        default:
            return errors::kFileIo;
    }
}

Failure DescribeFailure(const std::exception& error) {
    if (const auto* run = dynamic_cast<const common::RunError*>(&error)) {
        return {run->Number(), run->Description()};
    }
    if (const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        std::string text = fs->code().message();
        if (!fs->path1().empty()) text += " (" + fs->path1().string() + ")";
        return {ErrorNumber(fs->code()), text};
    }
    if (dynamic_cast<const std::bad_alloc*>(&error)) return {7, "Out of memory"};
    return {51, std::string("Internal error: ") + error.what()};
}

std::string ErrorMessage(const std::exception& error) {
    return "Error " + DescribeFailure(error).description;
}

}  // namespace zentrel::scan
