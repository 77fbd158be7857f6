/*
 * Drives PageReadAhead with stub fetchers that make up a page from its name, so no server or disk
 * is involved. The tests schedule pages under keys, take them back by key and check the bytes, the
 * failure or the number of fetches. The factory given to the constructor makes a new fetcher on
 * each call, so what the fetchers share, a counter or a promise, belongs to the test and is held
 * by reference. It is declared before the read-ahead object, which is therefore destroyed first.
 */
#include "scan/PageReadAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include "support/Numbered.h"

namespace zentrel::scan::testing {
namespace {

/// Answers a page's name as its bytes (a link to it for names ending in .html), fails for names
/// starting with "bad", and counts fetches.
class NameFetcher : public PageFetcher {
public:
    explicit NameFetcher(std::atomic<int>& fetches) : m_fetches(fetches) {}
    void FetchPage(const std::string& name, FetchedPage& page) override {
        ++m_fetches;
        // The count goes up before the throw, so failed fetches are counted too. This check also
        // comes before the .html one: "bad.html" fails and leaves the page's bytes untouched.
        if (name.starts_with("bad")) throw std::runtime_error("cannot read " + name);
        page.bytes = name.ends_with(".html") ? "<a href=\"" + name + "\">" : "bytes of " + name;
    }

private:
    // Atomic because the fetchers of several workers add to the same counter at once.
    std::atomic<int>& m_fetches;
};

TEST(PageReadAheadTest, PagesComeBackByKeyAndPassedOnesAreDropped) {
    std::atomic<int> fetches{0};
    // Three workers and four places: the four distinct keys below fill it, which is what HasRoom
    // reports.
    PageReadAhead ahead(3, 4, [&] { return std::make_unique<NameFetcher>(fetches); });
    ahead.Schedule("a", "A", false);
    ahead.Schedule("b", "bad-B", false);
    ahead.Schedule("c", "C", false);
    ahead.Schedule("c", "again", false);  // a key is read once
    ahead.Schedule("d", "D", false);
    EXPECT_FALSE(ahead.HasRoom());
    // Asking for an unknown key must not count as passing over the scheduled pages, since a is
    // still there for the next Take.
    EXPECT_FALSE(ahead.Take("x")) << "never scheduled: the caller reads it itself";

    const auto a = ahead.Take("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->bytes, "bytes of A");
    EXPECT_TRUE(ahead.HasRoom());

    const auto b = ahead.Take("b");
    ASSERT_TRUE(b);
    // A failed fetch travels inside the page as an exception pointer. Take returns normally, and
    // the error appears only when the caller rethrows it.
    ASSERT_TRUE(b->failure);
    EXPECT_THROW(std::rethrow_exception(b->failure), std::runtime_error);

    // Taking d passes over c, which is gone afterwards.
    const auto d = ahead.Take("d");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->bytes, "bytes of D");
    EXPECT_FALSE(ahead.Take("c"));
    // An upper bound, so the test holds whether or not c was fetched before it was passed over.
    // The repeated key adds no fifth fetch.
    EXPECT_LE(fetches.load(), 4);
}

TEST(PageReadAheadTest, ManyPagesOnManyWorkersInOrder) {
    std::atomic<int> fetches{0};
    PageReadAhead ahead(8, 16, [&] { return std::make_unique<NameFetcher>(fetches); });
    int next = 0;
    for (int taken = 0; taken < 500; ++taken) {
        // Keeps the window full before each Take. Keys are scheduled in the order they are taken,
        // so no page is passed over and the count at the end is exactly 500.
        while (ahead.HasRoom() && next < 500) {
            ahead.Schedule(std::to_string(next), zentrel::test::Numbered("p", next), false);
            ++next;
        }
        const auto page = ahead.Take(std::to_string(taken));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->bytes, "bytes of p" + std::to_string(taken));
    }
    EXPECT_EQ(fetches.load(), 500);
}

TEST(PageReadAheadTest, FetchTakesAScheduledPageOrFetchesItNowLeavingTheOthers) {
    std::atomic<int> fetches{0};
    PageReadAhead ahead(1, 4, [&] { return std::make_unique<NameFetcher>(fetches); });
    ahead.Schedule("a", "A", false);
    ahead.Schedule("b", "B", false);
    ahead.Schedule("c", "C", false);
    // The key decides, not the name: a fresh fetch would have returned "bytes of other".
    const auto b = ahead.Fetch("b", "other");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->bytes, "bytes of B") << "scheduled: taken, not fetched again";
    const auto z = ahead.Fetch("z", "Z");
    ASSERT_TRUE(z);
    EXPECT_EQ(z->bytes, "bytes of Z");
    // Take of b would have dropped what it passed, but Fetch leaves the order alone, so c can
    // still be taken.
    const auto c = ahead.Take("c");
    ASSERT_TRUE(c) << "a page fetched out of the order keeps the ones scheduled";
    EXPECT_EQ(c->bytes, "bytes of C");
    // A, B, C and Z make four at most. The check stands before the fetch of bad-Y, which would add
    // one more.
    EXPECT_LE(fetches.load(), 4);
    const auto failed = ahead.Fetch("y", "bad-Y");
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->failure) << "left to the caller, which fails where a serial run would";
}

