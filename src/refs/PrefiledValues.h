#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/HashSlots.h"
#include "refs/Filing.h"

namespace zentrel::refs {

/// A cache in front of the resolver, filled on a read-ahead worker: how the values of one page
/// are to be filed, decided from the page's events, so the run's thread only appends. One
/// entry per value event (Reference, StyleTarget, Refresh), in event order. Reused from page
/// to page.
class PrefiledValues {
public:
    enum class Action : std::uint8_t {
        /// Resolved on the run's thread: a fragment to note, a map to read or a reason to give.
        Resolve,
        /// Filed in the reference lists as text.
        Reference,
        /// Filed in the ignored lists as text.
        Ignore,
        /// A reference that this page has filed already: nothing to do.
        Skip,
    };
    struct Value {
        Action action = Action::Resolve;
        std::uint32_t textAt = 0;
        std::uint32_t textSize = 0;
        /// The hash of text as one side of a reference pair (Reference only).
        std::size_t textHash = 0;
        /// The list named when the ignored lists reach the maximum (Ignore only).
        const char* listName = "";
    };

    /// Starts a page whose values are resolved from place (a page's place has no base: the
    /// bases its events set are decided with them).
    void Start(const FilingPlace& place);
    void AddResolve() { m_values.push_back({}); }
    /// Adds a reference, or a Skip when this page has added the same text before.
    void AddReference(std::string_view text, std::size_t textHash);
    void AddIgnored(std::string_view text, const char* listName);
    void Clear();

    /// True when the values were decided for a page filed from place.
    bool DecidedFor(const FilingPlace& place) const { return m_started && m_place == place; }
    const std::vector<Value>& Values() const { return m_values; }
    std::string_view Text(const Value& value) const {
        return std::string_view(m_texts).substr(value.textAt, value.textSize);
    }

private:
    Value Stored(Action action, std::string_view text);

    bool m_started = false;
    KeptPlace m_place;
    std::vector<Value> m_values;
    std::string m_texts;
    /// The references of the page, by their text.
    common::HashSlots m_references;
};

}  // namespace zentrel::refs
