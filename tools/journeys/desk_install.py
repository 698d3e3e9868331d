"""Install and Save Databases to Folder as a desktop user expects them: results that name the
folder and each failure's reason in one window, and no dead end on the way to a user."""

import os
import shutil
import subprocess

from harness import *  # noqa: F401,F403
from harness import centre, fresh
from basics import menu
from registry import journey

INSTALL_BUTTON = "Install on next\nHotSync"
USERS_TITLE = "Starting Installation"
NEW_USER_TITLE = "Make a Palm Desktop User"
RESULT_TITLES = ("Installation completed", "Installation incomplete", "Warning", "Databases saved",
                 "Some databases were not saved", "Databases not saved")


def window_texts(program, title):
    """Every label and text field of the window titled title, as a screen reader reads them."""
    texts = []

    def walk(accessible, depth=0):
        if accessible is None or depth > 12:
            return
        role = accessible.getRoleName()
        if role == "label" and accessible.name:
            texts.append(accessible.name)
        elif role == "text":
            try:
                texts.append(accessible.queryText().getText(0, -1))
            except Exception:
                pass
        for index in range(accessible.childCount):
            walk(accessible.getChildAtIndex(index), depth + 1)

    window = program.window(title)
    fresh(window)
    walk(window)
    return "\n".join(texts)


def result_window(j, program):
    """The title of the first result window that shows after a run (close_result checks it was the only one)."""
    return wait_for("a result window", lambda: next((t for t in RESULT_TITLES if j.windows(t)), None))


def expect_texts(program, title, *parts):
    text = window_texts(program, title)
    for part in parts:
        expect(part in text, "\"%s\" says %r; it reads:\n%s" % (title, part, text))
    return text


def close_result(j, program, title, by_mouse):
    if by_mouse:
        j.click_control(program, "push button", "OK", within=program.window(title))
    else:
        j.keys(j.window(title), "Return")
    j.gone(title)
    expect(not [t for t in program.dialogs() if t in RESULT_TITLES],
           "one result window a run, then none; open: %s" % program.dialogs())


def start_install(j, program, by_mouse):
    if by_mouse:
        j.click_control(program, "push button", INSTALL_BUTTON)
    else:
        j.keys(j.window(MAIN_TITLE), "ctrl+i")


def palm_path(j, folder):
    """Points the Palm Desktop setting at folder (made or not)."""
    conf = os.path.join(j.config, "U.S. Robotics")
    os.makedirs(conf, exist_ok=True)
    with open(os.path.join(conf, "Pilot Desktop.conf"), "w") as f:
        f.write("[Core]\nPath=%s\n" % folder)


def mount_tmpfs(folder, options):
    """A small file system of its own at folder; False where this user may not mount."""
    os.makedirs(folder, exist_ok=True)
    return subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", folder],
                          capture_output=True).returncode == 0


def unmount(folder):
    subprocess.run(["umount", folder], capture_output=True)


@journey("desk-install-partial")
def install_partial(j):
    """A partial install shows one window at once: how many went where, and why the others did not."""
    palm = j.palm_desktop()
    install = os.path.join(palm, "Me", "Install")
    os.makedirs(os.path.join(install, "music002.PDB"))  # a folder where music002's database goes
    program = j.start(*SONGS)
    program.wait_names(["music001", "music002", "music003"])
    for by_mouse in (False, True):
        start_install(j, program, by_mouse)
        users = j.window(USERS_TITLE)
        if by_mouse:
            j.click_control(program, "push button", "Execute", within=program.window(USERS_TITLE))
        else:
            j.keys(users, "Return")
        title = result_window(j, program)
        expect(title == "Installation incomplete", "the partial result titled \"Installation incomplete\", not %s"
               % title)
        written = "2 of 3" if not by_mouse else "1 of 2"
        expect_texts(program, title, written, install, "music002 \u2014 Is a directory")
        close_result(j, program, title, by_mouse)
        program.wait_names(["music002"])
        if not by_mouse:
            j.start(SONGS[0])  # handed over: one more to write beside the blocked one
            program.wait_names(["music002", "music001"])
    info(*[os.path.join(install, name) for name in ("music001.PDB", "music003.PDB")])
    exit_by_menu(j, program)


