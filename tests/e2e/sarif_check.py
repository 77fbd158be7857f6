#!/usr/bin/env python3
"""zentrel-cli's SARIF output against the structure SARIF 2.1.0 requires of a log.

The official schema cannot be fetched on the build machines, so this schema holds the parts of
it that a consumer (GitHub code scanning) relies on: the log's version and runs, the tool's
driver with its rules, and per result its ruleId, level, message text and physical location.
Arguments: zentrel-cli, the fixture site."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

import jsonschema

SCHEMA = {
    "type": "object",
    "required": ["version", "runs"],
    "properties": {
        "$schema": {"type": "string", "format": "uri"},
        "version": {"const": "2.1.0"},
        "runs": {
            "type": "array", "minItems": 1,
            "items": {
                "type": "object",
                "required": ["tool", "results"],
                "properties": {
                    "tool": {
                        "type": "object", "required": ["driver"],
                        "properties": {"driver": {
                            "type": "object", "required": ["name", "rules"],
                            "properties": {
                                "name": {"type": "string"},
                                "version": {"type": "string"},
                                "rules": {"type": "array", "items": {
                                    "type": "object", "required": ["id"],
                                    "properties": {"id": {"type": "string"},
                                                   "shortDescription": {
                                                       "type": "object", "required": ["text"]}}}},
                            }}},
                    },
                    "results": {"type": "array", "items": {
                        "type": "object",
                        "required": ["ruleId", "message", "locations"],
                        "additionalProperties": False,
                        "properties": {
                            "ruleId": {"type": "string"},
                            "level": {"enum": ["none", "note", "warning", "error"]},
                            "message": {"type": "object", "required": ["text"],
                                        "properties": {"text": {"type": "string"}}},
                            "locations": {"type": "array", "minItems": 1, "items": {
                                "type": "object", "required": ["physicalLocation"],
                                "properties": {"physicalLocation": {
                                    "type": "object", "required": ["artifactLocation"],
                                    "properties": {
                                        "artifactLocation": {
                                            "type": "object", "required": ["uri"],
                                            "properties": {"uri": {
                                                "type": "string",
                                                "pattern": "^[A-Za-z0-9._~/%-]+$"}}},
                                        "region": {
                                            "type": "object", "required": ["startLine"],
                                            "properties": {
                                                "startLine": {"type": "integer", "minimum": 1},
                                                "startColumn": {"type": "integer",
                                                                "minimum": 1}}}}}}}},
                        }}},
                },
            },
        },
    },
}


def main():
    cli, fixture = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp()
    try:
        site = os.path.join(work, "site")
        shutil.copytree(fixture, site)
        with open(os.path.join(site, "a b.html"), "w") as page:
            page.write('<a href="gone%20away.html">x</a><a href="index.html">i</a>')
        run = subprocess.run(
            [cli, "--home", os.path.join(work, "home"), "check", os.path.join(site, "a b.html"),
             "--format", "sarif", "--fail-on", "invalid,unused", "--quiet"],
            capture_output=True, text=True)
        assert run.returncode == 1, run.stderr
        log = json.loads(run.stdout)
        jsonschema.validate(log, SCHEMA)
        results = log["runs"][0]["results"]
        rules = {rule["id"] for rule in log["runs"][0]["tool"]["driver"]["rules"]}
        assert {result["ruleId"] for result in results} <= rules, results
        invalid = sorted(r["locations"][0]["physicalLocation"]["artifactLocation"]["uri"]
                         for r in results if r["ruleId"] == "invalid")
        assert invalid == ["a%20b.html", "index.html"], invalid
        unused = [r for r in results if r["ruleId"] == "unused"]
        assert unused and all(r["level"] == "error" for r in unused), unused
        print(f"SARIF log of {len(results)} results has the required structure")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
