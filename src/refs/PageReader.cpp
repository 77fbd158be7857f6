#include "PageReader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "AttributeAddresses.h"
#include "CharacterReferences.h"
#include "StyleSheet.h"
#include "common/PathHelpers.h"

namespace zentrel::refs {

namespace {

constexpr std::size_t kEnd = std::string_view::npos;

// The address attributes of HTML, SVG and the older browsers.
constexpr const char* kAddressAttributes[] = {
    "HREF",     "SRC",  "BACKGROUND", "LOWSRC", "DYNSRC",     "LONGDESC",
    "USEMAP",   "DATA", "POSTER",     "ACTION", "FORMACTION", "CITE",
    "MANIFEST", "ICON", "XLINK:HREF", "SRCSET", "IMAGESRCSET"};

// Attributes of one tag remembered for the duplicate test; a browser keeps only the first
// of two equal names.
constexpr std::size_t kRemembered = 16;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/// True when a and b are equal without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

/// True when page holds lower at position, compared without regard to ASCII case.
bool HasAt(std::string_view page, std::size_t position, std::string_view lower) {
    return position <= page.size() && SameName(page.substr(position, lower.size()), lower);
}

/// How the contents of an element are read.
enum class Contents { Markup, StyleSheet, Text };

Contents ContentsOf(std::string_view element) {
    if (SameName(element, "style")) return Contents::StyleSheet;
    // Program text, and text that markup cannot enter.
    for (const char* name : {"script", "textarea", "title", "xmp", "plaintext"}) {
        if (SameName(element, name)) return Contents::Text;
    }
    return Contents::Markup;
}

/// True when the attribute names a place in the page: every id, and the name of a and of the
/// elements that older HTML let carry one.
bool IsAnchor(std::string_view element, std::string_view attribute) {
    if (SameName(attribute, "id")) return true;
    if (!SameName(attribute, "name")) return false;
    constexpr std::array<std::string_view, 7> kNamed = {"a",      "applet", "form", "frame",
                                                        "iframe", "img",    "map"};
    return std::ranges::any_of(kNamed,
                               [&](std::string_view name) { return SameName(element, name); });
}

bool IsSrcSet(std::string_view attribute) {
    return SameName(attribute, "srcset") || SameName(attribute, "imagesrcset");
}

}  // namespace

PageReader::PageReader(const common::Program& program)
    : PageReader(
          [&] {
              std::vector<std::string> names;
              for (const std::string& keyword : program.lstCheckCommand.Items()) {
                  if (keyword == "VALUE" && program.options.IGNORE_VALUE != 0) continue;
                  names.push_back(keyword);
              }
              return names;
          }(),
          program.options.DEBUG == 1, program.options.CHECK_FRAGMENTS == 1) {}

PageReader::PageReader(const std::vector<std::string>& attributeNames, bool tagTexts, bool anchors)
    : m_tagTexts(tagTexts), m_anchors(anchors) {
    for (const char* name : kAddressAttributes) AddName(name);
    for (const std::string& name : attributeNames) AddName(name);
}

void PageReader::AddName(const std::string& name) {
    // Names are compared upper-cased: one with lower-case letters can never match.
    if (name.empty() || common::UpperCase(name) != name) return;
    m_names.insert(name);
    m_firstBytes[static_cast<unsigned char>(name[0])] = true;
    m_firstBytes[static_cast<unsigned char>(Lower(name[0]))] = true;
}

bool PageReader::IsReferenceAttribute(std::string_view name) const {
    return !name.empty() && m_firstBytes[static_cast<unsigned char>(name[0])] &&
           m_names.contains(name);
}

/// One reading of one page.
class PageReader::Pass {
public:
    Pass(const PageReader& reader, std::string_view page, PageEvents& events)
        : m_reader(reader), m_page(page), m_out(events) {}

    void Run() {
        const char* const text = m_page.data();
        const std::size_t size = m_page.size();
        std::size_t i = 0;
        while (i < size) {
            const void* open = std::memchr(text + i, '<', size - i);
            if (open == nullptr) return;
            i = static_cast<std::size_t>(static_cast<const char*>(open) - text) + 1;
            if (i == size) return;
            const char c = m_page[i];
            if (IsAsciiLetter(c)) {
                i = StartTag(i);
            } else if (c == '/') {
                i = EndTag(i + 1);
            } else if (c == '!') {
                i = Declaration(i + 1);
            } else if (c == '?') {
                i = PassTo(">", i);
            }
            // Any other "<" is text.
        }
    }

private:
    /// The position after the first occurrence of mark at or after from, or the end.
    std::size_t PassTo(std::string_view mark, std::size_t from) const {
        const std::size_t found = m_page.find(mark, from);
        return found == kEnd ? m_page.size() : found + mark.size();
    }