@journey("desk-save-results")
def save_results(j):
    """Save Databases to Folder says "Databases saved" with the folder, and names disk full and read-only."""
    tone = j.wave("Tone.wav", rate=8000, seconds=0.2)
    long = j.wave("Long.wav", rate=22050, seconds=8)
    program = j.start(tone, long)
    main = j.window(MAIN_TITLE)
    program.wait_names(["Tone", "Long"])
    full, read_only = j.path("full", make=False), j.path("read-only", make=False)
    mounted = []
    try:
        # Disk full and read-only as small file systems of their own where this user may mount;
        # otherwise a folder without write permission (binding all but root), or, for root, a
        # "folder" below a regular file.
        if mount_tmpfs(full, "size=48k"):
            mounted.append(full)
        if mount_tmpfs(read_only, "ro,size=16k"):
            mounted.append(read_only)
            reason = "Read-only file system"
        elif os.geteuid() != 0:
            os.makedirs(read_only, exist_ok=True)
            os.chmod(read_only, 0o555)
            reason = "Permission denied"
        else:
            with open(j.path("plain-file", make=False), "w") as f:
                f.write("not a folder")
            read_only = os.path.join(j.root, "plain-file", "below")
            reason = "Not a directory"
        cases = [(j.path("card"), False, "Databases saved", ["The file(s) were saved in the folder:"]),
                 (j.path("card2"), True, "Databases saved", ["The file(s) were saved in the folder:"]),
                 (read_only, True, "Databases not saved",
                  ["Nothing was written to the folder", "Failed to save the following audio data:",
                   "Tone \u2014 " + reason])]
        if full in mounted:
            cases.append((full, False, "Some databases were not saved",
                          ["1 of 2 file(s) were saved", "Long \u2014 No space left on device"]))
        for folder, by_mouse, wanted, parts in cases:
            if by_mouse:
                menu(j, program, "File", "Save Databases to Folder...")
            else:
                j.keys(main, "alt+f", "s")
            dialog = j.window("Save Databases to Folder")
            j.keys(dialog, "ctrl+a")
            j.type(folder)
            j.keys(dialog, "Return")
            title = result_window(j, program)
            expect(title == wanted, "saving into %s titled \"%s\", not \"%s\"" % (folder, wanted, title))
            expect_texts(program, title, folder, *parts)
            expect("for installation" not in window_texts(program, title), "no install words for a save")
            close_result(j, program, title, by_mouse)
            program.wait_names(["Tone", "Long"])
        info(*[os.path.join(j.path("card"), name) for name in databases(j.path("card"))])
        exit_by_menu(j, program)
    finally:
        for folder in mounted:
            unmount(folder)


@journey("desk-install-no-users")
def install_no_users(j):
    """A Palm Desktop folder without users offers to make one, by keys and by clicks."""
    palm = j.palm_desktop(users=())
    program = j.start(SONGS[0])
    program.wait_names(["music001"])
    for by_mouse, user in ((False, "Me"), (True, "You")):
        if by_mouse:
            palm = j.path("palm2")
            palm_path(j, palm)
            j.start(SONGS[0])  # handed over
            program.wait_names(["music001"])
        start_install(j, program, by_mouse)
        ask = program.window(NEW_USER_TITLE)
        expect_texts(program, NEW_USER_TITLE, "has no users yet", palm)
        if by_mouse:
            field = program.find("text", within=ask)
            j.click(centre(field), repeat=3)
            j.type(user)
            j.click_control(program, "push button", "OK", within=program.window(NEW_USER_TITLE))
        else:
            j.keys(j.window(NEW_USER_TITLE), "ctrl+a")
            j.type(user)
            j.keys(j.window(NEW_USER_TITLE), "Return")
        users = program.window(USERS_TITLE)
        combo = program.find("combo box", within=users)
        expect(combo.name == user, "the new user %s offered, not \"%s\"" % (user, combo.name))
        if by_mouse:
            j.click_control(program, "push button", "Execute", within=users)
        else:
            j.keys(j.window(USERS_TITLE), "Return")
        title = result_window(j, program)
        expect(title == "Installation completed", "the install completes, not %s" % title)
        close_result(j, program, title, by_mouse)
        program.wait_names([])
        info(os.path.join(palm, user, "Install", "music001.PDB"))
    exit_by_menu(j, program)


