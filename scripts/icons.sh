#!/usr/bin/env bash
# Renders the program's icons from icons/ascii-tabulka.svg; the results are committed, so the
# build needs no SVG tool. Writes the application icon at 256, 48, 32, 24 and 16 pixels into
# icons/hicolor/, and the window's icon (16 and 32 pixels) into Unit1.form as Icon.Data.
set -euo pipefail
cd "$(dirname "$0")/.."
id=cz.asciitabulka.AsciiTabulka

missing=()
command -v rsvg-convert >/dev/null || missing+=(librsvg2-bin)
command -v convert >/dev/null || missing+=(imagemagick)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

for size in 16 24 32 48 256; do
    dir=icons/hicolor/${size}x${size}/apps
    mkdir -p "$dir"
    rsvg-convert -w "$size" -h "$size" icons/ascii-tabulka.svg -o "$dir/$id.png"
done

# The window's icon: both images, 32 bits with alpha, as one .ico in the form's description.
ico=$(mktemp --suffix=.ico)
trap 'rm -f "$ico"' EXIT
convert icons/hicolor/16x16/apps/$id.png icons/hicolor/32x32/apps/$id.png -define bmp:format=bmp4 "$ico"
form=src/app/Unit1.form
hex=$(od -An -v -tx1 "$ico" | tr -d ' \n' | fold -w 64 | sed 's/^/    /')
# Drop the old block, then put the new one after the window's font.
sed '/^  Icon.Data = {$/,/^    }$/d' "$form" | awk -v hex="$hex" '
    { print }
    /^  Font.Style = / && !done { print "  Icon.Data = {"; print hex; print "    }"; done = 1 }
' >"$form.new"
mv "$form.new" "$form"
