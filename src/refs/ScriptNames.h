#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zentrel::refs {

/// What an address that a script names is resolved against, as a browser resolves it.
enum class ScriptNameBase : std::uint8_t {
    /// The script itself: import, export ... from, import(), new URL(..., import.meta.url),
    /// importScripts() (in a worker).
    Script,
    /// The page that runs the script: new Worker(), new SharedWorker(),
    /// serviceWorker.register().
    Page,
};

struct ScriptName {
    ScriptNameBase base;
    /// The address as the script writes it.
    std::string_view address;
};

/// The distinctive parts of the site's file names (content hashes such as f09030fe, chunk
/// names), which bundlers join into names only when the script runs. Built once before any
/// script is read, then only looked up (from any thread).
class NameParts {
public:
    /// Adds the distinctive parts of the file name of path; false when it has none.
    bool AddFile(std::string_view path, std::vector<std::uint32_t>& parts);
    /// The part that token is, or -1.
    long Find(std::string_view token) const;
    bool Empty() const { return m_parts.empty(); }
    std::size_t Count() const { return m_parts.size(); }
    /// True when a token of a script could be a distinctive part: 8 to 64 letters, digits,
    /// "-" or "_" with a digit, or eight letters of both cases.
    static bool Distinctive(std::string_view token);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> m_parts;
};

/// What one script names: addresses, and the distinctive name parts it mentions.
struct ScriptFindings {
    std::vector<ScriptName> names;
    /// Parts of NameParts, as often as the script mentions them.
    std::vector<std::uint32_t> parts;
    void Clear() {
        names.clear();
        parts.clear();
    }
};

/// Reads a script (or a JSON file) in one linear pass for the addresses that it loads and, when
/// parts is not empty, for the name parts that it mentions. The names point into script.
void ReadScript(std::string_view script, const NameParts& parts, ScriptFindings& findings);

}  // namespace zentrel::refs
