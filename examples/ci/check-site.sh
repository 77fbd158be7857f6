#!/usr/bin/env bash
# The job's step: checks the site with the zentrel.toml of this folder and its baseline.
# Green (0) while the site has only the problems the baseline knows; red (1) on a new one,
# which GitHub shows as an annotation on the page, and in the job summary.
# ZENTREL_CLI names the program (default: zentrel-cli on PATH).
set -euo pipefail
cd "$(dirname "$0")"
cli=${ZENTREL_CLI:-zentrel-cli}
status=0
"$cli" check --format github || status=$?
if [ -n "${GITHUB_STEP_SUMMARY:-}" ]; then
    "$cli" check --format markdown --quiet >>"$GITHUB_STEP_SUMMARY" || true
fi
exit "$status"
