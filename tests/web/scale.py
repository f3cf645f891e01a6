#!/usr/bin/env python3
"""The page at a screen's pixels per page pixel (devicePixelRatio), as a browser's zoom or a
phone's screen gives it, in a headless Chromium: the canvas holds the shell's picture drawn at
that scale, pixel for pixel, and stands as large on the page as the picture at 96 dots per inch
beside the windows; a click on the centre of each of the 27 drawn cells marks that cell, and
above 1 a click on the first screen pixel past a grid line marks the cell on its side.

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


def black_run(picture, width, x, y, along_row):
    """The black pixels next to (x, y) in its row or column of an RGB picture, as (first, last):
    the grid line there."""
    def black(i):
        px, py = (i, y) if along_row else (x, i)
        o = (py * width + px) * 3
        return picture[o:o + 3] == b"\0\0\0"
    here = x if along_row else y
    near = [i for i in range(here - 5, here + 6) if black(i)]
    assert near and near[-1] - near[0] + 1 == len(near), (x, y, near)
    return near[0], near[-1]


def boundary_points(g, ratio, size, empty):
    """Beside each line between two rows or two columns of each grid, the first screen pixel on
    either side of the line as the shown picture draws it, clicked at its centre: the mark goes
    into the cell on that pixel's side."""
    b = g.b
    words = "Array.from(document.querySelectorAll('.cell'), c => c.getAttribute('aria-label'))"
    checked = 0
    def page_pixel(v):
        return int((v + 0.5) / ratio)

    def shared(first, last):
        # Whether a pixel beside the line lies in the same page pixel as a pixel of the line:
        # a click mapped from whole page pixels cannot tell them apart.
        return page_pixel(first - 1) == page_pixel(first) or page_pixel(last + 1) == page_pixel(last)

    def spread(candidates):
        # Three of them, at least 8 picture pixels apart, those with a shared page pixel first.
        chosen = []
        for u, pair, _ in sorted(candidates, key=lambda c: c[2]):
            if len(chosen) < 3 and all(abs(u - v) >= 8 for v, _ in chosen):
                chosen.append((u, pair))
        return [p for _, pair in chosen for p in pair]

    groups = []  # for each line, the points beside it: (screen x, screen y, col, row)
    for layer in range(3):
        x0 = 40 + 320 * layer
        for line in (1, 2):
            # A rows' line, in the grid's first column, and a columns' line, in its last row.
            candidates = []
            for u in range(8, 73):
                x = scaled(x0 + u, ratio)
                first, last = black_run(empty, size[0], x, int(
                    (210 + 60 * line - 0.75 * (x / ratio - x0)) * ratio), False)
                candidates.append((u, [(x, first - 1, 0, line - 1), (x, last + 1, 0, line)],
                                   not shared(first, last)))
            groups.append((layer, spread(candidates)))
            candidates = []
            for u in range(127, 172):
                y = scaled(211 - 60 * line + u, ratio)
                first, last = black_run(empty, size[0], scaled(x0 + 80 * line, ratio), y, True)
                candidates.append((u, [(first - 1, y, line - 1, 2), (last + 1, y, line, 2)],
                                   not shared(first, last)))
            groups.append((layer, spread(candidates)))
    for layer, points in groups:
        b.press("F12")
        g.answer(True)
        b.idle()
        for x, y, col, row in points:
            r = b.eval("(() => { const r = document.getElementById('board')"
                       ".getBoundingClientRect(); return [r.left, r.top, r.width]; })()")
            f = r[2] / size[0]
            before = b.eval(words)
            b.click(r[0] + (x + 0.5) * f, r[1] + (y + 0.5) * f)
            b.wait("!!document.querySelector('.menu')", what="the colour menu")
            b.click_element(".menu .item[aria-disabled=false]")
            b.idle()
            after = b.eval(words)
            changed = [i for i in range(27) if before[i] != after[i]]
            e2e.expect(changed == [row * 9 + layer * 3 + col],
                       f"at {ratio}, screen pixel ({x}, {y}) marks the cell in column {col}, "
                       f"row {row} of grid {layer} (the cells changed: {changed})")
            checked += 1
    print(f"{checked} points beside the grid lines at {ratio}")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    if browser.find_chromium() is None:
        print("skipped: no chromium (scripts/deps.sh test installs it)")
        return 77
    ratio, site, tool = float(sys.argv[1]), sys.argv[2], sys.argv[3]
    size = (scaled(PICTURE[0], ratio), scaled(PICTURE[1], ratio))
    # two players: every move is a click
    g = e2e.Game(site, settings=e2e.settings_file(computer_off=1))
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
    if ratio > 1:
        boundary_points(g, ratio, size, dump([]))
    g.close()
    print("passed at %g" % ratio)
    return 0


if __name__ == "__main__":
    sys.exit(main())
