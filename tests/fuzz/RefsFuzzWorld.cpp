/*
 * Prepares the program state in which a page is read: defaults first, then the fixed host and
 * start path, then the input's parts in order, so a "set" part acts on top of all of these.
 */
#include "RefsFuzzWorld.h"

#include "settings/Configuration.h"

namespace zentrel::fuzz {

RefsFuzzWorld::RefsFuzzWorld(const std::vector<FuzzPart>& parts) {
    settings::SetDefaults(program);
    program.profile.HOST_NAME = "ftp.example.com";
    program.profile.START_PATH = "/www/index.html";
    // Detail messages are built only when they are written.
    program.options.DEBUG = 1;
    // Part 0 is the page itself and is left to the caller.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view kind = HeaderKind(parts[i].header);
        if (kind == "set") {
            ApplySettings(program, parts[i].body);
        } else if (kind == "files" || kind == "dirs") {
            common::StringList& list = kind == "files" ? program.FileList : program.DirectoryList;
            for (std::string& line : Lines(parts[i].body)) list.Append(std::move(line));
        } else if (kind == "map") {
            services.files.emplace_back(parts[i].body);
        }
    }
    // Set after the parts, so the current page is the same for every input.
    program.state.CurDir = "/www/sub/";
    program.state.CurTarget = "/www/sub/page.html";
    extractor.DirectoryScanDone();
}

}  // namespace zentrel::fuzz
