#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the release build and the
# AddressSanitizer + UndefinedBehaviorSanitizer build. Each step prints the seconds it took.
set -euo pipefail
cd "$(dirname "$0")/.."

step() {
  local start=$SECONDS
  "$@"
  echo "test.sh: $* took $((SECONDS - start)) s"
}

step bash tools/setup.sh
for preset in default asan; do
  step cmake --preset "$preset"
  step cmake --build --preset "$preset"
  step ctest --preset "$preset" --output-junit junit.xml
  python3 tools/check-skips.py "$preset" "build/$preset/junit.xml"
done
step bash tools/package-check.sh build/default
# The core, the command line and the library build with Qt hidden from CMake (the nogui preset).
step bash tools/nogui-check.sh
# The real program on Xvfb with a window manager, used by keys and clicks and read through AT-SPI.
step bash tools/journeys.sh
step bash tools/windows-dll.sh
# Every reader of outside bytes under libFuzzer for a bounded time; any finding fails. Here a
# short run per target keeps the whole check well within its time; longer runs are for by hand.
FUZZ_SECONDS=${FUZZ_SECONDS:-20} step bash tools/fuzz.sh
echo "test.sh: all steps passed in $SECONDS s"
