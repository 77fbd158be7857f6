#include "FileRetrieval.h"

#include <exception>
#include <filesystem>

#include "Failure.h"
#include "LocalFolder.h"
#include "RunMessages.h"
#include "common/PathHelpers.h"

namespace zentrel::scan {

FileRetrieval::FileRetrieval(RunContext& context) : m_context(context) {}

int FileRetrieval::RetrieveFile(bool isStartFile) {
    if (m_context.Stopped()) return 0;
    common::Program& program = m_context.program;
    RunMessages& messages = m_context.messages;
    const std::string target = program.state.CurTarget;
    if (!isStartFile && AlreadyFetched(target)) {
        messages.MessageHandler(true, "Retrieve Skipped For " + target);
        return 2;
    }
    messages.MessageHandler(false, "Retrieving " + target);
    int answer = 0;
    try {
        std::string source = target;
        if (!isStartFile) {
            const long index = m_context.indexes.files.Find(target);
            if (index < 0) {
                messages.MessageHandler(false, "Added " + target + " To Invalid Reference List");
                return 1;
            }
            source = ListedName(target, index);
        }
        const std::string workFile = m_context.WorkFile();
        if (program.state.LocalMode) {
            // The copy rewrites the work file in place; a failed copy removes it.
            answer = CopyLocalFile(common::ToBackslashes(source), workFile);
            if (answer != 1) RecordFetched(target);
        } else {
            std::filesystem::remove(workFile);
            m_context.ftp.FtpGetFile(source, workFile);
            if (!isStartFile) RecordFetched(target);
        }
    } catch (const std::exception& error) {
        // A transfer that Stop cut off says nothing more.
        if (m_context.Stopped()) return 1;
        messages.MessageHandler(false, ErrorMessage(error));
        m_context.StopIfHostLost();
        return 1;
    }
    messages.CheckListMaximum(program.GetFileList, "Get File List");
    return answer;
}

std::string FileRetrieval::ListedName(const std::string& target, long index) const {
    // A reference that matches only without regard to case is fetched under the name the
    // listing gave, so a case-sensitive disk or host still delivers it.
    if (!m_context.IgnoreCase() || m_context.indexes.filesExact.Contains(target)) return target;
    return m_context.program.FileList[static_cast<std::size_t>(index)];
}

bool FileRetrieval::AlreadyFetched(const std::string& target) const {
    const ListIndexes& indexes = m_context.indexes;
    // Two listed pages that differ only in case are two pages: fetching one must not make
    // the other count as fetched, or its links are never filed and their targets look unused.
    if (indexes.filesExact.Contains(target) &&
        indexes.caseTwins.contains(std::string_view(target))) {
        return indexes.fetchedExact.Contains(target);
    }
    return indexes.fetched.Contains(target);
}

void FileRetrieval::RecordFetched(const std::string& target) {
    common::StringList& fetched = m_context.program.GetFileList;
    m_context.indexes.fetched.Add(target, fetched.Count());
    m_context.indexes.fetchedExact.Add(target, fetched.Count());
    fetched.Append(target);
}

int FileRetrieval::CopyLocalFile(const std::string& source, const std::string& target) {
    try {
        CopyLocalBytes(source, target);
        return 0;
    } catch (const std::exception& error) {
        std::error_code ignored;
        std::filesystem::remove(NativePath(target), ignored);
        m_context.messages.MessageHandler(false, ErrorMessage(error));
        m_context.SetStopped();
        return 1;
    }
}

}  // namespace zentrel::scan
