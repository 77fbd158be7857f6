#!/usr/bin/python3
"""Checks the anchors of the Python 3 manual (python3-doc) with zentrel-cli, CHECK_FRAGMENTS=1.

The run must finish, and every reference it reports for a missing anchor must be truly
missing by the independent count of anchor_count.py: the page exists and none of its ids or
names is the fragment. Prints the number of missing anchors found (the figure beside
linklint's in bench/README.md).

Usage: test_python_anchors.py ZENTREL_CLI [SITE_DIR]
Exit status 77 when the manual is not installed (ctest shows the test skipped).
"""

import os
import posixpath
import sys
import urllib.parse

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from anchor_count import Anchors  # noqa: E402
from zentrel_run import find_manual, run_zentrel  # noqa: E402

SKIP = 77
SHOWN = 15


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    cli = sys.argv[1]
    site = os.path.realpath(sys.argv[2]) if len(sys.argv) > 2 else find_manual("python")
    if not site or not os.path.isfile(os.path.join(site, "index.html")):
        print("SKIP: the Python 3 manual is not installed (apt-get install python3-doc, "
              "or run scripts/install-deps)")
        return SKIP

    status, result, seconds, stderr = run_zentrel(cli, site, sets=["CHECK_FRAGMENTS=1"])
    print(f"zentrel-cli with CHECK_FRAGMENTS=1 on {site}: exit {status}, {seconds:.2f} s")
    if result is None or result["outcome"] != "finished" or status not in (0, 1):
        print("FAIL: the run did not finish")
        print(stderr[-4000:])
        return 1

    prefix = site.rstrip("/") + "/"
    lists = result["lists"]
    anchors = Anchors(site)
    reported, false, pairs = [], [], set()
    for target, referrer, reason in zip(lists["InvalidReferences"],
                                        lists["InvalidReferencesFrom"],
                                        lists["InvalidReferencesReason"]):
        if reason is None or not reason.startswith("no anchor"):
            continue
        reported.append(target)
        base = posixpath.dirname(referrer[len(prefix):]) if referrer.startswith(prefix) else ""
        address, _, fragment = target.partition("#")
        address = address.partition("?")[0]
        page = posixpath.normpath(posixpath.join(base, urllib.parse.unquote(address)))
        if address == "":
            page = referrer[len(prefix):]
        elif address.endswith("/"):
            page = posixpath.join(page, "index.html")
        pairs.add((page, fragment))
        if anchors.of(page) is None:
            false.append(f"{target}  <- {referrer}  (no page {page})")
        elif anchors.lands(page, fragment):
            false.append(f"{target}  <- {referrer}  ({page} has the anchor)")

    independent = anchors.missing()
    print(f"missing anchors reported: {len(reported)} (as written), {len(pairs)} distinct "
          f"page#anchor pairs; the independent count finds {len(independent)} pairs")
    for target in reported[:SHOWN]:
        print(f"    {target}")
    unreported = sorted(independent - pairs)
    if unreported:
        print(f"NOTE: missing by the independent count, not reported: {len(unreported)}")
        for page, fragment in unreported[:SHOWN]:
            print(f"    {page}#{fragment}")
    if false:
        print(f"FAIL: reported missing anchors that exist: {len(false)}")
        for item in false[:SHOWN]:
            print(f"    {item}")
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
