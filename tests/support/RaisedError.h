#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "common/RunError.h"

namespace zentrel::testsupport {

/// The RunError that call raises; a test failure, and number 0, when it raises none.
inline common::RunError RaisedError(const std::function<void()>& call) {
    try {
        call();
    } catch (const common::RunError& error) {
        return error;
    }
    ADD_FAILURE() << "no RunError raised";
    return common::RunError(0, "");
}

}  // namespace zentrel::testsupport