TEST(PageReadAheadTest, HtmlPagesAreReadForTheirReferencesOnTheWorker) {
    std::atomic<int> fetches{0};
    // Handed over by address, so it has to outlive the read-ahead object and is declared ahead of
    // it.
    const refs::PageReader reader({"HREF"}, false);
    PageReadAhead ahead(
        2, 4, [&] { return std::make_unique<NameFetcher>(fetches); }, &reader);
    ahead.Schedule("page", "x.html", true);
    // The bytes of y.html hold a link as well, so only the false flag can keep its events from
    // being read.
    ahead.Schedule("sheet", "y.html", false);
    const auto page = ahead.Take("page");
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->eventsRead);
    ASSERT_EQ(page->events.Count(), 1u);
    EXPECT_EQ(page->events.Events()[0].value, "x.html");
    const auto sheet = ahead.Take("sheet");
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->eventsRead) << "not an HTML page: the bytes only";
}

/// Holds the fetch of "slow" until released, as a big page holds its worker, and tells when
/// it has begun.
class SlowFetcher : public PageFetcher {
public:
    SlowFetcher(std::promise<void>& started, std::shared_future<void> release)
        : m_started(started), m_release(std::move(release)) {}
    void FetchPage(const std::string& name, FetchedPage& page) override {
        if (name == "slow") {
            // A promise can be set only once, so "slow" may be fetched just once for each pair of
            // promises. The loop below makes new ones for each load.
            m_started.set_value();
            m_release.wait();
        }
        page.bytes = name;
    }

private:
    std::promise<void>& m_started;
    std::shared_future<void> m_release;
};

TEST(PageReadAheadTest, APageTheCrawlWaitsForIsNotLeftBehindABusyWorker) {
    for (const PageReadAhead::Load load :
         {PageReadAhead::Load::Waiting, PageReadAhead::Load::Computing}) {
        std::promise<void> started;
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        PageReadAhead ahead(
            3, 8, [&] { return std::make_unique<SlowFetcher>(started, released); }, nullptr, load);
        ahead.Schedule("slow", "slow", false);
        // Without this wait a worker might take up "a" first, and the test would pass with no
        // worker held.
        started.get_future().wait();
        // One job behind a busy worker is no backlog; the crawl passes the slow page and
        // waits for the next, which another worker brings while the slow one is held.
        ahead.Schedule("a", "a", false);
        const auto page = ahead.Take("a");
        // A missing page becomes the text "nothing" instead of ending the test with an ASSERT,
        // because an early return would skip the release that the held fetch is waiting for.
        EXPECT_EQ(page ? page->bytes : "nothing", "a");
        release.set_value();
    }
}

TEST(PageReadAheadTest, AGivenBackPageCarriesNothingIntoTheNext) {
    std::atomic<int> fetches{0};
    const refs::PageReader reader({"HREF"}, false);
    // One worker, so the next pages are fetched into the one given back.
    PageReadAhead ahead(
        1, 2, [&] { return std::make_unique<NameFetcher>(fetches); }, &reader);
    ahead.Schedule("first", "first.html", true);
    auto first = ahead.Take("first");
    ASSERT_TRUE(first && first->eventsRead);
    // The fetcher never writes these two fields, so whatever the later page shows in them can only
    // be left over from this one.
    first->dialogue.push_back("226 done");
    first->folderLinks.push_back("sub");
    ahead.Recycle(std::move(first));

    // The fetch throws before it writes anything, so events found here would be those of
    // first.html.
    ahead.Schedule("bad", "bad.html", true);
    auto bad = ahead.Take("bad");
    ASSERT_TRUE(bad && bad->failure);
    EXPECT_FALSE(bad->eventsRead);
    EXPECT_EQ(bad->events.Count(), 0u);
    ahead.Recycle(std::move(bad));

    ahead.Schedule("next", "n.html", true);
    ahead.Schedule("sheet", "s.css", false);
    const auto next = ahead.Take("next");
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->failure);
    // Exactly one event: the link of first.html must not stand before that of n.html.
    ASSERT_EQ(next->events.Count(), 1u);
    EXPECT_EQ(next->events.Events()[0].value, "n.html");
    EXPECT_TRUE(next->dialogue.empty());
    EXPECT_TRUE(next->folderLinks.empty());
    const auto sheet = ahead.Take("sheet");
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->eventsRead);
    EXPECT_EQ(sheet->events.Count(), 0u);
}

}  // namespace
}  // namespace zentrel::scan::testing
