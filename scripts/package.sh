#!/usr/bin/env bash
# Builds the Debian package korvana_<version>_<arch>.deb into this folder.
# Install it with: sudo apt install ./korvana_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what the package holds; the tests are not needed for it.
cmake --build build -j "$(nproc)" --target korvana korvana_icons
rm -rf build/package
cpack --config build/CPackConfig.cmake -G DEB -B "$PWD/build/package" >/dev/null
mv build/package/korvana_*.deb .
ls -l korvana_*.deb
