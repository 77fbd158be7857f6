#include "ReferenceExtractor.h"
#include "ReferencePath.h"
#include "common/PathHelpers.h"

namespace zentrel::refs {

namespace {

bool IsRegionLine(const std::string& line) {
    return common::StartsWith(line, "rect") || common::StartsWith(line, "circle") ||
           common::StartsWith(line, "poly");
}

}  // namespace

/// Ends the reading of every map, however it ends, with CurDir and CurTarget as they were
/// before the first.
class ReferenceExtractor::MapReadingEnd {
public:
    explicit MapReadingEnd(ReferenceExtractor& extractor) : m_extractor(extractor) {}
    ~MapReadingEnd() {
        auto& maps = m_extractor.m_maps;
        if (!maps.empty()) {
            m_extractor.m_program.state.CurDir = std::move(maps.front().returnDir);
            m_extractor.m_program.state.CurTarget = std::move(maps.front().returnTarget);
            maps.clear();
        }
        m_extractor.m_readingMaps = false;
    }
    MapReadingEnd(const MapReadingEnd&) = delete;
    MapReadingEnd& operator=(const MapReadingEnd&) = delete;

private:
    ReferenceExtractor& m_extractor;
};

void ReferenceExtractor::ProcessMapFile(const std::string& directory, const std::string& fileName) {
    common::RunState& state = m_program.state;
    MapReading& added = m_maps.emplace_back();
    added.directory = directory;
    added.fileName = fileName;
    added.returnDir = state.CurDir;
    added.returnTarget = state.CurTarget;
    // A map named by a map is read next by the loop below, before the rest of the map that
    // names it: the order of a depth-first reading, without the depth on the stack.
    if (m_readingMaps) return;
    m_readingMaps = true;
    const MapReadingEnd end(*this);
    while (!m_maps.empty()) {
        MapReading& map = m_maps.back();
        if (!map.started && !StartMap(map)) {
            FinishMap();
            continue;
        }
        if (map.position >= map.text.size()) {
            FinishMap();
            continue;
        }
        // Lines end at CR LF, and also at a lone LF or CR.
        const std::string& text = map.text;
        std::size_t lineEnd = text.find_first_of("\r\n", map.position);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        const std::string line = text.substr(map.position, lineEnd - map.position);
        map.position = lineEnd + 1;
        if (lineEnd + 1 < text.size() && text[lineEnd] == '\r' && text[lineEnd + 1] == '\n') {
            ++map.position;
        }
        if (IsRegionLine(line)) {
            // May add a map to m_maps: map is not used after this.
            ParseMapEntry(map.directory, map.fileName, line);
        } else if (Detailed()) {
            m_services.MessageHandler(true, "Ignoring Map File Line: " + line);
        }
    }
}

bool ReferenceExtractor::StartMap(MapReading& map) {
    map.started = true;
    m_services.MessageHandler(false, "Parsing Map File " + map.directory + map.fileName);
    common::RunState& state = m_program.state;
    state.CurTarget = map.directory + map.fileName;
    state.CurDir = map.directory;
    if (m_services.RetrieveFile(false) != platform::Retrieval::Fetched || state.AbortFlag)
        return false;
    map.text = m_services.TakePage();
    return true;
}

void ReferenceExtractor::FinishMap() {
    MapReading& map = m_maps.back();
    m_program.state.CurDir = std::move(map.returnDir);
    m_program.state.CurTarget = std::move(map.returnTarget);
    m_maps.pop_back();
}

void ReferenceExtractor::ParseMapEntry(const std::string&, const std::string&,
                                       const std::string& entry) {
    if (Detailed()) m_services.MessageHandler(true, "Parse Map Line:" + entry);
    const std::size_t blank = entry.find(' ');
    if (blank == std::string::npos || blank + 1 >= entry.size()) return;
    const std::size_t end = entry.find(' ', blank + 1);
    const std::string address =
        entry.substr(blank + 1, end == std::string::npos ? std::string::npos : end - blank - 1);
    if (address.empty()) return;
    // An address with a scheme or a host of its own is judged as written, as in a page;
    // others are filed under the map's directory.
    if (SchemeLength(address) > 0 || common::StartsWith(address, "//")) {
        m_parser.FileSpec(address);
        const std::string file = m_parser.FileName();
        MakeAddition(m_parser.FilePath(), file, address);
        return;
    }
    MakeAddition({}, address, address);
}

}  // namespace zentrel::refs
