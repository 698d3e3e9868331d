#!/usr/bin/env bash
# Uses the real program as a person does: on its own Xvfb with openbox, a private D-Bus session
# and the accessibility bus, each journey of tools/journeys/ starts tonaro2, works it only with
# xdotool keys and clicks, and judges it by window titles, the list read through AT-SPI and the
# databases it writes. Needs the default preset built.
#   tools/journeys.sh                 every journey
#   tools/journeys.sh rename-typing   the named journeys only (--list shows the names)
# JOURNEYS_DISPLAY and JOURNEYS_DISPLAY2 choose the X displays (numbers); by default the first
# free ones from :90 on. A second display serves the journeys that start on another display. The
# first display has a second screen of 1280x900 (JOURNEYS_LARGE_SCREEN) for the journeys that
# need that size; the others use its first screen.
set -euo pipefail
cd "$(dirname "$0")/.."

free_display() {  # the first display number from $1 on with neither a lock nor a socket
    local n=$1
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    echo "$n"
}
[ -x build/default/bin/tonaro2 ] && [ -x build/default/bin/tonaro2-cli ] ||
    { echo "journeys: build the default preset first (build/default/bin/tonaro2)" >&2; exit 1; }
first=${JOURNEYS_DISPLAY:-$(free_display 90)}
second=${JOURNEYS_DISPLAY2:-$(free_display $((first + 1)))}
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# -noreset: Xvfb otherwise resets whenever its last client leaves, and a program started in that
# moment cannot connect.
Xvfb ":$first" -screen 0 1280x800x24 -screen 1 1280x900x24 -noreset -nolisten tcp >"$work/xvfb$first.log" 2>&1 &
pids+=($!)
Xvfb ":$second" -screen 0 1280x800x24 -noreset -nolisten tcp >"$work/xvfb$second.log" 2>&1 &
pids+=($!)
for n in "$first" "$second"; do
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    [ -e "/tmp/.X11-unix/X$n" ] || { cat "$work/xvfb$n.log" >&2; echo "journeys: Xvfb :$n did not start" >&2; exit 1; }
done

export JOURNEYS_DISPLAY=":$first" JOURNEYS_DISPLAY2=":$second" JOURNEYS_LARGE_SCREEN=":$first.1"
# A private session bus; the accessibility bus is started on it by D-Bus activation when the
# first program asks for it. openbox runs inside, on both displays.
exec 3>&1
dbus-run-session -- bash -c '
    set -e
    for d in "$JOURNEYS_DISPLAY" "$JOURNEYS_DISPLAY2" "$JOURNEYS_LARGE_SCREEN"; do
        DISPLAY=$d openbox --sm-disable >/dev/null 2>&1 &
    done
    export DISPLAY=$JOURNEYS_DISPLAY
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    for _ in $(seq 50); do
        xprop -root -display "$JOURNEYS_DISPLAY" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
            xprop -root -display "$JOURNEYS_DISPLAY2" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
            xprop -root -display "$JOURNEYS_LARGE_SCREEN" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    status=0
    /usr/bin/python3 tools/journeys/run.py "$@" || status=$?
    kill $(jobs -p) 2>/dev/null || true
    exit $status
' journeys "$@" 2> >(grep -v "Failed to set fd limit" >&2)
