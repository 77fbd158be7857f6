#pragma once

#include <string_view>

#include "FuzzParts.h"
#include "MemoryServices.h"
#include "common/Program.h"
#include "refs/ReferenceExtractor.h"

namespace zentrel::fuzz {

/// A program with the default settings checking ftp.example.com/www/index.html and scanning
/// /www/sub/page.html, set up from the parts of a fuzz input after the first:
/// "@@ set" (KEY=VALUE lines), "@@ files" and "@@ dirs" (entries of FileList and
/// DirectoryList, one a line) and "@@ map" (files that retrievals deliver, in order).
struct RefsFuzzWorld {
    explicit RefsFuzzWorld(const std::vector<FuzzPart>& parts);

    common::Program program;
    MemoryServices services{program};
    refs::ReferenceExtractor extractor{program, services};
};

}  // namespace zentrel::fuzz
