#pragma once

#include <cstdint>
#include <string_view>

namespace zentrel::common {

/// The leading number of a text, read as Val reads it: blanks skipped, the longest leading
/// decimal number (sign, digits, fraction, exponent) taken, 0 when there is none.
double LeadingNumber(std::string_view text);
/// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double value);
/// The rounded leading number as a 16-bit integer; RunError (overflow) when out of range.
std::int16_t LeadingInt16(std::string_view text);
/// The rounded leading number as a 32-bit integer; RunError (overflow) when out of range.
std::int32_t LeadingInt32(std::string_view text);

}  // namespace zentrel::common
