#include "NetworkModule.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>

#include "common/RunError.h"
#include "common/Version.h"

namespace zentrel::platform {

namespace {

struct NetworkEntries {
    NewFtpFunction newFtp = nullptr;
    NewHttpFunction newHttp = nullptr;
};

common::RunError ModuleFailure(const std::string& why) {
    return common::RunError(
        common::errors::kFileNotFound,
        std::string("Cannot load the network module ") + kNetworkModuleFile + ": " + why);
}

// Looks up one function by name; a missing one fails the load here, so that no null pointer is
// ever called.
void* Entry(void* module, const char* name) {
    void* entry = ::dlsym(module, name);
    if (entry == nullptr) throw ModuleFailure(std::string("it has no ") + name);
    return entry;
}

// The module of an installed program, else the one beside it in the build tree; by its whole
// path, so that no search path can offer another.
std::filesystem::path ModulePath() {
    std::error_code error;
    const std::filesystem::path exeFolder =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (error) throw ModuleFailure("the program's folder is unknown: " + error.message());
    const std::filesystem::path installed =
        exeFolder / ZENTREL_MODULE_FROM_PROGRAM / kNetworkModuleFile;
    // With an error code, exists answers false instead of throwing, so a path that cannot be
    // examined also leads to the module beside the program. If that is missing too, dlopen reports
    // it.
    if (std::filesystem::exists(installed, error)) return installed.lexically_normal();
    return exeFolder / kNetworkModuleFile;
}

NetworkEntries Open() {
    // Never closed: its components may live to the program's end.
    void* module = ::dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = ::dlerror();
        throw ModuleFailure(error != nullptr ? error : "not found");
    }
    const auto version =
        reinterpret_cast<NetworkVersionFunction>(Entry(module, kNetworkVersionEntry));
    // Checked before any component is made: the limits structs and the virtual calls cross the
    // module's border, and both sides must agree on their layout.
    if (std::strcmp(version(), common::kVersionText) != 0) {
        throw ModuleFailure(std::string("it is version ") + version() + ", the program " +
                            common::kVersionText);
    }
    return {reinterpret_cast<NewFtpFunction>(Entry(module, kNewFtpEntry)),
            reinterpret_cast<NewHttpFunction>(Entry(module, kNewHttpEntry))};
}

const NetworkEntries& Entries() {
    // A failed load is tried again by the next call.
    static const NetworkEntries entries = Open();
    return entries;
}

}  // namespace

// Stored even when the component exists already; Real() reads the stored value only when it
// creates one.
void ModuleFtp::SetEvents(FtpEvents* events) {
    m_events = events;
    if (m_real) m_real->SetEvents(events);
}

void ModuleFtp::SetStopFlag(const std::atomic<bool>* stop) {
    m_stop = stop;
    if (m_real) m_real->SetStopFlag(stop);
}

void ModuleFtp::SetTransferMaximum(std::int64_t bytes) {
    m_transferMaximum = bytes;
    if (m_real) m_real->SetTransferMaximum(bytes);
}

void ModuleFtp::SetLowSpeedFloor(std::int64_t bytes) {
    m_lowSpeedFloor = bytes;
    if (m_real) m_real->SetLowSpeedFloor(bytes);
}

// Null as long as nothing has been loaded: this call does not load the module, so the caller must
// be ready for null.
std::unique_ptr<FtpXCtl> ModuleFtp::NewConnection() const {
    return m_real ? m_real->NewConnection() : nullptr;
}

FtpXCtl& ModuleFtp::Real() {
    if (!m_real) {
        m_real.reset(Entries().newFtp(&m_limits));
        m_real->SetEvents(m_events);
        m_real->SetStopFlag(m_stop);
        // An optional tells "never set" from a set 0: a 0 is passed on, while without a value the
        // component keeps its own default.
        if (m_transferMaximum) m_real->SetTransferMaximum(*m_transferMaximum);
        if (m_lowSpeedFloor) m_real->SetLowSpeedFloor(*m_lowSpeedFloor);
    }
    return *m_real;
}

void ModuleHttp::SetStopFlag(const std::atomic<bool>* stop) {
    m_stop = stop;
    if (m_real) m_real->SetStopFlag(stop);
}

std::vector<HttpAnswer> ModuleHttp::FetchAll(const std::vector<std::string>& urls,
                                             const FetchControl& control) {
    if (!m_real) {
        m_real.reset(Entries().newHttp(&m_limits));
        // Set before the first fetch, so that a stop flag given before the load already counts for
        // it.
        m_real->SetStopFlag(m_stop);
    }
    return m_real->FetchAll(urls, control);
}

}  // namespace zentrel::platform
