/*
 * Turns caught exceptions into the number and text that the scan reports, and tells transfers cut
 * by a limit from other failures. The exception's dynamic type decides the answer, and
 * ErrorMessage builds on DescribeFailure, so both word a failure alike.
 */
#include "Failure.h"

#include <filesystem>
#include <new>

#include "common/RunError.h"
#include "platform/FileErrors.h"
#include "platform/FtpClient.h"

namespace zentrel::scan {

Failure DescribeFailure(const std::exception& error) {
    if (const auto* run = dynamic_cast<const common::RunError*>(&error)) {
        return {run->Number(), run->Description()};
    }
    // Only the first path is added, in brackets after the system's text, and an empty one is left
    // out.
    if (const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        std::string text = fs->code().message();
        if (!fs->path1().empty()) text += " (" + fs->path1().string() + ")";
        return {platform::ErrorNumber(fs->code()), text};
    }
    if (dynamic_cast<const std::bad_alloc*>(&error)) {
        return {common::errors::kOutOfMemory, "Out of memory"};
    }
    return {common::errors::kInternalError, std::string("Internal error: ") + error.what()};
}

std::string ErrorMessage(const std::exception& error) {
    return "Error " + DescribeFailure(error).description;
}

bool CutByALimit(const std::exception& error) {
    // Any other exception type gives a null pointer here and so the answer false.
    const auto* transfer = dynamic_cast<const platform::TransferError*>(&error);
    return transfer != nullptr && (transfer->Fault() == platform::TransferFault::TooLarge ||
                                   transfer->Fault() == platform::TransferFault::Stalled);
}

}  // namespace zentrel::scan
