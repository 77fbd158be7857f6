"""Finds the real manuals of Debian packages and runs zentrel-cli over them."""

import glob
import json
import os
import posixpath
import subprocess
import tempfile
import time

CANDIDATES = ("/usr/share/doc/python3/html", "/usr/share/doc/python3-doc/html")


# name: (package, folders that may hold the manual, start page, a known broken link or None,
#        an ending of files that pages load and that must be found used, or None)
MANUALS = {
    "python": ("python3-doc",
               list(CANDIDATES) + sorted(glob.glob("/usr/share/doc/python3.*/html"), reverse=True),
               "index.html", "whatsnew/changelog.html", None),
    "apache": ("apache2-doc", ["/usr/share/doc/apache2-doc/manual"], "index.html", None, None),
    # The figures are shown through <object data="...svg">.
    "postgresql": ("postgresql-doc-15", ["/usr/share/doc/postgresql-doc-15/html"], "index.html",
                   None, ".svg"),
}


def find_manual(name="python"):
    """The real path of the installed manual's HTML folder, or None."""
    _, folders, start, _, _ = MANUALS[name]
    for path in folders:
        if os.path.isfile(os.path.join(path, start)):
            return os.path.realpath(path)
    return None


def run_zentrel(cli, site, list_maximum=None, start="index.html", sets=()):
    """Checks site/START in local mode with a fresh data folder, with the further settings
    KEY=VALUE of sets; LIST_MAXIMUM stays at its default unless list_maximum is given, so a
    manual shows that it finishes on a first run with the defaults.

    Returns (exit status, parsed JSON or None, seconds, stderr text).
    """
    with tempfile.TemporaryDirectory(prefix="zentrel-realsite-") as home:
        command = [cli, "--home", home, "check", os.path.join(site, start),
                   "--format", "json", "--quiet"]
        if list_maximum is not None:
            command += ["--set", f"LIST_MAXIMUM={list_maximum}"]
        for setting in sets:
            command += ["--set", setting]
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
