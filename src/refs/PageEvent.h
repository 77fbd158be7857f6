#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentrel::refs {

/// What one event of a page stands for.
enum class PageEventKind : std::uint8_t {
    /// The text of a tag without its angle brackets (only when tag texts are asked for).
    TagText,
    /// An address from a reference attribute; a srcset gives one event per candidate.
    Reference,
    /// A url() or @import target of a style attribute or a style element.
    StyleTarget,
    /// The href of the page's first base element.
    Base,
    /// The address that a meta refresh leads to.
    Refresh,
    /// The text of an inline script (read for the files that it loads).
    Script,
    /// A place that a fragment can name: an id, or the name of an element that may carry
    /// one (only when anchors are asked for).
    Anchor,
};

/// True for the events whose value is filed as a reference or an ignored target.
inline bool IsValueEvent(PageEventKind kind) {
    return kind == PageEventKind::Reference || kind == PageEventKind::StyleTarget ||
           kind == PageEventKind::Refresh;
}

/// One finding of a page, in page order. The views point into the page bytes or into the
/// decoded texts of the PageEvents that holds the event.
struct PageEvent {
    PageEventKind kind;
    /// The tag's text without its angle brackets; empty for the contents of a style element.
    std::string_view tag;
    /// The element's name as written.
    std::string_view element;
    /// The attribute's name as written; empty for the contents of a style element.
    std::string_view attribute;
    /// The address, character references decoded and blanks trimmed (the tag text for
    /// TagText).
    std::string_view value;
};

/// The events of one page, with the texts that decoding made. Reused from page to page, so
/// the common path allocates nothing once it has grown.
class PageEvents {
public:
    const std::vector<PageEvent>& Events() const { return m_events; }
    std::size_t Count() const { return m_events.size(); }
    /// Forgets everything, keeping the room.
    void Clear() {
        m_events.clear();
        m_decoded.clear();
    }

private:
    friend class PageReader;
    std::vector<PageEvent> m_events;
    // A deque never moves its strings, so views into them stay valid as it grows.
    std::deque<std::string> m_decoded;
    std::vector<std::string_view> m_scratch;
    /// srcdoc pages still to read, with how many srcdoc pages each lies within.
    std::vector<std::pair<std::string_view, int>> m_innerPages;
};

}  // namespace zentrel::refs
