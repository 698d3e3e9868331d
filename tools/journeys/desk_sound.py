"""Any sound in: an MP3 added by the file dialog, its kept part moved in the rate dialog, installed
and read back."""

import os

from harness import *  # noqa: F401,F403
from harness import CLI, run
from desk_pdb import open_by_dialog
from desk_add import WARNING
from registry import journey

RATE_TITLE = "Sweep - Adjust Sampling Rate"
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
