#!/usr/bin/env bash
# Prints which units of a folder of sources include which others of the same folder, one line a
# unit, each under the room (subfolder) it is in: "forms/Form: forms/Canvas system/QtBridge". A
# unit is a file pair (Name.h and Name.cpp). A unit that includes one of a room its room does
# not link shows here before the build refuses it. Usage: scripts/include-graph.sh [folder]
# (default src/platform)
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-src/platform}
declare -A room
while read -r file; do
    name=$(basename "${file%.*}")
    relative=${file#"$folder"/}
    room[$name]=${relative%"$name".*}
done < <(find "$folder" -name '*.h' -o -name '*.cpp')
find "$folder" -name '*.h' -o -name '*.cpp' | sort | while read -r file; do
    unit=$(basename "${file%.*}")
    sed -n 's/^#include "\([^"]*\)\.h"$/\1/p' "$file" | while read -r included; do
        if [ -n "${room[$included]+set}" ] && [ "$included" != "$unit" ]; then
            echo "${room[$unit]}$unit ${room[$included]}$included"
        fi
    done
done | sort -u | awk '$1 != last { if (last != "") print line; last = $1; line = $1 ":" } { line = line " " $2 } END { if (last != "") print line }'
