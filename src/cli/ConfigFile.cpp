/*
 * Finds the TOML configuration file and turns it into a CheckOptions for the command line to build
 * on. ReadConfigFile takes the top-level keys in the order they stand in the file: a key in
 * OptionKeys sets an option through its reader, and another must be a setting key, whose value is
 * tried out and then kept as text in sets, like a --set pair. Wrong keys and values end in Refuse,
 * which names the file and the line.
 */
#include "ConfigFile.h"

#include <toml++/toml.h>

#include <algorithm>
#include <functional>
#include <map>
#include <system_error>

#include "CliSupport.h"
#include "common/PathHelpers.h"
#include "settings/SettingKeys.h"

namespace zentrel::cli {

namespace {

namespace fs = std::filesystem;

/// Where a key stands, for messages: "zentrel.toml:3".
std::string Place(const fs::path& path, const toml::node& node) {
    return path.string() + ":" + std::to_string(node.source().begin.line);
}

// Being noreturn, it lets Text and Flag end without a return value and lets Texts use a pointer
// right after its null check.
[[noreturn]] void Refuse(const fs::path& path, const toml::node& node, const std::string& text) {
    throw UsageError(Place(path, node) + ": " + text);
}

/// A setting's value as --set takes it: text as written, numbers in decimal, true as 1, a list
/// of texts (FILEMASKS) joined by commas.
std::optional<std::string> SettingText(const toml::node& node) {
    // The result is empty for what has no --set form, such as a float, a date, a table or a list
    // holding anything but texts. ["*.html", "*.css"] becomes "*.html,*.css", and an empty list an
    // empty text.
    if (const auto* text = node.as_string()) return text->get();
    if (const auto* number = node.as_integer()) return std::to_string(number->get());
    if (const auto* flag = node.as_boolean()) return flag->get() ? "1" : "0";
    const auto* array = node.as_array();
    if (array == nullptr) return std::nullopt;
    std::string joined;
    for (const toml::node& entry : *array) {
        const auto* text = entry.as_string();
        if (text == nullptr) return std::nullopt;
        if (!joined.empty()) joined += ',';
        joined += text->get();
    }
    return joined;
}

std::string Text(const fs::path& path, const std::string& key, const toml::node& node) {
    if (const auto* text = node.as_string()) return text->get();
    Refuse(path, node, key + " must be a text in quotes");
}

bool Flag(const fs::path& path, const std::string& key, const toml::node& node) {
    // Only a TOML boolean passes: 1 or "true" is refused, although a setting key does take true as
    // 1.
    if (const auto* flag = node.as_boolean()) return flag->get();
    Refuse(path, node, key + " must be true or false");
}

/// A list of texts; one text alone stands for a list of one.
std::vector<std::string> Texts(const fs::path& path, const std::string& key,
                               const toml::node& node) {
    if (const auto* text = node.as_string()) return {text->get()};
    std::vector<std::string> texts;
    const auto* array = node.as_array();
    if (array == nullptr) Refuse(path, node, key + " must be a list of texts");
    for (const toml::node& entry : *array) {
        const auto* text = entry.as_string();
        // Names the line of the wrong entry and not that of the list, which may span several
        // lines.
        if (text == nullptr) Refuse(path, entry, key + " must be a list of texts");
        texts.push_back(text->get());
    }
    return texts;
}

using OptionReader =
    std::function<void(const fs::path&, const std::string&, const toml::node&, CheckOptions&)>;

/// The options a file may hold, by key; what only a command line asks for (--list,
/// --password-stdin, --trust-host-key) is not among them.
const std::map<std::string, OptionReader>& OptionKeys() {
    // Built once, on the first call. Each reader gets the key along with the node so that its
    // message can name it, and each assigns its option, replacing the default.
    static const std::map<std::string, OptionReader> keys = {
        {"exclude", [](const fs::path& p, const std::string& k, const toml::node& n,
                       CheckOptions& o) { o.excludes = Texts(p, k, n); }},
        {"baseline", [](const fs::path& p, const std::string& k, const toml::node& n,
                        CheckOptions& o) { o.baseline = Text(p, k, n); }},
        {"fail_on",
         [](const fs::path& p, const std::string& k, const toml::node& n, CheckOptions& o) {
             try {
                 o.failOn = ParseRules(Texts(p, k, n));
             } catch (const UsageError& error) {
                 Refuse(p, n, error.what());
             }
         }},
        {"relative", [](const fs::path& p, const std::string& k, const toml::node& n,
                        CheckOptions& o) { o.relative = Flag(p, k, n); }},
        {"exclude_path", [](const fs::path& p, const std::string& k, const toml::node& n,
                            CheckOptions& o) { o.excludePaths = Texts(p, k, n); }},
        {"profile", [](const fs::path& p, const std::string& k, const toml::node& n,
                       CheckOptions& o) { o.profile = Text(p, k, n); }},
        {"profile_file", [](const fs::path& p, const std::string& k, const toml::node& n,
                            CheckOptions& o) { o.profileFile = Text(p, k, n); }},
        {"report", [](const fs::path& p, const std::string& k, const toml::node& n,
                      CheckOptions& o) { o.report = Text(p, k, n); }},
        {"format",
         [](const fs::path& p, const std::string& k, const toml::node& n, CheckOptions& o) {
             try {
                 o.format = ParseFormat(Text(p, k, n));
             } catch (const UsageError& error) {
                 Refuse(p, n, error.what());
             }
         }},
        {"trace", [](const fs::path& p, const std::string& k, const toml::node& n,
                     CheckOptions& o) { o.trace = Text(p, k, n); }},
        {"quiet", [](const fs::path& p, const std::string& k, const toml::node& n,
                     CheckOptions& o) { o.quiet = Flag(p, k, n); }},
        {"verbose", [](const fs::path& p, const std::string& k, const toml::node& n,
                       CheckOptions& o) { o.verbose = Flag(p, k, n); }},
    };
    return keys;
}

bool IsSettingKey(const std::string& key) {
    const std::vector<std::string> keys = settings::SettingKeys();
    // USER_PASSWORD is accepted whether or not SettingKeys() lists it.
    return std::find(keys.begin(), keys.end(), key) != keys.end() || key == "USER_PASSWORD";
}

}  // namespace

std::optional<fs::path> FindConfigFile(const std::optional<std::string>& given) {
    // With an error_code is_regular_file does not throw: a path that cannot be examined counts as
    // no file, and so does a folder.
    std::error_code error;
    if (given) {
        // A file that was asked for must exist, whereas the default one below is optional.
        if (!fs::is_regular_file(*given, error)) {
            throw UsageError("no configuration file " + *given);
        }
        return fs::path(*given);
    }
    // The bare name is looked up in the current folder, and no parent folder is searched.
    if (fs::is_regular_file(kConfigFileName, error)) return fs::path(kConfigFileName);
    return std::nullopt;
}

CheckOptions ReadConfigFile(const fs::path& path) {
    toml::table table;
    try {
        table = toml::parse_file(path.string());
    } catch (const toml::parse_error& error) {
        // A syntax error is reported in the same "file:line: text" form that Refuse gives, built
        // by hand as there is no node yet.
        throw UsageError(path.string() + ":" + std::to_string(error.source().begin.line) + ": " +
                         std::string(error.description()));
    }
    CheckOptions options;
    // A scratch program tells a wrong value apart while the line is known.
    common::Program scratch;
    // The table is ordered by key: the settings are applied in the file's order.
    std::vector<std::pair<std::string, const toml::node*>> entries;
    // The entries point into table, which must stay alive and unchanged until the loop below is
    // done.
    for (const auto& [name, node] : table) entries.emplace_back(name.str(), &node);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.second->source().begin < b.second->source().begin;
    });
    for (const auto& [key, entry] : entries) {
        const toml::node& node = *entry;
        // Option names are looked up before setting keys, so a name found in both would be taken
        // as an option.
        if (const auto option = OptionKeys().find(key); option != OptionKeys().end()) {
            option->second(path, key, node, options);
            continue;
        }
        if (!IsSettingKey(key)) Refuse(path, node, "unknown key \"" + key + "\"");
        const std::optional<std::string> value = SettingText(node);
        if (!value) Refuse(path, node, key + " must be a text, a number, true or false");
        // scratch collects the settings one after another, so each value is tried on top of those
        // before it. It is discarded at the end, and only the texts in sets leave this function.
        if (const std::string problem = settings::ApplySetting(scratch, key, *value);
            !problem.empty()) {
            Refuse(path, node, problem);
        }
        options.sets.emplace_back(key, *value);
    }
    // Marks the file's pairs before ReadCommandLine appends its own, so it has to be set after the
    // loop.
    options.fileSets = options.sets.size();
    return options;
}

}  // namespace zentrel::cli
