#pragma once

#include <curl/curl.h>

#include "common/RunError.h"

namespace zentrel::platform {

/// Initialises libcurl once per process; safe to call from any component's constructor.
void EnsureCurlInitialised();

/// The RunError for a failed curl call: curl's code, its text and the error buffer's detail.
common::RunError CurlFailure(CURLcode code, const char* detail);

}  // namespace zentrel::platform
