#pragma once

#include <string>

#include "platform/HttpClient.h"
#include "platform/MessageSink.h"

namespace zentrel::refs {

/// Why the answer fails the check: the transfer error, "HTTP " and the final status, or the
/// not-found text of the page; empty when it passes.
std::string CheckFailure(const platform::HttpAnswer& answer);

/// Judges the HTTP component's answer for url and posts "Check For " url " Passed"/" Failed";
/// a failure is followed by "Status For " url ": " and its reason.
bool CheckURL(const std::string& url, const platform::HttpAnswer& answer,
              platform::MessageSink& messages);

}  // namespace zentrel::refs
