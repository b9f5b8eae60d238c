#!/usr/bin/env bash
# The encoding doctor on the command line: --detect names the code page of the sentence with
# every Czech letter in each of the six, says ? where it cannot tell, and exits 1 naming the
# reason for a file it cannot read; --repair mends a misread text on a pipe and says what it
# undid, and leaves a right one as it is.
# Usage: doctor_cli.sh <program>
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
printf 'P\xc5\x99\xc3\xadli\xc5\xa1 \xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd k\xc5\xaf\xc5\x88' >utf8
printf 'P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2' >cp1250
printf 'P\xf8\xedli\xb9 \xbelu\xbbou\xe8k\xfd k\xf9\xf2' >iso
printf 'P\xfd\xa1li\xe7 \xa7lu\x9cou\x9fk\xec k\x85\xe5' >cp852
printf 'P\xa9\xa1li\xa8 \x91lu\x9fou\x87k\x98 k\x96\xa4' >kamenicky
printf 'P\xde\x92li\xe4 \xeclu\xe9ou\x8bk\xf9 k\xf3\xcb' >macce
printf 'Prilis zlutoucky kun' >ascii
expected='utf8: UTF-8
cp1250: CP1250
iso: ISO-8859-2
cp852: CP852
kamenicky: KEYBCS2
macce: MAC-CENTRALEUROPE
ascii: ?'
got=$(LANGUAGE= LC_ALL=C.UTF-8 "$program" --detect utf8 cp1250 iso cp852 kamenicky macce ascii) \
    || fail "--detect exit code $?"
[ "$got" = "$expected" ] || fail "--detect said: $got"
status=0
err=$(LANGUAGE= LC_ALL=C.UTF-8 "$program" --detect utf8 missing 2>&1 >/dev/null) || status=$?
[ "$status" = 1 ] || fail "--detect of a missing file exits $status"
[ "$err" = "ascii-tabulka: missing: No such file or directory" ] || fail "--detect said: $err"

repaired=$(printf 'P\xc4\xb9\xe2\x84\xa2\xc4\x82\xc2\xadli\xc4\xb9\xcb\x87\n' \
    | LANGUAGE=cs LC_ALL=C.UTF-8 "$program" --repair 2>"$folder/said")
[ "$repaired" = "Příliš" ] || fail "--repair gave '$repaired'"
[ "$(cat "$folder/said")" = "Opraveno: UTF-8 čtené jako Windows-1250" ] \
    || fail "--repair said '$(cat "$folder/said")'"
kept=$(printf 'Grüße aus Köln\n' | LANGUAGE= LC_ALL=C.UTF-8 "$program" --repair 2>"$folder/said")
[ "$kept" = "Grüße aus Köln" ] || fail "--repair changed German to '$kept'"
[ "$(cat "$folder/said")" = "The text looks right." ] || fail "--repair said '$(cat "$folder/said")'"
echo "doctor: --detect names the six code pages and ? for ASCII; --repair mends and leaves alone"
