#pragma once

#include <string>

namespace zentrel::platform {

/// Questions and notices of dialogs: message boxes in the window, stderr/stdin in the CLI.
class UserNotice {
public:
    virtual ~UserNotice() = default;
    /// A notice with an OK button, titled with the application title.
    virtual void ShowMessage(const std::string& text) = 0;
    /// A Yes/No question before a delete; true for Yes, and No is the default answer.
    virtual bool AskYesNo(const std::string& text) = 0;
};

}  // namespace zentrel::platform
