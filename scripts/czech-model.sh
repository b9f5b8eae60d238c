#!/usr/bin/env bash
# Writes src/core/CzechModel.inc, the encoding doctor's model of Czech: how often each class of
# character follows another, counted over the Czech fortunes of Debian's fortunes-cs; and
# src/core/CzechWords.inc, the Czech words those fortunes hold. Both are committed, so the
# build needs none of this.
set -euo pipefail
cd "$(dirname "$0")/.."
fortunes=/usr/share/games/fortunes/cs
if [ ! -d "$fortunes" ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends fortunes-cs python3
fi
python3 scripts/czech-model.py "$fortunes"
exec python3 scripts/czech-words.py "$fortunes"
