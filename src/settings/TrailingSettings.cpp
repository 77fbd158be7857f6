/*
 * Builds one table of settings, pairing each key with plain functions that parse, read, print and
 * test one member of ProgramOptions. Two templates, one for whole numbers and one for text, stamp
 * out the rows; member, key, range and default are template arguments, so the lambdas capture
 * nothing and convert to the function pointers of TrailingSetting. Text from a user goes through
 * apply, which refuses a number out of range, while text from a settings file goes through read,
 * which clamps it. Apart from the constant table, the state they work on is the Program handed in.
 */
#include "TrailingSettings.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "common/NumberText.h"

namespace zentrel::settings {

namespace {

using common::Program;
using common::ProgramOptions;

// Held as long long, the type of the template bounds and of the parsed number, so that range
// checks never mix widths.
constexpr long long kInt16Low = std::numeric_limits<std::int16_t>::min();
constexpr long long kInt16High = std::numeric_limits<std::int16_t>::max();
constexpr long long kInt32High = std::numeric_limits<std::int32_t>::max();
constexpr long long kInt64High = std::numeric_limits<std::int64_t>::max();

// The bounds are template arguments so that the function itself takes none and its address fits
// the range pointer; Range<0, 1>() gives "0 to 1".
template <long long Low, long long High>
std::string Range() {
    return std::to_string(Low) + " to " + std::to_string(High);
}

/// A number setting within [Low, High]; anything else is refused with the range.
template <auto Member, const char* Key, long long Low, long long High, long long Default>
TrailingSetting Number() {
    return {Key,
            [](Program& program, const std::string& value) -> std::string {
                const char* first = value.data();
                const char* last = first + value.size();
                // std::from_chars accepts a minus sign but no plus, so a plus is stepped over
                // first: "+8" reads as 8.
                if (first != last && *first == '+') ++first;
                long long number = 0;
                const auto [end, error] = std::from_chars(first, last, number);
                // An empty text or a lone "+" leaves first equal to last, and "8x" stops before
                // last; both are refused. For JOBS, 32768 parses but lies above 32767. Nothing has
                // been stored yet, so a refused value leaves the old one in place.
                if (first == last || error != std::errc() || end != last || number < Low ||
                    number > High) {
                    return std::string("Invalid value for ") + Key + ": \"" + value +
                           "\" (a whole number from " + Range<Low, High>() + " is expected)";
                }
                // The cast narrows to the member's own type, so the bounds given to Number must
                // fit that type.
                program.options.*Member =
                    static_cast<std::decay_t<decltype(program.options.*Member)>>(number);
                return {};
            },
            [](Program& program, const std::string& value) {
                using Value = std::decay_t<decltype(program.options.*Member)>;
                long long number = 0;
                if constexpr (sizeof(Value) <= 4) {
                    // A 32-bit number too large for its type is a read error of the file.
                    number = common::LeadingInt32(value);
                } else {
                    std::from_chars(value.data(), value.data() + value.size(), number);
                }
                // Clamping happens in long long, before the cast, so a wide number cannot wrap: a
                // WEB_ROBOTS record of 7 becomes 1, and a URL_PARALLEL record of 0 becomes 1.
                program.options.*Member = static_cast<Value>(std::clamp(number, Low, High));
            },
            [](const Program& program) { return std::to_string(program.options.*Member); },
            [](const Program& program) { return program.options.*Member == Default; },
            &Range<Low, High>};
}

// Every text is accepted, so apply always returns the empty string that means success. The default
// is the empty text.
template <auto Member, const char* Key>
TrailingSetting Text() {
    return {Key,
            [](Program& program, const std::string& value) {
                program.options.*Member = value;
                return std::string();
            },
            [](Program& program, const std::string& value) { program.options.*Member = value; },
            [](const Program& program) { return program.options.*Member; },
            [](const Program& program) { return (program.options.*Member).empty(); },
            [] { return std::string("text"); }};
}

// A string literal cannot be a template argument, but a named array with static storage can; that
// is why each key has a constant here.
constexpr char kListMaximum[] = "LIST_MAXIMUM";
constexpr char kTransferMaximum[] = "TRANSFER_MAXIMUM";
constexpr char kCheckFragments[] = "CHECK_FRAGMENTS";
constexpr char kUrlParallel[] = "URL_PARALLEL";
constexpr char kJobs[] = "JOBS";
constexpr char kFtpConnections[] = "FTP_CONNECTIONS";
constexpr char kTlsCaFile[] = "TLS_CA_FILE";
constexpr char kTlsFingerprints[] = "TLS_FINGERPRINTS";
constexpr char kSshKeyFile[] = "SSH_KEY_FILE";
constexpr char kLowSpeedBytes[] = "LOW_SPEED_BYTES";
constexpr char kWebConnections[] = "WEB_CONNECTIONS";
constexpr char kWebRobots[] = "WEB_ROBOTS";
constexpr char kWebFiles[] = "WEB_FILES";

}  // namespace

const std::vector<TrailingSetting>& TrailingSettings() {
    // Built on the first call and shared by all later ones. The order of the rows is the file
    // order, so a new setting's place matters. The arguments of Number run member, key, lowest,
    // highest, default.
    static const std::vector<TrailingSetting> settings = {
        Number<&ProgramOptions::LIST_MAXIMUM, kListMaximum, common::kLowestListMaximum, kInt32High,
               common::kDefaultListMaximum>(),
        Number<&ProgramOptions::TRANSFER_MAXIMUM, kTransferMaximum, common::kLowestTransferMaximum,
               kInt64High, common::kDefaultTransferMaximum>(),
        Number<&ProgramOptions::CHECK_FRAGMENTS, kCheckFragments, kInt16Low, kInt16High, 0>(),
        Number<&ProgramOptions::URL_PARALLEL, kUrlParallel, 1, common::kMaximumUrlParallel,
               common::kDefaultUrlParallel>(),
        Number<&ProgramOptions::JOBS, kJobs, 0, kInt16High, 0>(),
        Number<&ProgramOptions::FTP_CONNECTIONS, kFtpConnections, 1, common::kMaximumFtpConnections,
               common::kDefaultFtpConnections>(),
        Text<&ProgramOptions::TLS_CA_FILE, kTlsCaFile>(),
        Text<&ProgramOptions::TLS_FINGERPRINTS, kTlsFingerprints>(),
        Text<&ProgramOptions::SSH_KEY_FILE, kSshKeyFile>(),
        Number<&ProgramOptions::LOW_SPEED_BYTES, kLowSpeedBytes, 1, kInt32High,
               common::kDefaultLowSpeedBytes>(),
        Number<&ProgramOptions::WEB_CONNECTIONS, kWebConnections, 1, common::kMaximumWebConnections,
               common::kDefaultWebConnections>(),
        Number<&ProgramOptions::WEB_ROBOTS, kWebRobots, 0, 1, 1>(),
        Text<&ProgramOptions::WEB_FILES, kWebFiles>(),
    };
    return settings;
}

}  // namespace zentrel::settings
