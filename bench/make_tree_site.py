#!/usr/bin/env python3
"""Writes a deterministic web site shaped unlike make_site.py: a deep tree reached by `../`.

    index.html                      links every section
    sNN/index.html                  links its topics
    sNN/tNN/index.html              links its chapters
    sNN/tNN/cNN/pNNNN.html          pages of about 1.3 KB
    sNN/tNN/css/cNN.css             one stylesheet a chapter, `url(../img/...)` inside
    sNN/tNN/img/aNNNN.png           assets of 200 to 6,000 bytes

Every page links its chapter's stylesheet, the start page, its section and its topic, the
next page, the first page of the next chapter and three assets of its topic, all by `../`
paths. A few links are broken, a few assets unused, and some assets repeat byte for byte.

    make_tree_site.py OUT --files 100000

Prints a one-line summary: files, pages, stylesheets, bytes.
"""
import argparse
import os
import sys

PAGES_PER_CHAPTER = 20
CHAPTERS_PER_TOPIC = 5
ASSETS_PER_TOPIC = 140
TOPICS_PER_SECTION = 20
PAGE_SIZE = 1300

FILLER = ("Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
          "incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam. ")


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", help="folder to create (must not exist)")
    parser.add_argument("--files", type=int, default=100000, help="files in all, about")
    return parser.parse_args()


def page_text(title, styles, links):
    parts = ["<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n",
             "<title>%s</title>\n" % title]
    parts += ['<link rel="stylesheet" href="%s">\n' % s for s in styles]
    parts.append("</head>\n<body>\n<nav class=\"top\">\n")
    for i, (target, kind) in enumerate(links):
        if kind == "img":
            parts.append('<p class="fig"><img src="%s" alt="figure %d" width="64"></p>\n'
                         % (target, i))
        else:
            parts.append('<a class="nav" href="%s">link %d</a>\n' % (target, i))
    parts.append("</nav>\n<main>\n")
    tail = "</main>\n</body>\n</html>\n"
    text = "".join(parts)
    pad = PAGE_SIZE - len(text) - len(tail)
    while pad > 0:
        chunk = "<p>%s</p>\n" % FILLER[:max(pad - 8, 1)]
        text += chunk
        pad -= len(chunk)
    return text + tail


def asset_bytes(topic, a):
    # Sizes spread over 200-6,000 bytes; every 25th asset repeats the one before it.
    key = a - 1 if a % 25 == 24 else a
    size = 200 + (key * 2654435761 + topic * 97) % 5801
    return (b"%08d" % (key * 31 + topic % 7)) * (size // 8) + b"z" * (size % 8)


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)
    return len(data)


def write_topic(root, s, t, topic_number):
    base = os.path.join(root, "s%02d" % s, "t%02d" % t)
    for sub in ("css", "img"):
        os.makedirs(os.path.join(base, sub))
    total = 0
    for a in range(ASSETS_PER_TOPIC):
        total += write(os.path.join(base, "img", "a%04d.png" % a), asset_bytes(topic_number, a))
    usable = ASSETS_PER_TOPIC - 2  # the last two stay unused
    pages = 0
    for c in range(CHAPTERS_PER_TOPIC):
        chapter = os.path.join(base, "c%02d" % c)
        os.makedirs(chapter)
        css = "".join(".c%d { background: url(../img/a%04d.png) no-repeat; }\n"
                      % (k, (c * 7 + k * 11) % usable) for k in range(2))
        total += write(os.path.join(base, "css", "c%02d.css" % c),
                       ("/* chapter %d */\nbody { margin: 0; }\n%s" % (c, css)).encode())
        for p in range(PAGES_PER_CHAPTER):
            links = [("../../../index.html", "a"), ("../../index.html", "a"),
                     ("../index.html", "a")]
            if p + 1 < PAGES_PER_CHAPTER:
                links.append(("p%04d.html" % (p + 1), "a"))
            if c + 1 < CHAPTERS_PER_TOPIC and p == 0:
                links.append(("../c%02d/p0000.html" % (c + 1), "a"))
            for k in range(3):
                n = ((c * PAGES_PER_CHAPTER + p) * 3 + k) % usable
                links.append(("../../t%02d/img/a%04d.png" % (t, n), "img"))
            if p % 50 == 13:
                links.append(("../img/missing%04d.png" % p, "img"))
            links.append(("#main", "a"))
            text = page_text("s%d t%d c%d p%d" % (s, t, c, p), ["../css/c%02d.css" % c], links)
            total += write(os.path.join(chapter, "p%04d.html" % p), text.encode())
            pages += 1
    index = page_text("topic", [], [("c%02d/p0000.html" % c, "a")
                                    for c in range(CHAPTERS_PER_TOPIC)] + [("../index.html", "a")])
    total += write(os.path.join(base, "index.html"), index.encode())
    files = ASSETS_PER_TOPIC + CHAPTERS_PER_TOPIC * (PAGES_PER_CHAPTER + 1) + 1
    return files, pages + 1, CHAPTERS_PER_TOPIC, total


def main():
    args = parse_args()
    os.makedirs(args.out)
    per_topic = ASSETS_PER_TOPIC + CHAPTERS_PER_TOPIC * (PAGES_PER_CHAPTER + 1) + 1
    topics = max(1, round(args.files / per_topic))
    sections = (topics + TOPICS_PER_SECTION - 1) // TOPICS_PER_SECTION
    files, pages, styles, total = 1, 1, 0, 0
    topic_number = 0
    for s in range(sections):
        count = min(TOPICS_PER_SECTION, topics - s * TOPICS_PER_SECTION)
        os.makedirs(os.path.join(args.out, "s%02d" % s))
        for t in range(count):
            f, p, c, b = write_topic(args.out, s, t, topic_number)
            topic_number += 1
            files, pages, styles, total = files + f, pages + p, styles + c, total + b
        index = page_text("section", [], [("t%02d/index.html" % t, "a") for t in range(count)]
                          + [("../index.html", "a")])
        total += write(os.path.join(args.out, "s%02d" % s, "index.html"), index.encode())
        files, pages = files + 1, pages + 1
    start = page_text("start", [], [("s%02d/index.html" % s, "a") for s in range(sections)])
    total += write(os.path.join(args.out, "index.html"), start.encode())
    print("files %d pages %d stylesheets %d bytes %d" % (files, pages, styles, total))


if __name__ == "__main__":
    sys.exit(main())
