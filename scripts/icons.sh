#!/usr/bin/env bash
# Renders the program's icons from icons/ascii-tabulka.svg; the results are committed, so the
# build needs no SVG tool. Run it through the build, which passes the application id and the
# sizes: cmake --build build --target icons.
# Usage: icons.sh <application id> "<icon sizes>" "<window icon sizes>"
# Writes the application icon at each icon size into icons/hicolor/, and the window's icon (its
# sizes in one .ico) into Unit1.form as Icon.Data.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 <application id> \"<icon sizes>\" \"<window icon sizes>\"" >&2; exit 2; }
id=$1
read -ra sizes <<<"$2"
read -ra window_sizes <<<"$3"
cd "$(dirname "$0")/.."

missing=()
command -v rsvg-convert >/dev/null || missing+=(librsvg2-bin)
command -v convert >/dev/null || missing+=(imagemagick)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

render() { # render <size> <png>
    rsvg-convert -w "$1" -h "$1" icons/ascii-tabulka.svg -o "$2"
}
for size in "${sizes[@]}"; do
    dir=icons/hicolor/${size}x${size}/apps
    mkdir -p "$dir"
    render "$size" "$dir/$id.png"
done

# The window's icon: every image 32 bits with alpha, as one .ico in the form's description.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
images=()
for size in "${window_sizes[@]}"; do
    render "$size" "$work/$size.png"
    images+=("$work/$size.png")
done
convert "${images[@]}" -define bmp:format=bmp4 "$work/window.ico"
scripts/replace-icon-data.sh src/app/Unit1.form "$work/window.ico"
