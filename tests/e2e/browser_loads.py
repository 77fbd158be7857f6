#!/usr/bin/python3
"""Checks the fixture site in today's HTML against what a real browser loads.

zentrel-cli checks tests/fixtures/sites/today in local mode; its unused and invalid
lists must be exactly the expected ones below. Then chromium loads every page that
the run found used, over a small HTTP server on 127.0.0.1, and every file that the
browser asks for must be among the files the run counts as used.

Usage: browser_loads.py ZENTREL_CLI [SITE_DIR]
Exit status 77 when chromium is not installed (ctest shows the test skipped).
"""

import concurrent.futures
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import urllib.parse

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
SITE = os.path.join(os.path.dirname(HERE), "fixtures", "sites", "today")

# What no browser loads: commented out, script text, text of title and textarea, CDATA,
# a data-src that only a script would use, and files nothing names.
EXPECTED_UNUSED = [
    "old.html", "orphan.html", "script-link.html", "img/cdata.png", "img/commented.png",
    "img/from-script.png", "img/in-textarea.png", "img/in-title.png", "img/lazy.png",
    "img/unused.png",
]


def find_chromium():
    setting = os.environ.get("ZENTREL_CHROMIUM")
    if setting:
        return setting
    return shutil.which("chromium") or shutil.which("chromium-browser")


class Recorder(http.server.SimpleHTTPRequestHandler):
    """Serves the site and records every path asked for."""

    asked = set()
    lock = threading.Lock()

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        with self.lock:
            self.asked.add(path.lstrip("/"))
        super().do_GET()


def zentrel_lists(cli, site, options=()):
    with tempfile.TemporaryDirectory(prefix="zentrel-browser-") as home:
        done = subprocess.run([cli, "--home", home, "check", os.path.join(site, "index.html"),
                               "--format", "json", "--quiet", *options], capture_output=True)
    result = json.loads(done.stdout.decode("utf-8", errors="surrogateescape"))
    prefix = site.rstrip("/") + "/"
    lists = {name: [p[len(prefix):] if p.startswith(prefix) else p for p in entries]
             for name, entries in result["lists"].items() if name != "FileSizes"}
    return result["outcome"], lists


def load(chromium, url, profile):
    args = [chromium, "--headless", "--disable-gpu", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + profile, "--virtual-time-budget=3000", "--dump-dom", url]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)


def browser_asks(chromium, site, pages, files):
    """The files of the site that chromium asks for while it loads pages from a server on
    127.0.0.1 that serves site from its root."""
    handler = functools.partial(Recorder, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    with tempfile.TemporaryDirectory(prefix="zentrel-chromium-") as profiles:
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            jobs = [pool.submit(load, chromium, base + urllib.parse.quote(page),
                                os.path.join(profiles, str(i)))
                    for i, page in enumerate(pages)]
            for job in jobs:
                job.result()
    server.shutdown()
    server.server_close()
    return {path for path in Recorder.asked if path in files}


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    cli = sys.argv[1]
    site = os.path.realpath(sys.argv[2] if len(sys.argv) > 2 else SITE)
    failures = 0

    outcome, lists = zentrel_lists(cli, site)
    files = set(lists["FileList"])
    unused = lists["UnusedList"]
    used = files - set(unused)
    print(f"zentrel-cli: outcome {outcome}, {len(files)} files, {len(unused)} unused, "
          f"{len(lists['InvalidReferences'])} invalid")
    if outcome != "finished":
        print(f"FAIL: outcome {outcome}")
        failures += 1
    if sorted(unused) != sorted(EXPECTED_UNUSED):
        print(f"FAIL: unused files {sorted(unused)}, expected {sorted(EXPECTED_UNUSED)}")
        failures += 1
    if lists["InvalidReferences"]:
        print(f"FAIL: invalid references {lists['InvalidReferences']}")
        failures += 1

    chromium = find_chromium()
    if not chromium:
        print("SKIP: chromium not found (PATH or ZENTREL_CHROMIUM); the lists were checked")
        return 1 if failures else SKIP
    pages = sorted(f for f in used if f.endswith(".html"))
    asked = browser_asks(chromium, site, pages, files)
    print(f"chromium loaded {len(pages)} pages and asked for {len(asked)} files of the site")
    loaded_unused = sorted(asked - used)
    if loaded_unused:
        print(f"FAIL: files the browser loads that the run calls unused: {loaded_unused}")
        failures += 1
    if len(asked) <= len(pages):
        print("FAIL: the browser loaded nothing beyond the pages")
        failures += 1
    not_loaded = sorted(used - asked)
    print(f"NOTE: used files this browser did not fetch (other candidates, print, old "
          f"browsers, links): {not_loaded}")
    print("PASS" if failures == 0 else f"{failures} check(s) failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
