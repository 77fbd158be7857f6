#include "DirectoryScan.h"

#include <exception>

#include "Cues.h"
#include "Failure.h"
#include "ListingLine.h"
#include "LocalFolder.h"
#include "RunMessages.h"
#include "common/PathHelpers.h"

namespace zentrel::scan {

DirectoryScan::DirectoryScan(RunContext& context) : m_context(context) {}

void DirectoryScan::GetDirectory() {
    if (m_context.Stopped()) return;
    m_context.messages.MessageHandler(false,
                                      "Getting Directory For " + m_context.program.state.CurDir);
    try {
        if (m_context.program.state.LocalMode) {
            ListLocal();
        } else {
            ListRemote();
        }
    } catch (const std::exception& error) {
        m_context.cues.Error();
        m_context.messages.MessageHandler(false, ErrorMessage(error));
        m_context.SetStopped();
    }
}

void DirectoryScan::ListLocal() {
    const std::string curDir = m_context.program.state.CurDir;
    const LocalListing listing = ListLocalFolder(common::ToBackslashes(curDir));
    const std::string prefix = common::ToSlashes(curDir);
    for (std::size_t i = 0; i < listing.directories.size() && !m_context.Stopped(); ++i) {
        AddDirectory(prefix + listing.directories[i] + "/");
    }
    for (const LocalFile& file : listing.files) {
        AddFile(prefix + file.name, static_cast<std::int64_t>(file.size));
    }
}

void DirectoryScan::ListRemote() {
    const std::string& curDir = m_context.program.state.CurDir;
    if (!curDir.empty()) {
        m_context.ftp.FtpList(curDir);
        return;
    }
    m_context.messages.MessageHandler(false, "Using CWD");
    m_context.ftp.SetFtpFileMask("*");
    m_context.ftp.FtpList();
}

void DirectoryScan::DirItem(const std::string& item) {
    try {
        if (item.size() <= 2 || item[0] == '.') return;
        const std::optional<std::string> name = ListingName(item.substr(0, item.size() - 2));
        if (!name || *name == "." || *name == "..") return;
        const std::string& curDir = m_context.program.state.CurDir;
        switch (item[0]) {
            case 'd':
                AddDirectory(!name->empty() && name->back() == '/' ? curDir + *name
                                                                   : curDir + *name + "/");
                break;
            case 'l':
                break;  // links are neither listed nor followed
            default: {
                const common::SiteProfile& profile = m_context.program.profile;
                AddFile(curDir + *name, SizeFromListing(item, profile.START_COL, profile.END_COL));
            }
        }
    } catch (const std::exception&) {
        // A line that cannot be read is dropped without a message.
    }
}

void DirectoryScan::AddDirectory(std::string path) {
    common::Program& program = m_context.program;
    program.DirectoryList.Append(std::move(path));
    m_context.messages.CheckListMaximum(program.DirectoryList, "Directory List");
}

void DirectoryScan::AddFile(const std::string& path, std::int64_t size) {
    common::Program& program = m_context.program;
    const std::size_t index = program.FileList.Count();
    program.FileList.Append(path);
    program.FileSizes.Append(path + SizeDigits(size));
    if (m_context.IgnoreCase() && m_context.indexes.files.Contains(path)) {
        m_context.indexes.caseTwins.insert(path);
    }
    m_context.indexes.files.Add(path, index);
    m_context.indexes.filesExact.Add(path, index);
    m_context.messages.CheckListMaximum(program.FileList, "File List");
}

}  // namespace zentrel::scan
