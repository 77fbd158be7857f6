#!/usr/bin/env bash
# The example CI job (examples/ci) on a copy of the example site: green as the repository holds
# it, red once a page gains a broken link that the baseline does not know.
# Arguments: zentrel-cli, the examples folder.
set -euo pipefail
cli=$1 examples=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$examples/site" "$examples/ci" "$work/"
export ZENTREL_CLI=$cli HOME=$work/home
unset XDG_CONFIG_HOME GITHUB_STEP_SUMMARY

"$work/ci/check-site.sh" >"$work/green.txt" 2>"$work/green.err" ||
    fail "the job is red on the example site: $(cat "$work/green.txt" "$work/green.err")"
[[ ! -s $work/green.txt ]] || fail "annotations on a known site: $(cat "$work/green.txt")"
grep -q "; baseline: [0-9]* known, 0 gone, 0 new" "$work/green.err" ||
    fail "no baseline counts: $(cat "$work/green.err")"
[[ ! -e $work/home ]] || fail "the job made a data folder"

echo '<p><a href="brand-new.html">new</a></p>' >>"$work/site/about.html"
status=0
"$work/ci/check-site.sh" >"$work/red.txt" 2>"$work/red.err" || status=$?
[[ $status -eq 1 ]] || fail "status $status after a new broken link: $(cat "$work/red.err")"
grep -q '^::error file=about.html,.*::Invalid reference brand-new.html' "$work/red.txt" ||
    fail "no annotation of the new link: $(cat "$work/red.txt")"
[[ $(wc -l <"$work/red.txt") -eq 1 ]] || fail "known findings annotated: $(cat "$work/red.txt")"

summary=$work/summary.md
GITHUB_STEP_SUMMARY=$summary "$work/ci/check-site.sh" >/dev/null 2>&1 || true
grep -q '^| brand-new.html | about.html |' "$summary" || fail "no summary row: $(cat "$summary")"
echo "the example job is green on the site and red on a new broken link"
