#pragma once

#include <string>

namespace zentrel::platform {

/// Where run messages go: MessageHandler of the scan engine, or a stand-in in tests.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    /// A normal message (debugMode false) or a detail message (true).
    virtual void MessageHandler(bool debugMode, const std::string& messageText) = 0;
};

}  // namespace zentrel::platform
