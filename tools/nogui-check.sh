#!/usr/bin/env bash
# Configures with the GUI switched off and Qt hidden from CMake (the nogui preset), builds the
# command line and the synthesizer library, and converts and renders a song with them: the core
# needs no Qt. Unoptimised, to keep the check quick; the other builds run the core's tests.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset nogui
cmake --build --preset nogui
build/nogui/bin/tonaro2-cli --version
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
song=/usr/share/planetblupi/music/music002.mid
build/nogui/bin/tonaro2-cli convert "$song" -o "$work" >/dev/null
build/nogui/bin/tonaro2-cli info "$work"/*.PDB | grep -q 'payload *SMF'
build/nogui/bin/tonaro2-cli render "$song" -o "$work/song.wav" >/dev/null
[ -s "$work/song.wav" ]
echo "nogui-check: the command line converts and renders without Qt"
