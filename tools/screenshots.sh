#!/usr/bin/env bash
# Takes the pictures of docs/ under Xvfb: the main window holding a few entries (MIDI songs of
# Debian's planetblupi-music-midi, a spoken alarm and a chime too long for one database, shown in
# red), and the program's other windows. Needs the default preset built.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/default/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

espeak-ng -w "$work/espeak.wav" "Good morning. Time to wake up." 2>/dev/null
sox "$work/espeak.wav" -r 22050 "$work/Wake up.wav"
sox -n -r 44100 -c 2 -b 16 "$work/Chime.wav" synth 6 sine 880 sine 1320 fade 0 6 5.5 gain -6
songs=(/usr/share/planetblupi/music/music00{3,7}.mid)
cp "${songs[0]}" "$work/Morning.mid"
cp "${songs[1]}" "$work/March.mid"

mkdir -p docs
SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    "$bin/tonaro_screenshots" docs "$work/Morning.mid" "$work/Wake up.wav" "$work/Chime.wav" "$work/March.mid"
