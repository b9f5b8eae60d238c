#!/usr/bin/env bash
# Writes the code pages Czech texts were written in, and the names the inspector gives:
#  src/core/CodePages.inc  each code page's code point for every byte, from glibc's iconv
#                          (Kamenický, which iconv lacks, from recode);
#  src/core/CodeNames.inc  for U+0000 to U+00FF and every character of those code pages: its
#                          Unicode name (a control character's name alias), its abbreviation and
#                          its HTML entity, from Debian's unicode-data and Python's HTML tables,
#                          and its Czech name (CLDR's, from unicode-cldr-core, for symbols; by
#                          a rule from the Unicode name for letters).
# Both are committed, so the build needs none of these.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ucd.sh
cldr=/usr/share/unicode/cldr/common
ucd_need recode recode python3 python3 "$cldr/annotations/cs.xml" unicode-cldr-core
exec python3 scripts/code-tables.py "$ucd" "$cldr"
