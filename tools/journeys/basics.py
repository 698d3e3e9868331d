"""Each command of the window, once by the keyboard and once by the mouse where both exist."""

import time

import pyatspi

from harness import *  # noqa: F401,F403
from harness import centre, find_accessible, fresh
from registry import journey

HELP_TITLE = "Tonaro 2 Help"
ABOUT_TITLE = "Tonaro 2 Version Information"
CONTEXT_MENU_TOP, CONTEXT_MENU_ITEM = 4, 22  # pixels of the Fusion style's menus at the default font
DOUBLE_CLICK_GAP = 0.7  # longer than the double-click interval: two clicks, not a double click


def accept_by_click(j, program, title, button):
    """Clicks a file dialog's button until the dialog is gone: the first click may only close the
    path completer's list."""
    for _ in range(3):
        j.click_control(program, "push button", button, within=program.window(title))
        try:
            j.gone(title, timeout=3)
            return
        except Failed:
            pass


def menu(j, program, *path):
    """Opens menus and chooses the last item by mouse clicks on their accessible extents."""
    *menus, item = path
    for name in menus:
        j.click_control(program, "menu item", name, within=program.find("menu bar"))
    j.click_control(program, "menu item", item)


def sensitive(program, name):
    button = program.find("push button", name)
    fresh(button)
    return button.getState().contains(pyatspi.STATE_SENSITIVE)


def wait_sensitive(program, name, wanted, timeout=10):
    wait_for("the %s button %s" % (name, "enabled" if wanted else "disabled"),
             lambda: sensitive(program, name) == wanted, timeout)


def help_heading(program):
    """The first line the help window shows."""
    window = program.window(HELP_TITLE)
    fresh(window)
    # The page is the one read-only text of the window; Qt gives it the role label.
    for role in ("text", "label", "document text"):
        browser = find_accessible(window, role)
        if browser is not None:
            fresh(browser)
            text = browser.queryText().getText(0, -1).strip()
            if text:
                return text.split("\n")[0].strip()
    return ""


def wait_help(program, heading):
    seen = []

    def probe():
        seen[:] = [help_heading(program)]
        return seen[0] == heading

    try:
        wait_for("the help page \"%s\"" % heading, probe, timeout=10)
    except Failed:
        raise Failed("the help page \"%s\"; it shows \"%s\"" % (heading, seen[0] if seen else "")) from None


@journey("start-warn-exit")
def start_warn_exit(j):
    """Two songs and a text file: a warning that Return closes, two rows; File > Exit by mouse."""
    notes = os.path.join(j.root, "notes.mid")
    with open(notes, "w") as f:
        f.write("not a song\n")
    program = j.start(*SONGS[:2], notes)
    j.window(MAIN_TITLE)
    j.keys(j.window("Warning"), "Return")
    j.gone("Warning")
    program.wait_names(["music001", "music002"])
    expect(program.running(), "the program lives on after the warning")
    menu(j, program, "File", "Exit")
    expect(program.wait_end() == 0, "status 0 after File > Exit")


@journey("add-by-dialog")
def add_by_dialog(j):
    """Ctrl+O and the Add button open the file dialog; a typed path is added."""
    program = j.start()
    main = j.window(MAIN_TITLE)
    j.keys(main, "ctrl+o")
    dialog = j.window("Open")
    j.keys(dialog, "ctrl+a")
    j.type(SONGS[0])
    j.keys(dialog, "Return")
    program.wait_names(["music001"])
    j.click_control(program, "push button", "Add")
    dialog = j.window("Open")
    j.keys(dialog, "ctrl+a")
    j.type(SONGS[1])
    accept_by_click(j, program, "Open", "Open")
    program.wait_names(["music001", "music002"])
    menu(j, program, "File", "Add...")
    dialog = j.window("Open")
    j.keys(dialog, "ctrl+a")
    j.type(SONGS[2])
    j.keys(dialog, "Return")
    program.wait_names(["music001", "music002", "music003"])
    exit_by_menu(j, program)


@journey("rename-by-click")
def rename_by_click(j):
    """A click on the selected name opens its edit box; typing and Return rename the entry."""
    program = j.start(*SONGS[:2])
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001", "music002"])
    j.click(program.cell_centre(1))
    time.sleep(DOUBLE_CLICK_GAP)
    j.click(program.cell_centre(1))
    # The edit box opens once the double-click interval has passed, with the name selected; the
    # typing replaces it.
    time.sleep(DOUBLE_CLICK_GAP)
    j.type("Evening")
    j.keys(main, "Return")
    program.wait_names(["music001", "Evening"])
    exit_by_menu(j, program)


