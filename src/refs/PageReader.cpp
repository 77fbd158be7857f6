#include "PageReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "AttributeAddresses.h"
#include "CharacterReferences.h"
#include "HtmlNames.h"
#include "StyleSheet.h"
#include "common/PathHelpers.h"

namespace zentrel::refs {

using html::Contents;
using html::ContentsOf;
using html::HasAt;
using html::IsAnchor;
using html::IsAsciiLetter;
using html::IsSrcSet;
using html::Lower;
using html::SameName;

namespace {

constexpr std::size_t kEnd = std::string_view::npos;
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
static_assert(std::endian::native == std::endian::little, "Find reads words in memory order");

// The address attributes of HTML, SVG and the older browsers.
constexpr const char* kAddressAttributes[] = {
    "HREF",     "SRC",  "BACKGROUND", "LOWSRC", "DYNSRC",     "LONGDESC",
    "USEMAP",   "DATA", "POSTER",     "ACTION", "FORMACTION", "CITE",
    "MANIFEST", "ICON", "XLINK:HREF", "SRCSET", "IMAGESRCSET"};

// Attributes of one tag remembered for the duplicate test; a browser keeps only the first
// of two equal names.
constexpr std::size_t kRemembered = 16;

// srcdoc pages within srcdoc pages are read this deep.
constexpr int kInnerPagesDeep = 8;

// Byte classes of the tag scanner, as bits of kClasses.
constexpr std::uint8_t kBlank = 1;             // the blanks of HTML
constexpr std::uint8_t kGap = 2;               // blanks and "/", between attributes
constexpr std::uint8_t kNameEnd = 4;           // ends an element name: blanks, "/", ">"
constexpr std::uint8_t kAttributeNameEnd = 8;  // ends an attribute name: those and "="
constexpr std::uint8_t kValueEnd = 16;         // ends an unquoted value: blanks, ">"

constexpr std::array<std::uint8_t, 256> kClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (const char c : {' ', '\t', '\n', '\f', '\r'}) {
        classes[static_cast<unsigned char>(c)] =
            kBlank | kGap | kNameEnd | kAttributeNameEnd | kValueEnd;
    }
    classes['/'] = kGap | kNameEnd | kAttributeNameEnd;
    classes['>'] = kNameEnd | kAttributeNameEnd | kValueEnd;
    classes['='] = kAttributeNameEnd;
    return classes;
}();

bool Is(char c, std::uint8_t classes) {
    return (kClasses[static_cast<unsigned char>(c)] & classes) != 0;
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
    for (const char* name : {"STYLE", "HTTP-EQUIV", "CONTENT", "SRCDOC"}) {
        Note(m_attributeLengths, name);
    }
    if (m_anchors) {
        for (const char* name : {"ID", "NAME"}) Note(m_attributeLengths, name);
    }
}

void PageReader::AddName(const std::string& name) {
    // Names are compared upper-cased: one with lower-case letters can never match.
    if (name.empty() || common::UpperCase(name) != name) return;
    if (std::ranges::find(m_names, name) == m_names.end()) m_names.push_back(name);
    Note(m_referenceLengths, name);
    Note(m_attributeLengths, name);
}

namespace {

/// The bit of a name's length; names of 31 bytes and more share the last.
std::uint32_t LengthBit(std::size_t length) {
    return std::uint32_t{1} << std::min<std::size_t>(length, 31);
}

}  // namespace

void PageReader::Note(LengthTable& table, std::string_view name) {
    table[static_cast<unsigned char>(name[0])] |= LengthBit(name.size());
    table[static_cast<unsigned char>(Lower(name[0]))] |= LengthBit(name.size());
}

bool PageReader::MayHold(const LengthTable& table, std::string_view name) {
    return !name.empty() && (table[static_cast<unsigned char>(name[0])] & LengthBit(name.size()));
}

bool PageReader::IsReferenceAttribute(std::string_view name) const {
    return MayHold(m_referenceLengths, name) &&
           std::ranges::any_of(m_names,
                               [&](std::string_view known) { return SameName(known, name); });
}

/// One reading of one page.
class PageReader::Pass {
public:
    Pass(const PageReader& reader, std::string_view page, PageEvents& events, int depth = 0)
        : m_reader(reader),
          m_page(page),
          m_out(events),
          m_decodedCount(events.m_decoded.size()),
          m_baseSeen(depth > 0),
          m_depth(depth) {}

