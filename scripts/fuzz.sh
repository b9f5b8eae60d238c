#!/usr/bin/env bash
# Builds the libFuzzer targets (the decoder, the encoding doctor, the character search) with clang
# and runs each: for the given number of seconds (default 20), or for a number of inputs with
# --runs N. Each corpus grows in build-fuzz/corpus/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: $0 [seconds] | --runs N" >&2; exit 2; }
case "${1:-20}" in
    --runs) [[ "${2:-}" =~ ^[0-9]+$ ]] || usage; limit=(-runs="$2") ;;
    *) [[ "${1:-20}" =~ ^[0-9]+$ ]] || usage; limit=(-max_total_time="${1:-20}") ;;
esac
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j2 >/dev/null
status=0
for target in fuzz_decode fuzz_doctor fuzz_search; do
    corpus=build-fuzz/corpus/$target
    mkdir -p "$corpus" build-fuzz/crashes
    log=build-fuzz/$target.log
    # An input that takes seconds is a fault too: the doctor is asked as the user waits.
    build-fuzz/$target "${limit[@]}" -max_len=16384 -timeout=10 -print_final_stats=1 \
        -artifact_prefix=build-fuzz/crashes/$target- "$corpus" >"$log" 2>&1 || status=$?
    echo "$target:"
    grep -E '^(Done|stat::number_of_executed_units|==|SUMMARY)' "$log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$log" >&2
        echo "FAIL: $target exited with status $status (its output: $log)" >&2
        exit 1
    fi
done
[ -z "$(ls build-fuzz/crashes)" ] || { echo "FAIL: the fuzzer found inputs in build-fuzz/crashes" >&2; exit 1; }
