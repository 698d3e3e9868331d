"""Adding as a person expects of a desktop tool: a reason for each file that cannot be read, the
folder of names that two files share, unknown options refused, and folders taken whole."""

import subprocess

from harness import *  # noqa: F401,F403
from harness import PROGRAM, fresh, is_showing
from basics import accept_by_click, menu
from registry import journey

WARNING = "Warning"
FOLDER_DIALOG = "Add the MIDI and Sound Files of a Folder"


def labels(accessible, found):
    """The texts of the showing labels below accessible, in tree order."""
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is None or not is_showing(child):
            continue
        if child.getRoleName() == "label" and child.name:
            found.append(child.name)
        labels(child, found)
    return found


def warning_lines(j, program):
    """Every line the warnings window shows, read as a screen reader reads it; Return closes it."""
    j.window(WARNING)
    window = program.window(WARNING)
    fresh(window)
    lines = [line for text in labels(window, []) for line in text.split("\n") if line]
    j.keys(j.window(WARNING), "Return")
    j.gone(WARNING)
    return lines


def expect_lines(lines, wanted, how):
    missing = [line for line in wanted if line not in lines]
    expect(not missing, "%s: the warnings show %s; they show %s" % (how, missing, lines))


def unreadable_files(j):
    """Files of each kind that cannot be read, and a cut-off WAVE file; the lines the warnings owe."""
    empty = j.path("empty")
    cut = j.wave("cut.wav")
    with open(cut, "r+b") as f:
        f.truncate(30)
    missing = os.path.join(j.root, "gone.mid")
    files = [missing, empty, "/dev/null", cut]
    lines = ["gone.mid: No such file or directory", "empty: no MIDI or sound files in this folder",
             "null: not a regular file", "The file cannot be read.", "This file format is not supported.",
             "cut.wav"]
    return files, lines


@journey("add-unreadable-command-line")
def add_unreadable_command_line(j):
    """Unreadable files on the command line are listed with the system's reason, apart from a bad format."""
    files, lines = unreadable_files(j)
    program = j.start(SONGS[0], *files)
    j.window(MAIN_TITLE)
    seen = warning_lines(j, program)
    expect_lines(seen, lines, "by the command line")
    expect("gone.mid" not in seen and "null" not in seen,
           "a file that cannot be read is not listed as a format fault: %s" % seen)
    program.wait_names(["music001"])
    exit_by_menu(j, program)


@journey("add-unreadable-dialog")
def add_unreadable_dialog(j):
    """A device typed into the Add dialog by keys, a cut-off WAVE file by clicks: each with its reason."""
    cut = j.wave("cut.wav")
    with open(cut, "r+b") as f:
        f.truncate(30)
    program = j.start()
    main = j.window(MAIN_TITLE)
    j.keys(main, "ctrl+o")
    dialog = j.window("Open")
    j.keys(dialog, "ctrl+a")
    j.type("/dev/null")
    j.keys(dialog, "Return")
    expect_lines(warning_lines(j, program), ["The file cannot be read.", "null: not a regular file"],
                 "/dev/null by the keys")
    j.click_control(program, "push button", "Add")
    dialog = j.window("Open")
    j.keys(dialog, "ctrl+a")
    j.type(cut)
    accept_by_click(j, program, "Open", "Open")
    seen = warning_lines(j, program)
    expect_lines(seen, ["This file format is not supported.", "cut.wav"], "a cut-off WAVE file by clicks")
    expect("The file cannot be read." not in seen, "a cut-off WAVE file is a format fault: %s" % seen)
    expect(program.names() == [], "nothing added: %s" % program.names())
    exit_by_menu(j, program)


@journey("add-shared-names")
def add_shared_names(j):
    """Two refused files of one name in two folders are told apart by their folders."""
    paths = []
    for folder in ("one", "two"):
        path = os.path.join(j.path(folder), "notes.mid")
        with open(path, "w") as f:
            f.write("not a song\n")
        paths.append(path)
    program = j.start(*paths)
    j.window(MAIN_TITLE)
    seen = warning_lines(j, program)
    expect_lines(seen, ["notes.mid (in %s)" % os.path.dirname(path) for path in paths], "two notes.mid")
    exit_by_menu(j, program)


