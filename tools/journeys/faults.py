"""Journeys that showed faults once: each holds what a person expects where the program failed."""

import filecmp
import shutil
import subprocess

import pyatspi

from harness import *  # noqa: F401,F403
from harness import fresh
from basics import menu
from registry import journey

QUESTION_WAIT = 3.0  # how long a window may take to show work it must not do


def no_other_window(j, program, titles):
    """Failed when a window of the program other than titles is open (a dialog that should not be)."""
    app = program.app()
    for index in range(app.childCount):
        child = app.getChildAtIndex(index)
        if child is not None and child.name not in titles and child.getState().contains(pyatspi.STATE_SHOWING):
            raise Failed("no window but %s; \"%s\" is open" % (titles, child.name))


def stays(what, probe, seconds=QUESTION_WAIT):
    """Failed as soon as probe() is false within seconds: a change that must not happen."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not probe():
            raise Failed(what)
        time.sleep(0.1)


@journey("rename-typing")
def rename_typing(j):
    try:
        rename_typing_steps(j)
    except Failed as failure:
        if j.windows("Open"):
            raise Failed("%s; instead the Add button's file dialog opened" % failure) from None
        raise


def rename_typing_steps(j):
    """(fault 1) Ctrl+R and the Rename button take the typing at once; Escape cancels."""
    program = j.start(SONGS[0])
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001"])
    wait_for("the add run to end", program.idle)
    j.keys(main, "Home", "ctrl+r")
    j.type("Dawn")
    j.keys(main, "Return")
    program.wait_names(["Dawn"], timeout=5)
    no_other_window(j, program, [MAIN_TITLE])
    # Ctrl+R while a button (Add) has the focus.
    j.keys(main, "Tab", "ctrl+r")
    j.type("Day")
    j.keys(main, "Return")
    program.wait_names(["Day"], timeout=5)
    no_other_window(j, program, [MAIN_TITLE])
    # The Add button has the focus, then a click on Rename.
    j.keys(main, "Tab")
    j.click_control(program, "push button", "Rename")
    j.type("Dusk")
    j.keys(main, "Return")
    program.wait_names(["Dusk"], timeout=5)
    no_other_window(j, program, [MAIN_TITLE])
    # Edit > Rename by the mouse.
    menu(j, program, "Edit", "Rename")
    j.type("Dusk2")
    j.keys(main, "Return")
    program.wait_names(["Dusk2"], timeout=5)
    no_other_window(j, program, [MAIN_TITLE])
    # Escape cancels: the name stays, and the next rename starts afresh.
    j.keys(main, "ctrl+r")
    j.type("Noon")
    j.keys(main, "Escape")
    stays("Escape keeps the name Dusk2", lambda: program.names() == ["Dusk2"], seconds=1)
    j.keys(main, "ctrl+r")
    j.type("Night")
    j.keys(main, "Return")
    program.wait_names(["Night"], timeout=5)
    exit_by_menu(j, program)


def signal_ends(j, signals):
    """The status after signals sent at once to a running program."""
    program = j.start(SONGS[0])
    j.window(MAIN_TITLE)
    program.wait_names(["music001"])
    for number in signals:
        program.signal(number)
    return program.wait_end(timeout=5)


@journey("signals")
def signals(j):
    """(fault 2) SIGINT and SIGTERM end the program with status 0; a second signal ends it at once."""
    for number in (signal.SIGINT, signal.SIGTERM):
        status = signal_ends(j, [number])
        expect(status == 0, "status 0 after %s, got %s" % (signal.Signals(number).name, status))
    # The second signal ends it without the orderly close: its status may say so, as a shell's does.
    # Signals pending together are delivered lowest number first, so either may be the second.
    status = signal_ends(j, [signal.SIGTERM, signal.SIGINT])
    expect(status in (0, 128 + signal.SIGINT, 128 + signal.SIGTERM, -signal.SIGINT, -signal.SIGTERM),
           "status 0 or that of SIGINT or SIGTERM after both at once, got %s" % status)


@journey("exit-with-help-open")
def exit_with_help_open(j):
    """File > Exit with the help window open ends the program, help window included."""
    program = j.start(SONGS[0])
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001"])
    j.keys(main, "F1")
    j.window("Tonaro 2 Help")
    j.keys(main, "alt+f", "x")
    try:
        status = program.wait_end(timeout=5)
    except Failed:
        raise Failed("the program ends on File > Exit; it runs on with %d help window(s) and %d main windows"
                     % (len(j.windows("Tonaro 2 Help")), len(j.windows(MAIN_TITLE)))) from None
    expect(status == 0, "status 0 after File > Exit, got %s" % status)


@journey("other-display")
def other_display(j):
    """(fault 3) A start with a file on another display opens its own window there."""
    first = j.start(SONGS[0])
    j.window(MAIN_TITLE)
    first.wait_names(["music001"])
    second = j.start(SONGS[1], display=j.display2)
    try:
        j.window(MAIN_TITLE, display=j.display2, timeout=10)
    except Failed:
        raise Failed("a window on %s for a start there; the start ended with %s and the window on %s lists %s"
                     % (j.display2, second.process.poll(), j.display, first.names())) from None
    second.wait_names(["music002"])
    expect(first.names() == ["music001"], "the first window still lists only music001: %s" % first.names())
    for program in (first, second):
        exit_by_menu_on(j, program)


def exit_by_menu_on(j, program):
    main = j.window(MAIN_TITLE, display=program.display)
    j.keys(main, "alt+f", "x", display=program.display)
    expect(program.wait_end() == 0, "status 0 on exit")


@journey("raise-running")
def raise_running(j):
    """(fault 3) A start without files on the same display raises the running window."""
    first = j.start(SONGS[0])
    main = j.window(MAIN_TITLE)
    first.wait_names(["music001"])
    # Another window in front: the help window.
    j.keys(main, "F1")
    j.window("Tonaro 2 Help")
    wait_for("the help window in front", lambda: j.focused_title() == "Tonaro 2 Help")
    second = j.start()
    try:
        status = second.wait_end(timeout=10)
    except Failed:
        raise Failed("the start without files ends at once; it still runs, with %d main windows open"
                     % len(j.windows(MAIN_TITLE))) from None
    expect(status == 0, "the second start ends with status 0, got %s" % status)
    expect(len(j.windows(MAIN_TITLE)) == 1, "one main window, found %d" % len(j.windows(MAIN_TITLE)))
    wait_for("the running main window in front", lambda: j.focused_title() == MAIN_TITLE, timeout=5)
    j.keys(j.window("Tonaro 2 Help"), "alt+F4")
    j.gone("Tonaro 2 Help")
    exit_by_menu(j, first)


@journey("start-race")
def start_race(j):
    """(fault 3) Two starts at the same moment end with one window holding both files (three rounds)."""
    for round in range(3):
        first = j.start(SONGS[0])
        second = j.start(SONGS[1])
        ended = wait_for("one of two starts at the same moment to hand over and end (round %d)" % (round + 1),
                         lambda: [p for p in (first, second) if not p.running()], timeout=15)
        survivor = second if ended[0] is first else first
        expect(ended[0].process.returncode == 0, "the handing start ends with status 0")
        survivor.wait_rows("both songs in one window",
                           lambda rows: sorted(r[0] for r in rows) == ["music001", "music002"])
        expect(len(j.windows(MAIN_TITLE)) == 1, "one main window, found %d" % len(j.windows(MAIN_TITLE)))
        exit_by_menu(j, survivor)


def choose_folder(j, title, folder):
    dialog = j.window(title)
    j.keys(dialog, "ctrl+a")
    j.type(folder)
    j.keys(dialog, "Return")


@journey("save-asks-replace")
def save_asks_replace(j):
    """(fault 4) Save Databases to Folder asks before replacing Morning.PDB; Escape keeps it."""
    folder = j.path("card")
    old = os.path.join(folder, "Morning.PDB")
    with open(old, "wb") as f:
        f.write(b"the user's own Morning database")
    keep = j.path("keep") + "/Morning.PDB"
    shutil.copyfile(old, keep)
    program = j.start(j.copy(SONGS[0], "Morning.mid"))
    main = j.window(MAIN_TITLE)
    program.wait_names(["Morning"])
    j.keys(main, "alt+f", "s")
    choose_folder(j, "Save Databases to Folder", folder)

    shown = wait_for("a window after the folder was chosen",
                     lambda: [t for t in program.dialogs() if t not in ("Save Databases to Folder", "Saving...")])
    saved = ["Databases saved"]
    expect(shown != saved or filecmp.cmp(old, keep, shallow=False),
           "a question before Morning.PDB is replaced; it was replaced silently")
    expect(shown != saved, "a question before Morning.PDB is replaced; %s came" % shown)
    j.press("Escape")

    # Whatever follows the answer (a note that nothing was saved) closes with Escape too.
    def no_dialog():
        if not program.dialogs():
            return True
        j.press("Escape")
        return False

    wait_for("every dialog closed", no_dialog, timeout=10, interval=0.5)
    expect(filecmp.cmp(old, keep, shallow=False), "Morning.PDB keeps its old bytes after the question was cancelled")
    exit_by_menu(j, program)


def install_with_keys(j, program, main, user_keys=()):
    """Ctrl+I, the user (keys), Execute by Return; the completion or warning window's title."""
    j.keys(main, "ctrl+i")
    users = j.window("Starting Installation")
    j.keys(users, *user_keys, "Return")
    return wait_for("the end of the installation",
                    lambda: next((t for t in ("Installation completed", "Warning") if j.windows(t)), None))


