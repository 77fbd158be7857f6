// The network module's entry points, which programs that load it on first use call by name.

#include <type_traits>

#include "CurlHttp.h"
#include "NetworkFtp.h"
#include "NetworkModule.h"
#include "common/Version.h"

using zentrel::platform::CurlHttp;
using zentrel::platform::FtpLimits;
using zentrel::platform::FtpXCtl;
using zentrel::platform::HttpClient;
using zentrel::platform::HttpLimits;
using zentrel::platform::NetworkFtp;
using zentrel::platform::NetworkVersionFunction;
using zentrel::platform::NewFtpFunction;
using zentrel::platform::NewHttpFunction;

extern "C" {

// Gives the version text built into this module. The loader in NetworkModule.cpp compares it with
// the program's own before it looks up the two entries below.
[[gnu::visibility("default")]] const char* zentrel_network_version() {
    return zentrel::common::kVersionText;
}

// limits must not be null: it is read at once and handed on by value. The caller owns the object
// returned; ModuleFtp keeps it in a unique_ptr.
[[gnu::visibility("default")]] FtpXCtl* zentrel_network_new_ftp(const FtpLimits* limits) {
    return new NetworkFtp(*limits);
}

[[gnu::visibility("default")]] HttpClient* zentrel_network_new_http(const HttpLimits* limits) {
    return new CurlHttp(*limits);
}
}

// The loader casts the addresses it finds by name to these types, which no compiler can check
// there; a signature that no longer matches NetworkModule.h stops the build here instead.
static_assert(std::is_same_v<decltype(&zentrel_network_version), NetworkVersionFunction>);
static_assert(std::is_same_v<decltype(&zentrel_network_new_ftp), NewFtpFunction>);
static_assert(std::is_same_v<decltype(&zentrel_network_new_http), NewHttpFunction>);
