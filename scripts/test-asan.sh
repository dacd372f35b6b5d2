#!/usr/bin/env bash
# Builds the logic layers (no Qt Gui) under AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs their tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan -j "$(nproc)" "$@"
