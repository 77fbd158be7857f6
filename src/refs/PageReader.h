#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Program.h"
#include "refs/PageEvent.h"

namespace zentrel::refs {

/// Reads an HTML page as a browser tokenizes it and yields, in page order, every address
/// that it makes the browser load or link to. A pure pass over the bytes: it touches no
/// program state and posts nothing, so pages can be read on any thread.
class PageReader {
public:
    /// Reference attributes from the settings: the entries of lstCheckCommand (VALUE only when
    /// IGNORE_VALUE is 0) and the address attributes of HTML; tag texts when DEBUG is 1;
    /// anchors when CHECK_FRAGMENTS is 1.
    explicit PageReader(const common::Program& program);
    /// Reference attributes named (compared upper-cased, so a name with lower-case letters
    /// never matches) beside the address attributes of HTML.
    PageReader(const std::vector<std::string>& attributeNames, bool tagTexts, bool anchors = false);

    /// Appends the events of page to events. The events point into page, which must outlive
    /// them.
    void Read(std::string_view page, PageEvents& events) const;

    /// True when an attribute of this name carries a reference.
    bool IsReferenceAttribute(std::string_view name) const;
    /// True when TagText events are made.
    bool TagTexts() const { return m_tagTexts; }
    /// True when Anchor events are made.
    bool Anchors() const { return m_anchors; }

private:
    class Pass;

    /// Name lengths by first byte (either case), one bit a length: most attribute names are
    /// passed over on one load, without hashing them.
    using LengthTable = std::array<std::uint32_t, 256>;

    void AddName(const std::string& name);
    static void Note(LengthTable& table, std::string_view name);
    static bool MayHold(const LengthTable& table, std::string_view name);

    /// The reference attributes, upper-cased: few, and looked at only past the lengths.
    std::vector<std::string> m_names;
    LengthTable m_referenceLengths{};
    /// The names that a start tag's reading looks at: references, style, meta's two, anchors.
    LengthTable m_attributeLengths{};
    bool m_tagTexts = false;
    bool m_anchors = false;
};

}  // namespace zentrel::refs
