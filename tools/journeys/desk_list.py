"""The list as a person reads it: names shown whole, the last column to the window's edge, the sort
arrow, grouped sizes, the rename editor's limit, the taken name named, columns kept between runs."""

import re

import pyatspi

from harness import *  # noqa: F401,F403
from harness import fresh, run
from basics import DOUBLE_CLICK_GAP
from registry import journey

LONG_NAME = "An evening song by the sea"  # 26 characters
PIXELS_PER_CHARACTER = 5  # well below the default font's average, above an elided name's share


def extents(accessible):
    fresh(accessible)
    return accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def heading(program, column):
    table = program.table()
    fresh(table)
    return table.queryTable().getColumnHeader(column)


def heading_width(program, column):
    return extents(heading(program, column)).width


def sort_mark(program, column):
    """What a screen reader tells of a heading's sort arrow."""
    found = heading(program, column)
    fresh(found)
    return found.description


def window_texts(program, title):
    """Every label's text in the window titled title."""
    found = []

    def walk(accessible, depth):
        if accessible is None or depth > 20:
            return
        try:
            if accessible.getRoleName() == "label":
                found.append(accessible.name or accessible.queryText().getText(0, -1))
            for index in range(accessible.childCount):
                walk(accessible.getChildAtIndex(index), depth + 1)
        except Exception:
            return

    walk(program.window(title), 0)
    return found


def wait_width(program, column, test, what):
    seen = []

    def probe():
        seen[:] = [heading_width(program, column)]
        return test(seen[0])

    try:
        return wait_for(what, probe, timeout=5) and seen[0]
    except Failed:
        raise Failed("%s; the column is %s px wide" % (what, seen[0] if seen else "?")) from None


@journey("list-name-fit")
def list_name_fit(j):
    """The Name column widens to show a long name whole, added by keys or renamed by clicks."""
    program = j.start(j.wave("Ab.wav"), j.wave("Mid length.wav"))
    main = j.window(MAIN_TITLE)
    program.wait_names(["Ab", "Mid length"])
    needed = len(LONG_NAME) * PIXELS_PER_CHARACTER
    expect(heading_width(program, 0) < needed, "short names leave the Name column narrow")
    long_wave = j.wave("%s.wav" % LONG_NAME)
    j.keys(main, "ctrl+o")
    dialog = j.window("Open")
    j.keys(dialog, "ctrl+a")
    j.type(long_wave)
    j.keys(dialog, "Return")
    program.wait_names(["Ab", "Mid length", LONG_NAME])
    wait_width(program, 0, lambda width: width >= needed,
               "the Name column %d px or wider for \"%s\"" % (needed, LONG_NAME))
    # By clicks: a rename to a longer name widens it further.
    before = heading_width(program, 0)
    j.click(program.cell_centre(0))
    time.sleep(DOUBLE_CLICK_GAP)
    j.click(program.cell_centre(0))
    time.sleep(DOUBLE_CLICK_GAP)
    j.type(LONG_NAME + " late")
    j.keys(main, "Return")
    program.wait_names([LONG_NAME + " late", "Mid length", LONG_NAME])
    wait_width(program, 0, lambda width: width > before, "a wider Name column for the longer name")
    exit_by_menu(j, program)


@journey("list-last-column")
def list_last_column(j):
    """The last column reaches the list's right edge, also after the window grew."""
    program = j.start(SONGS[0])
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001"])

    def gap():
        table = extents(program.table())
        last = extents(heading(program, 5))
        return table.x + table.width - (last.x + last.width)

    expect(abs(gap()) <= 4, "the last column ends at the list's edge: %d px short" % gap())
    run("xdotool", "windowsize", "--sync", main, "1100", "500", display=j.display)
    try:
        wait_for("the last column to follow the window", lambda: abs(gap()) <= 4, timeout=5)
    except Failed:
        raise Failed("the last column ends %d px short of the list's edge after the window grew" % gap()) from None
    exit_by_menu(j, program)


@journey("list-sort-arrow")
def list_sort_arrow(j):
    """A click on a heading shows its sort arrow, ascending then descending, told to a screen reader."""
    program = j.start(SONGS[2], SONGS[0], SONGS[1])
    j.window(MAIN_TITLE)
    program.wait_names(["music003", "music001", "music002"])
    expect(not sort_mark(program, 0), "no sort arrow before a sort: \"%s\"" % sort_mark(program, 0))
    j.click(centre(heading(program, 0)))
    program.wait_names(["music001", "music002", "music003"])
    expect(sort_mark(program, 0) == "Sorted ascending", "Name sorted ascending: \"%s\"" % sort_mark(program, 0))
    time.sleep(DOUBLE_CLICK_GAP)
    j.click(centre(heading(program, 0)))
    program.wait_names(["music003", "music002", "music001"])
    expect(sort_mark(program, 0) == "Sorted descending", "Name sorted descending: \"%s\"" % sort_mark(program, 0))
    time.sleep(DOUBLE_CLICK_GAP)
    j.click(centre(heading(program, 3)))
    expect(sort_mark(program, 3) == "Sorted ascending" and not sort_mark(program, 0),
           "the arrow moved to Play Time: \"%s\", Name \"%s\"" % (sort_mark(program, 3), sort_mark(program, 0)))
    exit_by_menu(j, program)


