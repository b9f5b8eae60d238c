#!/usr/bin/env bash
# Configures and builds the project: release (the default) into build/, or asan into build-asan/
# (AddressSanitizer and UndefinedBehaviorSanitizer, with debug information). Targets named after
# the kind are built alone (./run builds only the program); without, everything.
# Usage: build.sh [release|asan] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-release}" in
    release) dir=build; options=(-DCMAKE_BUILD_TYPE=Release) ;;
    asan) dir=build-asan; options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DASCII_SANITIZE=ON) ;;
    *) echo "usage: $0 [release|asan] [target...]" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" "${options[@]}" >/dev/null
shift $(($# > 0 ? 1 : 0))
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$dir" -j2 "${targets[@]}"
