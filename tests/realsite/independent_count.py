#!/usr/bin/python3
"""Independent reference and unused-file count over a local site folder.

Crawls from a start page with Python's own HTML parser and follows what a
browser loads or links to: every URL attribute of a tag (href, src, srcset and
the others in ATTRIBUTES, each candidate of a srcset), url()/@import in style
attributes, style elements and stylesheets (*.css), the address of a meta
refresh, and the insides of downlevel-hidden conditional comments; later
references of a page resolve against its first base element. Fragments and
queries are cut, the path is percent-decoded, dot segments are resolved and a
directory stands for its index page. Web addresses and other URI schemes are
external and not followed.

References that the checker ignores on purpose under its default profile
(root-relative paths, paths whose directory part starts with a dot, a file
part that starts with '#') are kept apart, so the sets below can be compared
with the checker's lists one to one.

Used as a module by test_manuals.py and the benchmark, and as a program:
    independent_count.py SITE_DIR [--start index.html] [--json FILE]
"""

import argparse
import html.parser
import json
import os
import posixpath
import re
import sys
import urllib.parse
from collections import defaultdict

# The URL attributes of HTML, SVG and older browsers.
ATTRIBUTES = {"href", "src", "background", "lowsrc", "dynsrc", "longdesc", "usemap", "data",
              "poster", "action", "formaction", "cite", "manifest", "icon", "xlink:href"}
SRCSET = {"srcset", "imagesrcset"}
SITE_URL = "http://site.invalid/"
# Elements whose content is text, not markup, beside script and style.
TEXT_ONLY = {"title", "textarea"}
INDEX_NAMES = ("index.html", "index.htm", "default.html", "default.htm")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.\-]+:")
CSS_REF = re.compile(
    r"""@import\s+(?:url\(\s*)?["']?([^"')\s;]+)|url\(\s*["']?([^"')\s]+)["']?\s*\)""",
    re.IGNORECASE,
)
CSS_COMMENT = re.compile(r"/\*.*?\*/", re.DOTALL)


def is_page(path):
    return ".HTM" in path.upper()


def is_stylesheet(path):
    return path.upper().endswith(".CSS")


class _TagCollector(html.parser.HTMLParser):
    """Collects every URL attribute of every start tag, inline CSS and meta refreshes."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.values = []  # (kind, value, base at that point)
        self.base = None
        self._in_style = False
        self._in_text = None

    def handle_starttag(self, tag, attrs):
        self._take(tag, attrs)
        if tag == "style":
            self._in_style = True
        if tag in TEXT_ONLY:
            self._in_text = tag

    def handle_startendtag(self, tag, attrs):
        self._take(tag, attrs)

    def handle_endtag(self, tag):
        if tag == "style":
            self._in_style = False
        if tag == self._in_text:
            self._in_text = None

    def handle_data(self, data):
        if self._in_style:
            for v in css_values(data):
                self.values.append(("css", v, self.base))

    def handle_comment(self, data):
        # <!--[if IE]> ... <![endif]-->: old browsers read the inside as markup.
        if data.startswith("[if") and "]>" in data:
            inside = data[data.index("]>") + 2:]
            inside = inside.rsplit("<![endif]", 1)[0]
            nested = _TagCollector()
            nested.base = self.base
            nested.feed(inside)
            nested.close()
            self.values.extend(nested.values)
            self.base = nested.base

    def _take(self, tag, attrs):
        if self._in_text:
            return  # markup inside title and textarea is text
        seen = set()
        attrs = [(n, v) for n, v in attrs if not (n in seen or seen.add(n))]
        if tag == "base":
            href = dict(attrs).get("href")
            if href is not None and self.base is None:
                self.base = href.strip()
            return
        for name, value in attrs:
            if value is None:
                continue
            if name in ATTRIBUTES and value.strip():
                self.values.append(("attr", value.strip(), self.base))
            elif name in SRCSET:
                for url in srcset_urls(value):
                    self.values.append(("attr", url, self.base))
            elif name == "style":
                for v in css_values(value):
                    self.values.append(("css", v, self.base))
        named = dict(attrs)
        if tag == "meta" and (named.get("http-equiv") or "").strip().lower() == "refresh":
            m = re.match(r"\s*[\d.]+\s*[;,]?\s*(?:url\s*=\s*)?['\"]?([^'\"]*)",
                         named.get("content") or "", re.IGNORECASE)
            if m and m.group(1).strip():
                self.values.append(("refresh", m.group(1).strip(), self.base))


def srcset_urls(value):
    """The address of each candidate of a srcset: up to a blank, or to a trailing comma."""
    urls = []
    rest = value
    while True:
        rest = rest.lstrip(" \t\n\r\f,")
        if not rest:
            return urls
        m = re.match(r"[^ \t\n\r\f]+", rest)
        url, rest = m.group(0), rest[m.end():]
        if url.endswith(","):
            url = url.rstrip(",")
        else:
            rest = rest.split(",", 1)[1] if "," in rest else ""
        if url:
            urls.append(url)


def based(referrer, base, value):
    """value as it reads against the page's base: relative paths follow the base."""
    if base is None or SCHEME.match(value) or value.startswith(("/", "#")):
        return value
    page = SITE_URL + referrer
    joined = urllib.parse.urljoin(urllib.parse.urljoin(page, base), value)
    if joined.startswith(SITE_URL):
        return posixpath.relpath(joined[len(SITE_URL):] or ".", posixpath.dirname(referrer) or ".")
    return joined