@journey("delete")
def delete(j):
    """Del, the Delete button and the context menu's Delete each remove the selected row."""
    program = j.start(*SONGS)
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001", "music002", "music003"])
    j.click(program.cell_centre(0, 1))
    j.keys(main, "Delete")
    program.wait_names(["music002", "music003"])
    j.click(program.cell_centre(1, 1))
    j.click_control(program, "push button", "Delete")
    program.wait_names(["music002"])
    point = program.cell_centre(0, 1)
    j.click(point)
    j.click(point, button=3)
    # A popup menu is not in the accessible tree: its fourth item, Delete, lies where the
    # menu opened, below Rename and the two Adjust items.
    j.click((point[0] + 40, point[1] + CONTEXT_MENU_TOP + 3 * CONTEXT_MENU_ITEM + CONTEXT_MENU_ITEM // 2))
    program.wait_names([])
    exit_by_menu(j, program)


@journey("sort")
def sort(j):
    """A click on the Name heading sorts the list; a second click reverses it."""
    program = j.start(SONGS[2], SONGS[0], SONGS[1])
    j.window(MAIN_TITLE)
    program.wait_names(["music003", "music001", "music002"])
    heading = program.table().queryTable().getColumnHeader(0)
    expect(heading is not None and heading.name == "Name", "a Name heading")
    j.click(centre(heading))
    program.wait_names(["music001", "music002", "music003"])
    time.sleep(DOUBLE_CLICK_GAP)
    j.click(centre(heading))
    program.wait_names(["music003", "music002", "music001"])
    exit_by_menu(j, program)


@journey("check-uncheck")
def check_uncheck(j):
    """A click on a row's check box unchecks it, another checks it; Install follows the boxes."""
    palm = j.palm_desktop()
    program = j.start(*SONGS[:2])
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001", "music002"])
    expect(program.checked() == [True, True], "new rows are checked: %s" % program.checked())

    def box(row):
        cell = program.table().queryTable().getAccessibleAt(row, 0)
        extents = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return extents.x + 10, extents.y + extents.height // 2

    for wanted in ([False, True], [True, True], [False, True]):
        time.sleep(DOUBLE_CLICK_GAP)
        j.click(box(0))
        wait_for("the check boxes %s" % wanted, lambda: program.checked() == wanted, timeout=5)
    j.keys(main, "ctrl+i")
    j.keys(j.window("Starting Installation"), "Return")
    j.keys(j.window("Installation completed"), "Return")
    program.wait_names(["music001"])
    installed = databases(os.path.join(palm, "Me", "Install"))
    expect(installed == ["music002.PDB"], "only the checked row installed: %s" % installed)
    exit_by_menu(j, program)


@journey("play-stop")
def play_stop(j):
    """Space plays and stops; a double click plays and the Stop button stops; so do the menus."""
    tone = j.wave("Tone.wav", seconds=30)
    program = j.start(tone)
    main = j.window(MAIN_TITLE)
    program.wait_names(["Tone"])
    j.click(program.cell_centre(0, 1))
    j.keys(main, "space")
    wait_sensitive(program, "Stop", True)
    j.keys(main, "space")
    wait_sensitive(program, "Stop", False)
    j.click(program.cell_centre(0, 1), repeat=2)
    wait_sensitive(program, "Stop", True)
    j.click_control(program, "push button", "Stop")
    wait_sensitive(program, "Stop", False)
    j.keys(main, "alt+x", "p")
    wait_sensitive(program, "Stop", True)
    j.keys(main, "alt+x", "s")
    wait_sensitive(program, "Stop", False)
    j.click_control(program, "push button", "Play")
    wait_sensitive(program, "Stop", True)
    menu(j, program, "Execute", "Stop")
    wait_sensitive(program, "Stop", False)
    exit_by_menu(j, program)


@journey("adjust-dialogs")
def adjust_dialogs(j):
    """Both adjustment dialogs, by the menu's keys and by buttons, with OK and with Cancel."""
    tone = j.wave("Tone.wav", rate=22050)
    program = j.start(tone)
    main = j.window(MAIN_TITLE)
    rows = program.wait_rows("the Tone row", lambda rows: len(rows) == 1)
    rate_title, volume_title = "Tone - Adjust Sampling Rate", "Tone - Volume Conversion Control"
    expect(rows[0][2] == "22.05 kHz" and rows[0][5].strip() == "0 dB", "Tone at 22.05 kHz and 0 dB: %s" % (rows,))
    wait_for("the add run to end", program.idle)

    def cell(column, text, what):
        program.wait_rows(what, lambda rows: rows[0][column].strip() == text, timeout=10)

    # By the keyboard: the menu's keys, a rate by the arrow keys, Escape cancels. (Return would
    # press the dialog's default button, Play.)
    j.keys(main, "Home", "alt+e", "s")
    j.keys(j.window(rate_title), "Down", "Escape")
    j.gone(rate_title)
    cell(2, "22.05 kHz", "22.05 kHz kept after Escape")
    j.keys(main, "alt+e", "s")
    j.keys(j.window(rate_title), "Down")
    j.click_control(program, "push button", "OK", within=program.window(rate_title))
    j.gone(rate_title)
    cell(2, "11.025 kHz", "11.025 kHz after Down and OK")
    # By the mouse.
    j.click_control(program, "push button", "Adjust Sampling Rate")
    dialog = program.window(rate_title)
    j.click_control(program, "radio button", "8.0", within=dialog)
    j.click_control(program, "push button", "OK", within=dialog)
    j.gone(rate_title)
    cell(2, "8.0 kHz", "8.0 kHz after a click on 8.0 and OK")
    j.click_control(program, "push button", "Adjust Sampling Rate")
    dialog = program.window(rate_title)
    j.click_control(program, "radio button", "11.025", within=dialog)
    j.click_control(program, "push button", "Cancel", within=dialog)
    j.gone(rate_title)
    cell(2, "8.0 kHz", "8.0 kHz kept after Cancel")

    j.keys(main, "alt+e", "v")
    j.keys(j.window(volume_title), "End", "Escape")
    j.gone(volume_title)
    cell(5, "0 dB", "0 dB kept after End and Escape")
    j.keys(main, "alt+e", "v")
    j.keys(j.window(volume_title), "End")
    j.click_control(program, "push button", "OK", within=program.window(volume_title))
    j.gone(volume_title)
    cell(5, "+12 dB", "+12 dB after End and OK")
    j.click_control(program, "push button", "Adjust Volume")
    dialog = program.window(volume_title)
    j.keys(j.window(volume_title), "Home")
    j.click_control(program, "push button", "Cancel", within=dialog)
    j.gone(volume_title)
    cell(5, "+12 dB", "+12 dB kept after Cancel")
    j.click_control(program, "push button", "Adjust Volume")
    dialog = program.window(volume_title)
    j.keys(j.window(volume_title), "Page_Down")
    j.click_control(program, "push button", "OK", within=dialog)
    j.gone(volume_title)
    cell(5, "+8 dB", "+8 dB after Page Down and OK")
    # The context menu from the keyboard: Menu, Down to the entry, Return.
    for downs, title in ((2, rate_title), (3, volume_title)):
        j.keys(main, "End", "Home", "Menu", *["Down"] * downs, "Return")
        j.keys(j.window(title), "Escape")
        j.gone(title)
    exit_by_menu(j, program)


def install_by_mouse(j, program):
    j.click_control(program, "push button", "Install on next\nHotSync")
    users = program.window("Starting Installation")
    j.click_control(program, "push button", "Execute", within=users)
    done = program.window("Installation completed")
    j.click_control(program, "push button", "OK", within=done)
    j.gone("Installation completed")


@journey("install-palm")
def install_palm(j):
    """Ctrl+I, Return, Return installs every song for the Palm Desktop user; then by mouse."""
    palm = j.palm_desktop()
    install = os.path.join(palm, "Me", "Install")
    program = j.start(*SONGS)
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001", "music002", "music003"])
    j.keys(main, "ctrl+i")
    j.keys(j.window("Starting Installation"), "Return")
    j.keys(j.window("Installation completed"), "Return")
    j.gone("Installation completed")
    program.wait_names([])
    expect(databases(install) == ["music001.PDB", "music002.PDB", "music003.PDB"],
           "three databases in %s: %s" % (install, databases(install)))
    info(*[os.path.join(install, name) for name in databases(install)])
    wait_sensitive(program, "Install on next\nHotSync", False)
    tone = j.wave("Tone.wav")
    j.start(tone)  # handed over to the running window
    program.wait_names(["Tone"])
    install_by_mouse(j, program)
    program.wait_names([])
    info(os.path.join(install, "Tone.PDB"))
    exit_by_menu(j, program)


@journey("install-choose-palm")
def install_choose_palm(j):
    """Without Palm Desktop, Install warns; Choose Folder... and a typed folder find its user."""
    palm = j.path("elsewhere/Palm")
    os.makedirs(os.path.join(palm, "Me"))
    program = j.start(SONGS[0])
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001"])
    j.keys(main, "ctrl+i")
    warning = program.window("Warning")
    j.click_control(program, "push button", "Choose Folder...", within=warning)
    dialog = j.window("Choose the Palm Desktop Folder")
    j.keys(dialog, "ctrl+a")
    j.type(palm)
    j.keys(dialog, "Return")
    j.keys(j.window("Starting Installation"), "Return")
    j.keys(j.window("Installation completed"), "Return")
    program.wait_names([])
    info(os.path.join(palm, "Me", "Install", "music001.PDB"))
    exit_by_menu(j, program)


@journey("install-jpilot")
def install_jpilot(j):
    """Installing for J-Pilot writes Tonaro2/music001.PDB and names it in jpilot.install."""
    jpilot = j.jpilot()
    program = j.start(SONGS[0])
    j.window(MAIN_TITLE)
    program.wait_names(["music001"])
    install_by_mouse(j, program)
    database = os.path.join(jpilot, "Tonaro2", "music001.PDB")
    info(database)
    listing = open(os.path.join(jpilot, "jpilot.install")).read()
    expect(database in listing.split("\n"), "jpilot.install names %s: %r" % (database, listing))
    exit_by_menu(j, program)


@journey("save-to-folder")
def save_to_folder(j):
    """File > Save Databases to Folder by keys and by mouse writes the checked rows; they stay listed."""
    program = j.start(*SONGS[:2])
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001", "music002"])
    for index, route in enumerate(("keys", "mouse")):
        folder = j.path("card%d" % index)
        if route == "keys":
            j.keys(main, "alt+f", "s")
        else:
            menu(j, program, "File", "Save Databases to Folder...")
        dialog = j.window("Save Databases to Folder")
        j.keys(dialog, "ctrl+a")
        j.type(folder)
        j.keys(dialog, "Return")
        j.keys(j.window("Databases saved"), "Return")
        j.gone("Databases saved")
        expect(databases(folder) == ["music001.PDB", "music002.PDB"], "two databases in %s: %s"
               % (folder, databases(folder)))
        info(*[os.path.join(folder, name) for name in databases(folder)])
        program.wait_names(["music001", "music002"])
    exit_by_menu(j, program)


@journey("help-about")
def help_about(j):
    """F1, Help > Help..., Shift+F1 and a click show their pages; About by keys and by mouse."""
    program = j.start(SONGS[0])
    main = j.window(MAIN_TITLE)
    program.wait_names(["music001"])
    j.click(program.cell_centre(0, 1))
    j.keys(main, "F1")
    j.window(HELP_TITLE)
    wait_help(program, "The list")
    j.keys(j.window(HELP_TITLE), "alt+F4")
    j.gone(HELP_TITLE)
    menu(j, program, "Help", "Help...")
    wait_help(program, "Using Tonaro 2")
    j.keys(j.window(HELP_TITLE), "alt+F4")
    j.gone(HELP_TITLE)
    j.keys(main, "shift+F1")
    j.click_control(program, "push button", "Delete")
    wait_help(program, "Delete")
    j.keys(j.window(HELP_TITLE), "alt+F4")
    j.gone(HELP_TITLE)
    j.keys(main, "alt+h", "a")
    j.keys(j.window(ABOUT_TITLE), "Return")
    j.gone(ABOUT_TITLE)
    menu(j, program, "Help", "About Tonaro 2...")
    j.click_control(program, "push button", "OK", within=program.window(ABOUT_TITLE))
    j.gone(ABOUT_TITLE)
    exit_by_menu(j, program)


