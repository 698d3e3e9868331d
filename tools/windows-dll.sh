#!/usr/bin/env bash
# MEVO22K.DLL for 64-bit and 32-bit Windows: cross-built with mingw-w64 (presets mingw64 and
# mingw32), its tables checked, and run under wine beside the Linux library of the release build,
# which renders the same input. Both presets share the wine prefix build/wine.
set -euo pipefail
cd "$(dirname "$0")/.."
presets=(mingw64 mingw32)
cmake --preset default >/dev/null
cmake --build --preset default --target mevo22k mevo22k-host tonaro2-cli
for preset in "${presets[@]}"; do cmake --preset "$preset" >/dev/null; done

# The prefix, when missing, is made while the libraries build.
ctest --preset mingw64 -R '^wine\.prefix$' >build/wine-prefix.log 2>&1 &
prefix_job=$!
for preset in "${presets[@]}"; do cmake --build --preset "$preset"; done
wait "$prefix_job" || { cat build/wine-prefix.log; exit 1; }

for preset in "${presets[@]}"; do ctest --preset "$preset"; done
