#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zentrel::scan {

/// The rules of a site's robots.txt for Zentrel: the group naming "zentrel", else the group
/// of "*"; the longest matching Allow or Disallow prefix decides, Allow on a tie.
class WebRobots {
public:
    WebRobots() = default;
    explicit WebRobots(std::string_view text);
    /// True when the rules keep the crawl out of path.
    bool Disallows(std::string_view path) const;

private:
    struct Rule {
        std::string prefix;
        bool allow = false;
    };
    std::vector<Rule> m_rules;
};

}  // namespace zentrel::scan
