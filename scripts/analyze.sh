#!/usr/bin/env bash
# Static analysis of the project's own code with the checked-in settings (.clang-tidy, and the
# cppcheck options below); each runs when it is installed. Needs build/compile_commands.json.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
if command -v cppcheck >/dev/null; then
    includes=(-I src/core -I src/core/doctor -I src/app)
    for room in src/platform/*/; do includes+=(-I "${room%/}"); done
    cppcheck --enable=warning,performance,portability --std=c++17 --inline-suppr --error-exitcode=1 \
        --quiet --library=qt --suppress=missingIncludeSystem "${includes[@]}" \
        src benchmarks fuzz tests || status=1
    echo "cppcheck: done"
fi
if command -v run-clang-tidy >/dev/null; then
    # The program's sources; tests and benchmarks are mostly Qt's and Google Benchmark's macros.
    run-clang-tidy -p build -j 2 -quiet "$PWD/src/" >build/clang-tidy.log 2>&1 \
        || { sed 's/\x1b\[[0-9;]*m//g' build/clang-tidy.log | grep -E 'warning:|error:' >&2; status=1; }
    echo "clang-tidy: done"
fi
exit $status
