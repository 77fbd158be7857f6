#pragma once

#include <string>
#include <string_view>

#include "refs/PageEvent.h"
#include "refs/PrefiledValues.h"
#include "refs/ReferenceResolver.h"

namespace zentrel::refs {

/// Decides on a read-ahead worker how the values of a page are filed: the run's resolver
/// and start directory, neither of which changes while pages are crawled.
class Prefiler {
public:
    Prefiler(const ReferenceResolver& resolver, std::string startDirectory)
        : m_resolver(resolver), m_startDirectory(std::move(startDirectory)) {}

    /// Fills prefiled with the decisions for the events of the page known as page.
    void Decide(std::string_view page, const PageEvents& events, PrefiledValues& prefiled) const;

private:
    const ReferenceResolver& m_resolver;
    const std::string m_startDirectory;
};

}  // namespace zentrel::refs
