#!/usr/bin/env bash
# ./run on a fresh clone builds the program and nothing else: its build steps, taken by a cmake
# that only prints what make would do, name the program and no test or benchmark.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q "$source" "$work/clone"
# The working tree as it stands, so that uncommitted changes to ./run are what is checked.
cp "$source/scripts/build.sh" "$work/clone/scripts/build.sh"
cp "$source/run" "$work/clone/run"

real=$(command -v cmake)
mkdir "$work/bin"
cat >"$work/bin/cmake" <<SCRIPT
#!/usr/bin/env bash
if [ "\$1" = --build ]; then
    echo "cmake \$*" >>"$work/steps"
    exec "$real" "\$@" -- -n >>"$work/steps"
fi
exec "$real" "\$@"
SCRIPT
chmod +x "$work/bin/cmake"
# The program itself is not there to start after a dry run; that is all ./run's failure says.
PATH="$work/bin:$PATH" "$work/clone/run" >/dev/null 2>&1 || true
[ -s "$work/steps" ] || fail "./run built nothing"
grep -q 'ascii-tabulka' "$work/steps" || fail "./run does not build the program"
if grep -E -o '(tst|bench)_[a-z0-9_]+' "$work/steps" | sort -u | grep .; then
    fail "./run builds tests or benchmarks (above)"
fi
echo "./run builds $(grep -c 'Building CXX' "$work/steps" || true) sources, none of a test or benchmark"
