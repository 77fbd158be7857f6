#include "CheckURL.h"

namespace zentrel::refs {

bool CheckURL(const std::string& url, const platform::HttpAnswer& answer,
              platform::MessageSink& messages) {
    // A transfer error, an error status after redirects, or the classic not-found text fails.
    const bool passed = answer.transferOk && answer.status < 400 &&
                        answer.body.find("404 File Not Found") == std::string::npos;
    messages.MessageHandler(false, "Check For " + url + (passed ? " Passed" : " Failed"));
    return passed;
}

}  // namespace zentrel::refs
