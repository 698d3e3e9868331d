"""Sound databases in, sounds out: a database opened by the file dialog becomes its entries, plays,
and is exported as files that outside readers take (mido for MIDI, sox for WAVE)."""

import subprocess

import mido

from harness import *  # noqa: F401,F403
from harness import CLI, run
from basics import wait_sensitive
from registry import journey

EXPORT_TITLE = "Export"
DONE_TITLE = "Files exported"
REPLACE_TITLE = "Replace File"


def database_of(j, source, name):
    """The one-record database tonaro2-cli writes for source, renamed to name; its path."""
    folder = j.path("made-%s" % name)
    run(CLI, "convert", source, "-o", folder)
    written = databases(folder)
    expect(len(written) == 1, "tonaro2-cli convert writes one database for %s: %s" % (source, written))
    path = os.path.join(j.root, name)
    os.rename(os.path.join(folder, written[0]), path)
    return path


def open_by_dialog(j, program, path):
    j.keys(j.window(MAIN_TITLE), "ctrl+o")
    dialog = j.window("Open")
    j.keys(dialog, "ctrl+a")
    j.type(path)
    j.keys(dialog, "Return")
    j.gone("Open")


def export(j, folder, pcm):
    """File > Export... by its key into folder, plain PCM or not; Return takes the default button."""
    j.keys(j.window(MAIN_TITLE), "ctrl+e")
    dialog = j.window(EXPORT_TITLE)
    j.keys(dialog, "alt+f", "ctrl+a")
    j.type(folder)
    if pcm:
        j.press("alt+p")
    j.press("Return")
    j.gone(EXPORT_TITLE)


def soxi(path, option):
    return subprocess.run(["soxi", option, path], capture_output=True, text=True, check=True).stdout.strip()


@journey("pdb-open-play-export")
def pdb_open_play_export(j):
    """Two databases opened by the file dialog give their entries; one plays; Export writes a .mid
    that mido reads as format 0 and an IMA ADPCM .wav that sox reads, each the bytes of its record;
    exporting again asks before replacing and writes plain 16-bit PCM by the dialog's choice."""
    song = database_of(j, SONGS[0], "song.PDB")
    chime = database_of(j, j.wave("Chime.wav", rate=11025, seconds=1), "chime.pdb")
    program = j.start()
    j.window(MAIN_TITLE)
    open_by_dialog(j, program, song)
    program.wait_names(["music001"])
    open_by_dialog(j, program, chime)
    program.wait_names(["music001", "Chime"])
    wait_for("the add run to end", program.idle)
    expect(not program.dialogs(), "no warnings for two sound databases: %s" % program.dialogs())

    main = j.window(MAIN_TITLE)
    j.click(program.cell_centre(0, 1))
    j.keys(main, "space")
    wait_sensitive(program, "Stop", True)
    j.keys(main, "space")
    wait_sensitive(program, "Stop", False)

    out = j.path("out")
    j.keys(main, "ctrl+a")
    export(j, out, pcm=False)
    j.keys(j.window(DONE_TITLE), "Return")
    j.gone(DONE_TITLE)
    exported = sorted(os.listdir(out))
    expect(exported == ["Chime.wav", "music001.mid"], "the two entries' files: %s" % exported)

    midi_path, wave_path = os.path.join(out, "music001.mid"), os.path.join(out, "Chime.wav")
    song_file = mido.MidiFile(midi_path)
    notes = sum(1 for message in song_file.tracks[0] if message.type == "note_on")
    expect(song_file.type == 0 and len(song_file.tracks) == 1 and notes > 0,
           "mido reads a format-0 song with notes: type %d, %d tracks, %d notes"
           % (song_file.type, len(song_file.tracks), notes))
    expect(soxi(wave_path, "-e") == "IMA ADPCM" and soxi(wave_path, "-r") == "11025",
           "sox reads an 11025 Hz IMA ADPCM sound: %s at %s Hz" % (soxi(wave_path, "-e"), soxi(wave_path, "-r")))
    for path, database in ((midi_path, song), (wave_path, chime)):
        with open(path, "rb") as exported_file, open(database, "rb") as database_file:
            expect(exported_file.read() in database_file.read(),
                   "%s is the bytes of %s's record" % (os.path.basename(path), os.path.basename(database)))

    # Again, as plain PCM: the files there are replaced only after the question.
    export(j, out, pcm=True)
    j.window(REPLACE_TITLE)
    j.click_control(program, "push button", "Replace All", within=program.window(REPLACE_TITLE))
    j.keys(j.window(DONE_TITLE), "Return")
    j.gone(DONE_TITLE)
    seconds = float(soxi(wave_path, "-D"))
    expect(soxi(wave_path, "-e") == "Signed Integer PCM" and soxi(wave_path, "-b") == "16" and 0.9 < seconds < 1.1,
           "sox reads a second of 16-bit PCM: %s, %s bits, %.2f s"
           % (soxi(wave_path, "-e"), soxi(wave_path, "-b"), seconds))
    exit_by_menu(j, program)
