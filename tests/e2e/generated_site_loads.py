#!/usr/bin/python3
"""Checks a site built the way today's generators build against what chromium loads of it.

tests/fixtures/sites/generated links with root-relative addresses, loads hashed bundler
chunks through a runtime that puts their names together, starts a search worker that loads
its index, registers a service worker, imports ES modules and holds the reading rules of
rules.html. zentrel-cli checks it in local mode; chromium then loads every page the run found
used, scripts run, from a server on 127.0.0.1 that serves the site from its root: every file
that chromium asks for must not be unused, and exactly the planted orphans must be.

Usage: generated_site_loads.py ZENTREL_CLI
Exit status 77 when chromium is not installed (ctest shows the test skipped).
"""

import os
import sys

import browser_loads

SITE = os.path.join(os.path.dirname(browser_loads.HERE), "fixtures", "sites", "generated")

# Files nothing loads: a chunk of an earlier build, an image nothing shows, what only a
# wrong reading would load (iframe, noembed and noframes fallback, a url() that a line
# break cuts, a refresh whose http-equiv is " refresh").
ORPHANS = [
    "assets/js/0badc0de.1234abcd.js", "img/orphan.png", "img/fallback.png", "img/noembed.png",
    "img/noframes.png", "img/badline.png", "not-refreshed.html",
]

# Files that servers and crawlers use by convention, which a browser loading the pages may
# never ask for; manifest.json is read as a web manifest (its icon), not as a script.
CONVENTIONAL = ["404.html", "img/icon-192.png", "manifest.json", "robots.txt", "sitemap.xml"]

# What only scripts name: chunks, the worker and its index and library, the service worker
# and what it imports, modules and what they import.
SCRIPT_NAMED = [
    "assets/esm/clock-worker.js", "assets/esm/data.7e8f9a0b.json", "assets/esm/dep.5a6b7c8d.js",
    "assets/esm/hello.4d5e6f70.js", "assets/guide_intro.md.DsG3rHkL.js",
    "assets/js/17896441.18c41134.js", "assets/js/53.7c7fd2a1.js", "assets/js/lunr.3f4e5d6c.js",
    "assets/js/search-worker.9a8b7c6d.js", "assets/js/sw-helper.1f2e3d4c.js",
    "search-index.6c7d8e9f.json", "sw.js",
]


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    site = os.path.realpath(SITE)
    failures = []
    outcome, lists = browser_loads.zentrel_lists(sys.argv[1], site)
    files = set(lists["FileList"])
    unused = set(lists["UnusedList"])
    used = files - unused
    print(f"zentrel-cli: outcome {outcome}, {len(files)} files, {len(unused)} unused, "
          f"{len(lists['ScriptNamedFiles'])} named only by scripts")
    if outcome != "finished":
        failures.append(f"outcome {outcome}")
    if lists["InvalidReferences"]:
        failures.append(f"invalid references {lists['InvalidReferences']}")
    if sorted(lists["ScriptNamedFiles"]) != SCRIPT_NAMED:
        failures.append(f"named only by scripts {sorted(lists['ScriptNamedFiles'])}, "
                        f"expected {SCRIPT_NAMED}")
    if unused != set(ORPHANS):
        failures.append(f"unused {sorted(unused)}, expected the orphans {sorted(ORPHANS)}")
    if not set(CONVENTIONAL) <= used:
        failures.append(f"conventional files not used: {sorted(set(CONVENTIONAL) - used)}")

    chromium = browser_loads.find_chromium()
    if not chromium:
        print("SKIP: chromium not found (PATH or ZENTREL_CHROMIUM); the lists were checked")
        return 1 if failures else browser_loads.SKIP
    pages = sorted(f for f in used if f.endswith(".html"))
    asked = browser_loads.browser_asks(chromium, site, pages, files)
    # A busy machine can end chromium's time budget before a service worker imports its
    # helper: load the pages again, at most twice, for what scripts name but was not asked.
    for _ in range(2):
        if set(SCRIPT_NAMED) <= asked:
            break
        asked |= browser_loads.browser_asks(chromium, site, pages, files)
    print(f"chromium loaded {len(pages)} pages and asked for {len(asked)} files of the site")
    if asked & unused:
        failures.append(f"files chromium loads that the run calls unused: {sorted(asked & unused)}")
    # The fixture is only a proof while the browser really runs its scripts.
    not_asked = sorted(set(SCRIPT_NAMED) - asked)
    if not_asked:
        failures.append(f"script-loaded files chromium did not ask for: {not_asked}")
    for failure in failures:
        print("FAIL: " + failure)
    print("PASS" if not failures else f"{len(failures)} check(s) failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
