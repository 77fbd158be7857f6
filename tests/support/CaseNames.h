#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zentrel::test {

/// A test name made of `text`: letters and digits kept, every other run of bytes one '_', so a
/// case can be run by name. Two cases that read the same are a duplicate that GoogleTest refuses
/// when the program starts.
inline std::string CaseName(std::string_view text) {
    constexpr std::size_t kLongest = 64;
    std::string name;
    for (const char c : text) {
        if (name.size() == kLongest) break;
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain)
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "empty" : name;
}

/// Names each case of a table by what GoogleTest prints of it (the case's PrintTo).
struct PrintedName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return CaseName(::testing::PrintToString(info.param));
    }
};

/// Names each case by its place in the table and what GoogleTest prints of it, for tables whose
/// cases differ only in punctuation.
struct NumberedName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return std::to_string(info.index) + "_" + CaseName(::testing::PrintToString(info.param));
    }
};

}  // namespace zentrel::test
