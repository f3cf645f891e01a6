#!/usr/bin/env python3
"""The real program through the Linux accessibility stack, as a screen reader meets it.

Run inside a private D-Bus session and an X server of its own:
    dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" a11y_test.py KVARIL
It starts the AT-SPI bus, then the program with accessibility on, and reads and plays the board
through pyatspi: the 27 drawn cells with their names and boxes, a move through a cell's Press
and its colour menu, the events of the change and the news of the computer's answer, the label
of the settings dialog's delay field, and a Press that opens a confirmation. Exit status 77
(skipped) when the accessibility stack cannot start here.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
PROCESSES = []
GROUPS = []  # process groups to end with the test: the AT-SPI bus launcher's and its bus's


def stop_processes():
    """Ends what the test started, the accessibility bus too, which the bus launcher starts
    and which would outlive a launcher that is killed."""
    for p in reversed(PROCESSES):
        if p.poll() is None:
            p.kill()
            p.wait()
    for group in GROUPS:
        try:
            os.killpg(group, signal.SIGKILL)
        except ProcessLookupError:
            pass

GRIDS = ["левая", "средняя", "правая"]
COLOURS = ["красный", "зелёный", "синий"]
WORDS = {0: "пусто", -1: "нолик", 1: "крестик"}


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def expect(condition, message):
    if not condition:
        fail(message)


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIP)


def place(layer, row, col):
    return f"{GRIDS[layer]} {row + 1} {col + 1}"


def cell_name(layer, row, col, values=(0, 0, 0)):
    if not any(values):
        return place(layer, row, col) + ". Пусто."
    return place(layer, row, col) + ". " + ", ".join(
        f"{COLOURS[c]} {WORDS[values[c]]}" for c in range(3) if values[c]).capitalize() + "."


def child_index(layer, row, col):
    """The board's children run row by row, each row left to right over the three grids."""
    return row * 9 + layer * 3 + col


def start_bus():
    launcher = "/usr/libexec/at-spi-bus-launcher"
    if not os.access(launcher, os.X_OK):
        skip("no at-spi-bus-launcher (package at-spi2-core)")
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        skip("no D-Bus session bus (run under dbus-run-session)")
    if "DISPLAY" not in os.environ:
        skip("no X display (run under xvfb-run)")
    # The bus keeps what a screen reader sets (ScreenReaderEnabled) in memory only, not in the
    # user's settings.
    # In a process group of its own, so that its bus ends with it (stop_processes).
    launched = subprocess.Popen([launcher, "--launch-immediately"],
                                env=dict(os.environ, GSETTINGS_BACKEND="memory"),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
    PROCESSES.append(launched)
    GROUPS.append(launched.pid)
    deadline = time.time() + 10
    while time.time() < deadline:
        probe = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                               capture_output=True, text=True)
        if probe.returncode == 0:
            return
        time.sleep(0.2)
    skip("the AT-SPI bus did not start")


def pump(pyatspi_module, seconds):
    """Lets the events that have arrived reach the listeners."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    deadline = time.time() + seconds
    while time.time() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def walk(node, depth=0, limit=12):
    yield node
    if depth >= limit:
        return
    try:
        count = node.childCount
    except Exception:
        return
    # The board's cells are read through the table, not by every walk.
    if count > 60:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield from walk(child, depth + 1, limit)


def find(pyatspi, root, predicate, timeout=10, what="object"):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for node in walk(root):
            try:
                if predicate(node):
                    return node
            except Exception:
                continue
        pump(pyatspi, 0.2)
    fail(f"no {what} in the accessible tree")


def press(obj, name="Press"):
    action = obj.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == name.lower():
            started = time.monotonic()
            action.doAction(i)
            return time.monotonic() - started
    fail(f"{obj.name!r} has no {name} action")


def main():
    if len(sys.argv) != 2:
        fail("usage: a11y_test.py KVARIL")
    exe = sys.argv[1]
    try:
        import gi  # noqa: F401
    except ImportError:
        skip("no python3-gi")
    start_bus()
    try:
        import pyatspi
    except Exception as error:  # an import that cannot reach the bus fails here too
        skip(f"pyatspi cannot be used: {error}")

    events = []

    def listen(event):
        try:
            events.append((event.type, event.source.name, event.source.getRole(),
                           event.detail1, event.source))
        except Exception:
            pass

    for kind in ("object:property-change:accessible-name", "object:state-changed:showing",
                 "object:state-changed:focused"):
        pyatspi.Registry.registerEventListener(listen, kind)

    workdir = tempfile.mkdtemp(prefix="kvaril-a11y-")
    env = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_QPA_PLATFORM="xcb")
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    proc = subprocess.Popen([exe], cwd=workdir, env=env)
    PROCESSES.append(proc)
    try:
        run(pyatspi, proc, events)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print("PASS")


def check_board_menu(pyatspi, events):
    """F11 opens the pop-up menu; its items, walked with the arrow keys, report themselves with
    boxes inside the pop-up, not the main menu's hidden items of the same name."""
    def key(keysym):
        pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
        pump(pyatspi, 0.3)

    events.clear()
    key(0xFFC8)  # F11
    names = ["Подсчёт очков", "Начать игру заново", "Выход"]
    seen = {}
    for _ in range(len(names)):
        key(0xFF54)  # Down
        deadline = time.time() + 10
        while time.time() < deadline and not any(
                e[0] == "object:state-changed:focused" and e[3] == 1 and
                e[2] == pyatspi.ROLE_MENU_ITEM for e in events):
            pump(pyatspi, 0.2)
        focused = [e[4] for e in events if e[0] == "object:state-changed:focused" and
                   e[3] == 1 and e[2] == pyatspi.ROLE_MENU_ITEM]
        expect(focused, f"no menu item got the focus after F11: {events}")
        item = focused[-1]
        menu = item.parent
        expect(menu is not None and menu.getRole() == pyatspi.ROLE_POPUP_MENU and
               menu.getState().contains(pyatspi.STATE_SHOWING),
               f"{item.name!r} is in {menu!r}, not a showing pop-up menu")
        box = item.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        frame = menu.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        expect(box.width > 0 and box.height > 0 and frame.x <= box.x and frame.y <= box.y and
               box.x + box.width <= frame.x + frame.width and
               box.y + box.height <= frame.y + frame.height,
               f"{item.name!r} at {box} lies outside its menu at {frame}")
        seen[item.name] = (box.x, box.y)
        events.clear()
    expect(sorted(seen) == sorted(names), f"the F11 menu's items: {seen}")
    expect(len(set(seen.values())) == len(names), f"the items share a place: {seen}")
    key(0xFF1B)  # Escape closes the menu and chooses nothing
    pump(pyatspi, 0.5)


