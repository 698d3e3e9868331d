#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the release build and the
# AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
for preset in default asan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset" --output-junit junit.xml
  python3 tools/check-skips.py "$preset" "build/$preset/junit.xml"
done
bash tools/package-check.sh build/default
# The core, the command line and the library build with Qt hidden from CMake (the nogui preset).
bash tools/nogui-check.sh
# The real program on Xvfb with a window manager, used by keys and clicks and read through AT-SPI.
bash tools/journeys.sh
bash tools/windows-dll.sh
# Every reader of outside bytes under libFuzzer for a bounded time; any finding fails.
bash tools/fuzz.sh
