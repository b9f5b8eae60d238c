#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine, checks what it installed, and starts
# the installed program as its menu entry would (in the entry's working directory) under Xvfb.
# The package is removed again afterwards.
# Usage: deb.sh <build folder> <artifact folder> <application id> "<icon sizes>"
set -euo pipefail
build=$1
artifacts=$2
id=$3
read -ra icon_sizes <<<"${4//;/ }"
mkdir -p "$artifacts"
fail() { echo "FAIL: $*" >&2; exit 1; }

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || { echo "SKIP: installing a package needs root or sudo"; exit 77; }
    sudo=(sudo -n)
fi
dpkg-query -W -f='${Status}' ascii-tabulka 2>/dev/null | grep -q 'install ok installed' \
    && fail "ascii-tabulka is already installed; the test would remove it"

out=$(mktemp -d)
cleanup() {
    "${sudo[@]}" dpkg -r ascii-tabulka >/dev/null 2>&1 || true
    rm -rf "$out"
}
trap cleanup EXIT
source "$(dirname "$0")/../../scripts/xsession.sh"

(cd "$build" && cpack -G DEB -B "$out" >/dev/null) || fail "cpack failed"
deb=$(ls "$out"/ascii-tabulka_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-dejavu-core fonts-liberation2 \
    qt6-translations-l10n; do
    [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

# Debian's policy checks: no error and no warning (the package's overrides say why for theirs).
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$artifacts/lintian.txt" 2>&1 \
    || { cat "$artifacts/lintian.txt" >&2; fail "lintian finds errors or warnings"; }

# Another apt of the machine's may hold its lock for a while: wait for it rather than fail.
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=120 install -y -qq \
    --no-install-recommends "$deb" >/dev/null || fail "the package does not install"

entry=/usr/share/applications/$id.desktop
desktop-file-validate "$entry" || fail "$entry is not valid"
appstreamcli validate --pedantic --no-net "/usr/share/metainfo/$id.metainfo.xml" >/dev/null \
    || fail "the metainfo is not valid"
for size in "${icon_sizes[@]}"; do
    [ -f "/usr/share/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "no ${size}x$size icon"
done
[ -f "/usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for page in /usr/share/man/man1/ascii-tabulka.1.gz /usr/share/man/cs/man1/ascii-tabulka.1.gz; do
    [ -f "$page" ] || fail "no manual page $page"
    # Also where the terminal has no Czech letters.
    for lang in C C.UTF-8; do
        warnings=$(LANG=$lang LC_ALL= man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$page under LANG=$lang: $warnings"
    done
done

# The installed program finds its own catalogue under /usr/share/locale.
for domain in ascii-tabulka ascii-tabulka-platform; do
    [ -f "/usr/share/locale/cs/LC_MESSAGES/$domain.mo" ] || fail "no Czech message catalogue $domain"
done
help=$(LANGUAGE=cs LANG=C.UTF-8 LC_ALL= /usr/bin/ascii-tabulka --help) || fail "--help failed"
[[ $help == "Použití:"* ]] || fail "the installed program's help is not Czech under LANGUAGE=cs: $help"
# So does a copy of it elsewhere, with no catalogue beside it.
copy=$(mktemp -d)
cp /usr/bin/ascii-tabulka "$copy/"
help=$(LANGUAGE=cs LANG=C.UTF-8 LC_ALL= "$copy/ascii-tabulka" --help) || fail "the copy's --help failed"
rm -rf "$copy"
[[ $help == "Použití:"* ]] || fail "a copy of the program does not find the installed catalogue: $help"

# Start it as the launcher does: Exec in the folder Path names.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
path=$(sed -n 's/^Path=//p' "$entry")
[ -f "$path/t11_uvod.txt" ] || fail "the entry's Path $path holds no introduction"
(cd "$path" && exec $exec_line) &
app=$!
xsession_pids+=("$app")
window=$(xsession_window '^ASCII tabulka$')
[ -n "$window" ] || fail "the installed program shows no window"
sleep 0.5
# An error box (a missing introduction) would be a second window of the program's.
count=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)
[ "$count" -eq 1 ] || fail "$count windows: an error box is open"
import -window "$window" "$artifacts/installed.png"
wmctrl -i -c "$window"
wait "$app" || fail "the installed program did not end with exit code 0"
echo "deb: $(basename "$deb") installed, its entry, metainfo and icons valid, its window shown"