def css_values(text):
    """The targets of url() and @import in one stylesheet text."""
    text = CSS_COMMENT.sub("", text)
    return [a or b for a, b in CSS_REF.findall(text)]


class Site:
    """The files of a site folder, addressed by paths relative to its root."""

    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.files = set()
        self.dirs = {""}
        for top, dirs, names in os.walk(self.root, followlinks=True):
            # A link to a folder is followed unless it leads back to one the walk is in.
            here = os.path.realpath(top)
            dirs[:] = [d for d in dirs if not (
                os.path.islink(os.path.join(top, d))
                and (here + "/").startswith(os.path.realpath(os.path.join(top, d)) + "/"))]
            rel = os.path.relpath(top, self.root)
            rel = "" if rel == "." else rel + "/"
            for d in dirs:
                self.dirs.add(rel + d)
            for n in names:
                if os.path.isfile(os.path.join(top, n)):
                    self.files.add(rel + n)
        self.files_upper = defaultdict(list)
        for f in self.files:
            self.files_upper[f.upper()].append(f)

    def index_page(self, directory):
        """The index page of a directory (relative, no trailing slash), or None."""
        prefix = directory + "/" if directory else ""
        for name in INDEX_NAMES:
            if prefix + name in self.files:
                return prefix + name
        for name in INDEX_NAMES:
            hits = self.files_upper.get((prefix + name).upper())
            if hits:
                return hits[0]
        return None

    def read(self, rel):
        with open(os.path.join(self.root, rel), "rb") as f:
            return f.read().decode("utf-8", errors="surrogateescape")


class Reference:
    """One reference as written, where it stands and what it resolves to."""

    __slots__ = ("referrer", "raw", "kind", "target", "note")

    def __init__(self, referrer, raw, kind, target=None, note=""):
        self.referrer = referrer
        self.raw = raw
        self.kind = kind  # internal, external, topic, designignored, outside
        self.target = target
        self.note = note


def resolve(site, referrer, raw):
    """Classifies one reference value found in the page or stylesheet `referrer`."""
    if SCHEME.match(raw):
        return Reference(referrer, raw, "external")
    written = raw.split("#", 1)[0].split("?", 1)[0] if raw else raw
    slash = max(raw.rfind("/"), raw.rfind("\\"))
    file_part = raw[slash + 1 :]
    dir_part = raw[: slash + 1]
    if file_part.startswith("#"):
        kind = "topic" if not dir_part else "designignored"
        return Reference(referrer, raw, kind, note="file part starts with #")
    if not written:
        return Reference(referrer, raw, "topic", note="points into its own page")
    if dir_part.startswith("/"):
        return Reference(referrer, raw, "designignored", note="root-relative")
    if dir_part.startswith(".") and not dir_part.startswith(("./", "../")):
        return Reference(referrer, raw, "designignored", note="directory starts with .")
    path = urllib.parse.unquote(written, errors="surrogateescape")
    base = posixpath.dirname(referrer)
    joined = posixpath.join(base, path) if base else path
    wants_dir = path.endswith("/")
    norm = posixpath.normpath(joined)
    if norm.startswith("../") or norm == "..":
        return Reference(referrer, raw, "outside", target=norm)
    if norm == ".":
        norm = ""
    if norm in site.dirs:
        index = site.index_page(norm)
        target = index if index else (norm + "/" if norm else "")
        return Reference(referrer, raw, "internal", target=target, note="directory")
    if wants_dir:
        norm += "/"
    return Reference(referrer, raw, "internal", target=norm)


