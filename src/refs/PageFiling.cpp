#include "ReferenceExtractor.h"
#include "ReferencePath.h"

namespace zentrel::refs {

namespace {

/// How many values ahead the filing starts a reference's pair lookup.
constexpr std::size_t kFetchAhead = 8;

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

void ReferenceExtractor::FilePageEvents(const PageEvents& events, const PrefiledValues* prefiled) {
    m_base.clear();
    if (CheckFragments()) m_anchors.StartPage(m_program.state.CurTarget);
    if (prefiled != nullptr && (Detailed() || !prefiled->DecidedFor(PlaceHere()))) {
        prefiled = nullptr;
    }
    const std::vector<PrefiledValues::Value>* decided =
        prefiled != nullptr ? &prefiled->Values() : nullptr;
    const std::size_t fromHash = decided != nullptr ? FromHash() : 0;
    std::size_t filed = 0;
    const auto file = [&](std::string_view value) {
        // One decision per value event, made from these very events.
        if (decided == nullptr || filed == decided->size()) return FileValue(value);
        // The pair index outgrows the caches on a large site: the lookup of a reference a few
        // values on is started now.
        if (filed + kFetchAhead < decided->size()) {
            const PrefiledValues::Value& ahead = (*decided)[filed + kFetchAhead];
            if (ahead.action == PrefiledValues::Action::Reference) {
                m_program.referencePairs.Prefetch(
                    common::ReferencePairIndex::Hash(ahead.textHash, fromHash));
            }
        }
        FilePrefiled(*prefiled, (*decided)[filed++], value);
    };
    for (const PageEvent& event : events.Events()) {
        switch (event.kind) {
            case PageEventKind::TagText:
                if (Detailed()) PostTag(m_services, "Check Command: ", event.value);
                break;
            case PageEventKind::Reference:
                if (Detailed()) PostTag(m_services, "ParseObject: ", event.tag);
                file(event.value);
                break;
            case PageEventKind::StyleTarget:
            case PageEventKind::Refresh:
                file(event.value);
                break;
            case PageEventKind::Base:
                m_base = BaseAddress(event.value);
                break;
            case PageEventKind::Anchor:
                m_anchors.AddAnchor(m_program.state.CurTarget, event.value);
                break;
            case PageEventKind::Script:
                FileInlineScript(event.value);
                break;
        }
    }
    m_base.clear();
}

void ReferenceExtractor::FileValue(std::string_view value) {
    const FilingPlace place = PlaceHere();
    // Detail messages tell how each value was resolved: with them on, every value is.
    const bool memo = !Detailed();
    if (memo) {
        m_memo.SetPlace(place);
        if (const std::optional<FilingOutcome> outcome = m_memo.Find(value)) {
            FileOutcome(*outcome, "");
            return;
        }
    }
    m_resolver.ResolveValue(place, value, m_resolution);
    Apply(m_resolution, m_resolution.target);
    // A fragment to remember or a map to read is a side effect of its own, done each time.
    if (memo && !m_resolution.notesFragment && !m_resolution.readsMap &&
        *m_resolution.reason == '\0') {
        m_memo.Add(value, m_resolution.outcome);
    }
}

const Prefiler* ReferenceExtractor::StartPrefiling() {
    if (Detailed()) return nullptr;
    m_prefiler.emplace(m_resolver, StartDirectory());
    return &*m_prefiler;
}

void ReferenceExtractor::FilePrefiled(const PrefiledValues& prefiled,
                                      const PrefiledValues::Value& decided,
                                      std::string_view value) {
    switch (decided.action) {
        case PrefiledValues::Action::Resolve:
            FileValue(value);
            break;
        case PrefiledValues::Action::Reference:
            FileReference(prefiled.Text(decided), decided.textHash);
            break;
        case PrefiledValues::Action::Ignore:
            FileIgnored(prefiled.Text(decided), decided.listName, "");
            break;
        case PrefiledValues::Action::Skip:
            break;
    }
}

}  // namespace zentrel::refs
