#!/usr/bin/env bash
# Checks the tables of a built MEVO22K.DLL: it exports exactly its eleven functions, each by name,
# and it imports from the system's own DLLs only. Usage: check-dll-tables.sh OBJDUMP DLL
set -euo pipefail
tables=$("$1" -p "$2")
section() { sed -n "/^$1/,/^\$/p" <<<"$tables" | tail -n +2 | grep '^\s*\[' || true; }
names=$(section '\[Ordinal\/Name Pointer\] Table' | sed 's/^\s*\[ *[0-9]*\] //' | sort | xargs)
entries=$(section 'Export Address Table -- ' | wc -l)
imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$tables" | tr 'A-Z' 'a-z' | sort -u | xargs)
echo "exports ($entries entries): $names"
echo "imports: $imports"
[ "$names" = "FixData Generate RtDelWave RtGenerate RtRegWave RtStart RtStop RtWriteMessage Seek SendData SetRepeat" ]
[ "$entries" -eq 11 ]
[ "$imports" = "kernel32.dll msvcrt.dll" ]
