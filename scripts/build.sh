#!/usr/bin/env bash
# Configures and builds the project: release (the default) into build/, or asan into build-asan/
# (AddressSanitizer and UndefinedBehaviorSanitizer, with debug information).
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-release}" in
    release) dir=build; options=(-DCMAKE_BUILD_TYPE=Release) ;;
    asan) dir=build-asan; options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DASCII_SANITIZE=ON) ;;
    *) echo "usage: $0 [release|asan]" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" "${options[@]}" >/dev/null
cmake --build "$dir" -j2
