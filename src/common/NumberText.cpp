/*
 * Reads a number from the start of a text and, for the integer forms, rounds it and checks its
 * range before narrowing. LeadingNumber copies just the accepted characters and leaves the
 * conversion to strtod, so whatever follows the number has no effect.
 */
#include "NumberText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "RunError.h"

namespace zentrel::common {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <typename Int>
Int LeadingInteger(std::string_view text) {
    const double value = RoundHalfEven(LeadingNumber(text));
    // Tests the rounded value: for 16 bits "32767.4" fits, but "32767.5" rounds to 32768 and
    // throws. "1e999" becomes infinity and throws too.
    if (!(value >= static_cast<double>(std::numeric_limits<Int>::min()) &&
          value <= static_cast<double>(std::numeric_limits<Int>::max()))) {
        throw RunError(errors::kOverflow, "Overflow");
    }
    return static_cast<Int>(value);
}

}  // namespace

double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    // Counts digits on both sides of the point, so ".5" and "5." are numbers and "-." is 0.
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) number += text[i++], ++digits;
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && IsDigit(text[i])) number += text[i++], ++digits;
    }
    if (digits == 0) return 0;
    // D is an exponent letter as well, rewritten as e for strtod: "1.5D2" gives 150.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        const std::size_t exponentStart = j;
        while (j < text.size() && IsDigit(text[j])) exponent += text[j++];
        // An exponent without digits is dropped: "3e+" reads as 3.
        if (j > exponentStart) number += exponent;
    }
    return std::strtod(number.c_str(), nullptr);
}

// Relies on the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
double RoundHalfEven(double value) { return std::nearbyint(value); }

std::int16_t LeadingInt16(std::string_view text) { return LeadingInteger<std::int16_t>(text); }

std::int32_t LeadingInt32(std::string_view text) { return LeadingInteger<std::int32_t>(text); }

}  // namespace zentrel::common
