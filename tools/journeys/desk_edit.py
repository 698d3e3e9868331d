"""The Edit menu as a desktop user expects it: checks by keys and by clicks, Undo and Redo of every
change to the list, and where the selection goes after a delete or a rename."""

import re

import pyatspi

from harness import *  # noqa: F401,F403
from harness import CLI, find_accessible, fresh, run
from registry import journey
from basics import DOUBLE_CLICK_GAP, menu

SIZE_COLUMN, VOLUME_COLUMN = 4, 5
BYTES = re.compile(r"^\s*([\d,.\u00a0\u202f ]+) byte")


def number(text):
    return int(re.sub(r"\D", "", text))


def status_total(program):
    """The checked total as the status bar shows it: the label reading "... byte"."""
    bar = program.find("status bar", within=program.window(MAIN_TITLE))

    def labels(node, found):
        fresh(node)
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            match = BYTES.match(child.name or "")
            if child.getRoleName() == "label" and match:
                found.append(number(match.group(1)))
            labels(child, found)
        return found

    totals = labels(bar, [])
    return totals[0] if totals else None


def checked_total(program):
    """The total the status bar should show: the sizes of the checked rows."""
    rows, checks = program.rows(), program.checked()
    return sum(number(row[SIZE_COLUMN]) for row, checked in zip(rows, checks) if checked)


def wait_checks(program, wanted):
    """Waits for the check boxes to read `wanted` and the status bar's total to follow them."""
    seen = []

    def probe():
        seen[:] = [program.checked(), status_total(program)]
        return seen[0] == wanted and seen[1] == checked_total(program)

    try:
        wait_for("the check boxes %s" % wanted, probe, timeout=5)
    except Failed:
        raise Failed("the check boxes %s with the total of their sizes; seen %s, total %s" %
                     (wanted, seen[0] if seen else "?", seen[1] if seen else "?")) from None


def selected(program):
    """The rows whose cells a screen reader reads as selected."""
    table = program.table()
    fresh(table)
    cells = table.queryTable()
    return [r for r in range(cells.nRows) if cells.getAccessibleAt(r, 0).getState().contains(pyatspi.STATE_SELECTED)]


def wait_selected(program, wanted, what):
    seen = []

    def probe():
        seen[:] = [selected(program)]
        return seen[0] == wanted

    try:
        wait_for(what, probe, timeout=5)
    except Failed:
        raise Failed("%s: the rows %s selected; seen %s" % (what, wanted, seen[0] if seen else "?")) from None


@journey("edit-check-keys")
def edit_check_keys(j):
    """Ctrl+Shift+K, Ctrl+K, Ctrl+Alt+Shift+K and Ctrl+Alt+K uncheck, check, uncheck all and check all."""
    program = j.start(*SONGS)
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001", "music002", "music003"])
    wait_checks(program, [True, True, True])
    j.click(program.cell_centre(0, 1))
    j.keys(main, "shift+Down", "ctrl+shift+k")
    wait_checks(program, [False, False, True])
    j.keys(main, "Up", "Down", "ctrl+k")
    wait_checks(program, [False, True, True])
    j.keys(main, "ctrl+alt+shift+k")
    wait_checks(program, [False, False, False])
    expect(status_total(program) == 0, "a total of 0 bytes with nothing checked")
    j.keys(main, "ctrl+alt+k")
    wait_checks(program, [True, True, True])
    # Space still plays.
    j.keys(main, "space")
    wait_for("Stop enabled by Space", lambda: program.find("push button", "Stop").getState().contains(
        pyatspi.STATE_SENSITIVE), timeout=5)
    exit_by_menu(j, program)


@journey("edit-check-menu")
def edit_check_menu(j):
    """Edit > Uncheck, Check, Uncheck All and Check All by mouse clicks, the total following."""
    program = j.start(*SONGS)
    program.wait_names(["music001", "music002", "music003"])
    j.click(program.cell_centre(1, 1))
    menu(j, program, "Edit", "Uncheck")
    wait_checks(program, [True, False, True])
    menu(j, program, "Edit", "Uncheck All")
    wait_checks(program, [False, False, False])
    menu(j, program, "Edit", "Check")
    wait_checks(program, [False, True, False])
    menu(j, program, "Edit", "Check All")
    wait_checks(program, [True, True, True])
    exit_by_menu(j, program)


@journey("edit-undo-delete")
def edit_undo_delete(j):
    """Ctrl+A and Del empty the list; Ctrl+Z brings every row back selected, Ctrl+Shift+Z and Ctrl+Y redo."""
    program = j.start(*SONGS)
    main = j.window(MAIN_TITLE)
    everything = program.wait_names(["music001", "music002", "music003"])
    j.click(program.cell_centre(0, 1))
    j.keys(main, "ctrl+a", "Delete")
    program.wait_names([])
    j.keys(main, "ctrl+z")
    program.wait_rows("every row back as it was", lambda rows: rows == everything)
    wait_selected(program, [0, 1, 2], "the rows put back")
    j.keys(main, "ctrl+shift+z")
    program.wait_names([])
    j.keys(main, "ctrl+z")
    program.wait_names(["music001", "music002", "music003"])
    j.keys(main, "ctrl+y")
    program.wait_names([])
    # By the mouse: the menu item names what it undoes.
    menu(j, program, "Edit", "Undo Delete")
    program.wait_names(["music001", "music002", "music003"])
    menu(j, program, "Edit", "Redo Delete")
    program.wait_names([])
    exit_by_menu(j, program)