    void Run() {
        const char* const text = m_page.data();
        const std::size_t size = m_page.size();
        std::size_t i = 0;
        while (i < size) {
            const std::size_t open = Find('<', i);
            if (open == kEnd) return;
            i = open + 1;
            if (i == size) return;
            const char c = text[i];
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

    /// The position of the first c at or after from, or kEnd. What is sought is mostly near
    /// (the end of a value, the next tag): eight bytes a step find it before a call to memchr
    /// would have set up; memchr takes a long stretch.
    std::size_t Find(char c, std::size_t from) const {
        const char* const text = m_page.data();
        const std::size_t size = m_page.size();
        const std::uint64_t pattern = kOnes * static_cast<unsigned char>(c);
        std::size_t i = from;
        for (const std::size_t near = std::min(size, from + 64); i + 8 <= near; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text + i, 8);
            const std::uint64_t x = word ^ pattern;
            // The lowest byte flagged is the first that equals c (bytes are in memory order).
            const std::uint64_t equal = (x - kOnes) & ~x & (kOnes << 7);
            if (equal != 0) return i + static_cast<std::size_t>(std::countr_zero(equal)) / 8;
        }
        if (i + 8 > size) {
            for (; i < size; ++i) {
                if (text[i] == c) return i;
            }
            return kEnd;
        }
        const void* found = std::memchr(text + i, c, size - i);
        return found == nullptr ? kEnd
                                : static_cast<std::size_t>(static_cast<const char*>(found) - text);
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
            // Most end tags are a bare name: nothing in them to read.
            std::size_t end = i + 1;
            while (end < m_page.size() && !Is(m_page[end], kNameEnd)) ++end;
            if (end < m_page.size() && m_page[end] == '>') return end + 1;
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
        const std::string_view inside = m_page.substr(after, close - after);
        if (contents == Contents::StyleSheet) StyleTargets(inside, {});
        if (contents == Contents::Script && !inside.empty()) Add(PageEventKind::Script, {}, inside);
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
        const std::size_t decodedMark = m_decodedCount;
        const std::size_t innerMark = m_out.m_innerPages.size();
        const char* const text = m_page.data();
        const std::size_t size = m_page.size();
        // True while the byte at i is not the end of the page and not of class.
        const auto within = [&](std::uint8_t ends) { return i < size && !Is(text[i], ends); };
        while (within(kNameEnd)) ++i;
        m_element = m_page.substr(tagStart, i - tagStart);
        if (start && m_reader.m_tagTexts) Add(PageEventKind::TagText, {}, {});
        m_remembered = 0;
        m_refresh = false;
        m_content = {};
        m_hasContent = false;
        for (;;) {
            while (i < size && Is(text[i], kGap)) ++i;
            if (i >= size) return Drop(mark, decodedMark, innerMark);
            if (text[i] == '>') break;
            // A name runs to a blank, "/", ">" or "=" (but may begin with "=").
            const std::size_t nameStart = i++;
            while (within(kAttributeNameEnd)) ++i;
            const std::string_view name(text + nameStart, i - nameStart);
            while (i < size && Is(text[i], kBlank)) ++i;
            std::string_view value;
            if (i < size && text[i] == '=') {
                ++i;
                while (i < size && Is(text[i], kBlank)) ++i;
                if (i >= size) return Drop(mark, decodedMark, innerMark);
                const char quote = text[i];
                if (quote == '"' || quote == '\'') {
                    const std::size_t close = Find(quote, i + 1);
                    if (close == kEnd) return Drop(mark, decodedMark, innerMark);
                    value = std::string_view(text + i + 1, close - i - 1);
                    i = close + 1;
                } else {
                    const std::size_t valueStart = i;
                    while (within(kValueEnd)) ++i;
                    value = std::string_view(text + valueStart, i - valueStart);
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
            if (!event.tag.empty()) continue;  // an event of a srcdoc page, with its own tag
            event.tag = tag;
            if (event.kind == PageEventKind::TagText) event.value = tag;
        }
        return after;
    }

    std::size_t Drop(std::size_t mark, std::size_t decodedMark, std::size_t innerMark) {
        m_out.m_events.resize(mark);
        m_out.m_innerPages.resize(innerMark);
        m_out.m_decoded.resize(decodedMark);
        m_decodedCount = decodedMark;
        return kEnd;
    }

    /// Handles one attribute of a start tag.
    void Attribute(std::string_view name, std::string_view value) {
        if (!MayHold(m_reader.m_attributeLengths, name)) return;
        const bool reference = m_reader.IsReferenceAttribute(name);
        const bool style = SameName(name, "style");
        const bool httpEquiv = SameName(name, "http-equiv") && SameName(m_element, "meta");
        const bool content = SameName(name, "content") && SameName(m_element, "meta");
        const bool anchor = m_reader.m_anchors && IsAnchor(m_element, name);
        const bool srcdoc = SameName(name, "srcdoc") && SameName(m_element, "iframe");
        if ((!reference && !style && !httpEquiv && !content && !anchor && !srcdoc) ||
            Repeated(name)) {
            return;
        }
        value = Decoded(value);
        if (srcdoc) InnerPage(value);
        // Compared exactly with a fragment, so kept as the value is, only decoded.
        if (anchor) Add(PageEventKind::Anchor, name, value);
        if (style) StyleTargets(value, name);
        // Browsers compare the keyword as written: " refresh" is no refresh.
        if (httpEquiv) m_refresh = SameName(value, "refresh");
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

    /// Keeps the page of an iframe's srcdoc to read once this one is read: its references
    /// resolve as this page's do, and a base of its own is no base of this page.
    void InnerPage(std::string_view page) {
        if (m_depth < kInnerPagesDeep) m_out.m_innerPages.emplace_back(page, m_depth + 1);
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
            Add(PageEventKind::StyleTarget, attribute, Cleaned(target));
        }
    }

    void Add(PageEventKind kind, std::string_view attribute, std::string_view value) {
        m_out.m_events.push_back({kind, {}, m_element, attribute, value});
    }

    /// A text of its own for an event, kept as long as the events.
    std::string& NewText() {
        ++m_decodedCount;
        return m_out.m_decoded.emplace_back();
    }

    /// value with its character references decoded; a copy only when it holds a "&".
    std::string_view Decoded(std::string_view value) {
        if (value.find('&') == kEnd) return value;
        std::string& decoded = NewText();
        DecodeCharacterReferences(value, decoded);
        return decoded;
    }

    /// An address without the tabs and line breaks that browsers drop from addresses.
    std::string_view Cleaned(std::string_view address) {
        const auto dropped = [](char c) { return c == '\t' || c == '\n' || c == '\r'; };
        if (std::ranges::none_of(address, dropped)) return address;
        std::string& cleaned = NewText();
        for (const char c : address) {
            if (!dropped(c)) cleaned += c;
        }
        return cleaned;
    }

    const PageReader& m_reader;
    std::string_view m_page;
    PageEvents& m_out;
    // The size of m_out.m_decoded, counted here: a deque works its size out from its blocks.
    std::size_t m_decodedCount;
    // The tag being read.
    std::string_view m_element;
    std::array<std::string_view, kRemembered> m_names{};
    std::size_t m_remembered = 0;
    bool m_refresh = false;
    std::string_view m_content;
    bool m_hasContent = false;
    // Whether the page has shown its base; a srcdoc page's own base is none of this page.
    bool m_baseSeen;
    // How many srcdoc pages this one lies within.
    int m_depth;
};

void PageReader::Read(std::string_view page, PageEvents& events) const {
    events.m_innerPages.clear();
    Pass(*this, page, events).Run();
    // Read one after another, not within each other: a crafted page cannot nest them deep.
    for (std::size_t k = 0; k < events.m_innerPages.size(); ++k) {
        const auto [inner, depth] = events.m_innerPages[k];
        Pass(*this, inner, events, depth).Run();
    }
}

}  // namespace zentrel::refs
