#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "RefsWorld.h"
#include "support/Numbered.h"

namespace zentrel::refs::test {
namespace {

using Texts = std::vector<std::string>;

/// The site's start page /www/index.html being scanned, with the two map fixtures on the host.
struct MapWorld : RefsWorld {
    // hostFiles ties a path on the host to a local file. The fixtures name each other by relative
    // address, so their host paths must keep inner.map one folder below nav.map.
    MapWorld() {
        ScanFrom("/www/index.html");
        services.hostFiles["/www/img/nav.map"] = Fixture("nav.map");
        services.hostFiles["/www/img/sub/inner.map"] = Fixture("inner.map");
    }
    // Entry n tells in which page or map entry n of References() was found, so the two lists have
    // to be of equal length.
    Texts From() const { return program.ReferenceListFrom.Items(); }
};

TEST(ImageMap, FilesTheRegionAddressesUnderTheMapFile) {
    MapWorld world;
    world.File("img/nav.map");

    // The order is that of reading: the six addresses of nav.map come first, the last of them
    // inner.map, and then the three of inner.map. The double slash in "/www/img//a.html" is
    // expected, since the map directory ends in a slash and "/a.html" is appended whole.
    EXPECT_EQ(world.References(),
              (Texts{"/www/img/nav.map", "/www/img//a.html", "/www/img/b.html", "/www/img/c.html",
                     "/www/img/d.html", "/www/img/g.html", "/www/img/sub/inner.map",
                     "/www/img/back.html", "/www/img/sub/inner.html", "/www/img/nav.map"}));
    EXPECT_EQ(world.From(), (Texts{"/www/index.html", "/www/img/nav.map", "/www/img/nav.map",
                                   "/www/img/nav.map", "/www/img/nav.map", "/www/img/nav.map",
                                   "/www/img/nav.map", "/www/img/sub/inner.map",
                                   "/www/img/sub/inner.map", "/www/img/sub/inner.map"}));
    EXPECT_EQ(world.Ignored(), Texts{"#top"});
    EXPECT_EQ(world.program.IgnoredReferencesFrom.Items(), Texts{"/www/img/nav.map"});

    // The third message belongs to the way back from inner.map to nav.map: the hand-off is
    // announced again although nothing is fetched or parsed a second time.
    EXPECT_EQ(world.services.Messages(false),
              (Texts{"Parsing Map File /www/img/nav.map", "Parsing Map File /www/img/sub/inner.map",
                     "Parsing Map File /www/img/nav.map"}));
    // A shape keyword counts only in lower case and at the very start of the line, so "RECT" and
    // the indented "rect" are passed over, as are the comment and the default line.
    EXPECT_EQ(world.services.DetailsStartingWith("Ignoring Map File Line: "),
              (Texts{"Ignoring Map File Line: # navigation map",
                     "Ignoring Map File Line: RECT e.html 0,0 1,1",
                     "Ignoring Map File Line:   rect f.html 0,0 1,1",
                     "Ignoring Map File Line: default f.html"}));
    // Reaching the parser does not mean that an address is filed. "rect" alone, "rect " and "rect
    // h.html" with two blanks leave no reference, while "rect g.html" is filed although it has no
    // coordinates.
    EXPECT_EQ(
        world.services.DetailsStartingWith("Parse Map Line:"),
        (Texts{"Parse Map Line:rect /a.html 0,0 10,10", "Parse Map Line:rect b.html 0,0 10,10",
               "Parse Map Line:circle c.html 5,5,3", "Parse Map Line:polygon d.html 1,1 2,2 3,1",
               "Parse Map Line:rect g.html", "Parse Map Line:rect", "Parse Map Line:rect ",
               "Parse Map Line:rect  h.html", "Parse Map Line:rect #top 0,0 1,1",
               "Parse Map Line:rect sub/inner.map 0,0 1,1",
               "Parse Map Line:rect ../back.html 0,0 1,1", "Parse Map Line:poly inner.html 1,1",
               "Parse Map Line:circle ../nav.map 1,1,1"}));
    // The chain ends: inner.map names nav.map through ../, which was fetched before.
    EXPECT_EQ(world.services.retrievals, (Texts{"/www/img/nav.map", "/www/img/sub/inner.map"}));
    // Reading a map moves the current directory to that of the map; both values must be back, or
    // later references of the page would resolve against the wrong folder.
    EXPECT_EQ(world.program.state.CurDir, "/www/");
    EXPECT_EQ(world.program.state.CurTarget, "/www/index.html");
}

TEST(ImageMap, ScanOfThePageGoesOnAfterTheMapReference) {
    MapWorld world;
    // The fixture is copied in binary mode so that its line ends reach the work file unchanged.
    world.WriteWorkFile([] {
        std::ifstream in(Fixture("page_with_map.html"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    world.extractor.ParseFile();
    // The map and the map it names were read (ten entries), then the page's own tags follow.
    const Texts& references = world.References();
    // Ten entries from the maps, at 0 to 9, plus the two of the page at 10 and 11. The count is
    // asserted because the indexes below would otherwise run past the end.
    ASSERT_EQ(references.size(), 12u);
    EXPECT_EQ(references.front(), "/www/img/nav.map");
    EXPECT_EQ(references[1], "/www/img//a.html");
    EXPECT_EQ(references[10], "/www/nav.gif");
    EXPECT_EQ(references[11], "/www/after.html");
    EXPECT_EQ(world.program.ReferenceListFrom.Items().back(), "/www/index.html");
    EXPECT_EQ(world.services.retrievals, (Texts{"/www/img/nav.map", "/www/img/sub/inner.map"}));
}

TEST(ImageMap, MapFetchedBeforeIsNotReadAgain) {
    MapWorld world;
    world.File("img/nav.map");
    const std::size_t count = world.References().size();
    world.File("img/nav.map");  // the same page again: filed before, still handed off
    world.ScanFrom("/www/other.html");
    world.File("img/nav.map");
    // The second reference from the same page adds nothing, while the one from other.html adds one
    // entry, since the list records a reference once more for another page that holds it.
    EXPECT_EQ(world.References().size(), count + 1);
    EXPECT_EQ(world.References().back(), "/www/img/nav.map");
    // Two maps and the hand-off back from inner.map, then two hand-offs.
    EXPECT_EQ(world.services.Messages(false).size(), 5u);
    EXPECT_EQ(world.services.retrievals.size(), 2u);
}

TEST(ImageMap, MapThatIsNotFetchedIsNotRead) {
    MapWorld world;
    // Two ways of not getting a map: missing.map has no file on the host, and nav.map has one but
    // is asked for after AbortFlag was set. Both are still filed and announced, but no line is
    // parsed and the directory and target stay those of the page.
    world.File("img/missing.map");
    world.program.state.AbortFlag = true;
    world.File("img/nav.map");
    EXPECT_EQ(world.References(), (Texts{"/www/img/missing.map", "/www/img/nav.map"}));
    EXPECT_EQ(world.services.Messages(false), (Texts{"Parsing Map File /www/img/missing.map",
                                                     "Parsing Map File /www/img/nav.map"}));
    EXPECT_TRUE(world.services.DetailsStartingWith("Parse Map Line:").empty());
    EXPECT_EQ(world.program.state.CurDir, "/www/");
    EXPECT_EQ(world.program.state.CurTarget, "/www/index.html");
}

struct MapAddressCase {
    const char* name;
    std::string line;
    std::string reference;
};

void PrintTo(const MapAddressCase& c, std::ostream* os) { *os << c.name; }

class MapAddresses : public ::testing::TestWithParam<MapAddressCase> {};

// A map address has no directory part of its own: it is filed under the map's directory.
TEST_P(MapAddresses, FiledUnderTheMapDirectory) {
    RefsWorld world;
    world.ScanFrom("/www/img/nav.map");
    // Calls the parser for a single line directly, without a map file or a retrieval, so the
    // directory handed in is what the address is filed under.
    world.extractor.ParseMapEntry("/www/img/", "nav.map", GetParam().line);
    EXPECT_EQ(world.References(), Texts{GetParam().reference});
    EXPECT_TRUE(world.Ignored().empty());
}

// Just "./" and "../" are steps between directories. Names that merely begin with dots, such as
// ".hidden" and "..x", are kept, and "/a.html" is appended to the map directory instead of
// starting at the root.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapAddresses,
    ::testing::Values(MapAddressCase{"RootRelative", "rect /a.html 0,0 1,1", "/www/img//a.html"},
                      MapAddressCase{"LeadingDotDirectory", "rect .hidden/a.html 0,0 1,1",
                                     "/www/img/.hidden/a.html"},
                      MapAddressCase{"DotsOfAnotherKind", "rect ..x/a.html", "/www/img/..x/a.html"},
                      MapAddressCase{"CurrentDirectory", "rect ./a.html", "/www/img/a.html"},
                      MapAddressCase{"UpperLevel", "rect ../a.html", "/www/a.html"}),
    [](const auto& info) { return info.param.name; });

struct HandOffCase {
    HandOffCase(const char* name_, std::string value_, std::string message_,
                std::int16_t rootLevel_ = 0)
        : name(name_),
          value(std::move(value_)),
          message(std::move(message_)),
          rootLevel(rootLevel_) {}
    const char* name;
    std::string value;
    std::string message;  // the "Parsing Map File " message, or empty
    // Goes into ROOT_LEVEL. The RootRelative case sets it to 1, which makes "/img/nav.map" come
    // out as "/www/img/nav.map".
    std::int16_t rootLevel;
};

void PrintTo(const HandOffCase& c, std::ostream* os) { *os << c.name; }

class MapHandOff : public ::testing::TestWithParam<HandOffCase> {};

// No map is put on the host, so the message alone shows the hand-off. A case with an empty message
// expects no plain message at all.
TEST_P(MapHandOff, ByTheEndOfTheFilePart) {
    RefsWorld world;
    world.program.profile.ROOT_LEVEL = GetParam().rootLevel;
    world.program.profile.HOST_ALIAS = "www.site.com";
    world.File(GetParam().value);
    EXPECT_EQ(
        world.services.Messages(false),
        GetParam().message.empty() ? Texts{} : Texts{"Parsing Map File " + GetParam().message});
}

// The ending must be ".map" or ".MAP", so "x.Map" does not count and neither does "map", which
// lacks the dot. The ending is judged without the query, as "x.map?1,2" shows, and the path in the
// message is already collapsed: "a/../x.map" becomes "/www/sub/x.map".
INSTANTIATE_TEST_SUITE_P(
    Cases, MapHandOff,
    ::testing::Values(HandOffCase{"LowerCase", "x.map", "/www/sub/x.map"},
                      HandOffCase{"UpperCase", "m/X.MAP", "/www/sub/m/X.MAP"},
                      HandOffCase{"MixedCaseNot", "x.Map", ""},
                      HandOffCase{"UpperLevel", "../x.map", "/www/x.map"},
                      HandOffCase{"WithQuery", "x.map?1,2", "/www/sub/x.map"},
                      HandOffCase{"Collapsed", "a/../x.map", "/www/sub/x.map"},
                      HandOffCase{"RootRelative", "/img/nav.map", "/www/img/nav.map", 1},
                      HandOffCase{"Alias", "http://www.site.com/img/nav.map", "/www/img/nav.map"},
                      HandOffCase{"TooShort", "map", ""}),
    [](const auto& info) { return info.param.name; });

// Maps reached through "../" and map addresses that climb are read like any other; an address
// with a scheme or a host of its own is judged as written.
TEST(ImageMap, ClimbingMapsAndAddressesWithAHost) {
    RefsWorld world;
    world.ScanFrom("/www/sub/page.html");
    world.program.profile.HOST_ALIAS = "www.a.example";
    const std::filesystem::path one = world.folder / "one.map";
    const std::filesystem::path two = world.folder / "two.map";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // map is read.
    std::ofstream(one) << "rect ../n/two.map 0,0 1,1\r\n";
    std::ofstream(two) << "rect http://www.a.example/d/p.html 0,0 1,1\r\n"
                          "rect https://www.a.example/q.html\r\n"
                          "rect //other.example/z.html\r\n"
                          "rect HTTP://www.a.example/r.html\r\n";
    world.services.hostFiles["/www/m/one.map"] = one;
    world.services.hostFiles["/www/n/two.map"] = two;
    world.File("../m/one.map");
    // From /www/m/ the address "../n/two.map" leads to /www/n/two.map. There the http, https and
    // HTTP addresses on the alias host turn into paths under /www/, whatever the letter case of
    // the scheme, while the address on the other host goes to the ignored list.
    EXPECT_EQ(world.References(), (Texts{"/www/m/one.map", "/www/n/two.map", "/www/d/p.html",
                                         "/www/q.html", "/www/r.html"}));
    EXPECT_EQ(world.program.ReferenceListFrom.Items(),
              (Texts{"/www/sub/page.html", "/www/m/one.map", "/www/n/two.map", "/www/n/two.map",
                     "/www/n/two.map"}));
    EXPECT_EQ(world.Ignored(), Texts{"//other.example/z.html"});
    EXPECT_EQ(world.program.state.CurDir, "/www/sub/");
}

// Each map names the next: read one after the other, in the order a nested reading files
// them (the end-to-end tests run chains long enough to overflow a stack).
TEST(ImageMap, ChainOfMaps) {
    constexpr int kMaps = 300;
    RefsWorld world;
    world.ScanFrom("/www/index.html");
    for (int i = 0; i < kMaps; ++i) {
        const std::filesystem::path map = world.folder / (zentrel::test::Numbered("m", i) + ".map");
        std::ofstream out(map);
        out << "rect a" << i << ".html\r\n";
        // The reference to the next map stands between the two page addresses, so the b line shows
        // whether reading resumes in the outer map after the inner one has ended. The last map
        // names no other, which ends the chain.
        if (i + 1 < kMaps) out << "rect m" << i + 1 << ".map\r\n";
        out << "rect b" << i << ".html\r\n";
        world.services.hostFiles[zentrel::test::Numbered("/www/m", i) + ".map"] = map;
    }
    world.File("m0.map");
    const Texts& references = world.References();
    // Each of the 300 maps gives three entries, itself and its a and b pages, 900 in all. The
    // first 600 are the pairs of map and a page on the way in; from index 600 the b pages follow
    // on the way out, from b299 down to b0.
    ASSERT_EQ(references.size(), 3u * kMaps);
    EXPECT_EQ(references[0], "/www/m0.map");
    EXPECT_EQ(references[1], "/www/a0.html");
    EXPECT_EQ(references[2], "/www/m1.map");
    EXPECT_EQ(references[3], "/www/a1.html");
    // The inner maps end first, then each outer map's last line follows.
    EXPECT_EQ(references[2 * kMaps], zentrel::test::Numbered("/www/b", kMaps - 1) + ".html");
    EXPECT_EQ(references.back(), "/www/b0.html");
    EXPECT_EQ(world.program.ReferenceListFrom.Items().back(), "/www/m0.map");
    EXPECT_EQ(world.program.state.CurTarget, "/www/index.html");
}

}  // namespace
}  // namespace zentrel::refs::test
