#!/usr/bin/env bash
# The build holds the layers: in a scratch copy of the tree, each file below compiles as it stands
# and fails with a missing header once it includes a layer above it (or beside it).
# Argument: the source tree.
set -euo pipefail
source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

# file | target | the include it must not reach
cases=(
    "src/common/NumberText.cpp|zentrel_common|platform/RunView.h"
    "src/platform/FtpText.cpp|zentrel_network|settings/Profiles.h"
    "src/refs/CheckURL.cpp|zentrel_refs|scan/ScanEngine.h"
    "src/refs/PathParser.cpp|zentrel_pathparser|platform/RunView.h"
    "src/settings/Cipher.cpp|zentrel_settings|refs/PageReader.h"
    "src/scan/Cues.cpp|zentrel_scan|results/Report.h"
    "src/results/Report.cpp|zentrel_results|frmMain.h"
    "src/results/ResultLists.cpp|zentrel_results|scan/ScanEngine.h"
    "src/cli/CheckCommand.cpp|zentrel-cli|frmMain.h"
)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/tree"
tar -C "$source_dir" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$scratch/tree" -xf -
cmake -S "$scratch/tree" -B "$scratch/build" -G Ninja -DZENTREL_GUI=OFF -DZENTREL_TESTS=OFF >/dev/null

objects=()
for entry in "${cases[@]}"; do
    IFS='|' read -r file target _ <<<"$entry"
    objects+=("$(dirname "$file")/CMakeFiles/$target.dir/$(basename "$file").o")
done
ninja -C "$scratch/build" "${objects[@]}" >/dev/null || fail "the untouched files do not compile"

for entry in "${cases[@]}"; do
    IFS='|' read -r file _ header <<<"$entry"
    echo "#include \"$header\"" >>"$scratch/tree/$file"
done
log=$scratch/upward.log
if ninja -C "$scratch/build" -k 0 "${objects[@]}" >"$log" 2>&1; then
    fail "every upward include compiled"
fi
for entry in "${cases[@]}"; do
    IFS='|' read -r file target header <<<"$entry"
    grep -q "$file:.*fatal error: $header: No such file or directory" "$log" ||
        fail "$target reached $header from $file"
    echo "ok: $target cannot include $header"
done
