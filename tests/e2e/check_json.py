#!/usr/bin/python3
"""Judges the JSON of zentrel-cli check on stdin: its schema (docs/report-schema.json), the
agreement of its parts, and that every file it lists leads back to that file on disk, its
exact name taken from name_bytes where it is not UTF-8.

Usage: check_json.py SCHEMA < report.json
Prints "valid", then the hex of every file name that is not UTF-8, sorted, one a line."""

import json
import os
import re
import sys

import jsonschema


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def exact(report, array, index, text):
    """The bytes that the string at array[index] stands for."""
    raw = report["name_bytes"].get(array, {}).get(str(index))
    if raw is None:
        return text.encode("utf-8")
    bytes_ = bytes.fromhex(raw)
    # Each byte that is no part of a UTF-8 character is one U+FFFD in the string.
    shown = re.sub("[\udc80-\udcff]", "\ufffd", bytes_.decode("utf-8", "surrogateescape"))
    if shown != text or "\ufffd" not in text:
        fail("%s[%d]: %r does not show the bytes %s" % (array, index, text, raw))
    return bytes_


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    report = json.loads(sys.stdin.buffer.read().decode("utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    jsonschema.validate(report, schema, cls=jsonschema.Draft202012Validator)
    lists = report["lists"]
    for name, count in report["totals"].items():
        if name in lists and len(lists[name]) != count:
            fail("totals.%s is %d, the list has %d" % (name, count, len(lists[name])))
    arrays = dict(lists, messages=report["messages"])
    for array, entries in report["name_bytes"].items():
        for index in entries:
            item = arrays[array][int(index)]
            exact(report, array, int(index), item["path"] if array == "FileSizes" else item)
    files = lists["FileList"]
    sizes = lists["FileSizes"]
    if [s["path"] for s in sizes] != files:
        fail("FileSizes and FileList name other files")
    print("valid")
    raw_names = []
    for i, name in enumerate(files):
        path = exact(report, "FileList", i, name)
        if exact(report, "FileSizes", i, sizes[i]["path"]) != path:
            fail("FileSizes[%d] names another file than FileList[%d]" % (i, i))
        if not os.path.isfile(path):
            fail("%r is no file on disk" % path)
        if os.stat(path).st_size != sizes[i]["size"]:
            fail("%r has %d bytes, not %d" % (path, os.stat(path).st_size, sizes[i]["size"]))
        if str(i) in report["name_bytes"].get("FileList", {}):
            raw_names.append(os.path.basename(path).hex())
    for name in sorted(raw_names):
        print(name)


main()