@journey("edit-undo-rename-check")
def edit_undo_rename_check(j):
    """A rename and a check box click are undone by Ctrl+Z and by Edit > Undo, and redone."""
    program = j.start(*SONGS[:2])
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001", "music002"])
    j.click(program.cell_centre(0, 1))
    j.keys(main, "ctrl+r")
    j.type("Dawn")
    j.keys(main, "Return")
    program.wait_names(["Dawn", "music002"])
    j.keys(main, "ctrl+z")
    program.wait_names(["music001", "music002"])
    j.keys(main, "ctrl+shift+z")
    program.wait_names(["Dawn", "music002"])
    menu(j, program, "Edit", "Undo Rename")
    program.wait_names(["music001", "music002"])

    table = program.table()
    fresh(table)
    cell = table.queryTable().getAccessibleAt(1, 0)
    extents = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    time.sleep(DOUBLE_CLICK_GAP)
    j.click((extents.x + 10, extents.y + extents.height // 2))
    wait_checks(program, [True, False])
    j.keys(main, "ctrl+z")
    wait_checks(program, [True, True])
    j.keys(main, "ctrl+y")
    wait_checks(program, [True, False])
    menu(j, program, "Edit", "Undo Uncheck")
    wait_checks(program, [True, True])
    program.wait_names(["music001", "music002"])
    exit_by_menu(j, program)


@journey("edit-undo-volume")
def edit_undo_volume(j):
    """A volume adjustment's OK is undone by Ctrl+Z and redone by Ctrl+Shift+Z; Install writes the undone sound."""
    palm = j.palm_desktop()
    tone = j.wave("Tone.wav", rate=22050)
    program = j.start(tone)
    main = j.window(MAIN_TITLE)
    first = program.wait_rows("the Tone row", lambda rows: len(rows) == 1)[0]
    title = "Tone - Volume Conversion Control"
    j.click(program.cell_centre(0, 1))
    j.keys(main, "alt+e", "v")
    j.keys(j.window(title), "End")
    j.click_control(program, "push button", "OK", within=program.window(title))
    j.gone(title)
    program.wait_rows("+12 dB after OK", lambda rows: rows[0][VOLUME_COLUMN].strip() == "+12 dB", timeout=10)
    j.keys(main, "ctrl+z")
    program.wait_rows("the row as loaded after Undo", lambda rows: rows[0] == first, timeout=10)
    j.keys(main, "ctrl+shift+z")
    program.wait_rows("+12 dB after Redo", lambda rows: rows[0][VOLUME_COLUMN].strip() == "+12 dB", timeout=10)
    menu(j, program, "Edit", "Undo Adjust Volume")
    program.wait_rows("the row as loaded after Edit > Undo", lambda rows: rows[0] == first, timeout=10)

    # The installed database holds the sound as loaded: the command line's unadjusted conversion.
    j.keys(main, "ctrl+i")
    j.keys(j.window("Starting Installation"), "Return")
    j.keys(j.window("Installation completed"), "Return")
    program.wait_names([])
    installed = os.path.join(palm, "Me", "Install", "Tone.PDB")
    expect(os.path.exists(installed), "Tone.PDB installed")
    out = j.path("cli")
    run(CLI, "convert", "--output", out, tone)
    reference = os.path.join(out, "Tone.PDB")
    with open(installed, "rb") as a, open(reference, "rb") as b:
        mine, theirs = a.read(), b.read()
    # Apart from the database name (made unique by the time of writing) and the header's dates, the
    # bytes are the same.
    expect(len(mine) == len(theirs) and mine[32:36] == theirs[32:36] and mine[48:] == theirs[48:],
           "the installed sound equals the unadjusted conversion (%d and %d bytes)" % (len(mine), len(theirs)))
    exit_by_menu(j, program)


@journey("edit-selection")
def edit_selection(j):
    """After Del the next row is selected (the previous at the end); a renamed row stays selected."""
    program = j.start(*SONGS, j.copy(SONGS[0], "zzz.mid"))
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001", "music002", "music003", "zzz"])
    j.click(program.cell_centre(1, 1))
    j.keys(main, "Delete")
    program.wait_names(["music001", "music003", "zzz"])
    wait_selected(program, [1], "the row after the deleted one")
    j.keys(main, "Down", "Delete")
    program.wait_names(["music001", "music003"])
    wait_selected(program, [1], "the row before the deleted last one")
    # A renamed row keeps the selection.
    j.keys(main, "Up", "ctrl+r")
    j.type("Alpha")
    j.keys(main, "Return")
    program.wait_names(["Alpha", "music003"])
    wait_selected(program, [0], "the renamed row")
    j.keys(main, "Down", "ctrl+r")
    j.type("Beta")
    j.keys(main, "Return")
    program.wait_names(["Alpha", "Beta"])
    wait_selected(program, [1], "the renamed row")
    exit_by_menu(j, program)
