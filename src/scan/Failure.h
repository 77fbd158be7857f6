#pragma once

#include <exception>
#include <string>

namespace zentrel::scan {

/// A caught failure as the error traps report it: a number and a description.
struct Failure {
    long number;
    std::string description;
};

/// Number and description of any caught exception (RunError keeps its own).
Failure DescribeFailure(const std::exception& error);

/// "Error " followed by the description: the message of the listing, retrieval and copy traps.
std::string ErrorMessage(const std::exception& error);

/// True when a host transfer failed for a limit of the program's own (TRANSFER_MAXIMUM, the
/// line cap, the low-speed floor): its description is the reason, whatever became of the
/// connection that carried it.
bool CutByALimit(const std::exception& error);

}  // namespace zentrel::scan
