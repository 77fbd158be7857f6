#include "ReferenceExtractor.h"
#include "WorkFile.h"
#include "common/PathHelpers.h"

namespace zentrel::refs {

namespace {

/// Puts CurDir and CurTarget back as they were, however the map file's processing ends.
class RunTargetRestore {
public:
    explicit RunTargetRestore(common::RunState& state)
        : m_state(state), m_curDir(state.CurDir), m_curTarget(state.CurTarget) {}
    ~RunTargetRestore() {
        m_state.CurDir = std::move(m_curDir);
        m_state.CurTarget = std::move(m_curTarget);
    }
    RunTargetRestore(const RunTargetRestore&) = delete;
    RunTargetRestore& operator=(const RunTargetRestore&) = delete;

private:
    common::RunState& m_state;
    std::string m_curDir;
    std::string m_curTarget;
};

bool IsRegionLine(const std::string& line) {
    return common::StartsWith(line, "rect") || common::StartsWith(line, "circle") ||
           common::StartsWith(line, "poly");
}

}  // namespace

void ReferenceExtractor::ProcessMapFile(const std::string& directory, const std::string& fileName) {
    m_services.MessageHandler(false, "Parsing Map File " + directory + fileName);
    common::RunState& state = m_program.state;
    const RunTargetRestore restore(state);
    const std::string mapPath = directory + fileName;
    const std::string mapDirectory = directory;
    state.CurTarget = mapPath;
    state.CurDir = mapDirectory;
    if (m_services.RetrieveFile(false) != 0 || state.AbortFlag) return;

    // Lines end at CR LF, and also at a lone LF or CR.
    const std::string text = ReadWholeFile(m_program.ProgramFile("Zentrel.html"));
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (IsRegionLine(line)) {
            ParseMapEntry(mapDirectory, fileName, line);
        } else {
            m_services.MessageHandler(true, "Ignoring Map File Line: " + line);
        }
        start = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;
    }
}

void ReferenceExtractor::ParseMapEntry(const std::string&, const std::string&,
                                       const std::string& entry) {
    m_services.MessageHandler(true, "Parse Map Line:" + entry);
    const std::size_t blank = entry.find(' ');
    if (blank == std::string::npos || blank + 1 >= entry.size()) return;
    const std::size_t end = entry.find(' ', blank + 1);
    const std::string address =
        entry.substr(blank + 1, end == std::string::npos ? std::string::npos : end - blank - 1);
    if (address.empty()) return;
    MakeAddition({}, address, address);
}

}  // namespace zentrel::refs
