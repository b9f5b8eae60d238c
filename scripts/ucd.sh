# Sourced by the scripts that generate tables from the Unicode Character Database: installs
# Debian's unicode-data (and any other package named) where missing, and sets ucd to its folder.
ucd=/usr/share/unicode
ucd_need() { # ucd_need <command or absolute path of a file> <package>...
    local missing=()
    [ -f "$ucd/UnicodeData.txt" ] || missing+=(unicode-data)
    while [ $# -ge 2 ]; do
        if [[ $1 == /* ]]; then [ -e "$1" ]; else command -v "$1" >/dev/null; fi || missing+=("$2")
        shift 2
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
# ucd_ranges <enum>: reads lines "first last class" (hexadecimal code points; a later line wins
# for a code point) and prints them merged into C++ ranges in ascending order, one a line:
# {0xFIRST, 0xLAST, <enum>::class},
ucd_ranges() {
    gawk -v enum="$1" '
        { first = strtonum("0x" $1); last = strtonum("0x" $2); for (cp = first; cp <= last; ++cp) of[cp] = $3 }
        END {
            n = asorti(of, cps, "@ind_num_asc")
            for (i = 1; i <= n; ++i) {
                cp = cps[i] + 0
                if (i > 1 && cp == end + 1 && of[cp] == cls) { end = cp; continue }
                if (i > 1) printf "{0x%04X, 0x%04X, %s::%s},\n", start, end, enum, cls
                start = cp; end = cp; cls = of[cp]
            }
            printf "{0x%04X, 0x%04X, %s::%s},\n", start, end, enum, cls
        }'
}