@journey("jpilot-reinstall-fails")
def jpilot_reinstall_fails(j):
    """(fault 4) A failed J-Pilot re-install keeps the earlier Tonaro2/music004.PDB."""
    jpilot = j.jpilot()
    song = j.copy(SONGS[0], "music004.mid")
    program = j.start(song)
    main = j.window(MAIN_TITLE)
    program.wait_names(["music004"])
    expect(install_with_keys(j, program, main) == "Installation completed", "the first install completes")
    j.keys(j.window("Installation completed"), "Return")
    database = os.path.join(jpilot, "Tonaro2", "music004.PDB")
    info(database)
    listing = os.path.join(jpilot, "jpilot.install")
    expect(database in open(listing).read(), "jpilot.install names %s" % database)
    # jpilot.install cannot be written, even by root.
    if subprocess.run(["chattr", "+i", listing], capture_output=True).returncode != 0:
        os.remove(listing)
        os.mkdir(listing)
    j.start(song)  # handed to the running window
    program.wait_names(["music004"])
    expect(install_with_keys(j, program, main) == "Warning", "a warning when jpilot.install cannot be written")
    j.keys(j.window("Warning"), "Return")
    j.gone("Warning")
    expect(os.path.exists(database), "the earlier %s is still there" % database)
    info(database)
    exit_by_menu(j, program)


