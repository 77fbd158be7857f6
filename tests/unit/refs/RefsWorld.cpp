/*
 * Gives the reference tests a program in a temporary folder, a recording fake of the run services
 * and an extractor that uses both. Retrieval copies a registered disk file over the work file
 * Zentrel.html and TakePage reads that file back, so a test either writes the page itself or
 * registers a host path first. CurTarget in the program state is both the page being scanned and
 * the key that a retrieval looks up.
 */
#include "RefsWorld.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/RunError.h"
#include "refs/PathParser.h"

namespace zentrel::refs::test {

void RecordingServices::MessageHandler(bool debugMode, const std::string& messageText) {
    messages.emplace_back(debugMode, messageText);
}

void RecordingServices::ReportListMaximum(const std::string& name) {
    listMaximumReports.push_back(name);
}

// The order of the checks decides the result: an abort beats everything, and a target already
// fetched is Skipped even if its map entry has gone. Unreadable targets are not remembered, so a
// later call can still fetch them.
platform::Retrieval RecordingServices::RetrieveFile(bool) {
    using platform::Retrieval;
    const common::RunState& state = m_program.state;
    if (state.AbortFlag) return Retrieval::Stopped;
    if (m_fetched.contains(state.CurTarget)) return Retrieval::Skipped;
    const auto file = hostFiles.find(state.CurTarget);
    if (file == hostFiles.end()) return Retrieval::Unreadable;
    std::filesystem::copy_file(file->second, m_program.ProgramFile("Zentrel.html"),
                               std::filesystem::copy_options::overwrite_existing);
    // Reached only when the copy succeeded, since copy_file throws on failure; a failed copy
    // therefore leaves no trace in either record.
    m_fetched.insert(state.CurTarget);
    retrievals.push_back(state.CurTarget);
    return Retrieval::Fetched;
}

std::string RecordingServices::TakePage() {
    std::ifstream in(m_program.ProgramFile("Zentrel.html"), std::ios::binary);
    if (!in) throw common::RunError(common::errors::kFileNotFound, "File not found");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> RecordingServices::Messages(bool detail) const {
    std::vector<std::string> texts;
    for (const auto& [isDetail, text] : messages) {
        if (isDetail == detail) texts.push_back(text);
    }
    return texts;
}

std::vector<std::string> RecordingServices::DetailsStartingWith(const std::string& prefix) const {
    std::vector<std::string> texts;
    for (const auto& [isDetail, text] : messages) {
        // A text shorter than prefix compares unequal, because compare clips the range to the
        // text's end.
        if (isDetail && text.compare(0, prefix.size(), prefix) == 0) texts.push_back(text);
    }
    return texts;
}

RefsWorld::RefsWorld() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zentrel-refs-XXXXXX").string();
    // mkdtemp overwrites the X's in pattern, which holds the real folder name only after this
    // call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    folder = pattern;
    program.dataFolder = folder;
    program.options.DEBUG = 1;  // detail messages are built only when they are written
    for (const char* keyword : {"SRC", "HREF", "BACKGROUND", "VALUE"}) {
        program.lstCheckCommand.Append(keyword);
    }
    for (const char* prefix : {"HTTP:", "FTP:", "MAILTO:"}) program.lstMakeAddition.Append(prefix);
    for (const char* extension : {"HTML", "HTM"}) program.lstCheckHTML.Append(extension);
    program.profile.START_PATH = "/www/index.html";
    ScanFrom("/www/sub/page.html");
}

RefsWorld::~RefsWorld() {
    // With an error_code, a failed removal is not thrown out of the destructor, which would end
    // the whole test run.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void RefsWorld::ScanFrom(const std::string& page) {
    PathParser parser;
    parser.FileSpec(page);
    program.state.CurDir = parser.FilePath();
    program.state.CurTarget = page;
}

void RefsWorld::WriteWorkFile(const std::string& bytes) const {
    std::ofstream out(program.ProgramFile("Zentrel.html"), std::ios::binary | std::ios::trunc);
    out << bytes;
}

void RefsWorld::File(const std::string& value) {
    PathParser parser;
    parser.FileSpec(value);
    extractor.MakeAddition(parser.FilePath(), parser.FileName(), value);
}

std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(ZENTREL_FIXTURES_DIR) / "refs" / name;
}

}  // namespace zentrel::refs::test
