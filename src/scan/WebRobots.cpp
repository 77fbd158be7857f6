/*
 * Turns the text of a robots.txt into a list of path prefixes and answers whether a path is closed
 * to the crawl. The constructor does all the parsing and settles on one rule list; Disallows then
 * only compares prefixes against it and changes nothing, and with no matching rule a path stays
 * open.
 */
#include "WebRobots.h"

#include "common/PathHelpers.h"

namespace zentrel::scan {

namespace {

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

WebRobots::WebRobots(std::string_view text) {
    std::vector<Rule> own;
    std::vector<Rule> anyone;
    bool forOwn = false;
    bool forAnyone = false;
    bool inAgents = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        line = Trim(line.substr(0, line.find('#')));
        // A line without a colon, such as a blank or a comment, is skipped before inAgents is
        // touched, so it does not split a run of agent lines.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string field = common::UpperCase(std::string(Trim(line.substr(0, colon))));
        const std::string_view value = Trim(line.substr(colon + 1));
        if (field == "USER-AGENT") {
            // Agent lines in a row open one group together.
            if (!inAgents) forOwn = forAnyone = false;
            inAgents = true;
            const std::string agent = common::UpperCase(std::string(value));
            forOwn = forOwn || agent.find("ZENTREL") != std::string::npos;
            forAnyone = forAnyone || agent == "*";
            continue;
        }
        inAgents = false;
        // An empty value sets no limit; if it were kept, its empty prefix would match every path.
        if ((field != "DISALLOW" && field != "ALLOW") || value.empty()) continue;
        const Rule rule{std::string(value.substr(0, value.find('*'))), field == "ALLOW"};
        if (forOwn) own.push_back(rule);
        if (forAnyone) anyone.push_back(rule);
    }
    m_rules = own.empty() ? std::move(anyone) : std::move(own);
}

bool WebRobots::Disallows(std::string_view path) const {
    const Rule* best = nullptr;
    for (const Rule& rule : m_rules) {
        if (!path.starts_with(rule.prefix)) continue;
        // With Disallow "/docs/" (6 characters) and Allow "/docs/public/" (13), the path
        // "/docs/public/a.html" is open, as the longer prefix wins.
        if (best == nullptr || rule.prefix.size() > best->prefix.size() ||
            (rule.prefix.size() == best->prefix.size() && rule.allow)) {
            best = &rule;
        }
    }
    return best != nullptr && !best->allow;
}

}  // namespace zentrel::scan
