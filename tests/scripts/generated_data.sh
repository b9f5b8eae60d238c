#!/usr/bin/env bash
# Each committed table is what its generator makes from the sources installed here: the
# generator runs in a copy of the tree, and what it writes must equal the committed file byte
# for byte. A generator whose sources are missing is skipped; with all skipped, exit 77.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
checked=0

# have <command, or absolute path>
have() {
    if [[ $1 == /* ]]; then [ -e "$1" ]; else command -v "$1" >/dev/null; fi
}

# check <generator> <command or absolute path needed>... -- <file it writes>...
check() {
    local generator=$1 need out
    shift
    while [ "$1" != -- ]; do
        need=$1
        shift
        if ! have "$need"; then
            echo "skipped scripts/$generator: no $need"
            while [ "$1" != -- ]; do shift; done
            return
        fi
    done
    shift
    rm -rf "$work/tree"
    mkdir -p "$work/tree/src"
    cp -r "$root/scripts" "$work/tree/"
    cp -r "$root/src/core" "$work/tree/src/"
    if ! (cd "$work/tree" && "scripts/$generator" >"$work/log" 2>&1); then
        echo "FAIL: scripts/$generator failed:"
        cat "$work/log"
        failed=1
        return
    fi
    for out in "$@"; do
        if cmp -s "$root/$out" "$work/tree/$out"; then
            echo "$out is what scripts/$generator makes"
        else
            echo "FAIL: $out is not what scripts/$generator makes:"
            diff "$root/$out" "$work/tree/$out" | head -n 8 || true
            failed=1
        fi
    done
    checked=$((checked + 1))
}

ucd=/usr/share/unicode
check code-tables.sh recode python3 "$ucd/UnicodeData.txt" \
    /usr/share/unicode/cldr/common/annotations/cs.xml -- \
    src/core/CodePages.inc src/core/CodeNames.inc src/core/UnicodeNames.inc
check layout-classes.sh gawk "$ucd/Scripts.txt" "$ucd/emoji/emoji-data.txt" -- \
    src/core/LayoutClasses.inc
check grapheme-classes.sh gawk "$ucd/auxiliary/GraphemeBreakProperty.txt" \
    "$ucd/emoji/emoji-data.txt" -- src/core/GraphemeClasses.inc
check czech-model.sh python3 /usr/share/games/fortunes/cs -- src/core/CzechModel.inc \
    src/core/CzechWords.inc
check language-models.sh python3 /usr/share/games/fortunes/cs /usr/share/games/fortunes/pl \
    /usr/share/games/fortunes/de /usr/share/games/fortunes/es /usr/share/games/fortunes/fortunes \
    /usr/share/games/fortunes/it /usr/share/man/hu /usr/share/man/fr \
    /usr/share/doc/manpages-it /usr/share/doc/manpages-pt-br /usr/share/doc/manpages-ro \
    /usr/share/doc/manpages-sv /usr/share/doc/manpages-da /usr/share/doc/manpages-nl \
    /usr/share/doc/manpages-fi /usr/share/doc/manpages-tr -- src/core/LanguageModels.inc
[ "$failed" -eq 0 ] || exit 1
[ "$checked" -gt 0 ] || exit 77
