#include "ReferenceExtractor.h"
#include "ReferencePath.h"
#include "common/PathHelpers.h"

namespace zentrel::refs {

namespace {

/// Posts prefix + tag as a detail message, the tag's line ends read as blanks so that one
/// message stays one line of the log.
void PostTag(platform::RunServices& services, const char* prefix, std::string_view tag) {
    std::string text = prefix;
    text += tag;
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    services.MessageHandler(true, text);
}

}  // namespace

void ReferenceExtractor::ParseFile() {
    // The page is held here, so a map file fetched while it is filed is harmless.
    const std::string page = m_services.TakePage();
    ScanPage(page);
}

const PageReader& ReferenceExtractor::Reader() {
    if (!m_reader) m_reader.emplace(m_program);
    return *m_reader;
}

void ReferenceExtractor::ScanPage(std::string_view page) {
    m_events.Clear();
    Reader().Read(page, m_events);
    FilePageEvents(m_events);
}

void ReferenceExtractor::FilePageEvents(const PageEvents& events) {
    m_base.clear();
    if (CheckFragments()) m_anchors.StartPage(m_program.state.CurTarget);
    for (const PageEvent& event : events.Events()) {
        switch (event.kind) {
            case PageEventKind::TagText:
                if (Detailed()) PostTag(m_services, "Check Command: ", event.value);
                break;
            case PageEventKind::Reference:
                if (Detailed()) PostTag(m_services, "ParseObject: ", event.tag);
                FileValue(event.value);
                break;
            case PageEventKind::StyleTarget:
            case PageEventKind::Refresh:
                FileValue(event.value);
                break;
            case PageEventKind::Base:
                m_base = BaseDirectory(event.value);
                break;
            case PageEventKind::Anchor:
                m_anchors.AddAnchor(m_program.state.CurTarget, event.value);
                break;
        }
    }
    m_base.clear();
}

void ReferenceExtractor::FileValue(std::string_view value) {
    const std::string target = m_base.empty() ? std::string(value) : JoinBase(m_base, value);
    m_parser.FileSpec(target);
    const std::string file = m_parser.FileName();
    MakeAddition(m_parser.FilePath(), file, target);
}

}  // namespace zentrel::refs
