#!/usr/bin/env bash
# Writes src/core/LanguageModels.inc, the encoding doctor's models of the languages written in
# the code pages it knows, counted over Debian's fortunes and manual pages in them. It is
# committed, so the build needs none of this.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(fortunes-cs fortunes-pl fortunes-de fortunes-es fortunes-it fortunes-min manpages-hu
    manpages-fr manpages-it manpages-pt-br manpages-ro manpages-sv manpages-da manpages-nl
    manpages-fi manpages-tr python3)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
exec python3 scripts/language-models.py
