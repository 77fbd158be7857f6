#include "HostFileFetch.h"

#include <chrono>
#include <exception>
#include <thread>

#include "common/RunError.h"

namespace zentrel::scan {

namespace {

using platform::TransferError;
using platform::TransferFault;

/// The pause before the second try; each later one is twice the one before.
constexpr std::chrono::milliseconds kFirstPause{150};
constexpr std::chrono::milliseconds kPauseStep{50};

void Pause(std::chrono::milliseconds length, const std::atomic<bool>& stop) {
    for (auto waited = std::chrono::milliseconds{0}; waited < length && !stop.load();
         waited += kPauseStep)
        std::this_thread::sleep_for(kPauseStep);
}

/// Logs connection in again after a failure that closed it; false when the host is gone.
bool Reconnect(platform::FtpXCtl& connection) {
    if (connection.FtpConnected() == 1) return true;
    try {
        connection.FtpConnect();
        connection.SetNumericOptions(1, 1);
    } catch (const std::exception&) {
        return false;
    }
    return connection.FtpConnected() == 1;
}

/// One try: the whole file, or a TransferError.
void FetchOnce(platform::FtpXCtl& connection, const std::string& name, FetchedPage& page) {
    page.bytes = connection.FtpGetBytes(name);
    const auto received = static_cast<std::int64_t>(page.bytes.size());
    // The listing gave the size: a transfer that ends before it was cut short, whatever the
    // host replied.
    if (page.listedSize >= 0 && received < page.listedSize) {
        throw TransferError(TransferFault::Transient, common::errors::kInputPastEnd,
                            "the host sent " + std::to_string(received) + " of the " +
                                std::to_string(page.listedSize) + " bytes listed for " + name,
                            "");
    }
}

}  // namespace

void FetchHostFile(platform::FtpXCtl& connection, const std::string& name,
                   const std::atomic<bool>& stop, FetchedPage& page) {
    auto pause = kFirstPause;
    for (int tries = 1;; ++tries) {
        TransferFault fault = TransferFault::Other;
        std::string reason;
        try {
            FetchOnce(connection, name, page);
            page.failure = nullptr;
            return;
        } catch (const TransferError& error) {
            fault = error.Fault();
            page.failure = std::current_exception();
            reason = error.Description();
        } catch (...) {
            page.failure = std::current_exception();
        }
        page.bytes.clear();
        // A refused or oversized file leaves the run going on; a transient failure is tried
        // again. Either may have taken the connection with it.
        const bool goesOn = fault == TransferFault::Refused || fault == TransferFault::TooLarge ||
                            fault == TransferFault::Transient;
        page.connectionLost =
            goesOn && !stop.load() ? !Reconnect(connection) : connection.FtpConnected() != 1;
        if (fault != TransferFault::Transient || page.connectionLost || stop.load() ||
            tries == kHostFileTries)
            return;
        page.retries.push_back(std::move(reason));
        Pause(pause, stop);
        pause *= 2;
    }
}

}  // namespace zentrel::scan