@journey("unknown-option")
def unknown_option(j):
    """tonaro2 --bogus shows its usage on stderr and ends with a non-zero status, opening no window;
    after -- a file named like an option is added."""
    env = dict(j.env, DISPLAY=j.display)
    try:
        result = subprocess.run([PROGRAM, "--bogus"], env=env, cwd=j.root, capture_output=True, text=True, timeout=10)
    except subprocess.TimeoutExpired:
        raise Failed("tonaro2 --bogus ends at once; it still ran after 10 s with %d main windows"
                     % len(j.windows(MAIN_TITLE))) from None
    expect(result.returncode != 0, "a non-zero status for --bogus, got %s" % result.returncode)
    expect("--bogus" in result.stderr and "Usage: tonaro2" in result.stderr,
           "stderr names --bogus and shows the usage; it holds \"%s\"" % result.stderr.strip())
    expect(result.stdout == "", "nothing on stdout: \"%s\"" % result.stdout.strip())
    expect(not j.windows(MAIN_TITLE), "no window for --bogus")
    odd = j.copy(SONGS[0], "--odd.mid")
    program = j.start("--", os.path.basename(odd), cwd=j.root)
    j.window(MAIN_TITLE)
    program.wait_names(["--odd"])
    exit_by_menu(j, program)


def album(j):
    """A folder of songs two levels deep, with a text file and a link back up; the names it adds."""
    top = j.path("album")
    for relative, song in (("b/Deep.MID", SONGS[2]), ("a.mid", SONGS[0]), ("b/c.midi", SONGS[1])):
        target = os.path.join(top, relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        j.copy(song, target)
    with open(os.path.join(top, "notes.txt"), "w") as f:
        f.write("not a song\n")
    os.symlink(top, os.path.join(top, "b", "loop"))
    j.wave("album/b/tone.WAV")
    return top, ["a", "Deep", "c", "tone"]


@journey("add-folder-command-line")
def add_folder_command_line(j):
    """A folder on the command line adds the MIDI and WAVE files in and below it, by path."""
    top, names = album(j)
    program = j.start(top)
    j.window(MAIN_TITLE)
    program.wait_names(names)
    expect(not program.dialogs(), "no warnings for a folder of songs: %s" % program.dialogs())
    exit_by_menu(j, program)


@journey("add-folder-handover")
def add_folder_handover(j):
    """A folder handed to the running program by a second start joins its list."""
    top, names = album(j)
    first = j.start(SONGS[0])
    j.window(MAIN_TITLE)
    first.wait_names(["music001"])
    second = j.start(top)
    expect(second.wait_end(timeout=10) == 0, "the second start hands the folder over and ends with status 0")
    first.wait_names(["music001"] + names)
    exit_by_menu(j, first)


@journey("add-folder-by-menu")
def add_folder_by_menu(j):
    """File > Add Folder... by its keys and by clicks adds a folder's sound files."""
    top, names = album(j)
    program = j.start()
    main = j.window(MAIN_TITLE)
    j.keys(main, "ctrl+shift+o")
    dialog = j.window(FOLDER_DIALOG)
    j.keys(dialog, "ctrl+a")
    j.type(os.path.join(top, "b"))
    j.keys(dialog, "Return")
    program.wait_names(["Deep", "c", "tone"])
    menu(j, program, "File", "Add Folder...")
    dialog = j.window(FOLDER_DIALOG)
    j.keys(dialog, "ctrl+a")
    j.type(top)
    accept_by_click(j, program, FOLDER_DIALOG, "Choose")
    # The songs listed already are refused as such; the new one joins.
    expect_lines(warning_lines(j, program), ["The file is already in the list."], "the folder again")
    program.wait_names(["Deep", "c", "tone", "a"])
    exit_by_menu(j, program)

