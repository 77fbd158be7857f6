#include "WorkFile.h"

#include <cstdio>
#include <memory>

#include "common/RunError.h"

namespace zentrel::refs {

std::string ReadWholeFile(const std::filesystem::path& file) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"),
                                                       &std::fclose);
    if (!in) throw common::RunError(common::errors::kFileNotFound, "File not found");
    std::string text;
    char block[65536];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, in.get())) > 0) text.append(block, got);
    if (std::ferror(in.get())) throw common::RunError(common::errors::kFileIo, "Device I/O error");
    return text;
}

}  // namespace zentrel::refs