def count(root, start="index.html", site=None):
    """Crawls the site from `start` and returns the result as a dict of plain values."""
    site = site or Site(root)
    refs = []
    crawled = []
    seen = {start}
    queue = [start]
    while queue:
        doc = queue.pop(0)
        if doc not in site.files:
            continue
        crawled.append(doc)
        text = site.read(doc)
        if is_stylesheet(doc):
            found = css_values(text)
        else:
            parser = _TagCollector()
            parser.feed(text)
            parser.close()
            found = [based(doc, base, v) for _, v, base in parser.values]
        for value in found:
            r = resolve(site, doc, value)
            refs.append(r)
            if r.kind != "internal" or r.target in seen:
                continue
            if is_page(r.target) or is_stylesheet(r.target):
                seen.add(r.target)
                queue.append(r.target)

    referenced = defaultdict(set)
    case_only = defaultdict(set)
    missing = defaultdict(set)
    design_ignored = defaultdict(set)
    pairs = {}
    for r in refs:
        if r.kind in ("internal", "outside"):
            pairs.setdefault((r.target, r.referrer), r.raw)
        if r.kind == "internal":
            if r.target in site.files:
                referenced[r.target].add(r.referrer)
            elif site.files_upper.get(r.target.upper()):
                case_only[site.files_upper[r.target.upper()][0]].add(r.referrer)
            else:
                missing[r.target].add(r.referrer)
        elif r.kind == "outside":
            missing[r.target].add(r.referrer)
        elif r.kind == "designignored":
            design_ignored[r.raw].add(r.referrer)
    never = sorted(site.files - set(referenced) - {start})
    kinds = defaultdict(int)
    for r in refs:
        kinds[r.kind] += 1
    return {
        "root": site.root,
        "start": start,
        "files": len(site.files),
        "directories": len(site.dirs) - 1,
        "crawled": crawled,
        "pages": sum(1 for c in crawled if is_page(c)),
        "stylesheets": sum(1 for c in crawled if is_stylesheet(c)),
        "reference_values": len(refs),
        "reference_kinds": dict(kinds),
        "reference_pairs": len(pairs),
        "pairs": [[t, f, raw] for (t, f), raw in sorted(pairs.items())],
        "referenced": {k: sorted(v) for k, v in sorted(referenced.items())},
        "missing": {k: sorted(v) for k, v in sorted(missing.items())},
        "case_only": {k: sorted(v) for k, v in sorted(case_only.items())},
        "never_referenced": never,
        "design_ignored": {k: sorted(v) for k, v in sorted(design_ignored.items())},
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("site")
    ap.add_argument("--start", default="index.html")
    ap.add_argument("--json", help="write the whole result to this file ('-' for stdout)")
    args = ap.parse_args()
    result = count(args.site, args.start)
    if args.json:
        out = sys.stdout if args.json == "-" else open(args.json, "w", encoding="utf-8")
        json.dump(result, out, indent=1, ensure_ascii=False)
        out.write("\n")
        if out is not sys.stdout:
            out.close()
    if args.json != "-":
        print(f"files {result['files']}, directories {result['directories']}")
        print(f"crawled pages {result['pages']}, stylesheets {result['stylesheets']}")
        print(f"reference values {result['reference_values']} {result['reference_kinds']}")
        print(f"internal (target, referrer) pairs {result['reference_pairs']}")
        print(f"existing targets referenced {len(result['referenced'])}")
        print(f"missing targets {len(result['missing'])}")
        for target, froms in list(result["missing"].items())[:20]:
            print(f"  {target}  <- {len(froms)} referrers, e.g. {froms[0]}")
        print(f"files never referenced {len(result['never_referenced'])}")
        for f in result["never_referenced"][:40]:
            print(f"  {f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
