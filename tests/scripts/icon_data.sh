#!/usr/bin/env bash
# replace-icon-data.sh rewrites the Icon.Data block whatever its layout, keeps every other line,
# and leaves the form untouched, failing, when it cannot find exactly one block.
set -euo pipefail
script=$(dirname "$0")/../../scripts/replace-icon-data.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
printf '\x01\x02\xab' >"$work/new.ico"

head='object Form1: TForm1
  Font.Style = []'
tail='  OldCreateOrder = False
end'
expected="$head
  Icon.Data = {
    0102ab
    }
$tail"

# case <name> <block>: the block between the form's head and tail is replaced.
case_ok() {
    printf '%s\n%s\n%s\n' "$head" "$2" "$tail" >"$work/form"
    "$script" "$work/form" "$work/new.ico" || fail "$1: refused"
    [ "$(cat "$work/form")" = "$expected" ] || fail "$1: gave
$(cat "$work/form")"
}
case_ok "closing brace on a line of its own" '  Icon.Data = {
    0000ffff
    1111
    }'
case_ok "closing brace after the last digits" '  Icon.Data = {
    0000ffff
    1111}'
case_ok "the whole block on one line" '  Icon.Data = {0000ffff}'
case_ok "spaces around the equals sign" '  Icon.Data  =  {
    00}'

# case_refused <name> <form>: the form stays byte for byte as it was.
case_refused() {
    printf '%s\n' "$2" >"$work/form"
    cp "$work/form" "$work/before"
    if "$script" "$work/form" "$work/new.ico" 2>"$work/err"; then fail "$1: accepted"; fi
    cmp -s "$work/form" "$work/before" || fail "$1: the form changed"
    grep -q FAIL "$work/err" || fail "$1: no message"
}
case_refused "no block" "$head
$tail"
case_refused "no closing brace" "$head
  Icon.Data = {
    0000
$tail"
case_refused "two blocks" "$head
  Icon.Data = {00}
  Icon.Data = {00}
$tail"
echo "icon data: every layout rewritten, every fault refused"
