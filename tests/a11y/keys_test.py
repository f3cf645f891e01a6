#!/usr/bin/env python3
"""The board by keys while a screen reader is active, and no keys without one.

Run inside a private D-Bus session and an X server of its own:
    dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" keys_test.py KVARIL
The program starts with no screen reader on the accessibility bus: Tab, the arrows and Enter
change nothing on the screen. Then it starts again while the bus says that a screen reader runs
(ScreenReaderEnabled, as Orca sets it): Tab reaches a cell, which takes the focus with its name; an arrow moves to the next cell,
across into the next grid at a grid's edge; Enter opens the colour menu named after the cell with
its first free colour chosen, and a cell with a taken colour lists only the free ones. Exit
status 77 (skipped) when the accessibility stack cannot start here.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import a11y_test as at  # noqa: E402

TAB, RIGHT, LEFT, DOWN, ENTER, ESCAPE = 0xFF09, 0xFF53, 0xFF51, 0xFF54, 0xFF0D, 0xFF1B


def set_screen_reader(on):
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                    "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                    "string:org.a11y.Status", "string:ScreenReaderEnabled",
                    "variant:boolean:" + ("true" if on else "false")],
                   check=True, stdout=subprocess.DEVNULL)


def find_app(pyatspi, pid, timeout):
    desktop = pyatspi.Registry.getDesktop(0)
    deadline = time.time() + timeout
    while time.time() < deadline:
        for i in range(desktop.childCount):
            try:
                candidate = desktop.getChildAtIndex(i)
                if candidate is not None and candidate.get_process_id() == pid:
                    return candidate
            except Exception:
                pass
        at.pump(pyatspi, 0.2)
    return None


def window_shown(pid, timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               capture_output=True, text=True)
        if found.returncode == 0 and found.stdout.split():
            return found.stdout.split()[-1]
        time.sleep(0.2)
    at.fail("the main window never showed")


def main():
    if len(sys.argv) != 2:
        at.fail("usage: keys_test.py KVARIL")
    if shutil.which("xdotool") is None:
        at.skip("no xdotool")
    try:
        import gi  # noqa: F401
    except ImportError:
        at.skip("no python3-gi")
    at.start_bus()
    set_screen_reader(False)
    try:
        import pyatspi
    except Exception as error:
        at.skip(f"pyatspi cannot be used: {error}")
    workdir = tempfile.mkdtemp(prefix="kvaril-keys-")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    exe = os.path.abspath(sys.argv[1])
    try:
        proc = subprocess.Popen([exe], cwd=workdir, env=env)
        at.PROCESSES.append(proc)
        without_screen_reader(pyatspi, proc, workdir)
        proc.kill()
        proc.wait()
        set_screen_reader(True)
        proc = subprocess.Popen([exe], cwd=workdir, env=env)
        at.PROCESSES.append(proc)
        run(pyatspi, proc)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print("PASS")


def screen(path):
    subprocess.run(["import", "-window", "root", path], check=True)
    with open(path, "rb") as f:
        return f.read()


def without_screen_reader(pyatspi, proc, workdir):
    """The keys that reach the board for a screen reader change nothing on the screen."""
    window = window_shown(proc.pid)
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
    time.sleep(1)
    at.expect(find_app(pyatspi, proc.pid, 1) is None,
              "the program is on the bus without a screen reader")
    before = screen(os.path.join(workdir, "before.ppm"))
    for k in ("Tab", "Right", "Down", "Return", "space", "Down", "Return", "Tab", "Tab", "space"):
        subprocess.run(["xdotool", "key", "--window", window, k], check=True)
        time.sleep(0.1)
    time.sleep(1)
    windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid)],
                             capture_output=True, text=True).stdout.split()
    at.expect(len(windows) == 1, f"the keys opened windows: {windows}")
    at.expect(screen(os.path.join(workdir, "after.ppm")) == before,
              "the keys changed the screen without a screen reader")


def run(pyatspi, proc):
    events = []

    def listen(event):
        try:
            events.append((event.type, event.source.name, event.source.getRole(),
                           event.detail1, event.source))
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(listen, "object:state-changed:focused")

    def key(keysym):
        pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
        at.pump(pyatspi, 0.3)

    def focused(role, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            got = [e[4] for e in events if e[0] == "object:state-changed:focused" and
                   e[3] == 1 and e[2] == role]
            if got:
                return got[-1]
            at.pump(pyatspi, 0.2)
        return None

    window = window_shown(proc.pid)
    app = find_app(pyatspi, proc.pid, 20)
    at.expect(app is not None, "the program did not come onto the bus for the screen reader")
    board = at.find(pyatspi, app, lambda n: n.getRole() == pyatspi.ROLE_LIST and
                    n.name == "Игровое поле", what="board table")
    for i in range(27):
        name = board.getChildAtIndex(i).name
        at.expect(":" not in name and "—" not in name, f"a cell's name reads punctuation: {name!r}")
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)

    # Tab reaches the board's first cell, from wherever the window's activation put the focus.
    at.pump(pyatspi, 1)
    events.clear()
    cell = None
    # Each Tab waits for the focus it moves, however late the news comes on a busy machine,
    # so that the next Tab never starts from a stale reading.
    for _ in range(16):
        seen = len(events)
        key(TAB)
        deadline = time.time() + 10
        while time.time() < deadline and not any(
                e[0] == "object:state-changed:focused" and e[3] == 1 for e in events[seen:]):
            at.pump(pyatspi, 0.2)
        gained = [e for e in events[seen:] if e[0] == "object:state-changed:focused" and e[3] == 1]
        if gained and gained[-1][2] == pyatspi.ROLE_LIST_ITEM:
            cell = gained[-1][4]
            break
    at.expect(cell is not None, f"Tab never reached a cell: {events}")
    at.expect(cell.name == at.cell_name(0, 0, 0), f"the first cell is {cell.name!r}")
    at.expect(cell.getState().contains(pyatspi.STATE_FOCUSED),
              f"the cell is not focused: {cell.getState().getStates()}")
    # Right moves along the row, from the left grid's last column into the middle grid.
    for expected in ((0, 0, 1), (0, 0, 2), (1, 0, 0)):
        events.clear()
        key(RIGHT)
        cell = focused(pyatspi.ROLE_LIST_ITEM)
        at.expect(cell is not None and cell.name == at.cell_name(*expected),
                  f"Right gave {cell.name if cell else None!r}, not {at.cell_name(*expected)!r}")
    events.clear()
    key(LEFT)
    cell = focused(pyatspi.ROLE_LIST_ITEM)
    at.expect(cell is not None and cell.name == at.cell_name(0, 0, 2), "Left went back")

    # Enter opens the cell's colour menu on its first free colour; Enter takes it.
    events.clear()
    key(ENTER)
    item = focused(pyatspi.ROLE_MENU_ITEM)
    at.expect(item is not None, f"no menu item got the focus after Enter: {events}")
    at.expect(item.name == "Красный" and item.parent.name == "Цвет нолика, " + at.place(0, 0, 2),
              f"the menu starts at {item.name!r} in {item.parent.name!r}")
    events.clear()
    key(ENTER)
    cell = focused(pyatspi.ROLE_LIST_ITEM)
    at.expect(cell is not None and cell.name.startswith(at.place(0, 0, 2) + ". Красный нолик"),
              f"after the move the focus is on {cell.name if cell else None!r}")

    # The same cell again: red is taken, the menu lists green and blue, green chosen.
    events.clear()
    key(ENTER)
    item = focused(pyatspi.ROLE_MENU_ITEM)
    at.expect(item is not None and item.name == "Зелёный", f"the menu starts at {item!r}")
    menu = item.parent
    shown = [menu.getChildAtIndex(i).name for i in range(menu.childCount)
             if menu.getChildAtIndex(i).getState().contains(pyatspi.STATE_SHOWING)]
    at.expect(shown == ["Зелёный", "Синий"], f"the menu lists {shown}")
    key(ESCAPE)
    at.pump(pyatspi, 0.5)


if __name__ == "__main__":
    try:
        main()
    finally:
        at.stop_processes()
