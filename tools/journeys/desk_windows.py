"""Windows as a desktop user expects them: places kept between runs, windows that fit a small
screen at twice the scale, a help window closed by its keys, a volume value that follows the slider."""

import re

import pyatspi

from harness import *  # noqa: F401,F403
from harness import centre, find_accessible, fresh, is_showing, run
from registry import journey

HELP_TITLE = "Tonaro 2 Help"
ABOUT_TITLE = "Tonaro 2 Version Information"
USERS_TITLE = "Starting Installation"
SAVE_TITLE = "Save Databases to Folder"
LARGE_SCREEN = (1280, 900)  # the screen that JOURNEYS_LARGE_SCREEN names


def frame_extents(j, title, display=None):
    """The X window of title with its window manager frame: (x, y, width, height)."""
    window = j.window(title, display)
    out = run("xwininfo", "-id", window, display=display or j.display)
    values = {key: int(value) for key, value in re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", out)}
    frame = run("xprop", "-id", window, "_NET_FRAME_EXTENTS", display=display or j.display, check=False)
    left, right, top, bottom = (list(map(int, re.findall(r"-?\d+", frame.split("=")[-1]))) + [0, 0, 0, 0])[:4] \
        if "=" in frame else (0, 0, 0, 0)
    return (values["Absolute upper-left X"] - left, values["Absolute upper-left Y"] - top,
            values["Width"] + left + right, values["Height"] + top + bottom)


def client_extents(j, title, display=None):
    out = run("xwininfo", "-id", j.window(title, display), display=display or j.display)
    values = dict(re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", out))
    return tuple(int(values[key]) for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def expect_on_screen(j, title, display, screen):
    x, y, width, height = frame_extents(j, title, display)
    expect(x >= 0 and y >= 0 and x + width <= screen[0] and y + height <= screen[1],
           "\"%s\" wholly on the %dx%d screen: it spans %d,%d to %d,%d"
           % (title, screen[0], screen[1], x, y, x + width, y + height))


def list_items(program, within):
    """The names of the file dialog's entries that show."""
    names = []

    def walk(accessible, depth=0):
        if accessible is None or depth > 25:
            return
        try:
            if accessible.getRoleName() in ("list item", "table cell", "tree item") and is_showing(accessible):
                names.append(accessible.name)
            for index in range(accessible.childCount):
                walk(accessible.getChildAtIndex(index), depth + 1)
        except Exception:
            return

    fresh(within)
    walk(within)
    return names


def chosen_user(program):
    combo = program.find("combo box", within=program.window(USERS_TITLE))
    fresh(combo)
    return combo.name


@journey("remembered-places")
def remembered_places(j):
    """Size and place of the window, the Add and Save folders and the user are kept for the next run."""
    palm = j.palm_desktop(users=("Ann", "Zed"))
    songs = j.path("songs")
    song = j.copy(SONGS[0], "songs/Remembered.mid")
    card = j.path("card")
    program = j.start()
    main = j.window(MAIN_TITLE)
    first = client_extents(j, MAIN_TITLE)
    # Smaller than the first size, and away from the centre, as a person drags it.
    wanted = (first[2] * 2 // 3, first[3])
    run("xdotool", "windowsize", "--sync", main, str(wanted[0]), str(wanted[1]), display=j.display, check=False)
    run("xdotool", "windowmove", "--sync", main, "40", "60", display=j.display, check=False)
    time.sleep(0.5)
    placed = client_extents(j, MAIN_TITLE)
    expect(placed[2:] == wanted, "the window takes the size %s, well below its first %s: it has %s"
           % (wanted, first[2:], placed[2:]))
    # Add by the keys, from the songs folder.
    j.keys(main, "ctrl+o")
    dialog = j.window("Open")
    j.keys(dialog, "ctrl+a")
    j.type(song)
    j.keys(dialog, "Return")
    program.wait_names(["Remembered"])
    # Save to the card folder, by the menu's keys.
    j.keys(main, "alt+f", "s")
    dialog = j.window(SAVE_TITLE)
    j.keys(dialog, "ctrl+a")
    j.type(card)
    j.keys(dialog, "Return")
    j.keys(j.window("Databases saved"), "Return")
    j.gone("Databases saved")
    # Install for the second user, chosen by a click in the list.
    j.keys(main, "ctrl+i")
    users = program.window(USERS_TITLE)
    j.keys(j.window(USERS_TITLE), "End")
    wait_for("Zed chosen", lambda: chosen_user(program) == "Zed", timeout=5)
    j.click_control(program, "push button", "Execute", within=users)
    j.keys(j.window("Installation completed"), "Return")
    j.gone("Installation completed")
    expect(databases(os.path.join(palm, "Zed", "Install")) == ["Remembered.PDB"], "installed for Zed")
    exit_by_menu(j, program)

    program = j.start()
    j.window(MAIN_TITLE)
    again = client_extents(j, MAIN_TITLE)
    expect(again == placed, "the window opens where it was left, %s: it opens at %s" % (placed, again))
    main = j.window(MAIN_TITLE)
    j.keys(main, "ctrl+o")
    dialog = program.window("Open")
    wait_for("the Add dialog in %s, showing Remembered.mid" % songs,
             lambda: "Remembered.mid" in list_items(program, dialog), timeout=10)
    j.keys(j.window("Open"), "Escape")
    j.gone("Open")
    j.start(song)  # handed over, so that Save and Install have a row
    program.wait_names(["Remembered"])
    j.keys(main, "alt+f", "s")
    dialog = program.window(SAVE_TITLE)
    look_in = program.find("combo box", within=dialog)
    fresh(look_in)
    expect(look_in.name == card, "the Save dialog in %s: it looks in \"%s\"" % (card, look_in.name))
    j.keys(j.window(SAVE_TITLE), "Escape")
    j.gone(SAVE_TITLE)
    j.keys(main, "ctrl+i")
    program.window(USERS_TITLE)
    expect(chosen_user(program) == "Zed", "Zed offered again; the dialog offers %s" % chosen_user(program))
    j.keys(j.window(USERS_TITLE), "Escape")
    j.gone(USERS_TITLE)
    exit_by_menu(j, program)


@journey("windows-fit-at-2x")
def windows_fit_at_2x(j):
    """At QT_SCALE_FACTOR=2 on a 1280x900 screen every window opens wholly on it."""
    display = os.environ.get("JOURNEYS_LARGE_SCREEN")
    expect(display, "journeys.sh names a 1280x900 screen in JOURNEYS_LARGE_SCREEN")
    j.env["QT_SCALE_FACTOR"] = "2"
    j.palm_desktop()
    tone = j.wave("Tone.wav", rate=44100, seconds=1)
    notes = os.path.join(j.root, "notes.mid")
    with open(notes, "w") as f:
        f.write("not a song\n")
    program = j.start(tone, SONGS[0], notes, display=display)
    j.window(MAIN_TITLE, display)
    expect_on_screen(j, "Warning", display, LARGE_SCREEN)
    j.keys(j.window("Warning", display), "Return", display=display)
    j.gone("Warning", display)
    program.wait_names(["Tone", "music001"])
    expect_on_screen(j, MAIN_TITLE, display, LARGE_SCREEN)
    main = j.window(MAIN_TITLE, display)
    windows = (
        (("Home", "alt+e", "s"), "Tone - Adjust Sampling Rate"),
        (("Home", "alt+e", "v"), "Tone - Volume Conversion Control"),
        (("ctrl+i",), USERS_TITLE),
        (("alt+h", "a"), ABOUT_TITLE),
        (("F1",), HELP_TITLE),
    )
    for keys, title in windows:
        j.keys(main, *keys, display=display)
        j.window(title, display)
        time.sleep(0.3)
        expect_on_screen(j, title, display, LARGE_SCREEN)
        j.keys(j.window(title, display), "Escape", display=display)
        j.gone(title, display)
    exit_by_menu_on(j, program, display)


def exit_by_menu_on(j, program, display):
    j.keys(j.window(MAIN_TITLE, display), "alt+f", "x", display=display)
    expect(program.wait_end() == 0, "status 0 after File > Exit")


@journey("help-closes-by-keys")
def help_closes_by_keys(j):
    """The help window, opened by F1 and by the menu, closes with Escape and with Ctrl+W."""
    program = j.start(SONGS[0])
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001"])
    for opening, closing in ((("F1",), "Escape"), (None, "ctrl+w")):
        if opening:
            j.keys(main, *opening)
        else:
            j.click_control(program, "menu item", "Help", within=program.find("menu bar"))
            j.click_control(program, "menu item", "Help...")
        help_window = j.window(HELP_TITLE)
        expect_on_screen(j, HELP_TITLE, None, (1280, 800))
        j.keys(help_window, closing)
        j.gone(HELP_TITLE)
    expect(program.running(), "the program lives on after its help window closed")
    exit_by_menu(j, program)


def volume_value(program, dialog):
    """The text of the label described as the converted volume."""
    found = []

    def walk(accessible, depth=0):
        if accessible is None or depth > 10 or found:
            return
        if accessible.getRoleName() == "label" and accessible.description == "Converted Volume":
            found.append(accessible.name)
            return
        for index in range(accessible.childCount):
            walk(accessible.getChildAtIndex(index), depth + 1)

    fresh(dialog)
    walk(dialog)
    return found[0] if found else None


@journey("volume-value-follows")
def volume_value_follows(j):
    """The volume dialog shows the value of every slider position, by keys and by clicks; OK applies it."""
    tone = j.wave("Tone.wav")
    program = j.start(tone, SONGS[0])
    main = j.window(MAIN_TITLE)
    program.wait_names(["Tone", "music001"])
    title = "Tone - Volume Conversion Control"
    j.click(program.cell_centre(0, 1))
    j.keys(main, "alt+e", "v")
    dialog = program.window(title)
    window = j.window(title)
    for key, value in (("Right", "+1dB"), ("Right", "+2dB"), ("Left", "+1dB"), ("Home", "-12dB"), ("End", "+12dB"),
                       ("Page_Down", "+8dB")):
        j.keys(window, key)
        wait_for("the value %s after %s" % (value, key), lambda: volume_value(program, dialog) == value, timeout=5)
    # A click on the groove left of the handle moves it a page down.
    slider = program.find("slider", within=dialog)
    extents = slider.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    j.click((extents.x + 4, extents.y + extents.height // 3))
    wait_for("the value +4dB after a click left of the handle", lambda: volume_value(program, dialog) == "+4dB",
             timeout=5)
    j.click_control(program, "push button", "OK", within=dialog)
    j.gone(title)
    program.wait_rows("+4 dB applied", lambda rows: rows[0][5].strip() == "+4 dB", timeout=10)
    j.click(program.cell_centre(1, 1))
    j.keys(main, "alt+e", "v")
    midi_title = "music001 - Volume Conversion Control"
    dialog = program.window(midi_title)
    start = volume_value(program, dialog)
    expect(start.isdigit(), "a MIDI volume from 0 to 127: %s" % start)
    j.keys(j.window(midi_title), "Left")
    wait_for("the value %d after Left" % (int(start) - 1),
             lambda: volume_value(program, dialog) == str(int(start) - 1), timeout=5)
    j.keys(j.window(midi_title), "Escape")
    j.gone(midi_title)
    exit_by_menu(j, program)