def run(pyatspi, proc, events):
    desktop = pyatspi.Registry.getDesktop(0)
    app = None
    deadline = time.time() + 20
    while app is None and time.time() < deadline:
        for i in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(i)
            try:
                if candidate is not None and candidate.get_process_id() == proc.pid:
                    app = candidate
            except Exception:
                pass
        if app is None:
            pump(pyatspi, 0.2)
    expect(app is not None, "the program never showed up on the accessibility bus")

    board = find(pyatspi, app, lambda n: n.getRole() == pyatspi.ROLE_LIST and
                 n.name == "Игровое поле", what="board table")
    expect(board.childCount == 27, f"the board has {board.childCount} children, not 27")
    table = board.queryTable()
    expect((table.nRows, table.nColumns) == (3, 9),
           f"the board is {table.nRows} x {table.nColumns}, not 3 x 9")
    origin = board.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    for layer in range(3):
        for row in range(3):
            for col in range(3):
                cell = board.getChildAtIndex(child_index(layer, row, col))
                expect(cell.getRole() == pyatspi.ROLE_LIST_ITEM, f"cell role {cell.getRole()}")
                expect(cell.name == cell_name(layer, row, col), f"cell name {cell.name!r}")
                same = table.getAccessibleAt(row, layer * 3 + col)
                expect(same.name == cell.name, "the table's cell at its row and column differs")
                box = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                left = 40 + 320 * layer + 80 * col
                top = 150 + 60 * row - 60 * col
                expect((box.x - origin.x, box.y - origin.y, box.width, box.height) ==
                       (left, top, 80, 121), f"extents of {cell.name!r}: {box}")
                at = board.queryComponent().getAccessibleAtPoint(
                    origin.x + left + 40, origin.y + top + 60, pyatspi.DESKTOP_COORDS)
                expect(at is not None and at.name == cell.name,
                       f"the point in {cell.name!r} gives {at.name if at else None!r}")
    # A point between two grids is no cell.
    gap = board.queryComponent().getAccessibleAtPoint(origin.x + 300, origin.y + 200,
                                                      pyatspi.DESKTOP_COORDS)
    expect(gap is None or gap.getRole() != pyatspi.ROLE_LIST_ITEM, "a gap gave a cell")

    # A move: Press on the middle cell of the middle grid, then red in its colour menu.
    middle = board.getChildAtIndex(child_index(1, 1, 1))
    took = press(middle)
    expect(took < 1.0, f"the cell's Press held the caller {took:.1f} s")
    menu_name = "Цвет нолика, " + place(1, 1, 1)
    # A pop-up menu is no child of the application: a screen reader meets it by the focus of
    # its item.
    red = None
    deadline = time.time() + 10
    while red is None and time.time() < deadline:
        pump(pyatspi, 0.2)
        for e in events:
            if e[0] == "object:state-changed:focused" and e[3] == 1 and \
                    e[2] == pyatspi.ROLE_MENU_ITEM and e[4].parent is not None and \
                    e[4].parent.name == menu_name:
                red = e[4]
    expect(red is not None, f"no item of a menu {menu_name!r} got the focus: {events}")
    expect(red.name == "Красный", f"the menu starts at {red.name!r}")
    expect(red.parent.getIndexInParent() >= -1 and red.getIndexInParent() == 0,
           "the focused item is not the first")
    events.clear()
    took = press(red)
    expect(took < 1.0, f"the colour's Press held the caller {took:.1f} s")
    def news():
        return [e for e in events if e[0] == "object:state-changed:showing" and
                e[2] == pyatspi.ROLE_NOTIFICATION and e[3] == 1]
    deadline = time.time() + 10
    while time.time() < deadline and not news():
        pump(pyatspi, 0.2)
    pump(pyatspi, 0.5)
    told = news()
    expect(len(told) == 1, f"not one news of the move: {told}")
    expect(middle.name.startswith(place(1, 1, 1) + ". Красный нолик"),
           f"after the move: {middle.name!r}")
    mine = "Нолик, " + place(1, 1, 1) + " красный. "
    prefix = mine + "Ответ: Крестик, "
    answer = told[0][1]
    expect(answer.startswith(prefix), f"the news said {answer!r}")
    # Only the marks: the noughts move again and the scores stay as they were.
    expect(answer.count(".") == 2, f"the news said more than the marks: {answer!r}")
    # The answer names the cell that now holds the cross, and its colour; that cell's name says
    # so, and changed.
    answer_place, colour = answer[len(prefix):].split(".")[0].rsplit(" ", 1)
    renamed = [e[4] for e in events if e[0] == "object:property-change:accessible-name" and
               e[2] == pyatspi.ROLE_LIST_ITEM]
    expect(any(c.name.startswith(place(1, 1, 1) + ".") for c in renamed),
           f"no name change of the pressed cell: {events}")
    answered = [c for c in renamed if c.name.startswith(answer_place + ".")]
    expect(answered, f"no name change of the computer's cell {answer_place!r}: {events}")
    expect(f"{colour} крестик" in answered[0].name.lower(), f"{answer!r} vs {answered[0].name!r}")
    crosses = [board.getChildAtIndex(i).name for i in range(27)
               if "крестик" in board.getChildAtIndex(i).name]
    expect(len(crosses) == 1, f"crosses on the board: {crosses}")
    print("answer:", answer)
    # The news is where its parent, the status bar, lists it: a screen reader that walks from
    # the event's source up and down again finds the same object.
    source = told[0][4]
    index = source.getIndexInParent()
    expect(source.parent is not None and source.parent.getRole() == pyatspi.ROLE_STATUS_BAR,
           f"the news's parent is {source.parent!r}")
    expect(index >= 0 and source.parent.getChildAtIndex(index).name == answer,
           f"the news is child {index} of its parent")

    # Twice: the second pop-up's items are new objects, not the first one's left behind.
    check_board_menu(pyatspi, events)
    check_board_menu(pyatspi, events)

    # The settings dialog: the delay field is labelled by its label, and the window is a dialog.
    settings_item = find(pyatspi, app, lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM and
                         n.name == "Изменить настройки", what="settings item")
    took = press(settings_item)
    expect(took < 1.0, f"the settings item's Press took {took:.1f} s")
    dialog = find(pyatspi, app, lambda n: n.name.startswith("Настройки") and
                  n.getRole() != pyatspi.ROLE_MENU_ITEM, what="settings window")
    expect(dialog.getRole() == pyatspi.ROLE_DIALOG, f"settings role {dialog.getRoleName()}")
    field = find(pyatspi, dialog, lambda n: n.getRole() == pyatspi.ROLE_TEXT, what="delay field")
    label = "Задержка, при показе замкнутых диагоналей (в секундах)"
    expect(field.name == label, f"the field is named {field.name!r}")
    labelled = [r for r in field.getRelationSet()
                if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    expect(labelled and labelled[0].getTarget(0).name == label, "no labelled-by relation")

    # A Press that opens a confirmation returns at once; the box then asks, and OK wipes the
    # board.
    new_game = find(pyatspi, app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and
                    n.name.startswith("Начать новую игру"), what="new game button")
    took = press(new_game)
    expect(took < 1.0, f"Press on {new_game.name!r} held the caller {took:.1f} s")
    box = find(pyatspi, app, lambda n: n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
               and n.name.startswith("Подтверждение"), what="confirmation box")
    ok = find(pyatspi, box, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and
              n.name in ("OK", "ОК", "&OK"), what="OK button")
    press(ok)
    deadline = time.time() + 10
    while time.time() < deadline and middle.name != cell_name(1, 1, 1):
        pump(pyatspi, 0.2)
    expect(middle.name == cell_name(1, 1, 1), f"after a new game: {middle.name!r}")


if __name__ == "__main__":
    try:
        main()
    finally:
        stop_processes()
