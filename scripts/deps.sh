#!/usr/bin/env bash
# Installs the Debian packages the project needs, and nothing when all are present.
# Fonts: DejaVu Sans stands in for Tahoma, Liberation Mono for Courier New; Qt's own texts
# come in Czech from qt6-translations-l10n.
# The encoding doctor's evaluation compares it with enca and uchardet on Debian's Czech manual
# pages. The committed tables are checked against their generators, which read unicode-data
# (with recode and gawk), and the fortunes and manual pages of the languages the doctor knows.
# The window tests switch Qt's accessibility on through its private headers (qt6-base-private-dev).
# Usage: scripts/deps.sh build|test|bench
set -euo pipefail

build_pkgs=(cmake g++ make gettext qt6-base-dev qt6-translations-l10n fonts-dejavu-core fonts-liberation2)
test_pkgs=(qt6-base-private-dev xvfb openbox xdotool wmctrl x11-utils imagemagick libbenchmark-dev dbus-x11
           at-spi2-core python3-gi gir1.2-atspi-2.0 locales libc-l10n
           qt6-wayland sway grim wtype wl-clipboard weston
           dpkg-dev file desktop-file-utils appstream lintian recode unicode-data unicode-cldr-core gawk fortunes-cs
           fortunes-pl fortunes-de fortunes-es fortunes-it fortunes-min manpages-hu manpages-fr
           manpages-it manpages-pt-br manpages-ro manpages-sv manpages-da manpages-nl manpages-fi
           manpages-tr
           orca speech-dispatcher
           clang libclang-rt-14-dev clang-tidy clang-format cppcheck)
bench_pkgs=(enca uchardet manpages-cs man-db libicu-dev python3-chardet python3-charset-normalizer
            manpages-pl manpages-de manpages-es time)

pkgs=("${build_pkgs[@]}")
case "${1:-build}" in
test) pkgs+=("${test_pkgs[@]}") ;;
bench) pkgs+=("${test_pkgs[@]}" "${bench_pkgs[@]}") ;;
esac

missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=120 update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=120 install -y -qq \
    --no-install-recommends "${missing[@]}"
