"""The handheld's language as a user meets it: a Japanese file name listed as a Western handheld
stores it, Edit > Handheld Language by keys and by clicks, the choice kept, and a typed name that
the handheld cannot show explained as it is typed."""

import os

from harness import *  # noqa: F401,F403
from harness import find_accessible, fresh, run
from registry import journey

ALARM = "\u30a2\u30e9\u30fc\u30e0"  # katakana, as a Japanese user names an alarm


def message_pane(program, text):
    """Waits for the status bar's message pane to read `text` (or start with it)."""
    bar = program.find("status bar", within=program.window(MAIN_TITLE))

    def probe():
        fresh(bar)
        for index in range(bar.childCount):
            child = bar.getChildAtIndex(index)
            if child is not None and (child.name or "").startswith(text):
                return child.name
        return None

    try:
        return wait_for("the message pane to read \"%s\"" % text, probe, timeout=5)
    except Failed:
        fresh(bar)
        seen = [bar.getChildAtIndex(i).name for i in range(bar.childCount)]
        raise Failed("the message pane to read \"%s\"; the status bar read %s" % (text, seen)) from None


def choose_by_clicks(j, program, item):
    """Edit > Handheld Language > item, each by a click on what a screen reader finds."""
    j.click_control(program, "menu item", "Edit", within=program.find("menu bar"))
    j.click(centre(wait_for("the Handheld Language submenu", lambda: find_any(program, ("menu", "menu item"),
                                                                                "Handheld Language"))))
    j.click(centre(wait_for("the item %s" % item, lambda: find_any(program, ("radio menu item", "check menu item",
                                                                             "menu item"), item))))


def find_any(program, roles, name):
    app = program.app()
    fresh(app)
    for role in roles:
        found = find_accessible(app, role, name)
        if found is not None:
            return found
    return None


def saved_choice(j):
    conf = os.path.join(j.config, "ZELKAN Utility for creating Palm sound databases", "Tonaro 2.conf")
    if not os.path.exists(conf):
        return None
    with open(conf, encoding="utf-8") as f:
        for line in f:
            if line.startswith("HandheldCodePage="):
                return line.split("=", 1)[1].strip()
    return None


@journey("codepage-choose-and-rename")
def codepage_choose_and_rename(j):
    """A Western desktop lists a katakana name as ????; Japanese shows it; a typed name is explained."""
    j.env.update(LC_ALL="C.UTF-8", LANG="C.UTF-8")
    j.env.pop("LC_CTYPE", None)
    # The katakana typed below get keys of their own before the program starts: xdotool would map
    # each to a spare key just before pressing it, and a press can beat the program to the new map.
    run("xmodmap", "-e", "keycode 200 = U30D9", "-e", "keycode 201 = U30EB", display=j.display)
    program = j.start(j.copy(SONGS[0], ALARM + ".mid"), SONGS[1])
    main = j.window(MAIN_TITLE)
    program.wait_names(["????", "music002"])

    # By keys: Alt+E, H(andheld Language), J(apanese).
    j.keys(main, "alt+e", "h", "j")
    program.wait_names([ALARM, "music002"], timeout=5)
    message_pane(program, "Names are stored for a Japanese handheld.")
    wait_for("the choice in the settings", lambda: saved_choice(j) == "japanese", timeout=5)

    # By clicks, back to Western: the name is stored as question marks again, and the pane says so.
    choose_by_clicks(j, program, "Western")
    program.wait_names(["????", "music002"], timeout=5)
    message_pane(program, "Names are stored for a Western handheld; 1 name")
    wait_for("the choice in the settings", lambda: saved_choice(j) == "western", timeout=5)

    # A name typed in katakana: the pane says what a Western handheld cannot show, as it is typed.
    j.click(program.cell_centre(1, 1))
    j.keys(main, "ctrl+r")
    j.type("\u30d9\u30eb")
    message_pane(program, "A Western handheld cannot show \u30d9, \u30eb")
    j.keys(main, "Return")
    program.wait_names(["????", "??"], timeout=5)
    message_pane(program, "A Western handheld cannot show \u30d9, \u30eb")
    # Japanese again: the typed name comes back with the others.
    j.keys(main, "alt+e", "h", "j")
    program.wait_names([ALARM, "\u30d9\u30eb"], timeout=5)
    exit_by_menu(j, program)

    # The next start, in the same Western locale, stores for the handheld chosen last.
    again = j.start(j.copy(SONGS[0], ALARM + ".mid"))
    j.window(MAIN_TITLE)
    again.wait_names([ALARM])
    exit_by_menu(j, again)
