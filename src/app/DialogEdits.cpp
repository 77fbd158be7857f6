/*
 * Edits are applied to the live program first and judged afterwards, with copies taken beforehand
 * so that a refusal can undo them.
 */
#include "DialogEdits.h"

#include "DisplayText.h"
#include "MessageBoxes.h"

namespace zentrel::app {

bool StoreUnlessRefused(QWidget* dialog, common::Program& program,
                        const std::function<void()>& store,
                        const std::function<std::string()>& refusal) {
    // What a dialog stores: settings, a profile's values with IGNORE_VALUE, the display masks.
    const common::ProgramOptions options = program.options;
    const common::SiteProfile profile = program.profile;
    const common::StringList fileMasks = program.lstFileMasks;
    store();
    const std::string problem = refusal();
    if (problem.empty()) return true;
    // Restored before the box opens: a modal box runs an event loop, where other code could read
    // the refused values.
    program.options = options;
    program.profile = profile;
    program.lstFileMasks = fileMasks;
    MessageBoxes::Inform(dialog, ToQt(problem));
    return false;
}

}  // namespace zentrel::app
