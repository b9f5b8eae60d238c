#!/usr/bin/env bash
# The reference on the command line: --find lists what a query finds, ranked, one a line with
# its names and bytes (exit 1 where nothing is found); --table prints a code page's table in the
# table's own row form, controls as ▯; a wrong page or a missing query is a usage error (exit 2);
# -h is --help.
# Usage: reference_cli.sh <program>
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
run() { LANGUAGE= LC_ALL=C.UTF-8 "$program" "$@"; }

found=$(run --find háček) || fail "--find háček exit code $?"
[ "$(printf '%s\n' "$found" | head -n1 | cut -f1-4)" = $'ˇ\tU+02C7\tháček\tCARON' ] \
    || fail "--find háček began with: $(printf '%s\n' "$found" | head -n1)"
for letter in č ř š ž ě ň ť ď; do
    printf '%s\n' "$found" | cut -f1 | grep -qx "$letter" || fail "--find háček lacks $letter"
done
line=$(run --find en dash | head -n1)
[ "$line" = $'–\tU+2013\tkrátká pomlčka\tEN DASH\tCP1250 96\tISO-8859-2 -\tCP852 -\tKEYBCS2 -\tMAC-CENTRALEUROPE D0\tCP437 -' ] \
    || fail "--find en dash said: $line"
# A code is the table's own character first, then each code page's.
[ "$(run --find 232 | head -n2 | cut -f1 | tr -d '\n')" = "èč" ] || fail "--find 232 did not find è, then č"
[ "$(run --find "malé š" | head -n1 | cut -f1)" = "š" ] || fail "--find 'malé š' did not find š first"
set +e
run --find xyzzy >/dev/null; status=$?
run --table NOSUCH 2>/dev/null; bad=$?
run --find 2>/dev/null; empty=$?
set -e
[ "$status" = 1 ] || fail "--find of nothing exited $status"
[ "$bad" = 2 ] || fail "--table of an unknown page exited $bad"
[ "$empty" = 2 ] || fail "--find without a query exited $empty"

table=$(run --table CP852) || fail "--table CP852 exit code $?"
[ "$(printf '%s\n' "$table" | wc -l)" = 32 ] || fail "--table CP852 printed other than 32 lines"
[ "$(printf '%s\n' "$table" | sed -n 32p)" = $'31\t▯\t63\t?\t95\t_\t127\t▯\t159\tč\t191\t┐\t223\t▀\t255\t\u00a0\t' ] \
    || fail "--table CP852's last row: $(printf '%s\n' "$table" | sed -n 32p | od -c | head -3)"
[ "$(run --table iso-8859-1 | sed -n 9p | cut -f15-16)" = $'232\tè' ] \
    || fail "--table ISO-8859-1 lacks è at 232"
LANGUAGE=cs LC_ALL=C.UTF-8 "$program" --help | grep -q -- "--find DOTAZ" || fail "no --find in the Czech help"
[ "$(run -h)" = "$(run --help)" ] || fail "-h is not --help"
echo "reference: --find ranks and lists names and bytes, --table prints each code page's table"
