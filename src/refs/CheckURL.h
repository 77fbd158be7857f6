#pragma once

#include <string>

#include "platform/HttpClient.h"
#include "platform/MessageSink.h"

namespace zentrel::refs {

/// Judges the HTTP component's answer for url and posts "Check For " url " Passed"/" Failed".
bool CheckURL(const std::string& url, const platform::HttpAnswer& answer,
              platform::MessageSink& messages);

}  // namespace zentrel::refs
