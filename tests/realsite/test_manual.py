#!/usr/bin/python3
"""Checks a real manual from a Debian package with zentrel-cli in local mode.

NAME is one of python (python3-doc), apache (apache2-doc) or postgresql
(postgresql-doc-15). The run, with the default settings as on a first run, must finish,
name no file of the site as an invalid
reference target, name no file as unused that a crawled page or stylesheet loads or
links to (by the independent count of independent_count.py), and still report every
target that really is missing, among them a manual's known broken link (the Python
manual's whatsnew/changelog.html, which Debian ships compressed).

Usage: test_manual.py ZENTREL_CLI NAME [SITE_DIR]
Exit status 77 when the manual is not installed (ctest shows the test skipped).
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import independent_count  # noqa: E402
from zentrel_run import MANUALS, Lists, find_manual, run_zentrel  # noqa: E402

SKIP = 77
SHOWN = 15


def listing(site):
    """Every path below site with its size and modification time, to prove nothing was written."""
    out = {}
    for top, _, names in os.walk(site):
        for n in names + ["."]:
            st = os.lstat(os.path.join(top, n))
            out[os.path.join(top, n)] = (st.st_size, st.st_mtime_ns)
    return out


def show(title, items):
    """Prints a failure title and the first examples; returns 1 when there are any."""
    if not items:
        return 0
    print(f"FAIL: {title}: {len(items)}")
    for item in items[:SHOWN]:
        print(f"    {item}")
    if len(items) > SHOWN:
        print(f"    ... and {len(items) - SHOWN} more")
    return 1


def main():
    if len(sys.argv) < 3 or sys.argv[2] not in MANUALS:
        print(__doc__)
        return 2
    cli, name = sys.argv[1], sys.argv[2]
    package, _, start, known_broken, loaded = MANUALS[name]
    site = os.path.realpath(sys.argv[3]) if len(sys.argv) > 3 else find_manual(name)
    if not site or not os.path.isfile(os.path.join(site, start)):
        print(f"SKIP: the {name} manual is not installed (apt-get install {package}, "
              "or run scripts/install-deps)")
        return SKIP

    before = listing(site)
    status, result, seconds, stderr = run_zentrel(cli, site, start=start)
    print(f"zentrel-cli on {site}: exit {status}, {seconds:.2f} s")
    if result is None:
        print("FAIL: zentrel-cli printed no JSON object")
        print(stderr[-4000:])
        return 1

    tree = independent_count.Site(site)
    count = independent_count.count(site, start, site=tree)
    lists = Lists(result, site)
    upper = {f.upper(): f for f in tree.files}
    failures = 0

    if result["outcome"] != "finished" or status not in (0, 1):
        print(f"FAIL: outcome {result['outcome']!r}, exit status {status}")
        for m in result["messages"][-10:]:
            print(f"    {m}")
        failures += 1
    if status != (1 if lists.invalid else 0):
        print(f"FAIL: exit status {status} with {len(lists.invalid)} invalid references")
        failures += 1

    # An invalid entry whose target is a file of the site (in any case, as IGNORECASE is 1)
    # or a directory with an index page is false.
    false_invalid = []
    for target, referrer in lists.invalid:
        if target.upper() in upper:
            false_invalid.append(f"{target}  <- {referrer}  (file {upper[target.upper()]} exists)")
        elif target.rstrip("/") in tree.dirs and tree.index_page(target.rstrip("/")):
            false_invalid.append(f"{target}  <- {referrer}  (directory with an index page)")
    failures += show("invalid references whose target exists", false_invalid)

    referenced = count["referenced"]
    false_unused = [f"{f}  <- linked from {len(referenced[f])} documents, e.g. {referenced[f][0]}"
                    for f in lists.unused if f in referenced]
    failures += show("unused files that a crawled page or stylesheet links to", false_unused)

    if loaded:
        figures = [f for f in referenced if f.endswith(loaded)]
        if not figures:
            print(f"FAIL: the count finds no loaded file ending in {loaded}")
            failures += 1
        failures += show(f"unused files ending in {loaded}",
                         [f for f in lists.unused if f.endswith(loaded)])

    invalid_targets = {t for t, _ in lists.invalid}
    missed = [f"{t}  <- {froms[0]}" for t, froms in count["missing"].items()
              if t not in invalid_targets]
    failures += show("missing targets not reported invalid", missed)
    if known_broken and os.path.isfile(os.path.join(site, known_broken + ".gz")) and \
            known_broken not in invalid_targets:
        print(f"FAIL: the real broken link {known_broken} is not reported invalid")
        failures += 1

    if listing(site) != before:
        print("FAIL: the run changed the manual's folder")
        failures += 1

    notes(count, lists)
    print(f"zentrel: {len(lists.pages() & tree.files)} pages, {len(lists.references)} references, "
          f"{len(lists.invalid)} invalid, {len(lists.unused)} unused")
    print(f"independent count: {count['pages']} pages, {count['reference_pairs']} references, "
          f"{len(count['missing'])} missing targets, "
          f"{len(count['never_referenced'])} never referenced")
    print("PASS" if failures == 0 else f"{failures} check(s) failed")
    return 0 if failures == 0 else 1


def notes(count, lists):
    """Prints, without failing, where the run's references differ from the independent count."""
    expected = {(t, f): raw for t, f, raw in count["pairs"]}
    found = set(lists.references)
    invalid = {t for t, _ in lists.invalid}
    # A page that cannot be fetched leaves the reference list for the invalid list.
    only_count = [f"{t}  <- {f}  (written {raw!r})" for (t, f), raw in sorted(expected.items())
                  if (t, f) not in found and t not in invalid]
    only_run = [f"{t}  <- {f}" for t, f in sorted(found)
                if (t, f) not in expected and f != "(base file)"]
    for title, items in (("references the run did not file", only_count),
                         ("references the independent count does not see", only_run),
                         ("targets that match a file only without regard to case",
                          sorted(count["case_only"]))):
        if items:
            print(f"NOTE: {title}: {len(items)}")
            for item in items[:SHOWN]:
                print(f"    {item}")


if __name__ == "__main__":
    sys.exit(main())
