# Sourced by the scripts that generate tables from the Unicode Character Database: installs
# Debian's unicode-data (and any other package named) where missing, and sets ucd to its folder.
ucd=/usr/share/unicode
ucd_need() { # ucd_need <command or file> <package>...
    local missing=()
    [ -f "$ucd/UnicodeData.txt" ] || missing+=(unicode-data)
    while [ $# -ge 2 ]; do
        command -v "$1" >/dev/null || missing+=("$2")
        shift 2
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
