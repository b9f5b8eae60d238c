#!/usr/bin/env bash
# Prints which units of a folder of sources include which others of the same folder, one line a
# unit: "Form: Canvas Component Control FormReader FormWindow QtBridge". A unit is a file pair
# (Name.h and Name.cpp). Usage: scripts/include-graph.sh [folder] (default src/platform)
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-src/platform}
for file in "$folder"/*.h "$folder"/*.cpp; do
    unit=$(basename "${file%.*}")
    sed -n 's/^#include "\([^"]*\)\.h"$/\1/p' "$file" | while read -r included; do
        if [ -f "$folder/$included.h" ] && [ "$included" != "$unit" ]; then
            echo "$unit $included"
        fi
    done
done | sort -u | awk '$1 != last { if (last != "") print line; last = $1; line = $1 ":" } { line = line " " $2 } END { if (last != "") print line }'
