#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/Program.h"
#include "platform/RunServices.h"
#include "refs/ReferenceExtractor.h"

namespace zentrel::refs::test {

/// Stands in for the scan engine: records every message and serves RetrieveFile from a map of
/// host paths to files on disk, copied into the work file as the engine would.
class RecordingServices : public platform::RunServices {
public:
    explicit RecordingServices(common::Program& program) : m_program(program) {}

    void MessageHandler(bool debugMode, const std::string& messageText) override;
    void ReportListMaximum(const std::string& name) override;
    platform::Retrieval RetrieveFile(bool isStartFile) override;
    /// The work file's bytes, as the tests wrote or retrieved them.
    std::string TakePage() override;

    /// Texts of the detail (true) or normal (false) messages, in order.
    std::vector<std::string> Messages(bool detail) const;
    /// Detail messages that begin with prefix.
    std::vector<std::string> DetailsStartingWith(const std::string& prefix) const;

    std::vector<std::pair<bool, std::string>> messages;
    std::vector<std::string> listMaximumReports;
    /// Host path (CurTarget) -> file whose bytes the retrieval delivers.
    std::map<std::string, std::filesystem::path> hostFiles;
    std::vector<std::string> retrievals;

private:
    common::Program& m_program;
    std::set<std::string> m_fetched;
};

/// One fresh program in its own temporary data folder, with the default setting lists,
/// a site whose start page is /www/index.html and the page /www/sub/page.html being scanned.
struct RefsWorld {
    RefsWorld();
    ~RefsWorld();
    RefsWorld(const RefsWorld&) = delete;
    RefsWorld& operator=(const RefsWorld&) = delete;

    /// Sets the page being scanned (CurTarget) and its directory (CurDir).
    void ScanFrom(const std::string& page);
    void WriteWorkFile(const std::string& bytes) const;
    /// Splits value as the tag scanner does and hands it to MakeAddition.
    void File(const std::string& value);
    /// Reads page and files its references from the page being scanned.
    void Scan(const std::string& page) { extractor.ScanPage(page); }
    /// Entries of ReferenceList / IgnoredReferences.
    const std::vector<std::string>& References() const { return program.ReferenceList.Items(); }
    const std::vector<std::string>& Ignored() const { return program.IgnoredReferences.Items(); }

    std::filesystem::path folder;
    common::Program program;
    RecordingServices services{program};
    ReferenceExtractor extractor{program, services};
};

/// Path of a fixture file of this module.
std::filesystem::path Fixture(const std::string& name);

}  // namespace zentrel::refs::test