    /// "<!" has been read: comments, conditional comments, CDATA and declarations.
    std::size_t Declaration(std::size_t i) {
        if (m_page.compare(i, 2, "--") == 0) return Comment(i + 2);
        if (m_page.compare(i, 7, "[CDATA[") == 0) return PassTo("]]>", i + 7);
        // <!DOCTYPE ...>, and the <![endif]> of conditional comments.
        return PassTo(">", i);
    }

    /// "<!--" has been read.
    std::size_t Comment(std::size_t i) {
        // <!--[if IE]> ... <![endif]-->: old browsers load what the inside names.
        if (HasAt(m_page, i, "[if")) {
            const std::size_t condition = m_page.find("]>", i);
            if (condition != kEnd && condition < m_page.find("-->", i)) return condition + 2;
        }
        if (m_page.compare(i, 1, ">") == 0) return i + 1;   // <!-->
        if (m_page.compare(i, 2, "->") == 0) return i + 2;  // <!--->
        for (std::size_t at = m_page.find("--", i); at != kEnd; at = m_page.find("--", at + 1)) {
            if (m_page.compare(at + 2, 1, ">") == 0) return at + 3;
            if (m_page.compare(at + 2, 2, "!>") == 0) return at + 4;
        }
        return m_page.size();  // an unclosed comment runs to the end
    }

    /// "</" has been read.
    std::size_t EndTag(std::size_t i) {
        if (i < m_page.size() && IsAsciiLetter(m_page[i])) {
            const std::size_t after = Tag(i, false);
            return after == kEnd ? m_page.size() : after;
        }
        if (m_page.compare(i, 1, ">") == 0) return i + 1;  // "</>"
        return PassTo(">", i);
    }

    /// The element name of a start tag begins at i.
    std::size_t StartTag(std::size_t i) {
        const std::size_t after = Tag(i, true);
        if (after == kEnd) return m_page.size();
        const Contents contents = ContentsOf(m_element);
        if (contents == Contents::Markup) return after;
        const std::size_t close = ContentsEnd(after);
        if (contents == Contents::StyleSheet) {
            StyleTargets(m_page.substr(after, close - after), {});
        }
        return close;
    }

    /// Where the contents of m_element that begin at from end: at "</" and the element's
    /// name followed by a blank, "/" or ">". Plaintext and an unclosed element run to the end.
    std::size_t ContentsEnd(std::size_t from) const {
        if (SameName(m_element, "plaintext")) return m_page.size();
        for (std::size_t at = m_page.find("</", from); at != kEnd; at = m_page.find("</", at + 2)) {
            const std::size_t next = at + 2 + m_element.size();
            if (!SameName(m_page.substr(at + 2, m_element.size()), m_element)) continue;
            if (next >= m_page.size()) return at;
            const char c = m_page[next];
            if (IsHtmlBlank(c) || c == '/' || c == '>') return at;
        }
        return m_page.size();
    }

    /// Reads a tag whose element name begins at i, up to its ">"; files the events of a
    /// start tag. Answers the position after the ">", or kEnd when the page ends first (a
    /// tag the page does not finish yields nothing).
    std::size_t Tag(std::size_t i, bool start) {
        const std::size_t tagStart = i;
        const std::size_t mark = m_out.m_events.size();
        const std::size_t decodedMark = m_out.m_decoded.size();
        const std::size_t size = m_page.size();
        while (i < size && !IsHtmlBlank(m_page[i]) && m_page[i] != '/' && m_page[i] != '>') ++i;
        m_element = m_page.substr(tagStart, i - tagStart);
        if (start && m_reader.m_tagTexts) Add(PageEventKind::TagText, {}, {});
        m_remembered = 0;
        m_refresh = false;
        m_content = {};
        m_hasContent = false;
        for (;;) {
            while (i < size && (IsHtmlBlank(m_page[i]) || m_page[i] == '/')) ++i;
            if (i >= size) return Drop(mark, decodedMark);
            if (m_page[i] == '>') break;
            // A name runs to a blank, "/", ">" or "=" (but may begin with "=").
            const std::size_t nameStart = i++;
            while (i < size && !IsHtmlBlank(m_page[i]) && m_page[i] != '/' && m_page[i] != '>' &&
                   m_page[i] != '=') {
                ++i;
            }
            const std::string_view name = m_page.substr(nameStart, i - nameStart);
            while (i < size && IsHtmlBlank(m_page[i])) ++i;
            std::string_view value;
            if (i < size && m_page[i] == '=') {
                ++i;
                while (i < size && IsHtmlBlank(m_page[i])) ++i;
                if (i >= size) return Drop(mark, decodedMark);
                const char quote = m_page[i];
                if (quote == '"' || quote == '\'') {
                    const std::size_t close = m_page.find(quote, i + 1);
                    if (close == kEnd) return Drop(mark, decodedMark);
                    value = m_page.substr(i + 1, close - i - 1);
                    i = close + 1;
                } else {
                    const std::size_t valueStart = i;
                    while (i < size && !IsHtmlBlank(m_page[i]) && m_page[i] != '>') ++i;
                    value = m_page.substr(valueStart, i - valueStart);
                }
            }
            if (start) Attribute(name, value);
        }
        const std::size_t after = i + 1;
        if (!start) return after;
        const std::string_view tag = m_page.substr(tagStart, i - tagStart);
        if (m_refresh && m_hasContent) {
            const std::string_view address = RefreshAddress(m_content);
            if (!address.empty()) Add(PageEventKind::Refresh, {}, Cleaned(address));
        }
        // The tag's text is known only now; every event of the tag carries it.
        for (std::size_t k = mark; k < m_out.m_events.size(); ++k) {
            PageEvent& event = m_out.m_events[k];
            event.tag = tag;
            if (event.kind == PageEventKind::TagText) event.value = tag;
        }
        return after;
    }