@journey("list-numbers")
def list_numbers(j):
    """Sizes read with the locale's thousands separator and word: 63.967 Byte in German; the C
    locale keeps 63967 byte."""
    # File > Exit by its Alt letters in the desktop's language.
    for lang, separator, unit, exit_keys in (("de_DE.UTF-8", ".", "Byte", ("alt+d", "b")),
                                             ("C.UTF-8", "", "byte", ("alt+f", "x"))):
        j.env.update(LANG=lang, LC_ALL=lang)
        program = j.start(SONGS[0])
        j.window(MAIN_TITLE)
        rows = program.wait_rows("a row", lambda rows: len(rows) == 1)
        wanted = r"^ \d{2}%s\d{3} %s$" % (re.escape(separator), unit)
        expect(re.match(wanted, rows[0][4]), "the size \"%s\" under %s" % (rows[0][4], lang))
        j.keys(j.window(MAIN_TITLE), *exit_keys)
        expect(program.wait_end() == 0, "status 0 after File > Exit under %s" % lang)


@journey("list-rename-bytes")
def list_rename_bytes(j):
    """40 characters typed in the rename editor, by keys or after clicks, leave 31 before Return."""
    # The editor is no child of the list for a screen reader; what it held shows in the name that
    # Backspace and one more letter leave: 30 typed characters and that letter.
    typed = "0123456789" * 4
    program = j.start(SONGS[0], SONGS[1])
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001", "music002"])
    wait_for("the add run to end", program.idle)
    j.keys(main, "Home", "ctrl+r")
    j.type(typed)
    j.keys(main, "BackSpace")
    j.type("X")
    j.keys(main, "Return")
    program.wait_names([typed[:30] + "X", "music002"], timeout=5)
    j.click(program.cell_centre(1))
    time.sleep(DOUBLE_CLICK_GAP)
    j.click(program.cell_centre(1))
    time.sleep(DOUBLE_CLICK_GAP)
    j.type(typed)
    j.keys(main, "BackSpace")
    j.type("Y")
    j.keys(main, "Return")
    program.wait_names([typed[:30] + "X", typed[:30] + "Y"], timeout=5)
    exit_by_menu(j, program)


@journey("list-taken-name")
def list_taken_name(j):
    """A rename to a name another entry has warns with that name."""
    program = j.start(SONGS[0], SONGS[1])
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001", "music002"])
    wait_for("the add run to end", program.idle)
    j.keys(main, "Home", "ctrl+r")
    j.type("music002")
    j.keys(main, "Return")
    texts = wait_for("the warning's text", lambda: window_texts(program, "Warning"), timeout=5)
    expect(any("\u201cmusic002\u201d" in text for text in texts), "the warning names \u201cmusic002\u201d: %s" % texts)
    j.keys(j.window("Warning"), "Return")
    j.gone("Warning")
    j.keys(main, "Escape")
    program.wait_names(["music001", "music002"])
    exit_by_menu(j, program)


@journey("list-columns-kept")
def list_columns_kept(j):
    """A Name column dragged wider and a descending sort by Play Time hold in the next run."""
    program = j.start(*SONGS)
    j.window(MAIN_TITLE)
    program.wait_names(["music001", "music002", "music003"])
    name = extents(heading(program, 0))
    edge_x, edge_y = name.x + name.width - 1, name.y + name.height // 2
    run("xdotool", "mousemove", str(edge_x), str(edge_y), "mousedown", "1", "mousemove", str(edge_x + 20), str(edge_y),
        "mousemove", str(edge_x + 70), str(edge_y), "mouseup", "1", display=j.display)
    dragged = wait_width(program, 0, lambda width: width >= name.width + 60, "the Name column dragged 70 px wider")
    time.sleep(DOUBLE_CLICK_GAP)
    j.click(centre(heading(program, 3)))
    time.sleep(DOUBLE_CLICK_GAP)
    j.click(centre(heading(program, 3)))
    times = [row[3] for row in program.rows()]
    expect(times == sorted(times, reverse=True), "Play Time descending: %s" % times)
    exit_by_menu(j, program)

    program = j.start(*SONGS)
    j.window(MAIN_TITLE)
    program.wait_names(["music001", "music002", "music003"])
    expect(abs(heading_width(program, 0) - dragged) <= 1,
           "the Name column kept %d px: %d" % (dragged, heading_width(program, 0)))
    expect(sort_mark(program, 3) == "Sorted descending",
           "Play Time still sorted descending: \"%s\"" % sort_mark(program, 3))
    # The column's turn goes on where it stopped: the next click sorts ascending.
    j.click(centre(heading(program, 3)))
    rows = program.wait_rows("Play Time ascending", lambda rows: [r[3] for r in rows] == sorted(r[3] for r in rows))
    expect(len(rows) == 3, "three rows: %s" % rows)
    exit_by_menu(j, program)
