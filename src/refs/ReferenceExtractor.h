#pragma once

#include <cstddef>
#include <string>

#include "common/PathIndex.h"
#include "common/Program.h"
#include "platform/RunServices.h"
#include "refs/PathParser.h"

namespace zentrel::refs {

/// Reference extraction for one run: the tag scanner, reference resolution and image maps.
/// The driver sets RunState.CurDir and CurTarget to the page before each ParseFile.
class ReferenceExtractor {
public:
    ReferenceExtractor(common::Program& program, platform::RunServices& services);

    /// Called once the directory scan is complete, before the first page is scanned:
    /// indexes DirectoryList and FileList for the directory/index-page lookups.
    void DirectoryScanDone();

    /// Scans the whole work file as an HTML page.
    void ParseFile();
    /// Scans the whole work file as a stylesheet (url(...) and @import targets).
    void ParseStyleSheet();
    /// Handles the text of one tag without its angle brackets.
    void CheckCommand(const std::string& command);
    /// Takes the attribute value of the keyword at 1-based startPoint in command.
    void ParseObject(std::size_t startPoint, const std::string& command);
    /// Classifies and files one reference.
    void MakeAddition(std::string targetDirectory, const std::string& targetFile,
                      const std::string& target);
    /// Resolves a target that begins with "../" against CurDir.
    bool ResolveUpperLevels(const std::string& target, std::string& resolved);
    /// Sets RunState.BaseURL from HOST_NAME.
    void SetBaseURL();
    /// Fetches and reads an image-map file, filing the address of each region line.
    void ProcessMapFile(const std::string& directory, const std::string& fileName);
    /// Files the address of one region line of a map file.
    void ParseMapEntry(const std::string& directory, const std::string& fileName,
                       const std::string& entry);

private:
    /// Files target in the ignored lists, after posting message unless it is empty.
    void FileIgnored(const std::string& target, const char* listName, const std::string& message);
    /// Files entry in the reference lists unless this page has filed it before.
    void FileReference(const std::string& entry);
    /// Tests the size of the list just added to against the list maximum.
    void CheckListMaximum(std::size_t count, const char* listName);
    /// The index page of the directory that entry names, or entry itself.
    std::string IndexPage(const std::string& entry) const;
    /// The directory part of START_PATH as the run uses it.
    const std::string& StartDirectory() const;
    bool SameName(const std::string& a, const std::string& b) const;

    common::Program& m_program;
    platform::RunServices& m_services;
    common::PathIndex m_files;
    common::PathIndex m_directories;
    PathParser m_parser;
    mutable std::string m_startDirectory;
    mutable std::string m_startDirectoryFor;
    mutable bool m_startDirectoryLocal = false;
    mutable bool m_startDirectoryKnown = false;
};

}  // namespace zentrel::refs