@journey("desk-install-missing")
def install_missing(j):
    """Without Palm Desktop the warning says what Choose Folder... does and points to an installed J-Pilot."""
    bin_folder = j.path("bin")
    fake = os.path.join(bin_folder, "jpilot")
    with open(fake, "w") as f:
        f.write("#!/bin/sh\n")
    os.chmod(fake, 0o755)
    j.env["PATH"] = bin_folder + ":" + j.env.get("PATH", "/usr/bin:/bin")
    shutil.rmtree(os.path.join(j.home, ".jpilot"), ignore_errors=True)
    program = j.start(SONGS[0])
    program.wait_names(["music001"])
    for by_mouse in (False, True):
        start_install(j, program, by_mouse)
        program.window("Warning")
        expect_texts(program, "Warning", "Palm Desktop software is required",
                     "Choose Folder... picks the folder that your sync tool installs from",
                     "J-Pilot is installed", os.path.join(j.home, ".jpilot"))
        close_result(j, program, "Warning", by_mouse)
    program.wait_names(["music001"])
    exit_by_menu(j, program)


@journey("desk-install-reread")
def install_reread(j):
    """A Palm Desktop folder and users made while the program runs are offered at the next Install."""
    j.jpilot()
    palm = j.path("palm", make=False)
    palm_path(j, palm)  # no folder yet: J-Pilot's user alone at the start
    program = j.start(SONGS[0])
    program.wait_names(["music001"])
    for by_mouse, user in ((False, "Me"), (True, "You")):
        os.makedirs(os.path.join(palm, user))
        if by_mouse:
            j.start(SONGS[0])
            program.wait_names(["music001"])
        start_install(j, program, by_mouse)
        users = program.window(USERS_TITLE)
        if by_mouse:
            j.click_control(program, "combo box", None, within=users)
            j.click_control(program, "list item", user)
            j.click_control(program, "push button", "Execute", within=program.window(USERS_TITLE))
        else:
            j.keys(j.window(USERS_TITLE), "Return")  # the first user, Me
        title = result_window(j, program)
        expect(title == "Installation completed", "the install completes, not %s" % title)
        close_result(j, program, title, by_mouse)
        program.wait_names([])
        info(os.path.join(palm, user, "Install", "music001.PDB"))
    exit_by_menu(j, program)


@journey("desk-install-jpilot-folder")
def install_jpilot_folder(j):
    """A user folder named J-Pilot and J-Pilot's own user read differently and install to their own places."""
    jpilot = j.jpilot()
    palm = j.palm_desktop(users=("J-Pilot",))
    program = j.start(SONGS[0])
    program.wait_names(["music001"])
    listing = os.path.join(jpilot, "jpilot.install")
    for by_mouse in (False, True):
        if by_mouse:
            j.start(SONGS[0])
            program.wait_names(["music001"])
        start_install(j, program, by_mouse)
        users = program.window(USERS_TITLE)
        combo = program.find("combo box", within=users)
        expect(combo.name == "J-Pilot (folder)", "the folder user first, as \"J-Pilot (folder)\", not \"%s\""
               % combo.name)
        if by_mouse:
            j.click(centre(combo))
            j.click_control(program, "list item", "J-Pilot")
            j.click_control(program, "push button", "Execute", within=program.window(USERS_TITLE))
        else:
            j.keys(j.window(USERS_TITLE), "Return")
        title = result_window(j, program)
        close_result(j, program, title, by_mouse)
        program.wait_names([])
        if by_mouse:
            database = os.path.join(jpilot, "Tonaro2", "music001.PDB")
            info(database)
            expect(database in open(listing).read().split("\n"), "jpilot.install names %s" % database)
        else:
            info(os.path.join(palm, "J-Pilot", "Install", "music001.PDB"))
            expect(not os.path.exists(listing), "nothing listed for J-Pilot when the folder user was chosen")
    exit_by_menu(j, program)
