#!/usr/bin/env bash
# The encoding doctor on the command line, as a Unix tool: --detect names the code page of the
# sentence with every Czech letter in each of the six, ASCII, UTF-16 by its mark, reads standard
# input for - or no file, and exits 2 naming the reason for a file it cannot read or will not
# (a FIFO, a device) without waiting on it; --repair mends a misread text, converts one written
# in a code page, leaves a right one as it is, says where it cannot restore one (exit 1), and
# reports a write error (exit 2); an unknown option is a usage error (exit 2) with no window.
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
printf '\xff\xfeP\x00\x59\x01' >utf16le
cat utf8 >cut; printf ' \xc3' >>cut
expected='utf8: UTF-8
cp1250: CP1250
iso: ISO-8859-2
cp852: CP852
kamenicky: KEYBCS2
macce: MAC-CENTRALEUROPE
ascii: ASCII
utf16le: UTF-16LE
cut: UTF-8'
got=$(LANGUAGE= LC_ALL=C.UTF-8 "$program" --detect utf8 cp1250 iso cp852 kamenicky macce ascii \
    utf16le cut) || fail "--detect exit code $?"
[ "$got" = "$expected" ] || fail "--detect said: $got"
got=$(LANGUAGE= LC_ALL=C.UTF-8 "$program" --detect <cp1250) || fail "--detect - exit code $?"
[ "$got" = "-: CP1250" ] || fail "--detect of standard input said: $got"
got=$(LANGUAGE= LC_ALL=C.UTF-8 "$program" --detect -- ascii) || fail "--detect -- exit code $?"
[ "$got" = "ascii: ASCII" ] || fail "--detect -- said: $got"
# Czech's neighbours in their own code pages, and UTF-8 holding a misread text.
printf 'Soll der gew\xe4hlte Monat unver\xe4nderlich sein?' >german
printf 'Kiedy urz\xb1dzenia USB maj\xb1 by\xe6 odrzucane' >polish
printf 'P\xc4\xb9\xe2\x84\xa2\xc4\x82\xc2\xadli\xc4\xb9\xcb\x87 \xc4\xb9\xc4\xbelu\xc4\xb9\xc4\x84ou\xc3\x84\xc5\xa4k\xc4\x82\xcb\x9d' >twice
expected='german: CP1252
polish: ISO-8859-2
twice: UTF-8, misread from CP1250'
got=$(LANGUAGE= LC_ALL=C.UTF-8 "$program" --detect german polish twice) || fail "--detect exit code $?"
[ "$got" = "$expected" ] || fail "--detect said: $got"
mkfifo fifo
# run <expected status> <expected standard error> <command...>: standard output is ignored.
run() {
    local status=0 expected=$1 said=$2 err
    shift 2
    err=$(LANGUAGE= LC_ALL=C.UTF-8 timeout 10 "$@" 2>&1 >/dev/null) || status=$?
    [ "$status" = "$expected" ] || fail "$* exits $status"
    [ "$err" = "$said" ] || fail "$* said: $err"
}
run 2 "ascii-tabulka: missing: No such file or directory" "$program" --detect utf8 missing
run 2 "ascii-tabulka: fifo: not a regular file" "$program" --detect fifo
run 2 "ascii-tabulka: /dev/zero: not a regular file" "$program" --detect /dev/zero
usage="Usage: ascii-tabulka [--help | --version | --detect [FILE...] | --repair [--from PAGE] [FILE] | --find QUERY | --table PAGE]"
for option in --bogus -x --detect=utf8; do
    run 2 "ascii-tabulka: unknown option '$option'
$usage" env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$option"
done
run 2 "ascii-tabulka: --repair takes one FILE, not also 'iso'
$usage" "$program" --repair cp1250 iso
run 0 "Converted from Windows-1250" "$program" --repair cp1250
[ "$("$program" --repair cp1250 2>/dev/null)" = "$(cat utf8)" ] || fail "--repair of Windows-1250"
printf 'P\xc4\xb9\xe2\x84\xa2\xc4\x82\xc2\xadli\xc4\xb9\xcb\x87\n' >misread
run 2 "ascii-tabulka: standard output: No space left on device" \
    sh -c 'exec "$0" --repair misread >/dev/full' "$program"
# Misread with the second byte of ň (C5 88) lost, as converters to Windows-1250 lose it: the
# byte is restored from its word; where the word cannot tell (a letter alone), U+FFFD stays,
# exit 1.
printf '\xc4\xb9\xcb\x9dlu\xc4\xb9\xc4\x84ou\xc3\x84\xc5\xa4k\xc4\x82\xcb\x9d k\xc4\xb9\xc5\xbb\xc4\xb9' >lossy
run 0 "Repaired: UTF-8 read as Windows-1250" "$program" --repair lossy
[ "$("$program" --repair lossy 2>/dev/null)" = "Žluťoučký kůň" ] || fail "--repair of a lossy text"
printf '\xc4\xb9\xcb\x9dlu\xc4\xb9\xc4\x84ou\xc3\x84\xc5\xa4k\xc4\x82\xcb\x9d (\xc4\xb9)' >untold
run 1 "Partly repaired (UTF-8 read as Windows-1250): 1 characters could not be restored" \
    "$program" --repair untold
