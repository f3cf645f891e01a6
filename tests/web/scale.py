#!/usr/bin/env python3
"""The page at a screen's pixels per page pixel (devicePixelRatio), as a browser's zoom or a
phone's screen gives it, in a headless Chromium: the canvas holds the shell's picture drawn at
that scale, pixel for pixel, and stands as large on the page as the picture at 96 dots per inch
beside the windows; a click on the centre of each of the 27 drawn cells marks that cell.

Usage: scale.py RATIO SITE_DIR BOARD_DUMP   (RATIO 0.5 and 2 are the browser's 50 % and 200 %)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import board_pictures  # noqa: E402
import browser  # noqa: E402
import e2e  # noqa: E402
from board_pictures import cell_centre  # noqa: E402

PICTURE = (993, 529)


def scaled(v, s):
    return int(v * s + 0.5)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    if browser.find_chromium() is None:
        print("skipped: no chromium (scripts/deps.sh test installs it)")
        return 77
    ratio, site, tool = float(sys.argv[1]), sys.argv[2], sys.argv[3]
    size = (scaled(PICTURE[0], ratio), scaled(PICTURE[1], ratio))
    g = e2e.Game(site, settings=b"1\r\n1\r\n0\r\n")  # two players: every move is a click
    b = g.b
    b.page("Emulation.setDeviceMetricsOverride", width=1100, height=760,
           deviceScaleFactor=ratio, mobile=False)
    b.wait("document.getElementById('board').width === %d && "
           "document.getElementById('board').height === %d" % size,
           what="the canvas at %g" % ratio)
    dump = lambda moves: board_pictures.board_dump([tool], "players", moves, scale=ratio)
    e2e.expect(g.canvas(whole=True) == dump([]), "the empty board is the shell's picture at %g" % ratio)
    box = b.eval("(() => { const r = document.getElementById('board').getBoundingClientRect();"
                 " const m = document.getElementById('main').getBoundingClientRect();"
                 " return [r.width, r.height, m.width]; })()")
    e2e.expect(abs(box[0] - PICTURE[0]) <= 1 and abs(box[1] - PICTURE[1]) <= 1,
               "the picture stands as large on the page as at 96 dots per inch (%r)" % box)
    e2e.expect(abs(box[2] - box[0]) <= 12, "the main window is as wide as the picture (%r)" % box)
    moves = []
    for layer in range(3):
        for row in range(3):
            for col in range(3):
                b.click(*b.board_point(*cell_centre(col, row, layer)))
                b.wait("!!document.querySelector('.menu')", what="the colour menu")
                b.click_element(".menu .item", 0)
                b.idle()
                moves.append((col, row, layer, 0))
    expected = dump(moves)
    for _ in range(50):
        if g.canvas(whole=True) == expected:
            break
        b.idle()
    e2e.expect(g.canvas(whole=True) == expected, "a click on each cell's centre marks that cell")
    g.close()
    print("passed at %g" % ratio)
    return 0


if __name__ == "__main__":
    sys.exit(main())
