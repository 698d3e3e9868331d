"""What a journey may do: start tonaro2 in a home of its own, press keys and click through
xdotool, and observe what a person or a screen reader observes (window titles, the accessible
tree, files on disk)."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

import pyatspi

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BIN = os.path.join(ROOT, "build", "default", "bin")
PROGRAM = os.path.join(BIN, "tonaro2")
CLI = os.path.join(BIN, "tonaro2-cli")
SONGS = ["/usr/share/planetblupi/music/music00%d.mid" % n for n in (1, 2, 3)]
MAIN_TITLE = "Tonaro 2"
TIMEOUT = 20.0


class Failed(Exception):
    """A journey's expectation that did not come true."""


def wait_for(what, probe, timeout=TIMEOUT, interval=0.1):
    """The first true value of probe() within timeout seconds; Failed names what was awaited."""
    end = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failed("waited %.0f s for %s" % (timeout, what))
        time.sleep(interval)


def run(*command, display=None, check=True):
    env = dict(os.environ)
    if display:
        env["DISPLAY"] = display
    try:
        result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failed("%s did not end within %.0f s" % (" ".join(command), TIMEOUT)) from None
    if check and result.returncode != 0:
        raise Failed("%s failed: %s" % (" ".join(command), result.stderr.strip()))
    return result.stdout


class Program:
    """One started tonaro2 and its output."""

    def __init__(self, journey, args, display, cwd, name):
        self.journey = journey
        self.display = display
        self.log = os.path.join(journey.root, "%s.log" % name)
        self.name = name
        env = dict(journey.env, DISPLAY=display)
        with open(self.log, "wb") as out:
            self.process = subprocess.Popen([PROGRAM, *args], env=env, cwd=cwd or journey.root,
                                            stdout=out, stderr=subprocess.STDOUT)
        self.pid = self.process.pid

    def output(self):
        with open(self.log, errors="replace") as f:
            return f.read()

    def running(self):
        return self.process.poll() is None

    def wait_end(self, timeout=TIMEOUT):
        """The exit status, or Failed when it still runs after timeout seconds."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failed("%s still runs after %.0f s" % (self.name, timeout)) from None

    def signal(self, number):
        self.process.send_signal(number)

    def kill(self):
        if self.running():
            self.process.kill()
            self.process.wait()

    # The accessible tree of this process.

    def app(self, timeout=TIMEOUT):
        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                try:
                    app = desktop.getChildAtIndex(index)
                    if app is not None and app.get_process_id() == self.pid:
                        return app
                except Exception:
                    continue
            return None

        return wait_for("%s on the accessibility bus" % self.name, find, timeout)

    def window(self, title, timeout=TIMEOUT):
        """The accessible top-level window (frame or dialog) titled title."""
        def find():
            app = self.app()
            fresh(app)
            for index in range(app.childCount):
                child = app.getChildAtIndex(index)
                if child is not None and child.name == title and is_showing(child):
                    return child
            return None

        return wait_for("the window \"%s\" in the accessible tree" % title, find, timeout)

    def dialogs(self):
        """The titles of the program's open windows other than its main window."""
        app = self.app()
        fresh(app)
        found = []
        for index in range(app.childCount):
            child = app.getChildAtIndex(index)
            if child is not None and is_showing(child) and not (child.name == MAIN_TITLE and child.getRoleName() == "frame"):
                found.append(child.name)
        return found

    def find(self, role, name=None, within=None, timeout=TIMEOUT):
        """The first showing accessible of role (and name) in within, or the whole program."""
        def probe():
            root = within or self.app()
            fresh(root)
            return find_accessible(root, role, name)

        return wait_for("a %s%s" % (role, " named \"%s\"" % name if name is not None else ""), probe, timeout)

    def table(self):
        main = self.window(MAIN_TITLE)
        return self.find("table", within=main)

    def rows(self):
        """The list as a screen reader reads it: one tuple of cell texts a row."""
        table = self.table()
        fresh(table)
        cells = table.queryTable()
        return [tuple(cell_text(cells.getAccessibleAt(r, c)) for c in range(cells.nColumns))
                for r in range(cells.nRows)]

    def names(self):
        return [row[0] for row in self.rows()]

    def idle(self):
        """True when no other window is open and the main window takes input (an add run is over)."""
        if self.dialogs():
            return False
        add = self.find("push button", "Add", within=self.window(MAIN_TITLE))
        fresh(add)
        return add.getState().contains(pyatspi.STATE_SENSITIVE)

    def checked(self):
        """The checked state of each row's check box."""
        table = self.table()
        fresh(table)
        cells = table.queryTable()
        return [cells.getAccessibleAt(r, 0).getState().contains(pyatspi.STATE_CHECKED) for r in range(cells.nRows)]

    def wait_rows(self, what, test, timeout=TIMEOUT):
        """Waits until test(rows) holds; Failed shows the rows seen last."""
        seen = []

        def probe():
            seen[:] = [self.rows()]
            return test(seen[0])

        try:
            wait_for(what, probe, timeout)
        except Failed as failure:
            raise Failed("%s; the list held %s" % (failure, seen[0] if seen else "nothing")) from None
        return seen[0]

    def wait_names(self, names, timeout=TIMEOUT):
        return self.wait_rows("the names %s" % names, lambda rows: [r[0] for r in rows] == names, timeout)

    def cell_centre(self, row, column=0):
        table = self.table()
        fresh(table)
        return centre(table.queryTable().getAccessibleAt(row, column))

    def tree(self, depth=8):
        try:
            app = self.app(timeout=2)
        except Failed:
            return "(no accessible tree)"
        fresh(app)
        lines = []
        dump(app, 0, depth, lines)
        return "\n".join(lines[:200])