# Two files joined, one misread: its lines are repaired, the other's left as they are.
for line in 'Žluťoučký kůň úpěl ďábelské ódy.' 'Příliš mnoho řečí škodí.' 'Čtvrtek je den před pátkem.'; do
    printf '%s\n' "$line"
    printf '%s\n' "$line" | iconv -f UTF-8 -t CP1250 | iconv -f ISO-8859-1 -t UTF-8
done >joined
for line in 'Žluťoučký kůň úpěl ďábelské ódy.' 'Příliš mnoho řečí škodí.' 'Čtvrtek je den před pátkem.'; do
    printf '%s\n%s\n' "$line" "$line"
done >expected
run 0 "Repaired 3 of 6 lines: Windows-1250 read as ISO 8859-1" "$program" --repair joined
"$program" --repair joined 2>/dev/null | cmp -s - expected || fail "--repair of a text misread in part"
for right in 'Grüße aus Köln' 'Cena: 1 200 Kč ± 5 %' 'Kiedy urządzenia USB mają być odrzucane'; do
    kept=$(printf '%s\n' "$right" | LANGUAGE= LC_ALL=C.UTF-8 "$program" --repair - 2>"$folder/said")
    [ "$kept" = "$right" ] || fail "--repair changed '$right' to '$kept'"
    [ "$(cat "$folder/said")" = "The text looks right." ] || fail "--repair said '$(cat "$folder/said")'"
done
# Short texts tell too little: correct ones are left exactly as they are, bytes of an untold code
# page are not converted (exit 1, naming --from), and --from converts them without guessing.
for short in 'Ça va' 'Hej då' 'Řež' 'compañía_tres.txt'; do
    kept=$(printf '%s' "$short" | LANGUAGE= LC_ALL=C.UTF-8 "$program" --repair 2>/dev/null) || true
    [ "$kept" = "$short" ] || fail "--repair changed '$short' to '$kept'"
done
printf '\xe8aj' >tea
run 1 "Cannot tell which code page this is; name it with --from PAGE
PAGE: UTF-8, CP1250, ISO-8859-2, CP852, KEYBCS2, MAC-CENTRALEUROPE, CP1252, ISO-8859-1, CP437" \
    "$program" --repair tea
[ -z "$("$program" --repair tea 2>/dev/null)" ] || fail "--repair wrote a code page it could not tell"
for named in CP1250:Windows-1250 windows-1250:Windows-1250 latin2:'ISO 8859-2' 'ISO 8859-2:ISO 8859-2'; do
    run 0 "Converted from ${named#*:}" "$program" --repair --from "${named%%:*}" tea
done
[ "$("$program" --repair -f CP1250 tea 2>/dev/null)" = "čaj" ] || fail "--repair -f CP1250"
# A text that lost characters (kept in Latin-1 with '?' after it was misread) is left as it is:
# no repair restores them.
printf 'P???\xc2\xadli?? ??lu??ou\xc3\x84?k?? k???\xc2\x88 ??p\xc3\x84?l' >lost
run 1 "The text looks misread, but no repair restores it wholly." "$program" --repair lost
"$program" --repair lost >kept 2>/dev/null || true
cmp -s kept lost || fail "--repair changed a text that lost characters"
# Bytes not of the page named stand in for characters the text did not hold: never exit 0.
run 1 "Places that are not valid UTF-8: 1; U+FFFD stands in each." "$program" --repair --from UTF-8 tea
printf 'a\x81b' >undefined
run 1 "Bytes that Windows-1250 leaves undefined: 1; each stands as the control character of its number." \
    "$program" --repair --from CP1250 undefined
# A file is told by its lines past ASCII wherever they stand: Czech after 300 KiB of English,
# and in the middle of 4 MiB.
english=$(printf 'The quick brown fox jumps over the lazy dog.\n%.0s' $(seq 7000))
{ printf '%s\n' "$english"; cat cp1250; } >late
{ for _ in 1 2 3 4 5 6 7; do printf '%s\n' "$english"; done; cat cp1250
  printf '\n'; for _ in 1 2 3 4 5 6 7; do printf '%s\n' "$english"; done; } >middle
[ "$("$program" --detect late middle)" = "late: CP1250
middle: CP1250" ] || fail "--detect of late Czech said: $("$program" --detect late middle)"
for file in late middle; do
    run 0 "Converted from Windows-1250" "$program" --repair "$file"
    "$program" --repair "$file" 2>/dev/null >repaired
    grep -q "$(cat utf8)" repaired || fail "--repair of $file"
done
run 2 "ascii-tabulka: no code page called 'nonsense'
$usage" "$program" --repair --from nonsense tea
echo "doctor: --detect names the six code pages, ASCII and UTF-16; --repair mends, converts and leaves alone; exit codes 0, 1 and 2"
