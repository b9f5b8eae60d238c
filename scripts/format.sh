#!/usr/bin/env bash
# Formats the C++ sources with clang-format (.clang-format at the root). --check changes
# nothing and fails, naming the files, when one is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
if [ "${1:-}" != --check ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
unformatted=()
for file in "${files[@]}"; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
[ ${#unformatted[@]} -eq 0 ] && exit 0
printf 'not formatted: %s\n' "${unformatted[@]}" >&2
echo "FAIL: scripts/format.sh formats them" >&2
exit 1
