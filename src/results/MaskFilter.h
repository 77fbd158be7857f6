#pragma once

#include <string>

#include "common/Program.h"
#include "common/StringList.h"

namespace zentrel::results {

/// True when the upper-cased file name belongs to the cmbMask group maskText (an unknown text
/// matches nothing; "User Defined" accepts a mask written with or without its dot).
bool CheckFileMask(const common::Program& program, const std::string& maskText,
                   const std::string& name);
/// True when some entry of listref equals postfix exactly.
bool subCheckMask(const common::StringList& listref, const std::string& postfix);

}  // namespace zentrel::results
