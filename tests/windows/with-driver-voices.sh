#!/usr/bin/env bash
# Runs a command while the voice files of VOICES lie in the driver folder of the wine prefix
# $WINEPREFIX, and takes them away after. Usage: with-driver-voices.sh VOICES COMMAND...
set -euo pipefail
voices=$1
shift
drivers=$WINEPREFIX/drive_c/windows/system32/drivers
trap 'rm -f "$drivers/tzvoice.vxb" "$drivers/tzvoice.adp"' EXIT
cp "$voices/tzvoice.vxb" "$voices/tzvoice.adp" "$drivers/"
"$@"
