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
# The real program under Xvfb, worked with the keyboard.
xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash tools/gui-smoke.sh
bash tools/windows-dll.sh
# Every reader of outside bytes under libFuzzer for a bounded time; any finding fails.
bash tools/fuzz.sh
