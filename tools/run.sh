#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job. Without arguments: the program's
# window with the MIDI songs of Debian's planetblupi-music-midi in its list when a display is
# there, else a demonstration on the command line (every song becomes a sound database). With
# arguments they go to tonaro2-cli.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default
cmake --build --preset default
bin=build/default/bin
if (($#)); then
  exec "$bin/tonaro2-cli" "$@"
fi
songs=(/usr/share/planetblupi/music/*.mid)
[ -e "${songs[0]}" ] || mapfile -t songs < <(dpkg -L planetblupi-music-midi | grep -i '\.mid$')
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/tonaro2" "${songs[@]}"
fi
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): showing the command line instead of the window."
mkdir -p build/demo
"$bin/tonaro2-cli" convert "${songs[@]}" -o build/demo
"$bin/tonaro2-cli" info build/demo/*.PDB
