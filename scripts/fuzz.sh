#!/usr/bin/env bash
# Builds the decoder's libFuzzer target with clang and runs it: for the given number of seconds
# (default 20), or for a number of inputs with --runs N. The corpus grows in build-fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: $0 [seconds] | --runs N" >&2; exit 2; }
case "${1:-20}" in
    --runs) [[ "${2:-}" =~ ^[0-9]+$ ]] || usage; limit=(-runs="$2") ;;
    *) [[ "${1:-20}" =~ ^[0-9]+$ ]] || usage; limit=(-max_total_time="${1:-20}") ;;
esac
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j2 >/dev/null
mkdir -p build-fuzz/corpus build-fuzz/crashes
log=build-fuzz/last-run.log
status=0
build-fuzz/fuzz_decode "${limit[@]}" -max_len=16384 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/crashes/ build-fuzz/corpus >"$log" 2>&1 || status=$?
grep -E '^(Done|stat::number_of_executed_units|==|SUMMARY)' "$log" || true
if [ "$status" -ne 0 ]; then
    tail -n 40 "$log" >&2
    echo "FAIL: the fuzzer exited with status $status (its output: $log)" >&2
    exit 1
fi
[ -z "$(ls build-fuzz/crashes)" ] || { echo "FAIL: the fuzzer found inputs in build-fuzz/crashes" >&2; exit 1; }