@journey("handover-during-dialog")
def handover_during_dialog(j):
    """(fault 6) Files handed over while a modal dialog (About, the file dialog) is open wait for it to close."""
    program = j.start(SONGS[0])
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001"])
    listed = ["music001"]
    for song, opening, title in ((SONGS[1], ("alt+h", "a"), "Tonaro 2 Version Information"),
                                 (SONGS[2], ("ctrl+o",), "Open")):
        j.keys(main, *opening)
        dialog = j.window(title)
        handing = j.start(song)
        expect(handing.wait_end() == 0, "the second start hands its file over and ends with status 0")
        name = os.path.splitext(os.path.basename(song))[0]
        stays("%s is not added while \"%s\" is open" % (name, title), lambda: program.names() == listed)
        j.keys(dialog, "Escape")
        j.gone(title)
        listed = listed + [name]
        program.wait_names(listed)
    exit_by_menu(j, program)


@journey("case-different-files")
def case_different_files(j):
    """(fault 7) SONG.MID and song.mid, two files, are both added."""
    upper = j.copy(SONGS[0], "SONG.MID")
    lower = j.copy(SONGS[1], "song.mid")
    program = j.start(upper, lower)
    j.window(MAIN_TITLE)

    def settled():
        if j.windows("Warning"):
            raise Failed("both files listed; a warning refused one: %s" % program.names())
        return len(program.rows()) == 2

    wait_for("two rows", settled)
    exit_by_menu(j, program)


@journey("debug-dump-folder")
def debug_dump_folder(j):
    """(fault 8) With DebugMode=1 the dump goes under the user's data folder, not the current one."""
    j.settings("[Settings]\nDebugMode=1\n")
    elsewhere = j.path("elsewhere")
    program = j.start(SONGS[0], cwd=elsewhere)
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001"])
    j.keys(main, "ctrl+i")
    done = j.window("Installation completed")
    j.keys(done, "Return")
    # The dump holds each entry's sound as it would be installed: the song as a MIDI file.
    dumped = [os.path.join(d, f) for d, _, files in os.walk(j.data) for f in files]
    stray = os.path.join(elsewhere, "DebugFileDump")
    expect(not os.path.exists(stray), "nothing dumped in the current folder; found %s" % stray)
    expect(dumped, "a dumped song under %s" % j.data)
    with open(dumped[0], "rb") as f:
        expect(f.read(4) == b"MThd", "%s holds a MIDI file" % dumped[0])
    exit_by_menu(j, program)
    # A data folder that cannot be made (a file stands in its way) is reported, not ignored.
    os.rename(j.data, j.data + ".kept")
    with open(j.data, "w") as f:
        f.write("in the way\n")
    program = j.start(SONGS[0], cwd=elsewhere)
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001"])
    j.keys(main, "ctrl+i")
    shown = wait_for("a window after Ctrl+I", lambda: [t for t in program.dialogs() if t != "Installing..."])
    expect(shown != ["Installation completed"], "a message that the dump folder cannot be made; \"%s\" came" % shown)
    j.press("Return")
    program.wait_names(["music001"])
    exit_by_menu(j, program)


@journey("add-dialog-fresh-home")
def add_dialog_fresh_home(j):
    """In a home without Documents, Ctrl+O opens the file dialog with an empty file name."""
    program = j.start()
    main = j.window(MAIN_TITLE)
    j.keys(main, "ctrl+o")
    dialog = program.window("Open")
    name = program.find("text", "File name:", within=dialog)
    fresh(name)
    typed = name.queryText().getText(0, -1)
    expect(typed == "", "an empty file name; the dialog offers \"%s\" (the missing Documents folder)" % typed)
    j.keys(j.window("Open"), "Escape")
    j.gone("Open")
    exit_by_menu(j, program)
