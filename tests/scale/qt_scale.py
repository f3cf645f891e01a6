#!/usr/bin/env python3
"""The Qt program on a scaled screen, in a real X server: the board as the screen shows it is,
pixel for pixel, the shell's picture drawn at the screen's scale (so every grid line is black on
white, as wide all along as the scale makes it), the window keeps its proportions, a click on
the centre of each of the 27 drawn cells places its mark in that cell, and a click on the first
screen pixel past a grid line places its mark in the cell on that pixel's side.

Run inside an X server (xvfb-run): qt_scale.py SCALE KVARIL BOARD_DUMP
SCALE is a factor for QT_SCALE_FACTOR, or xft:DPI for the X resource Xft.dpi.
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import e2e  # noqa: E402
from board_pictures import cell_centre, read_ppm  # noqa: E402

BLACK = (0, 0, 0)
WIDTH, HEIGHT = 993, 529  # the picture at 96 dots per inch


def scaled(v, s):
    return int(v * s + 0.5)


def long_run_start(pixel, width, height, length):
    """The leftmost column holding a black run of at least `length` pixels, and the run's top:
    only the grids' vertical lines are that long."""
    for x in range(width):
        run = 0
        for y in range(height):
            run = run + 1 if pixel(x, y) == BLACK else 0
            if run >= length:
                return x, y - run + 1
    return None


class Expected:
    """The shell's picture at a scale for a list of moves between two players."""

    def __init__(self, dump, s, moves):
        self.w, self.h, self.rgb = 0, 0, b""
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "board.ppm")
            args = [str(v) for m in moves for v in m]
            subprocess.run([dump, "--scale=%g" % s, "players", out, *args], check=True,
                           capture_output=True)
            self.w, self.h, self.rgb = read_ppm(out)

    def pixel(self, x, y):
        i = 3 * (y * self.w + x)
        return tuple(self.rgb[i:i + 3])


def black_run(empty, x, y, along_row):
    """The black pixels next to (x, y) in its row or column of the shown picture, as (first,
    last): the grid line there."""
    here = x if along_row else y
    near = [i for i in range(here - 5, here + 6)
            if empty.pixel(*((i, y) if along_row else (x, i))) == BLACK]
    assert near and near[-1] - near[0] + 1 == len(near), (x, y, near)
    return near[0], near[-1]


def boundary_points(empty, s):
    """Beside a line between two rows and a line between two columns of each grid, the first
    screen pixel on either side of the line as the shown picture draws it: (x, y, col, row,
    layer) of the cell on that pixel's side. No cell gets more than two."""
    points = []
    for layer in range(3):
        x0 = 40 + 320 * layer
        # The rows' lines, in the grid's first column, where at 1.25 the screen pixel just above
        # the line lies in a picture pixel whose top left corner is under it.
        for line, u in ((1, 28), (2, 60)):
            x = scaled(x0 + u, s)
            first, last = black_run(empty, x, int((210 + 60 * line - 0.75 * (x / s - x0)) * s),
                                    False)
            points += [(x, first - 1, 0, line - 1, layer), (x, last + 1, 0, line, layer)]
        for line, u in ((1, 149), (2, 137)):  # the columns' lines, in the grid's last row
            y = scaled(211 - 60 * line + u, s)
            first, last = black_run(empty, scaled(x0 + 80 * line, s), y, True)
            points += [(first - 1, y, line - 1, 2, layer), (last + 1, y, line, 2, layer)]
    return points


def differences(screen, origin, expected):
    ox, oy = origin
    bad = []
    for y in range(expected.h):
        for x in range(expected.w):
            if screen.pixel(ox + x, oy + y) != expected.pixel(x, y):
                bad.append((x, y))
    return bad


def main():
    mode, exe, dump = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    env = {}
    if mode.startswith("xft:"):
        dpi = int(mode[4:])
        subprocess.run(["xrdb", "-merge"], input="Xft.dpi: %d\n" % dpi, text=True, check=True)
        s = dpi / 96
    else:
        s = float(mode)
        env["QT_SCALE_FACTOR"] = mode
    with tempfile.TemporaryDirectory() as tmp:
        workdir = os.path.join(tmp, "work")
        os.mkdir(workdir)
        with open(os.path.join(workdir, e2e.SETTINGS), "wb") as f:
            f.write(e2e.settings_file(computer_off=1))  # two players: every click places a mark
        proc = e2e.start(exe, workdir, **env)
        window = e2e.wait_for(
            lambda: e2e.find_window("Крестики-нолики в четырёхмерном пространстве. Тарвелин"),
            "the main window")
        time.sleep(1.0)
        geometry = e2e.run("xdotool", "getwindowgeometry", "--shell", window)
        values = dict(line.split("=") for line in geometry.splitlines())
        wx, wy = int(values["X"]), int(values["Y"])
        ww, wh = int(values["WIDTH"]), int(values["HEIGHT"])
        e2e.expect(abs(ww - WIDTH * s) <= 1,
                   "the window is %d pixels wide, the picture's width times %g" % (ww, s))

        empty = Expected(dump, s, [])
        e2e.expect((empty.w, empty.h) == (scaled(WIDTH, s), scaled(HEIGHT, s)),
                   "the shell's picture at the scale")
        length = scaled(170, s)
        mark = long_run_start(empty.pixel, empty.w, empty.h, length)
        screen = e2e.Screen()
        found = long_run_start(lambda x, y: screen.pixel(wx + x, wy + y),
                               min(ww, screen.width - wx), min(wh, screen.height - wy), length)
        e2e.expect(found is not None, "a grid on the screen")
        origin = (wx + found[0] - mark[0], wy + found[1] - mark[1])
        bad = differences(screen, origin, empty)
        e2e.expect(not bad, "the empty board is the shell's picture at %g: %d pixels differ, "
                   "first %s" % (s, len(bad), bad[:5]))

        moves = []
        for layer in range(3):
            for row in range(3):
                for col in range(3):
                    cx, cy = cell_centre(col, row, layer)
                    # The middle of that picture pixel on the screen.
                    x = origin[0] + int((cx + 0.5) * s)
                    y = origin[1] + int((cy + 0.5) * s)
                    e2e.run("xdotool", "mousemove", str(x), str(y))
                    time.sleep(0.1)
                    e2e.run("xdotool", "click", "1")
                    time.sleep(0.3)
                    e2e.key("Down")
                    e2e.key("Return")
                    moves.append((col, row, layer, 0))
        # Then a click on the screen pixel just past a grid line marks the cell on its side,
        # with the first colour still free there.
        for x, y, col, row, layer in boundary_points(empty, s):
            e2e.run("xdotool", "mousemove", str(origin[0] + x), str(origin[1] + y))
            time.sleep(0.1)
            e2e.run("xdotool", "click", "1")
            time.sleep(0.3)
            e2e.key("Down")
            e2e.key("Return")
            moves.append((col, row, layer, sum(m[:3] == (col, row, layer) for m in moves)))
        played = Expected(dump, s, moves)
        end = time.time() + 5
        while True:
            bad = differences(e2e.Screen(), origin, played)
            if not bad or time.time() > end:
                break
            time.sleep(0.2)
        e2e.expect(not bad, "a click on each cell's centre marks that cell, and one just past a "
                   "grid line the cell on its side: %d pixels differ "
                   "from the shell's picture, first %s" % (len(bad), bad[:5]))
        e2e.run("xdotool", "windowfocus", window, check=False)
        e2e.key("shift+F10")
        e2e.expect(e2e.wait_exit(proc, "the program did not end") == 0, "clean exit")
    print("PASS scale " + mode)


if __name__ == "__main__":
    main()
