// Topic references on their way out of the ignored list: what a run shows of them does not
// depend on how the run keeps them meanwhile.

#include "CliFixture.h"
#include "support/Numbered.h"

namespace {

using namespace zentrel::e2e;
namespace fs = std::filesystem;

class CliTopics : public Cli {
protected:
    /// Pages full of topic references among other ignored targets and their repeats, enough of
    /// them to fill the ignored list at the smallest list maximum if they counted towards it.
    void WriteTopicSite() {
        std::string start;
        for (int p = 0; p < 40; ++p) {
            const std::string name = zentrel::test::Numbered("t", p) + ".html";
            start += "<a href=\"" + name + "\">";
            std::string page;
            for (int i = 0; i < 800; ++i) {
                if (i % 10 == 0) {
                    page += "<a href=\"mailto:m" + std::to_string(i % 30) + "@example.org\">";
                } else if (i % 97 == 0) {
                    page += "<a href=\"#form.cgi\">";
                } else {
                    page += "<a href=\"#section-" + std::to_string(i % 50) + "\">";
                }
            }
            std::ofstream(topics / name, std::ios::binary) << page;
        }
        std::ofstream(topics / "index.html", std::ios::binary) << start;
    }

    std::string ReportWith(const std::string& debug, const std::vector<std::string>& sets) {
        const fs::path report = root / ("report-" + debug + ".txt");
        std::vector<std::string> args = {"check",         (topics / "index.html").string(),
                                         "--quiet",       "--report",
                                         report.string(), "--set",
                                         "DEBUG=" + debug};
        for (const std::string& set : sets) args.insert(args.end(), {"--set", set});
        const ProcessResult r = Run(args);
        EXPECT_TRUE(r.status == 0 || r.status == 2) << r.err;
        return Read(report);
    }

    fs::path topics;
};

TEST_F(CliTopics, IgnoredListIsTheSameWhetherTopicsAreNamedOneByOneOrNot) {
    topics = root / "topics";
    fs::create_directories(topics);
    WriteTopicSite();
    // Dropped at the end; kept (IGNORE_TOPICS off), each where it was filed; kept by a run that
    // the full ignored list stopped, and the CGI ones dropped all the same.
    for (const std::vector<std::string>& sets :
         {std::vector<std::string>{"LIST_MAXIMUM=100000"},
          std::vector<std::string>{"LIST_MAXIMUM=100000", "IGNORE_TOPICS=0"},
          std::vector<std::string>{"LIST_MAXIMUM=31000", "IGNORE_TOPICS=0"}}) {
        const std::string named = ReportWith("1", sets);
        ASSERT_NE(named.find("Ignored References Listing"), std::string::npos) << named;
        EXPECT_EQ(ReportWith("0", sets), named) << sets.back();
    }
    // The topics that the run drops take no room of the list maximum: 32,000 of them finish at
    // the smallest.
    for (const char* debug : {"0", "1"}) {
        const std::string report = ReportWith(debug, {"LIST_MAXIMUM=31000"});
        EXPECT_NE(report.find("mailto:m0@example.org"), std::string::npos) << debug;
        EXPECT_EQ(report.find("#section-1"), std::string::npos) << debug;
    }
}

}  // namespace