    std::size_t Drop(std::size_t mark, std::size_t decodedMark) {
        m_out.m_events.resize(mark);
        m_out.m_decoded.resize(decodedMark);
        return kEnd;
    }

    /// Handles one attribute of a start tag.
    void Attribute(std::string_view name, std::string_view value) {
        const bool reference = m_reader.IsReferenceAttribute(name);
        const bool style = SameName(name, "style");
        const bool httpEquiv = SameName(name, "http-equiv") && SameName(m_element, "meta");
        const bool content = SameName(name, "content") && SameName(m_element, "meta");
        const bool anchor = m_reader.m_anchors && IsAnchor(m_element, name);
        if ((!reference && !style && !httpEquiv && !content && !anchor) || Repeated(name)) return;
        value = Decoded(value);
        // Compared exactly with a fragment, so kept as the value is, only decoded.
        if (anchor) Add(PageEventKind::Anchor, name, value);
        if (style) StyleTargets(value, name);
        if (httpEquiv) m_refresh = SameName(TrimHtmlBlanks(value), "refresh");
        if (content) {
            m_content = value;
            m_hasContent = true;
        }
        if (!reference) return;
        if (SameName(m_element, "base") && SameName(name, "href")) {
            // Only the first base of a page counts, and it is no reference of its own.
            if (!m_baseSeen) Add(PageEventKind::Base, name, Cleaned(TrimHtmlBlanks(value)));
            m_baseSeen = true;
        } else if (IsSrcSet(name)) {
            m_out.m_scratch.clear();
            SrcSetAddresses(value, m_out.m_scratch);
            for (const std::string_view address : m_out.m_scratch) {
                Add(PageEventKind::Reference, name, Cleaned(address));
            }
        } else {
            const std::string_view address = Cleaned(TrimHtmlBlanks(value));
            if (!address.empty()) Add(PageEventKind::Reference, name, address);
        }
    }

    /// True when the tag had an attribute of this name before (the browser keeps the first).
    bool Repeated(std::string_view name) {
        for (std::size_t k = 0; k < m_remembered; ++k) {
            if (SameName(m_names[k], name)) return true;
        }
        if (m_remembered < kRemembered) m_names[m_remembered++] = name;
        return false;
    }

    void StyleTargets(std::string_view css, std::string_view attribute) {
        m_out.m_scratch.clear();
        StyleSheetTargets(css, m_out.m_scratch);
        for (const std::string_view target : m_out.m_scratch) {
            Add(PageEventKind::StyleTarget, attribute, target);
        }
    }

    void Add(PageEventKind kind, std::string_view attribute, std::string_view value) {
        m_out.m_events.push_back({kind, {}, m_element, attribute, value});
    }

    /// value with its character references decoded; a copy only when it holds a "&".
    std::string_view Decoded(std::string_view value) {
        if (value.find('&') == kEnd) return value;
        std::string& decoded = m_out.m_decoded.emplace_back();
        DecodeCharacterReferences(value, decoded);
        return decoded;
    }

    /// An address without the tabs and line breaks that browsers drop from addresses.
    std::string_view Cleaned(std::string_view address) {
        if (address.find_first_of("\t\n\r") == kEnd) return address;
        std::string& cleaned = m_out.m_decoded.emplace_back();
        for (const char c : address) {
            if (c != '\t' && c != '\n' && c != '\r') cleaned += c;
        }
        return cleaned;
    }

    const PageReader& m_reader;
    std::string_view m_page;
    PageEvents& m_out;
    // The tag being read.
    std::string_view m_element;
    std::array<std::string_view, kRemembered> m_names{};
    std::size_t m_remembered = 0;
    bool m_refresh = false;
    std::string_view m_content;
    bool m_hasContent = false;
    // Whether the page has shown its base.
    bool m_baseSeen = false;
};

void PageReader::Read(std::string_view page, PageEvents& events) const {
    Pass(*this, page, events).Run();
}

}  // namespace zentrel::refs
