/*
 * Checks which file names at a site's root count as conventional and how addresses are drawn from
 * the ones that are read. Names are classified first; then robots, sitemap, server configuration
 * and manifest texts each go to their own reader, which fills a vector of addresses in text order.
 * A last test splits web addresses into host and path. Several samples are cut off or empty, and
 * those must yield nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "refs/SiteConventions.h"

namespace zentrel::refs::test {
namespace {

using Texts = std::vector<std::string>;

TEST(SiteConventions, ConventionalFilesByNameBelowTheRoot) {
    struct Case {
        const char* name;
        bool ignoreCase;
        bool conventional;
    };
    // Names are relative to the root and have no leading slash. The whole name must fit, so
    // sub/404.html and favicon.ico.bak fail. Below .well-known/ any depth is accepted, but the
    // bare folder name is not.
    const Case cases[] = {
        {"404.html", false, true},
        {"favicon.ico", false, true},
        {"robots.txt", false, true},
        {"sitemap.xml", false, true},
        {"site.webmanifest", false, true},
        {"manifest.json", false, true},
        {"CNAME", false, true},
        {".nojekyll", false, true},
        {".htaccess", false, true},
        {"apple-touch-icon.png", false, true},
        {"apple-touch-icon-180x180-precomposed.png", false, true},
        {".well-known/security.txt", false, true},
        {".well-known/acme-challenge/token", false, true},
        // Not conventional: what a user may well delete.
        {"orphan.png", false, false},
        {"sub/404.html", false, false},
        {"sub/favicon.ico", false, false},
        {".hidden/x.html", false, false},
        {".well-known/", false, false},
        {"apple-touch-icon.jpg", false, false},
        {"sitemap2.xml", false, false},
        {"favicon.ico.bak", false, false},
        // A server that tells no case apart serves Favicon.ICO for /favicon.ico.
        {"Favicon.ICO", false, false},
        {"Favicon.ICO", true, true},
        {"cname", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsConventionalFile(c.name, c.ignoreCase), c.conventional)
            << c.name << " ignoreCase " << c.ignoreCase;
    }
}

// None covers two situations: favicon.ico is conventional but holds nothing to read, while
// ROBOTS.TXT is not recognised at all when case matters.
TEST(SiteConventions, WhichConventionalFilesAreRead) {
    EXPECT_EQ(ConventionalReading("robots.txt", false), ConventionReading::Robots);
    EXPECT_EQ(ConventionalReading("sitemap.xml", false), ConventionReading::Sitemap);
    EXPECT_EQ(ConventionalReading("site.webmanifest", false), ConventionReading::Manifest);
    EXPECT_EQ(ConventionalReading("manifest.json", false), ConventionReading::Manifest);
    EXPECT_EQ(ConventionalReading(".htaccess", false), ConventionReading::ServerConfig);
    EXPECT_EQ(ConventionalReading("ROBOTS.TXT", true), ConventionReading::Robots);
    EXPECT_EQ(ConventionalReading("ROBOTS.TXT", false), ConventionReading::None);
    EXPECT_EQ(ConventionalReading("favicon.ico", false), ConventionReading::None);
}

TEST(SiteConventions, RobotsSitemapLines) {
    // The sample mixes CRLF, LF and a lone CR, and each of them ends a line; with the lone CR
    // unnoticed, c.xml would be lost in the Allow line. The field name may have any case and
    // spaces around it, a trailing # comment is cut off, and an empty value adds nothing.
    Texts sitemaps;
    RobotsSitemaps(
        "User-agent: *\r\nDisallow: /private/\r\n# Sitemap: https://h/commented.xml\r\n"
        "sitemap:https://h/a.xml\n  SITEMAP :  https://h/b.xml  # the news\n"
        "Sitemap:\nAllow: /sitemap.xml\rSitemap: https://h/c.xml",
        sitemaps);
    EXPECT_EQ(sitemaps, (Texts{"https://h/a.xml", "https://h/b.xml", "https://h/c.xml"}));
}

TEST(SiteConventions, SitemapLocations) {
    // White space around an address is trimmed. Entities are decoded in plain text, so &amp;
    // becomes &, whereas CDATA text is taken as it stands. The prefixed image:loc is a different
    // element from loc, and an unclosed comment hides everything after it.
    const std::vector<std::pair<std::string, Texts>> cases = {
        {"<urlset><url><loc>https://h/</loc></url><url><loc>\n  https://h/a.html\n</loc>"
         "<lastmod>2024-01-01</lastmod></url></urlset>",
         {"https://h/", "https://h/a.html"}},
        {"<loc>https://h/p?a=1&amp;b=2</loc>", {"https://h/p?a=1&b=2"}},
        {"<loc><![CDATA[ https://h/x&y.html ]]></loc>", {"https://h/x&y.html"}},
        // A sitemap index names its sitemaps the same way.
        {"<sitemapindex><sitemap><loc>https://h/s1.xml</loc></sitemap></sitemapindex>",
         {"https://h/s1.xml"}},
        {"<!-- <loc>https://h/old.html</loc> --><loc>https://h/new.html</loc>",
         {"https://h/new.html"}},
        {"<image:loc>https://h/i.png</image:loc><loc></loc>", {}},
        {"<loc>https://h/unclosed.html", {}},
        {"<!-- unclosed comment <loc>https://h/a.html</loc>", {}},
        {"", {}}};
    for (const auto& [xml, expected] : cases) {
        Texts found;
        SitemapLocations(xml, found);
        EXPECT_EQ(found, expected) << xml;
    }
}

TEST(SiteConventions, ErrorDocumentsThatTheServerServes) {
    // Only a path or a full address counts as a document. The quoted argument for 500 is a message
    // text, 401 has no argument, and the line for 410 is commented out. Directive names match in
    // any case and may be indented.
    Texts documents;
    ErrorDocuments(
        "Options -Indexes\nErrorDocument 404 /errors/404.html\n"
        "  errordocument 403 https://h/denied.html\r\n"
        "ErrorDocument 500 \"Sorry, we are down\"\nErrorDocument 401\n"
        "# ErrorDocument 410 /gone.html\nRedirect /old /new\n",
        documents);
    EXPECT_EQ(documents, (Texts{"/errors/404.html", "https://h/denied.html"}));
}

TEST(SiteConventions, ManifestImagesOfIconAndScreenshotLists) {
    const std::vector<std::pair<std::string, Texts>> cases = {
        {R"({"name":"x","icons":[{"src":"a.png","sizes":"192x192"},{"sizes":"512x512",
            "src":"\/icons\/b.png"}]})",
         {"a.png", "/icons/b.png"}},
        {R"({"screenshots":[{"src":"shot.webp"}],"shortcuts":[{"name":"n","url":"/n",
            "icons":[{"src":"n.png"}]}]})",
         {"shot.webp", "n.png"}},
        {R"({"icons":[{"src":"caf\u00e9.png"},{"src":"\ud83d\ude00.png"}]})",
         {"caf\xc3\xa9.png", "\xf0\x9f\x98\x80.png"}},
        // src elsewhere is no image of the manifest: a build manifest names its sources so.
        {R"({"main.js":{"src":"src/main.js","file":"assets/main.1a2b.js"},"src":"x.png"})", {}},
        {R"({"icons":{"src":"not-a-list.png"}})", {}},
        {R"({"icons":[{"src":""}, "src", {"purpose":"src"}]})", {}},
        {R"({"icons":[{"src":"unclosed.png)", {}},
        {"]]}}{[\"", {}},
        {"", {}}};
    for (const auto& [json, expected] : cases) {
        Texts found;
        ManifestImages(json, found);
        EXPECT_EQ(found, expected) << json;
    }
}

TEST(SiteConventions, WebAddressesSplitIntoHostAndPath) {
    struct Case {
        const char* address;
        bool web;
        const char* host;
        const char* path;
    };
    // The host keeps its spelling and its port. An address without a path gives an empty one, not
    // "/", and a query directly after the host belongs to neither part. An empty host makes the
    // address no web address.
    const Case cases[] = {
        {"https://example.org/docs/intro", true, "example.org", "/docs/intro"},
        {"HTTP://Example.org:8080/", true, "Example.org:8080", "/"},
        {"https://example.org", true, "example.org", ""},
        {"https://example.org?x=1", true, "example.org", ""},
        {"ftp://example.org/a", false, "", ""},
        {"https:///a", false, "", ""},
        {"/docs/intro", false, "", ""},
    };
    for (const Case& c : cases) {
        const std::optional<WebAddress> split = SplitWebAddress(c.address);
        // ASSERT leaves the test on a mismatch, so past the next line split is known to hold a
        // value.
        ASSERT_EQ(split.has_value(), c.web) << c.address;
        if (!split) continue;
        EXPECT_EQ(split->host, c.host) << c.address;
        EXPECT_EQ(split->path, c.path) << c.address;
    }
}

}  // namespace
}  // namespace zentrel::refs::test
