#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking need, when missing.
# Non-interactive and idempotent; runs as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev libfmt-dev libsdl2-dev
  # Sound files of every common format in: decoding and resampling.
  libsndfile1-dev libsamplerate0-dev
  qt6-base-dev qt6-svg-dev xvfb xauth xdotool
  # The translations: the catalogues' tools and CMake package, Qt's own catalogues, Japanese fonts.
  fonts-noto-cjk
  qt6-l10n-tools
  qt6-tools-dev
  qt6-translations-l10n
  # tools/journeys.sh: a window manager, a session bus, the accessibility bus and its Python client.
  openbox dbus at-spi2-core python3-pyatspi x11-utils x11-xserver-utils imagemagick
  python3 python3-mido
  sox ffmpeg espeak-ng planetblupi-music-midi timidity freepats time
  # An independent reader of Palm databases that checks ours (tests/tools/read_pdb.pl).
  libpalm-pdb-perl
  clang libclang-rt-14-dev
  scdoc librsvg2-bin file dpkg-dev lintian desktop-file-utils appstream man-db
  # MEVO22K.DLL cross-built and tested under wine (tools/windows-dll.sh); wine32 is an i386 package.
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 wine32:i386
)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
# A new architecture is missing from the package lists until the update below, which then runs.
dpkg --print-foreign-architectures | grep -qx i386 || "${sudo_cmd[@]}" dpkg --add-architecture i386

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
