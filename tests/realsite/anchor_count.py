#!/usr/bin/python3
"""Independent anchor count: the places of each page of a site that a fragment can name.

Reads every page (*.htm, *.html) below a folder with Python's own HTML parser: every id
attribute, and the name attribute of a, applet, form, frame, iframe, img and map. Comments,
script and style text hold no anchors (the parser does not read markup there). Also finds
every relative href of the pages that names an anchor of another page, and which of those
anchors are missing.

Used as a module by test_python_anchors.py, and as a program:
    anchor_count.py SITE_DIR PAGE#FRAGMENT...   (prints whether each one lands)
"""

import html.parser
import os
import posixpath
import sys
import urllib.parse

NAMED = {"a", "applet", "form", "frame", "iframe", "img", "map"}


class _Anchors(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.names = set()
        self.links = []

    def handle_starttag(self, tag, attrs):
        # A browser keeps the first of two attributes with the same name.
        seen = set()
        for name, value in attrs:
            if name in seen or value is None:
                continue
            seen.add(name)
            if name == "id" or (name == "name" and tag in NAMED):
                self.names.add(value)
            if name == "href" and "#" in value:
                self.links.append(value)

    handle_startendtag = handle_starttag


class Anchors:
    """Anchors of the pages of one site folder, read on first use."""

    def __init__(self, site):
        self.site = site
        self._pages = {}

    def _read(self, page):
        if page not in self._pages:
            path = os.path.join(self.site, page)
            if not os.path.isfile(path) or ".HTM" not in page.upper():
                self._pages[page] = None
            else:
                parser = _Anchors()
                with open(path, "rb") as f:
                    parser.feed(f.read().decode("utf-8", errors="surrogateescape"))
                parser.close()
                self._pages[page] = parser
        return self._pages[page]

    def of(self, page):
        """The anchor names of the page (a path relative to the site), or None if no page."""
        parser = self._read(page)
        return None if parser is None else parser.names

    def missing(self):
        """(page, fragment) of every relative link between pages whose anchor is missing."""
        out = set()
        for top, _, names in os.walk(self.site):
            for name in names:
                page = os.path.relpath(os.path.join(top, name), self.site)
                parser = self._read(page)
                for link in parser.links if parser else ():
                    address, _, fragment = link.partition("#")
                    address = urllib.parse.unquote(address.partition("?")[0])
                    if not address or address.startswith("/") or ":" in address.split("/")[0]:
                        continue
                    target = posixpath.normpath(posixpath.join(posixpath.dirname(page), address))
                    if address.endswith("/"):
                        target = posixpath.join(target, "index.html")
                    if self.of(target) is not None and not self.lands(target, fragment):
                        out.add((target, fragment))
        return out

    def lands(self, page, fragment):
        """True when fragment names a place of page (empty and "top" always do)."""
        if fragment == "" or fragment.lower() == "top":
            return True
        names = self.of(page)
        return names is not None and (fragment in names or
                                      urllib.parse.unquote(fragment) in names)


def main():
    anchors = Anchors(sys.argv[1])
    for reference in sys.argv[2:]:
        page, _, fragment = reference.partition("#")
        print(reference, "lands" if anchors.lands(page, fragment) else "missing")


if __name__ == "__main__":
    sys.exit(main())
