#!/usr/bin/env bash
# The Debian packages: made by cpack from this build, zentrel-cli installed alone into an empty
# root of its own (no Qt loaded), then zentrel, run from there (the same report as the build's
# program) and removed again.
# Arguments: the build folder, the source tree.
set -euo pipefail
build=$1 source_dir=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack did not make the packages"; }
cli_deb=("$work"/out/zentrel-cli_*.deb)
desktop_deb=("$work"/out/zentrel_*.deb)
[ -f "${cli_deb[0]}" ] && [ -f "${desktop_deb[0]}" ] || fail "expected zentrel-cli and zentrel, found $(ls "$work/out")"
cli_deb=${cli_deb[0]} desktop_deb=${desktop_deb[0]}

# The libraries the programs load are declared, each names a package this machine has, and the
# command line's package needs no Qt.
dependency_names() { echo " $(dpkg-deb -f "$1" Depends | sed 's/([^)]*)//g; s/[|,]/ /g' | tr -s ' ') "; }
cli_names=$(dependency_names "$cli_deb")
desktop_names=$(dependency_names "$desktop_deb")
for library in libc6 libstdc++6 libcurl4 libssh-4 libssl3; do
    [[ $cli_names == *" $library "* ]] || fail "zentrel-cli's Depends lacks $library: $cli_names"
done
[[ $cli_names != *libqt6* ]] || fail "zentrel-cli depends on Qt: $cli_names"
[[ $(dpkg-deb -f "$desktop_deb" Depends) == *"zentrel-cli (= $(dpkg-deb -f "$cli_deb" Version))"* ]] ||
    fail "zentrel does not depend on zentrel-cli of its version"
for library in libqt6core6 libqt6widgets6 libqt6multimedia6 libqt6printsupport6; do
    [[ $desktop_names == *" $library "* ]] || fail "zentrel's Depends lacks $library: $desktop_names"
done
for package in $cli_names $desktop_names; do
    [ "$package" = zentrel-cli ] && continue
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
dpkg_root --force-depends -i "$cli_deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i zentrel-cli"; }

# The command line alone: what it and its network module load holds no Qt library.
for binary in "$root"/usr/bin/zentrel-cli "$root"/usr/lib/*/zentrel/zentrel-network.so; do
    ! ldd "$binary" | grep -qi 'libqt' || fail "$binary loads Qt: $(ldd "$binary" | grep -i libqt)"
done
[ ! -e "$root/usr/bin/zentrel" ] || fail "zentrel-cli installs the desktop program"
version=$("$build/src/cli/zentrel-cli" --version)
[ "$("$root/usr/bin/zentrel-cli" --version)" = "$version" ] || fail "installed zentrel-cli --version"

dpkg_root --force-depends -i "$desktop_deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i zentrel"; }
for file in usr/bin/zentrel usr/bin/zentrel-cli \
    usr/share/zentrel/Zentrel.chm usr/share/zentrel/help/index.html \
    usr/share/zentrel/fastchug.WAV usr/share/zentrel/klaxon.WAV \
    usr/share/applications/zentrel.desktop usr/share/icons/hicolor/48x48/apps/zentrel.png \
    usr/share/man/man1/zentrel.1.gz usr/share/man/man1/zentrel-cli.1.gz \
    usr/share/bash-completion/completions/zentrel-cli \
    usr/share/doc/zentrel/copyright usr/share/doc/zentrel/changelog.gz \
    usr/share/doc/zentrel-cli/copyright usr/share/doc/zentrel-cli/changelog.gz \
    usr/lib/*/zentrel/zentrel-network.so; do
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

# Debian's policy checks, none suppressed; and the hardening of what is shipped.
lintian --fail-on error,warning "$cli_deb" "$desktop_deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian"; }
lintian -I "$cli_deb" "$desktop_deb" 2>/dev/null | grep -E 'hardening-no-(bindnow|relro|pie|stackprotector)' &&
    fail "a binary lacks Debian's hardening"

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

dpkg_root -r zentrel zentrel-cli >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -r"; }
left=$(find "$root" -path "$root/var" -prune -o -type f -print)
[ -z "$left" ] || fail "files left after removal: $left"
echo "ok: $(basename "$cli_deb") and $(basename "$desktop_deb") install, run and remove cleanly"
