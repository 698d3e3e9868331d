#!/usr/bin/env bash
# Configures with the GUI switched off and Qt hidden from CMake (the nogui preset), builds the
# command line, the synthesizer library and the audio tests, and runs them: the core needs no Qt.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset nogui
cmake --build --preset nogui
build/nogui/bin/tonaro2-cli --version
SDL_AUDIODRIVER=dummy build/nogui/bin/tonaro_audio_tests --gtest_brief=1
