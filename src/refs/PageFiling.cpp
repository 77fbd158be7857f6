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
    // Detail messages tell how each value was resolved: with them on, every value is.
    const bool memo = !Detailed();
    if (memo) {
        StartDirectory();  // brings m_startDirectoryChanges up to date
        if (m_memoStartChanges != m_startDirectoryChanges) {
            m_memo.Clear();
            m_memoStartChanges = m_startDirectoryChanges;
        }
        m_memo.SetContext(m_program.state.CurDir, m_base);
        if (const std::optional<FilingOutcome> outcome = m_memo.Find(value)) {
            FileOutcome(*outcome, "");
            return;
        }
    }
    std::string joined;
    if (!m_base.empty()) joined = JoinBase(m_base, value);
    const std::string_view target = m_base.empty() ? value : std::string_view(joined);
    const std::size_t nameStart = NameStart(target);
    Resolve(target.substr(0, nameStart), target.substr(nameStart), target, m_resolution);
    Apply(m_resolution, target);
    // A fragment to remember or a map to read is a side effect of its own, done each time.
    if (memo && !m_resolution.notesFragment && !m_resolution.readsMap) {
        m_memo.Add(value, m_resolution.outcome);
    }
}

}  // namespace zentrel::refs
