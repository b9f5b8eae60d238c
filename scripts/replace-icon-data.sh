#!/usr/bin/env bash
# replace-icon-data.sh <form> <ico>: puts the .ico file's bytes into the form description as the
# window's Icon.Data, in place of the block there. The old block runs from its "Icon.Data = {"
# line to the first "}" after the brace, wherever that "}" stands: on a line of its own, at the
# end of the last line of digits, or on the first line. Nothing else in the form changes, and
# the form is left as it was, with an error, unless it holds exactly one such block.
set -euo pipefail
form=$1
ico=$2
hex=$(od -An -v -tx1 "$ico" | tr -d ' \n' | fold -w 64)
new=$(mktemp "$form.XXXXXX")
trap 'rm -f "$new"' EXIT
status=0
awk -v hex="$hex" '
    inside {
        if (index($0, "}")) inside = 0
        next
    }
    /^[ \t]*Icon\.Data[ \t]*=[ \t]*\{/ {
        ++found
        match($0, /^[ \t]*/)
        indent = substr($0, 1, RLENGTH)
        print indent "Icon.Data = {"
        n = split(hex, lines, "\n")
        for (i = 1; i <= n; ++i) print indent "  " lines[i]
        print indent "  }"
        inside = index(substr($0, index($0, "{") + 1), "}") == 0
        next
    }
    { print }
    END {
        if (inside) exit 3
        if (found != 1) exit 2 + found
    }
' "$form" >"$new" || status=$?
case $status in
0) ;;
2) echo "FAIL: $form has no Icon.Data block" >&2; exit 1 ;;
3) echo "FAIL: the Icon.Data block in $form has no closing }" >&2; exit 1 ;;
*) echo "FAIL: $form has more than one Icon.Data block" >&2; exit 1 ;;
esac
mv "$new" "$form"
trap - EXIT
