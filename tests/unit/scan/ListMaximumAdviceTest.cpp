#include <gtest/gtest.h>

#include "scan/ListMaximumAdvice.h"
#include "settings/Configuration.h"

namespace zentrel::scan::testing {
namespace {

// Fills program as a run that stopped with these pages, files, folders and references.
void Stopped(common::Program& program, std::size_t pages, std::size_t images, std::size_t folders,
             std::size_t references) {
    settings::SetDefaults(program);
    for (std::size_t i = 0; i < pages; ++i)
        program.FileList.Append("/s/p" + std::to_string(i) + ".html");
    for (std::size_t i = 0; i < images; ++i)
        program.FileList.Append("/s/i" + std::to_string(i) + ".png");
    for (std::size_t i = 0; i < folders; ++i)
        program.DirectoryList.Append("/s/d" + std::to_string(i) + "/");
    for (std::size_t i = 0; i < references; ++i) {
        program.AppendReference("/s/r" + std::to_string(i), "/s/p0.html");
    }
}

TEST(EnoughListMaximum, ProjectsTheLargestListFromTheShareOfTheSiteSeen) {
    struct Case {
        const char* name;
        std::size_t pages, images, folders, references;
        platform::RunProgress progress;
        std::int64_t enough;
    };
    const Case cases[] = {
        // A tenth of the pages scanned: ten times the references, and half again.
        {"crawl stopped", 100, 0, 0, 1000, {"", 1, 0, 10}, 15000},
        // Every page scanned (the analysis stopped): the lists as they are, and half again.
        {"analysis stopped", 100, 900, 0, 3000, {"", 1, 100, 100}, 4500},
        // Two folders of twenty listed: the file list ten times over, half again.
        {"listing stopped", 0, 1000, 19, 0, {"", 2, 0, 0}, 15000},
        // Rounded up to two digits, never below the largest list.
        {"rounded", 3, 0, 0, 12345, {"", 1, 3, 3}, 19000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        common::Program program;
        Stopped(program, c.pages, c.images, c.folders, c.references);
        EXPECT_EQ(EnoughListMaximum(program, c.progress, program.DirectoryList.Count() + 1),
                  c.enough);
    }
}

}  // namespace
}  // namespace zentrel::scan::testing
