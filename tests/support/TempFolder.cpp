/*
 * Gives a test a folder of its own, writes and reads files byte for byte, and deletes the tree
 * when the object goes. Creating and writing throw on failure, while the cleanup collects errors
 * in a code that it ignores.
 */
#include "TempFolder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zentrel::testsupport {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zentrel-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempFolder::~TempFolder() {
    // Folders made unreadable by a test must be opened again before they can be removed.
    std::error_code code;
    for (auto it = std::filesystem::recursive_directory_iterator(
             m_path, std::filesystem::directory_options::skip_permission_denied, code);
         it != std::filesystem::recursive_directory_iterator(); it.increment(code)) {
        // The rights are restored before the iterator advances, because it enters a directory only
        // on the next increment.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, code);
    }
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, code);
    std::filesystem::remove_all(m_path, code);
}

std::filesystem::path TempFolder::Write(const std::string& relative,
                                        const std::string& bytes) const {
    const std::filesystem::path file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

std::string TempFolder::Read(const std::filesystem::path& file) {
    // A file that can't be opened reads as an empty string; nothing is thrown.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zentrel::testsupport
