#!/usr/bin/env python3
"""Writes a deterministic web site for the engine benchmark.

The site has DIRS folders of pages and assets. Every page links the next page of its folder,
the site's start page and a fixed pick of assets of its folder, so the crawl reaches every page.
A few links are broken, a few assets are unused, and asset names repeat across folders (the
duplicate-file check has work to do). Page sizes are padded to --size bytes.

    make_site.py OUT --files 20000 --pages 5000 --size 5000
    make_site.py OUT --million        (more than a million reference entries)

Prints a one-line summary: files, pages, reference entries, bytes.
"""
import argparse
import os
import sys


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", help="folder to create (must not exist)")
    parser.add_argument("--files", type=int, default=20000, help="files in all, pages included")
    parser.add_argument("--pages", type=int, default=5000, help="HTML pages")
    parser.add_argument("--size", type=int, default=5000, choices=(1000, 5000, 20000),
                        help="bytes per page")
    parser.add_argument("--assets-per-page", type=int, default=3,
                        help="asset links on every page")
    parser.add_argument("--dirs", type=int, default=100, help="folders")
    parser.add_argument("--million", action="store_true",
                        help="20,000 pages with 50 asset links each over 100,000 files")
    args = parser.parse_args()
    if args.million:
        args.files, args.pages, args.assets_per_page, args.size = 100000, 20000, 50, 1000
    if args.pages < args.dirs or args.files < args.pages + args.dirs:
        parser.error("need at least one page and one asset per folder")
    return args


FILLER = ("Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
          "incididunt ut labore et dolore magna aliqua. ")


def page_text(links, size):
    body = "".join('<p><a href="%s">link</a></p>\n' % target for target in links)
    head = "<html>\n<head><title>Page</title></head>\n<body>\n"
    tail = "</body>\n</html>\n"
    text = head + body
    pad = size - len(text) - len(tail)
    if pad > 0:
        text += (FILLER * (pad // len(FILLER) + 1))[:pad]
    return text + tail


def main():
    args = parse_args()
    os.makedirs(args.out)
    pages_per_dir = [args.pages // args.dirs + (1 if d < args.pages % args.dirs else 0)
                     for d in range(args.dirs)]
    assets = args.files - args.pages - 1  # the start page is a file too
    assets_per_dir = [assets // args.dirs + (1 if d < assets % args.dirs else 0)
                      for d in range(args.dirs)]
    references = 1
    total_bytes = 0
    first_pages = []
    for d in range(args.dirs):
        folder = os.path.join(args.out, "d%03d" % d)
        os.makedirs(folder)
        count = assets_per_dir[d]
        for a in range(count):
            # Same names in every folder; the size varies so only some are duplicates.
            data = b"x" * (100 + (a * 7 + d % 3) % 50)
            with open(os.path.join(folder, "asset%05d.gif" % a), "wb") as out:
                out.write(data)
            total_bytes += len(data)
        n = pages_per_dir[d]
        first_pages.append("d%03d/p00000.html" % d)
        for p in range(n):
            links = ["../index.html"]
            if p + 1 < n:
                links.append("p%05d.html" % (p + 1))
            # A deterministic spread over the folder's assets; the last asset stays unused.
            usable = max(count - 1, 1)
            for k in range(args.assets_per_page):
                links.append("asset%05d.gif" % ((p * args.assets_per_page + k) % usable))
            if p % 100 == 7:
                links.append("missing%05d.gif" % p)
            links.append("#top")
            links.append("mailto:owner@example.com")
            text = page_text(links, args.size).encode()
            with open(os.path.join(folder, "p%05d.html" % p), "wb") as out:
                out.write(text)
            total_bytes += len(text)
            references += len(links) - 2  # the topic and the mail link are ignored
    start = page_text(first_pages, args.size).encode()
    with open(os.path.join(args.out, "index.html"), "wb") as out:
        out.write(start)
    total_bytes += len(start)
    references += len(first_pages)
    print("files %d pages %d references %d bytes %d" %
          (args.files, args.pages + 1, references, total_bytes))


if __name__ == "__main__":
    sys.exit(main())
