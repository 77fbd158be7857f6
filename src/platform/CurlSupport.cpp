/*
 * Provides the process-wide libcurl start-up and the conversion of curl errors to RunError.
 */
#include "CurlSupport.h"

#include <string>

namespace zentrel::platform {

void EnsureCurlInitialised() {
    // A static local runs once even with several threads; a failed result is kept, so later calls
    // throw too.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) throw CurlFailure(result, "");
}

common::RunError CurlFailure(CURLcode code, const char* detail) {
    std::string text = curl_easy_strerror(code);
    if (detail != nullptr && *detail != '\0') {
        std::string extra = detail;
        while (!extra.empty() && (extra.back() == '\n' || extra.back() == '\r')) extra.pop_back();
        text += ": " + extra;
    }
    return common::RunError(code, text);
}

}  // namespace zentrel::platform
