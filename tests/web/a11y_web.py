#!/usr/bin/env python3
"""The page in a visible Chromium through the Linux accessibility stack, as a screen reader
meets it.

Run inside a private D-Bus session and an X server of its own:
    dbus-run-session -- xvfb-run -a -s "-screen 0 1280x900x24" a11y_web.py SITE_DIR
It starts the AT-SPI bus and the browser with its accessibility on, then reads the board
through pyatspi: the 27 cells of its list with their names, a cell's activation, which opens
the colour menu, and the menu's items. Exit status 77 (skipped) when the accessibility stack,
Chromium or pyatspi is missing here.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "a11y"))
import a11y_test as at  # noqa: E402
import browser  # noqa: E402

try:
    import pyatspi  # noqa: E402
except ImportError:
    at.skip("no pyatspi (package python3-pyatspi)")


def name(node):
    try:
        return node.name or ""
    except Exception:
        return ""


def main(site):
    if browser.find_chromium() is None:
        at.skip("no chromium")
    at.start_bus()
    server = browser.Server(site)
    os.environ["ACCESSIBILITY_ENABLED"] = "1"
    b = browser.Browser(headless=False, extra_args=["--force-renderer-accessibility"])
    try:
        b.open(server.url)
        b.idle()
        desktop = pyatspi.Registry.getDesktop(0)
        app = at.find(pyatspi, desktop, lambda n: n.getRole() == pyatspi.ROLE_APPLICATION
                      and "hrom" in name(n), what="the browser", timeout=20)
        # A list of the cells, not a table, whose row and column a screen reader would add to
        # every cell's name.
        grid = at.find(pyatspi, app, lambda n: name(n) == "Игровое поле"
                       and n.getRole() in (pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_LIST),
                       what="the board's list of cells", timeout=20)
        cells = [n for n in at.walk(grid, limit=4) if n.getRole() == pyatspi.ROLE_LIST_ITEM]
        names = [name(c) for c in cells]
        at.expect(len(cells) == 27, f"27 cells in the grid, not {len(cells)}")
        at.expect(names[0] == at.cell_name(0, 0, 0), f"the first cell's name ({names[0]!r})")
        middle = names.index(at.cell_name(1, 1, 1))
        at.expect(middle == at.child_index(1, 1, 1), "the cells run row by row over the grids")
        cell = cells[middle]
        action = cell.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
        at.expect(actions, "a cell can be activated")
        action.doAction(0)
        b.wait("!!document.querySelector('.menu')", what="the colour menu of the activation")
        menu = at.find(pyatspi, app, lambda n: n.getRole() == pyatspi.ROLE_MENU
                       or (n.getRole() == pyatspi.ROLE_MENU_ITEM and name(n) == "Красный"),
                       what="the colour menu", timeout=10)
        at.expect(menu is not None, "the colour menu is in the tree")
        print("PASS a11y web")
    finally:
        b.close()
        server.close()
        at.stop_processes()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    main(sys.argv[1])
