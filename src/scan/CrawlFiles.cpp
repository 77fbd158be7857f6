/*
 * Sorts references by how the crawl must read them, and reads the scripts that other files name.
 * ReadNamedScripts takes waiting scripts one at a time, makes each the current target and
 * retrieves it, then FileRetrievedScript hands the result to the extractor under the page the
 * script belongs to. A stop request ends the loop between steps.
 */
#include "HostHandler.h"
#include "SiteHost.h"
#include "common/PathHelpers.h"

namespace zentrel::scan {

HostHandler::CrawlKind HostHandler::Kind(const std::string& reference) {
    const common::Program& program = m_context.program;
    // A live site's server says what it sent, whatever the name.
    const WebSite* site = m_context.site != nullptr ? m_context.site->LiveSite() : nullptr;
    // With no live site, or no type known for the reference, the name alone decides below.
    if (const std::optional<WebItem::Type> type = site ? site->TypeOf(reference) : std::nullopt) {
        if (*type == WebItem::Type::Page) return CrawlKind::Page;
        if (*type == WebItem::Type::StyleSheet) return CrawlKind::StyleSheet;
        // The server's type settles only pages and stylesheets; a script is still told by its
        // name.
        if (refs::IsScriptFile(reference)) return CrawlKind::Script;
        return CrawlKind::Other;
    }
    if (common::IsHtmlFile(reference, program.lstCheckHTML)) return CrawlKind::Page;
    m_parser.FileSpec(reference);
    // Stylesheets and scripts are read too, for the files that only they use.
    if (common::UpperEquals(m_parser.FileExtension(), "CSS")) return CrawlKind::StyleSheet;
    if (refs::IsScriptFile(reference)) return CrawlKind::Script;
    return CrawlKind::Other;
}

void HostHandler::FileRetrievedScript(const std::string& page) {
    // Taking the page leaves the retrieval without one, so it is owned here until Recycle, which
    // must come after the extractor has finished with its buffers.
    std::unique_ptr<FetchedPage> fetched = m_retrieval.TakeFetchedPage();
    if (!fetched) {
        m_extractor.ParseScript(page);
    } else if (fetched->scriptRead) {
        m_extractor.FileScript(fetched->script, page);
    } else {
        m_extractor.ScanScript(fetched->bytes, page);
    }
    if (fetched) m_retrieval.Recycle(std::move(fetched));
}

void HostHandler::ReadNamedScripts() {
    const common::Program& program = m_context.program;
    refs::SiteScripts& scripts = m_extractor.Scripts();
    const std::string startPage = program.state.LocalMode
                                      ? common::ToSlashes(program.profile.START_PATH)
                                      : program.profile.START_PATH;
    std::string script;
    std::string page;
    for (;;) {
        while (!m_context.Stopped() && scripts.NextScript(script, page)) {
            Target(script);
            // False marks an ordinary file, so a script already fetched comes back as Skipped and
            // is not filed twice.
            if (m_retrieval.RetrieveFile(false) == platform::Retrieval::Fetched &&
                !m_context.Stopped())
                FileRetrievedScript(page);
        }
        if (m_context.Stopped()) return;
        // A chunk whose name a runtime puts together runs on the pages of the site.
        scripts.NameByParts(startPage);
        if (!scripts.Waiting()) return;
    }
}

}  // namespace zentrel::scan
