"""Finds the Python 3 manual of Debian's python3-doc and runs zentrel-cli over it."""

import glob
import json
import os
import posixpath
import subprocess
import tempfile
import time

CANDIDATES = ("/usr/share/doc/python3/html", "/usr/share/doc/python3-doc/html")


def find_manual():
    """The real path of the installed manual's HTML folder, or None."""
    for path in list(CANDIDATES) + sorted(glob.glob("/usr/share/doc/python3.*/html"), reverse=True):
        if os.path.isfile(os.path.join(path, "index.html")):
            return os.path.realpath(path)
    return None


def run_zentrel(cli, site, list_maximum=2000000):
    """Checks site/index.html in local mode with a fresh data folder.

    Returns (exit status, parsed JSON or None, seconds, stderr text).
    """
    with tempfile.TemporaryDirectory(prefix="zentrel-realsite-") as home:
        command = [cli, "--home", home, "check", os.path.join(site, "index.html"),
                   "--set", f"LIST_MAXIMUM={list_maximum}", "--format", "json", "--quiet"]
        began = time.monotonic()
        done = subprocess.run(command, capture_output=True)
        seconds = time.monotonic() - began
    try:
        result = json.loads(done.stdout.decode("utf-8"))
    except ValueError:
        result = None
    return done.returncode, result, seconds, done.stderr.decode("utf-8", errors="replace")


class Lists:
    """The run's lists with paths made relative to the site folder."""

    def __init__(self, result, site):
        self.prefix = site.rstrip("/") + "/"
        lists = result["lists"]
        self.raw = lists
        self.files = [self.rel(p) for p in lists["FileList"]]
        self.references = self._pairs(lists["ReferenceList"], lists["ReferenceListFrom"])
        self.invalid = self._pairs(lists["InvalidReferences"], lists["InvalidReferencesFrom"])
        self.ignored = list(zip(lists["IgnoredReferences"],
                                [self.rel(p) for p in lists["IgnoredReferencesFrom"]]))
        self.unused = [self.rel(p) for p in lists["UnusedList"]]

    def rel(self, path):
        """Site-relative form of a path of the run; other paths are kept as they are."""
        if path.startswith(self.prefix):
            return path[len(self.prefix):]
        if path.startswith("/"):
            return posixpath.relpath(path, self.prefix)
        return path

    def _pairs(self, targets, froms):
        return [(self.rel(t), self.rel(f)) for t, f in zip(targets, froms)]

    def pages(self):
        """Distinct HTML pages among the references (the crawl's pages)."""
        return {t for t, _ in self.references if ".HTM" in t.upper()}
