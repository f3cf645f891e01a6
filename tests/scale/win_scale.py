#!/usr/bin/env python3
"""kvaril.exe under Wine at a screen's dots per inch (LogPixels), in Wine's virtual desktop on
an X server: every control of the main window, the help and About windows and the settings
dialog lies inside its window and its text fits it (measured with the window's own font), the
board's control is the picture's size times the scale, the board shown is the shell's picture at
that scale, and a click on the centre of each of the 27 drawn cells marks that cell.

Run inside an X server (xvfb-run): win_scale.py DPI WINDOWS_BUILD_DIR BOARD_DUMP
The scenario has a Wine prefix of its own (wineprefix-scale/ in the build tree), made at its
first run, whose dots per inch it sets.
"""
import os
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "win32"))
sys.path.insert(0, os.path.join(here, "..", "tools"))
import e2e  # noqa: E402
from board_pictures import cell_centre, read_ppm  # noqa: E402

PICTURE = (993, 529)
SCREEN = (2560, 1600)
LAYOUT_KEYS = (r"HKCU\Control Panel\Desktop",
               r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts")


def scaled(v, s):
    return int(v * s + 0.5)


def set_dpi(env, dpi):
    prefix = env["WINEPREFIX"]
    if not os.path.exists(os.path.join(prefix, "system.reg")):
        subprocess.run(["wine", "wineboot", "-i"], env=env, check=True, capture_output=True)
    for key in LAYOUT_KEYS:
        subprocess.run(["wine", "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                        str(dpi), "/f"], env=env, check=True, capture_output=True)
    subprocess.run(["wineserver", "-w"], env=env, check=True)


def layout(wine, build, workdir):
    """The program's windows and their controls, as win_layout.exe reports them."""
    out = os.path.join(workdir, "..", "layout.txt")
    if os.path.exists(out):
        os.remove(out)
    tool = os.path.join(build, "tests", "win32", "win_layout.exe")
    subprocess.Popen(["wine", "explorer", "/desktop=%s,%dx%d" % ((e2e.DESKTOP,) + e2e.SCREEN),
                      tool, e2e.windows_path(out), "MS Sans Serif", "11"], env=e2e.WINE_ENV,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    e2e.wait_for(lambda: os.path.exists(out) and os.path.getsize(out) > 0, "the layout")
    time.sleep(0.2)
    windows = []
    with open(out, encoding="utf-8", errors="replace") as f:
        for line in f.read().splitlines():
            fields = line.split("\t")
            if fields[0] == "window":
                w, h = (int(v) for v in fields[4].split(","))
                windows.append({"cls": fields[1], "title": fields[2], "dpi": int(fields[3]),
                                "client": (w, h), "controls": []})
            elif fields[0] == "control":
                windows[-1]["controls"].append({
                    "cls": fields[1], "rect": tuple(int(v) for v in fields[2].split(",")),
                    "need": tuple(int(v) for v in fields[3].split(",")),
                    "text": fields[4] if len(fields) > 4 else ""})
    return windows


def check_layout(windows, s):
    e2e.expect(len(windows) == 4, "the main window and three side windows (%d)" % len(windows))
    for w in windows:
        cw, ch = w["client"]
        for c in w["controls"]:
            x, y, cx, cy = c["rect"]
            if c["cls"] in ("tooltips_class32",):
                continue
            what = "%s «%s» of «%s» at %s" % (c["cls"], c["text"], w["title"], c["rect"])
            e2e.expect(x >= 0 and y >= 0 and x + cx <= cw and y + cy <= ch,
                       what + " lies inside the client area %dx%d" % (cw, ch))
            nw, nh = c["need"]
            e2e.expect(nw <= cx and nh <= cy,
                       what + " holds its text, which needs %dx%d" % (nw, nh))
        if w["cls"] == "KvarilMainWindow":
            board = [c for c in w["controls"] if c["cls"] == "KvarilBoard"]
            e2e.expect(len(board) == 1 and board[0]["rect"][2:] ==
                       (scaled(PICTURE[0], s), scaled(PICTURE[1], s)),
                       "the board's control is the picture's size times %g: %s" %
                       (s, board[0]["rect"] if board else None))


def expected_picture(dump, s, moves):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "board.ppm")
        subprocess.run([dump, "--scale=%g" % s, "players", out,
                        *[str(v) for m in moves for v in m]], check=True, capture_output=True)
        return read_ppm(out)


def shown_picture(board, size):
    x, y = board[0], board[1]
    return e2e.Screen().area(x, y, size[0], size[1])


def main():
    dpi, build, dump = int(sys.argv[1]), os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    s = dpi / 96
    # A desktop as large as a screen of that scale is: the main window fits it.
    e2e.SCREEN = SCREEN
    e2e.WINE_ENV = dict(os.environ, WINEPREFIX=os.path.join(build, "wineprefix-scale"),
                        WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=",
                        TMPDIR=e2e.wine_temp(build))
    set_dpi(e2e.WINE_ENV, dpi)
    with tempfile.TemporaryDirectory(prefix="kvaril-scale-") as tmp:
        work = os.path.join(tmp, "work")
        os.mkdir(work)
        try:
            with open(os.path.join(work, e2e.SETTINGS), "wb") as f:
                f.write(e2e.settings_file(computer_off=1))  # two players: every click places a mark
            wine = e2e.Wine(build, work)
            wine.start()
            kvaril = e2e.Kvaril(wine)
            windows = layout(wine, build, work)
            e2e.expect(all(w["dpi"] in (0, dpi) for w in windows),
                       "every window at %d dots per inch: %s" % (dpi, [w["dpi"] for w in windows]))
            check_layout(windows, s)

            board = kvaril.board
            w, h, rgb = expected_picture(dump, s, [])
            e2e.expect(tuple(board[2:]) == (w, h), "the board's control %s is the picture at %g"
                       % (board, s))
            shown = shown_picture(board, (w, h))
            bad = [i // 3 for i in range(0, len(rgb), 3) if shown[i:i + 3] != rgb[i:i + 3]]
            e2e.expect(not bad, "the empty board is the shell's picture at %g: %d pixels differ, "
                       "first at %s" % (s, len(bad), [(i % w, i // w) for i in bad[:4]]))
            kvaril.focus()
            moves = []
            for layer in range(3):
                for row in range(3):
                    for col in range(3):
                        cx, cy = cell_centre(col, row, layer)
                        x = board[0] + int((cx + 0.5) * s)
                        y = board[1] + int((cy + 0.5) * s)
                        e2e.run("xdotool", "mousemove", str(x), str(y), "click", "1")
                        wine.wait_window("the colour menu", "#32768")
                        e2e.key("Down", "Return")
                        wine.wait_gone("the colour menu to close", "#32768")
                        moves.append((col, row, layer, 0))
            _, _, played = expected_picture(dump, s, moves)
            e2e.wait_for(lambda: shown_picture(board, (w, h)) == played,
                         "a click on each cell's centre to mark that cell", 10)
            kvaril.focus()
            e2e.key("shift+F10")
            e2e.expect(wine.wait_exit(), "the program ends")
        finally:
            subprocess.run(["wineserver", "-k"], env=e2e.WINE_ENV, check=False)
    print("PASS: %d dots per inch" % dpi)


if __name__ == "__main__":
    main()
