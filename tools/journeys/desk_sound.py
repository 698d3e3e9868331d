"""Any sound in: an MP3 added by the file dialog, its kept part moved in the rate dialog, installed
and read back."""

import os

import pyatspi

from harness import *  # noqa: F401,F403
from harness import CLI, run
from desk_pdb import open_by_dialog
from desk_add import WARNING
from registry import journey

RATE_TITLE = "Sweep - Adjust Sampling Rate"
# What the screen reader calls the adjustment dialogs' waveform strip.
STRIP_ROLE = "frame"
# A database's header and record entry, then the record's own header: the sound bytes follow.
SOUND_OFFSET = 86 + 38


def sweep_mp3(j, seconds=10):
    """A 48 kHz stereo MP3 whose pitch rises all along, so that each part of it differs."""
    wave = j.path("made") + "/sweep.wav"
    run("sox", "-n", "-r", "48000", "-b", "16", "-c", "2", wave, "synth", str(seconds), "sine", "200-2000")
    path = os.path.join(j.root, "Sweep.mp3")
    run("ffmpeg", "-loglevel", "error", "-y", "-i", wave, "-b:a", "192k", path)
    return path


def sound_bytes(path):
    with open(path, "rb") as database:
        return database.read()[SOUND_OFFSET:]


@journey("desk-sound-mp3-kept-part")
def sound_mp3_kept_part(j):
    """An MP3 added by the file dialog lists as WAVE at 44.1 kHz; in Adjust Sampling Rate the kept
    part's start is typed (Alt+K), played and kept with OK; the installed database holds the part
    from 5 s, as tonaro2-cli convert --start 5 writes it."""
    palm = j.palm_desktop()
    install = os.path.join(palm, "Me", "Install")
    mp3 = sweep_mp3(j)
    program = j.start()
    main = j.window(MAIN_TITLE)
    open_by_dialog(j, program, mp3)
    rows = program.wait_rows("the Sweep row", lambda rows: len(rows) == 1)
    wait_for("the add run to end", program.idle)
    # Ten seconds do not fit one database: the add may say that the sound was cut.
    if WARNING in program.dialogs():
        j.keys(j.window(WARNING), "Return")
        j.gone(WARNING)
    expect(rows[0][0] == "Sweep" and rows[0][1] == "WAVE" and rows[0][2] == "44.1 kHz",
           "the MP3 lists as a WAVE entry at 44.1 kHz: %s" % (rows,))

    j.keys(main, "Home", "alt+e", "s")
    j.keys(j.window(RATE_TITLE), "alt+k", "ctrl+a")
    j.type("5")
    j.press("Return")  # takes the start, then the default button, Play, plays the part
    j.window(RATE_TITLE)
    j.click_control(program, "push button", "OK", within=program.window(RATE_TITLE))
    j.gone(RATE_TITLE)

    j.keys(main, "ctrl+i")
    j.keys(j.window("Starting Installation"), "Return")
    j.keys(j.window("Installation completed"), "Return")
    j.gone("Installation completed")
    expect(databases(install) == ["Sweep.PDB"], "one database in %s: %s" % (install, databases(install)))
    installed = os.path.join(install, "Sweep.PDB")
    said = info(installed)
    expect("44100" in said, "the database reads back as a 44.1 kHz sound: %s" % said)

    cli = j.path("cli")
    run(CLI, "convert", mp3, "--start", "5", "-o", cli)
    expect(sound_bytes(installed) == sound_bytes(os.path.join(cli, "Sweep.PDB")),
           "the installed sound is the part from 5 s, as the command line writes it")
    run(CLI, "convert", mp3, "-o", j.path("cli-start"))
    expect(sound_bytes(installed) != sound_bytes(os.path.join(j.path("cli-start"), "Sweep.PDB")),
           "the installed sound is not the sound's first part")
    exit_by_menu(j, program)


def kept_start(program, title):
    """The seconds that the open dialog's "Keep from:" box shows."""
    box = program.find("spin button", "Start of the kept part", within=program.window(title))
    return box.queryValue().currentValue


@journey("desk-sound-drag-kept-part")
def sound_drag_kept_part(j):
    """In Volume Conversion Control the kept part of a long sound is dragged along the strip by the
    mouse; OK keeps it, Undo brings the first part back and Redo the dragged one, as the dialog
    shows when opened again; the installed database holds a later part than the sound's first."""
    palm = j.palm_desktop()
    install = os.path.join(palm, "Me", "Install")
    mp3 = sweep_mp3(j)
    program = j.start(mp3)
    main = j.window(MAIN_TITLE)
    program.wait_rows("the Sweep row", lambda rows: len(rows) == 1)
    wait_for("the add run to end", program.idle)
    title = "Sweep - Volume Conversion Control"

    j.keys(main, "Home", "alt+e", "v")
    j.window(title)
    expect(kept_start(program, title) == 0, "the kept part starts at the beginning")
    strip = program.find(STRIP_ROLE, "Whole sound, with the kept part marked", within=program.window(title))
    y = centre(strip)[1]
    left = strip.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x + 5
    run("xdotool", "mousemove", str(left), str(y), "mousedown", "1", "mousemove", str(left + 40), str(y),
        "mousemove", str(left + 80), str(y), "mouseup", "1", display=j.display)
    wait_for("the dragged start in Keep from", lambda: kept_start(program, title) > 1)
    dragged = kept_start(program, title)
    j.click_control(program, "push button", "OK", within=program.window(title))
    j.gone(title)

    def reopened_start():
        j.keys(main, "alt+e", "v")
        j.window(title)
        seconds = kept_start(program, title)
        j.keys(j.window(title), "Escape")
        j.gone(title)
        return seconds

    j.keys(main, "ctrl+z")
    expect(reopened_start() == 0, "Undo brings the first part back")
    j.keys(main, "ctrl+shift+z")
    expect(reopened_start() == dragged, "Redo brings the dragged part back: %s s" % dragged)

    j.keys(main, "ctrl+i")
    j.keys(j.window("Starting Installation"), "Return")
    j.keys(j.window("Installation completed"), "Return")
    j.gone("Installation completed")
    installed = os.path.join(install, "Sweep.PDB")
    first = j.path("cli-first")
    run(CLI, "convert", mp3, "-o", first)
    expect(sound_bytes(installed) != sound_bytes(os.path.join(first, "Sweep.PDB")),
           "the installed sound is not the sound's first part")
    exit_by_menu(j, program)
