#!/usr/bin/env bash
# The Debian package: made by cpack from this build, installed into an empty root of its own,
# run from there (the same report as the build's program) and removed again.
# Arguments: the build folder, the source tree.
set -euo pipefail
build=$1 source_dir=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack did not make the package"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found ${debs[*]}"
deb=${debs[0]}

# The libraries the programs load are declared, and each names a package this machine has.
depends=$(dpkg-deb -f "$deb" Depends)
names=" $(sed 's/([^)]*)//g; s/[|,]/ /g' <<<"$depends" | tr -s ' ') "
for library in libc6 libstdc++6 libcurl4 libssl3 libqt6core6 libqt6widgets6 libqt6multimedia6 \
    libqt6printsupport6; do
    [[ $names == *" $library "* ]] || fail "Depends lacks $library: $depends"
done
for package in $names; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        fail "declared dependency $package is not a package of this machine"
done

# An empty root with a dpkg database of its own; the libraries come from this machine.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(fakeroot)
dpkg_root() { "${as_root[@]}" dpkg --root="$root" --log=/dev/null --force-not-root "$@"; }
dpkg_root --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i"; }

for file in usr/bin/zentrel usr/bin/zentrel-cli \
    usr/share/zentrel/Zentrel.chm usr/share/zentrel/help/index.html \
    usr/share/zentrel/fastchug.WAV usr/share/zentrel/klaxon.WAV \
    usr/share/applications/zentrel.desktop usr/share/icons/hicolor/48x48/apps/zentrel.png \
    usr/share/man/man1/zentrel.1.gz usr/share/man/man1/zentrel-cli.1.gz \
    usr/share/bash-completion/completions/zentrel-cli \
    usr/share/doc/zentrel/copyright usr/lib/*/zentrel/zentrel-network.so; do
    [ -s "$(echo "$root"/$file)" ] || fail "the package does not install /$file"
done

# Man pages are installed gzipped; man reads them so, and each names its program's options.
for page in zentrel zentrel-cli; do
    gz=$root/usr/share/man/man1/$page.1.gz
    [ ! -e "${gz%.gz}" ] || fail "/usr/share/man/man1/$page.1 is installed uncompressed"
    gzip -t "$gz" || fail "$page.1.gz is not gzip"
    text=$(MANWIDTH=200 man -l "$gz" 2>/dev/null | col -b)
    grep -q "^NAME" <<<"$text" && grep -q "$page - " <<<"$text" || fail "man -l does not read $page.1.gz"
    for option in $(QT_QPA_PLATFORM=offscreen "$root/usr/bin/$page" --help 2>/dev/null | grep -o -- '--[a-z-]*' | sort -u); do
        grep -q -- "$option" <<<"$text" || fail "$page.1 does not name $option"
    done
done

# Debian's policy checks. The maintainer's address is the builder's to set
# (ZENTREL_PACKAGE_MAINTAINER), and no changelog is kept.
lintian --fail-on error,warning --suppress-tags bogus-mail-host,no-changelog "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian"; }

version=$("$build/src/cli/zentrel-cli" --version)
[ "$("$root/usr/bin/zentrel-cli" --version)" = "$version" ] || fail "installed zentrel-cli --version"
[ "$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/zentrel" --version)" = "zentrel ${version#zentrel-cli }" ] ||
    fail "installed zentrel --version"

# The example site, checked by the installed program and by the build's: the same report.
check() {
    local program=$1 home=$2 status=0
    mkdir -p "$home"
    "$program" --home "$home" check "$source_dir/examples/site/index.html" --quiet \
        --set CHECK_DUPES=1 --set GET_STATS=1 >"$home/report.txt" || status=$?
    # 1: the example has broken references on purpose.
    [ "$status" -eq 1 ] || fail "$program ended with status $status"
}
check "$root/usr/bin/zentrel-cli" "$work/installed"
check "$build/src/cli/zentrel-cli" "$work/built"
grep -q "Invalid References" "$work/installed/report.txt" || fail "the installed program's report has no invalid references"
cmp -s "$work/installed/report.txt" "$work/built/report.txt" || fail "the installed program's report differs from the build's"

# A remote run loads the network module from where the package put it: the connection to a
# closed port fails, not the loading.
status=0
"$root/usr/bin/zentrel-cli" --home "$work/installed" check /index.html --quiet \
    --set HOST_NAME=127.0.0.1 --set HOST_PORT=9 2>"$work/remote.txt" || status=$?
[ "$status" -eq 3 ] && grep -q "connect" "$work/remote.txt" && ! grep -q "network module" "$work/remote.txt" ||
    fail "the installed zentrel-cli did not reach the network: $(cat "$work/remote.txt")"

dpkg_root -r zentrel >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -r"; }
left=$(find "$root" -path "$root/var" -prune -o -type f -print)
[ -z "$left" ] || fail "files left after removal: $left"
echo "ok: $(basename "$deb") installs, runs and removes cleanly"
