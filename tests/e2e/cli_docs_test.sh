#!/usr/bin/env bash
# The man page and the bash completion of zentrel-cli against the program itself.
# Arguments: zentrel-cli, the built man page, the completion script.
set -euo pipefail
cli=$1 manpage=$2 completion=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

warnings=$(groff -man -Tutf8 -ww -z "$manpage" 2>&1)
[[ -z $warnings ]] || fail "man page warnings: $warnings"
text=$(MANWIDTH=200 man -l "$manpage" 2>/dev/null | col -b)
for option in $( ("$cli" --help; "$cli" check --help) | grep -o -- '--[a-z-]*' | sort -u); do
    grep -q -- "$option" <<<"$text" || fail "the man page does not name $option"
done

# The man page's SETTINGS section is the program's table, entry by entry.
column() { local text=${1:$2:$3}; printf '%s' "${text%"${text##*[! ]}"}"; }
table=$("$cli" settings)
header=${table%%$'\n'*}
at_default=${header%%DEFAULT*} at_range=${header%%RANGE*} at_meaning=${header%%MEANING*}
at_default=${#at_default} at_range=${#at_range} at_meaning=${#at_meaning}
want=$(tail -n +2 <<<"$table" | while IFS= read -r row; do
    default=$(column "$row" "$at_default" $((at_range - at_default)))
    printf '.TP\n.B %s\n%s. Default %s; %s.\n' "${row%% *}" "${row:$at_meaning}" \
        "${default:-empty}" "$(column "$row" "$at_range" $((at_meaning - at_range)))"
done)
got=$(sed -n '/^\.SH SETTINGS$/,/^\.SH /p' "$manpage" | sed '1,/^\.PP$/d;$d')
[[ $got == "$want" ]] || fail "the man page's SETTINGS differ from zentrel-cli settings:
$(diff <(echo "$want") <(echo "$got"))"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
: >"$home/my site.pro"
: >"$home/other.pro"
PATH=$(dirname "$cli"):$PATH
source "$completion"
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _zentrel_cli
    printf '%s\n' "${COMPREPLY[@]}"
}
expect() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@")
    [[ $got == "$want" ]] || fail "completing '$*': got '$got', want '$want'"
}
expect $'check' zentrel-cli ch
expect $'--verbose' zentrel-cli check --verb
expect $'Invalid\\ References\nIgnored\\ References' zentrel-cli check --list I
expect $'my\\ site\nother' zentrel-cli --home "$home" check --profile ""
expect $'my\\ site' zentrel-cli --home "$home" profile show m
expect $'html' zentrel-cli check --format h
echo "man page and completion agree with zentrel-cli"
