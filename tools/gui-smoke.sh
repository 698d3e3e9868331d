#!/usr/bin/env bash
# Runs the real program under Xvfb and works it with the keyboard as a user would, through
# xdotool: each scenario starts tonaro2, waits for its windows by title, sends keys and checks
# what the program shows or writes. Needs the default preset built. Run through xvfb-run, with
# -noreset: Xvfb otherwise resets whenever its last client leaves, and a program started in that
# moment cannot connect:
#   xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash tools/gui-smoke.sh
set -euo pipefail
cd "$(dirname "$0")/.."
program=$PWD/build/default/bin/tonaro2
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
songs=(/usr/share/planetblupi/music/music00{1,2,3}.mid)

fail() {
    echo "gui-smoke: $*" >&2
    [ -s "$work/program.log" ] && sed 's/^/tonaro2: /' "$work/program.log" >&2
    exit 1
}
# The id of the window whose title is exactly $1, waiting up to 20 s.
window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.2
    done
    return 1
}
gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    return 1
}
keys() {  # keys WINDOW KEY...
    local id=$1
    shift
    xdotool windowfocus --sync "$id"
    xdotool key --delay 150 "$@"
}
start() {
    "$program" "$@" >"$work/program.log" 2>&1 &
    pid=$!
}
finish() {
    local main
    main=$(window "Tonaro 2") || fail "no main window to close"
    keys "$main" alt+f x
    wait "$pid" || fail "the program ended with status $? (log: $(cat "$work/program.log"))"
    pid=
}

# A Palm Desktop folder with the one user Me; the databases of Install go to $1/Me/Install.
use_palm_folder() {
    mkdir -p "$1/Me" "$XDG_CONFIG_HOME/U.S. Robotics"
    printf '[Core]\nPath=%s\n' "$1" >"$XDG_CONFIG_HOME/U.S. Robotics/Pilot Desktop.conf"
}
export JPILOT_HOME=$work  # no J-Pilot here
# Installs every checked entry with the keyboard: Ctrl+I, Return (Execute), Return (OK).
install_all() {
    local main=$1 user= done
    # Ctrl+I reaches the window once its files are added and it is enabled again.
    for _ in $(seq 20); do
        keys "$main" ctrl+i
        user=$(xdotool search --onlyvisible --name "^Starting Installation\$" 2>/dev/null | head -n 1) && [ -n "$user" ] && break
        sleep 1
    done
    [ -n "$user" ] || fail "Ctrl+I did not open Starting Installation"
    keys "$user" Return
    done=$(window "Installation completed") || fail "no completion after Execute"
    keys "$done" Return
    gone "Installation completed" || fail "Return did not close the completion"
    kill -0 "$pid" 2>/dev/null || fail "the program ended after installing"
}
# Exactly $2 whole databases in folder $1.
expect_databases() {
    local databases=("$1"/*.PDB)
    [ -e "${databases[0]}" ] || databases=()
    [ "${#databases[@]}" -eq "$2" ] || fail "expected $2 databases in $1, found: ${databases[*]}"
    "$PWD/build/default/bin/tonaro2-cli" info "${databases[@]}" >"$work/info.txt" ||
        fail "unreadable databases: $(cat "$work/info.txt")"
}

# Two songs and a text file that only looks like one: the window and a warning that Return
# closes; the program lives on, and its list holds the two songs (installing them gives two
# databases).
use_palm_folder "$work/palm1"
printf 'not a song\n' >"$work/notes.mid"
start "${songs[0]}" "${songs[1]}" "$work/notes.mid"
main=$(window "Tonaro 2") || fail "the main window did not appear"
warning=$(window "Warning") || fail "no warning for the text file"
keys "$warning" Return
gone "Warning" || fail "Return did not close the warning"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended after the warning"
install_all "$main"
expect_databases "$work/palm1/Me/Install" 2
finish
echo "gui-smoke: the window, its warning and Return work; the list held the two songs"

# Three songs installed with the keyboard into the one user of a Palm Desktop folder. The user's
# install folder then holds three whole databases, and Install has nothing left to do.
use_palm_folder "$work/palm2"
start "${songs[@]}"
main=$(window "Tonaro 2") || fail "the main window did not appear"
install_all "$main"
expect_databases "$work/palm2/Me/Install" 3
keys "$main" ctrl+i
sleep 2
! xdotool search --onlyvisible --name "^Starting Installation\$" >/dev/null 2>&1 || fail "rows were left in the list"
finish
echo "gui-smoke: Ctrl+I, Return, Return installs three songs and empties the list"

# Two WAVE entries: End and Home select the first row of the list, then the Menu key, arrows and
# Return open each adjustment dialog from its context menu (Rename, Adjust Sampling Rate...,
# Adjust Volume..., ...); Escape closes it.
sox -n -r 22050 -b 16 -c 1 "$work/Tone.wav" synth 0.5 sine 440
sox -n -r 11025 -b 16 -c 1 "$work/Bell.wav" synth 0.5 sine 880
start "$work/Tone.wav" "$work/Bell.wav"
main=$(window "Tonaro 2") || fail "the main window did not appear"
for entry in "2 Tone - Adjust Sampling Rate" "3 Tone - Volume Conversion Control"; do
    downs=${entry%% *}
    title=${entry#* }
    keys "$main" End Home Menu $(for _ in $(seq "$downs"); do echo Down; done) Return
    dialog=$(window "$title") || fail "Menu, $downs x Down and Return did not open \"$title\""
    keys "$dialog" Escape
    gone "$title" || fail "Escape did not close \"$title\""
done
finish
echo "gui-smoke: the context menu of a WAVE row opens both adjustment dialogs and Escape closes them"
