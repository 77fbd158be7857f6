/*
 * Judges an HTTP answer by its transfer, then its status, then its page text, and posts the
 * verdict; CheckURL passes exactly when CheckFailure gives no reason.
 */
#include "CheckURL.h"

namespace zentrel::refs {

std::string CheckFailure(const platform::HttpAnswer& answer) {
    // Comes first, because a failed transfer is reported by its error, whatever status the answer
    // holds.
    if (!answer.transferOk) return answer.error.empty() ? "no answer" : answer.error;
    if (answer.status >= 400) return "HTTP " + std::to_string(answer.status);
    // The classic not-found text fails a page that a GET brought, whatever its status.
    if (answer.body.find("404 File Not Found") != std::string::npos) {
        return "HTTP " + std::to_string(answer.status) + ", page says 404 File Not Found";
    }
    return {};
}

bool CheckURL(const std::string& url, const platform::HttpAnswer& answer,
              platform::MessageSink& messages) {
    const std::string failure = CheckFailure(answer);
    messages.MessageHandler(false, "Check For " + url + (failure.empty() ? " Passed" : " Failed"));
    if (!failure.empty()) messages.MessageHandler(false, "Status For " + url + ": " + failure);
    return failure.empty();
}

}  // namespace zentrel::refs