def fresh(accessible):
    try:
        accessible.clear_cache()
    except Exception:
        pass


def is_showing(accessible):
    try:
        return accessible.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def cell_text(cell):
    try:
        return cell.name or cell.queryText().getText(0, -1)
    except Exception:
        return cell.name or ""


def find_accessible(root, role, name=None, depth=0):
    if root is None or depth > 30:
        return None
    try:
        if root.getRoleName() == role and (name is None or root.name == name) and is_showing(root):
            return root
        if depth > 0 and root.getRoleName() == "table" and role not in ("table cell", "table column header"):
            return None
        for index in range(root.childCount):
            found = find_accessible(root.getChildAtIndex(index), role, name, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def dump(accessible, level, depth, lines):
    if accessible is None or level > depth or len(lines) > 200:
        return
    try:
        states = accessible.getState()
        marks = "".join(mark for state, mark in ((pyatspi.STATE_FOCUSED, " focused"), (pyatspi.STATE_CHECKED, " checked"),
                                                 (pyatspi.STATE_SENSITIVE, "")) if states.contains(state))
        if not states.contains(pyatspi.STATE_SENSITIVE):
            marks += " disabled"
        lines.append("%s%s \"%s\"%s" % ("  " * level, accessible.getRoleName(), accessible.name, marks))
        for index in range(accessible.childCount):
            dump(accessible.getChildAtIndex(index), level + 1, depth, lines)
    except Exception as error:
        lines.append("%s(unreadable: %s)" % ("  " * level, error))


def centre(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


class Journey:
    """A journey's own home, configuration, runtime folder and programs."""

    def __init__(self, name):
        self.name = name
        self.root = tempfile.mkdtemp(prefix="journey-%s-" % name)
        self.display = os.environ["JOURNEYS_DISPLAY"]
        self.display2 = os.environ["JOURNEYS_DISPLAY2"]
        self.home = self.path("home")
        self.config = self.path("home/.config")
        self.data = self.path("home/.local/share")
        runtime = self.path("runtime")
        os.chmod(runtime, 0o700)
        self.env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=self.config, XDG_DATA_HOME=self.data,
                        XDG_RUNTIME_DIR=runtime, JPILOT_HOME=self.home, SDL_AUDIODRIVER="dummy",
                        QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.programs = []

    def path(self, relative, make=True):
        full = os.path.join(self.root, relative)
        if make:
            os.makedirs(full, exist_ok=True)
        return full

    def close(self):
        for program in self.programs:
            program.kill()
        subprocess.run(["chattr", "-R", "-i", self.root], capture_output=True)
        shutil.rmtree(self.root, ignore_errors=True)

    # Set-up.

    def palm_desktop(self, users=("Me",)):
        """A Palm Desktop stand-in folder with users; returns the folder."""
        folder = self.path("palm")
        for user in users:
            os.makedirs(os.path.join(folder, user), exist_ok=True)
        conf = os.path.join(self.config, "U.S. Robotics")
        os.makedirs(conf, exist_ok=True)
        with open(os.path.join(conf, "Pilot Desktop.conf"), "w") as f:
            f.write("[Core]\nPath=%s\n" % folder)
        return folder

    def jpilot(self):
        """A J-Pilot home; returns its .jpilot folder."""
        return self.path("home/.jpilot")

    def settings(self, text):
        folder = os.path.join(self.config, "ZELKAN Utility for creating Palm sound databases")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Tonaro 2.conf"), "w") as f:
            f.write(text)

    def wave(self, name, rate=22050, seconds=0.5, frequency=440):
        path = os.path.join(self.root, name)
        run("sox", "-n", "-r", str(rate), "-b", "16", "-c", "1", path, "synth", str(seconds), "sine", str(frequency))
        return path

    def copy(self, source, name):
        path = os.path.join(self.root, name)
        shutil.copyfile(source, path)
        return path

    # Programs and windows.

    def start(self, *args, display=None, cwd=None):
        program = Program(self, list(args), display or self.display, cwd, "tonaro2-%d" % (len(self.programs) + 1))
        self.programs.append(program)
        return program

    def windows(self, title, display=None):
        out = run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(title),
                  display=display or self.display, check=False)
        return [line for line in out.split() if line]

    def window(self, title, display=None, timeout=TIMEOUT):
        """The X window id titled exactly title, waiting for it."""
        return wait_for("a window titled \"%s\"" % title, lambda: (self.windows(title, display) or [None])[0], timeout)

    def gone(self, title, display=None, timeout=TIMEOUT):
        wait_for("the window \"%s\" to close" % title, lambda: not self.windows(title, display), timeout)

    def keys(self, window, *keys, display=None):
        """Brings window forward and presses keys in turn."""
        run("xdotool", "windowactivate", "--sync", window, display=display or self.display, check=False)
        run("xdotool", "windowfocus", "--sync", window, display=display or self.display)
        run("xdotool", "key", "--delay", "80", *keys, display=display or self.display)

    def press(self, *keys, display=None):
        """Presses keys in whichever window has the keyboard (a modal dialog)."""
        run("xdotool", "key", "--delay", "80", *keys, display=display or self.display)

    def type(self, text, display=None):
        run("xdotool", "type", "--delay", "40", text, display=display or self.display)

    def click(self, point, button=1, repeat=1, display=None):
        x, y = point
        run("xdotool", "mousemove", str(x), str(y), "click", "--repeat", str(repeat), "--delay", "80",
            str(button), display=display or self.display)

    def click_control(self, program, role, name, within=None, **kwargs):
        self.click(centre(program.find(role, name, within)), **kwargs)

    def focused_title(self, display=None):
        return run("xdotool", "getactivewindow", "getwindowname", display=display or self.display, check=False).strip()

    def screenshot(self, path, display=None):
        if shutil.which("import"):
            run("import", "-window", "root", path, display=display or self.display, check=False)
            return path
        return None


def info(*paths):
    """What the database reader says of paths; Failed when it cannot read them."""
    result = subprocess.run([CLI, "info", *paths], capture_output=True, text=True)
    if result.returncode != 0:
        raise Failed("tonaro2-cli info %s: %s%s" % (" ".join(paths), result.stdout, result.stderr))
    return result.stdout


def databases(folder):
    return sorted(name for name in os.listdir(folder) if name.upper().endswith(".PDB")) if os.path.isdir(folder) else []


def expect(condition, message):
    if not condition:
        raise Failed(message)


def exit_by_menu(journey, program):
    """File > Exit by the keyboard; the program ends with status 0."""
    main = journey.window(MAIN_TITLE)
    journey.keys(main, "alt+f", "x")
    status = program.wait_end()
    expect(status == 0, "the program ended with status %s" % status)


__all__ = ["Failed", "Journey", "Program", "wait_for", "info", "databases", "expect", "exit_by_menu", "centre",
           "SONGS", "MAIN_TITLE", "signal", "time", "os"]
