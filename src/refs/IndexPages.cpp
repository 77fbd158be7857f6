#include "IndexPages.h"

#include <algorithm>

#include "ReferenceExtractor.h"
#include "common/PathHelpers.h"
#include "common/RunError.h"
#include "platform/FolderListing.h"

namespace zentrel::refs {

std::optional<std::string> ChooseIndexPage(const std::vector<std::string>& fileNames,
                                           bool ignoreCase) {
    const common::PathKeyRules same{ignoreCase};
    for (const char* page : kIndexPages) {
        for (const std::string& name : fileNames) {
            if (same(name, page)) return name;
        }
    }
    return std::nullopt;
}

std::optional<std::string> FolderIndexPage(const std::filesystem::path& folder, bool ignoreCase,
                                           std::string& problem) {
    std::vector<std::string> names;
    try {
        const std::string path = folder.string();
        for (platform::LocalFile& file :
             platform::ListFolder(platform::OpenFolder(path, path), path).files) {
            names.push_back(std::move(file.name));
        }
    } catch (const common::RunError& error) {
        problem = error.Description();
        return std::nullopt;
    }
    auto page = ChooseIndexPage(names, ignoreCase);
    if (!page) {
        std::string known;
        for (const char* name : kIndexPages) known += std::string(known.empty() ? "" : ", ") + name;
        problem = folder.string() + ": no index page (" + known + ")";
    }
    return page;
}

void ReferenceExtractor::DirectoryScanDone(
    const common::PathIndex* files, const common::PathIndex* filesExact,
    std::function<std::string(const std::string&)> listedFolder) {
    m_listedFolder = std::move(listedFolder);
    const bool ignoreCase = m_program.options.IGNORECASE == 1;
    m_ownFiles = {};
    m_ownFilesExact = {};
    if (files == nullptr || filesExact == nullptr) {
        m_ownFiles.Build(m_program.FileList, ignoreCase);
        m_ownFilesExact.Build(m_program.FileList, false);
        files = &m_ownFiles;
        filesExact = &m_ownFilesExact;
    }
    m_files = files;
    m_filesExact = filesExact;
    m_directories.Build(m_program.DirectoryList, ignoreCase);
    m_scripts.Reset();
    // The outcomes depend on the lists just indexed.
    m_memo.Clear();
}

const std::string& ReferenceExtractor::StartDirectory() const {
    // Asked for every reference: parsed again only when START_PATH or the mode has changed.
    const std::string& startPath = m_program.profile.START_PATH;
    const bool local = m_program.state.LocalMode;
    if (!m_startDirectoryKnown || startPath != m_startDirectoryFor ||
        local != m_startDirectoryLocal) {
        PathParser parser;
        parser.FileSpec(startPath);
        m_startDirectory = local ? common::ToSlashes(parser.FilePath()) : parser.FilePath();
        m_startDirectoryFor = startPath;
        m_startDirectoryLocal = local;
        m_startDirectoryKnown = true;
        ++m_startDirectoryChanges;
    }
    return m_startDirectory;
}

bool ReferenceExtractor::SameName(std::string_view a, std::string_view b) const {
    return common::PathKeyRules{m_program.options.IGNORECASE == 1}(a, b);
}

void ReferenceExtractor::IndexPage(std::string& entry, std::string_view startDirectory,
                                   std::string& key) const {
    key.assign(entry);
    if (!key.empty() && key.back() != '/') key += '/';
    std::string_view directory;
    long listed = m_directories.Find(key);
    if (listed < 0 && m_listedFolder) {
        key = m_listedFolder(key);
        listed = m_directories.Find(key);
    }
    if (listed >= 0) {
        directory = m_program.DirectoryList.At(static_cast<std::size_t>(listed));
    } else if (SameName(key, startDirectory)) {
        directory = startDirectory;
    } else {
        return;
    }
    // The page named exactly comes first: index.html beside INDEX.HTML is the index.
    for (const char* name : kIndexPages) {
        key.assign(directory).append(name);
        long found = m_filesExact->Find(key);
        if (found < 0) found = m_files->Find(key);
        if (found >= 0) {
            entry = m_program.FileList.At(static_cast<std::size_t>(found));
            return;
        }
    }
}

}  // namespace zentrel::refs
