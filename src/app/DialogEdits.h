#pragma once

#include <functional>
#include <string>

#include "common/Program.h"

class QWidget;

namespace zentrel::app {

/// Stores a dialog's edits into the program with store, then asks refusal about them. A refusal
/// (a value its file cannot store) puts every setting back as it was and is shown over the
/// dialog, which stays open with the edits for the user to correct: edits that were not saved
/// reach no run. True when the edits were stored.
bool StoreUnlessRefused(QWidget* dialog, common::Program& program,
                        const std::function<void()>& store,
                        const std::function<std::string()>& refusal);

}  // namespace zentrel::app
