/*
 * Turns a page's events into filing decisions by resolving each value in event order, leaving to
 * the run's thread those that note a fragment, read a map or give a reason.
 */
#include "Prefiler.h"

#include "ReferencePath.h"
#include "refs/PathParser.h"

namespace zentrel::refs {

void Prefiler::Decide(std::string_view page, const PageEvents& events,
                      PrefiledValues& prefiled) const {
    PathParser parser;
    // For "docs/a.html" the directory part is "docs/", separator included.
    parser.FileSpec(page);
    const std::string directory = parser.FilePath();
    FilingPlace place{directory, {}, m_startDirectory};
    prefiled.Start(place);
    std::string base;
    Resolution resolution;
    for (const PageEvent& event : events.Events()) {
        // A base applies only to the values after it; earlier ones are already resolved without
        // it.
        if (event.kind == PageEventKind::Base) {
            base = BaseAddress(event.value);
            place.base = base;
        }
        if (!IsValueEvent(event.kind)) continue;
        m_resolver.ResolveValue(place, event.value, resolution);
        const FilingOutcome& outcome = resolution.outcome;
        // Every branch adds exactly one entry, which keeps the entries in step with the value
        // events.
        if (resolution.notesFragment || resolution.readsMap || *resolution.reason != '\0') {
            prefiled.AddResolve();
        } else if (outcome.reference) {
            prefiled.AddReference(outcome.text, outcome.textHash);
        } else {
            prefiled.AddIgnored(outcome.text, outcome.listName);
        }
    }
}

}  // namespace zentrel::refs
