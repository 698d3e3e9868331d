#!/usr/bin/env bash
# Takes the pictures of docs/ under Xvfb, once at the normal scale (docs/) and once at
# QT_SCALE_FACTOR=2 (docs/2x/), in English and again in Japanese (docs/ja/) and German (docs/de/): the main window holding a few entries (MIDI songs of Debian's
# planetblupi-music-midi, a spoken alarm and a chime too long for one database, shown in red), and
# the program's other windows. The program runs in a home of its own, with a Palm Desktop folder of
# two users, so that neither its settings nor the user's are read or written. Needs the default
# preset built.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/default/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

espeak-ng -w "$work/espeak.wav" "Good morning. Time to wake up." 2>/dev/null
# -D: no dither, whose noise would change the strips from one run to the next.
sox -D "$work/espeak.wav" -r 22050 "$work/Wake up.wav"
sox -D -n -r 44100 -c 2 -b 16 "$work/Chime.wav" synth 6 sine 880 sine 1320 fade 0 6 5.5 gain -6
songs=(/usr/share/planetblupi/music/music00{3,7}.mid)
cp "${songs[0]}" "$work/Morning.mid"
cp "${songs[1]}" "$work/March.mid"
echo "Shopping list: milk, bread" >"$work/Notes.mid"
sox -D -n -r 6000 -c 1 "$work/Hum.wav" synth 1 sine 300

# The desktop's language of each set of pictures, and the folder below docs/ it goes to.
declare -A languages=([en_US.UTF-8]="" [ja_JP.UTF-8]=ja [de_DE.UTF-8]=de)
for lang in "${!languages[@]}"; do
    for scale in 1 2; do
        home="$work/home-$lang-$scale"
        mkdir -p "$home/.config/U.S. Robotics" "$home/runtime" "$home/palm/Ann" "$home/palm/Ben"
        chmod 700 "$home/runtime"
        printf '[Core]\nPath=%s\n' "$home/palm" >"$home/.config/U.S. Robotics/Pilot Desktop.conf"
        out=docs${languages[$lang]:+/${languages[$lang]}}
        [ "$scale" = 1 ] || out=$out/${scale}x
        mkdir -p "$out"
        env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$lang" \
            HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/runtime \
            JPILOT_HOME=$home QT_SCALE_FACTOR=$scale SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb \
            xvfb-run -a -s "-screen 0 1280x900x24" \
            "$bin/tonaro_screenshots" "$out" "$work/Morning.mid" "$work/Wake up.wav" "$work/Chime.wav" "$work/March.mid" "$work/Notes.mid" "$work/Hum.wav"
    done
done
