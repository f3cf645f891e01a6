"""The board picture for the end-to-end tests of every front end: where a drawn cell lies, the
PPM files that screenshots and board_dump write, and the shell's own picture for a list of
moves, made by the board_dump program (tests/tools/board_dump.cpp)."""
import os
import subprocess
import tempfile


def cell_centre(col, row, layer):
    """The picture point in the middle of a drawn cell, as the test support computes it."""
    return 40 + 320 * layer + 80 * col + 40, 210 + 60 * row - 60 * col


def read_ppm(path):
    """Width, height and the RGB bytes of a binary PPM file."""
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    return int(fields[1]), int(fields[2]), data[pos:]


def board_dump(command, mode, moves, plan=False, path=lambda p: p, env=None, scale=None):
    """The shell's picture after the moves as RGB bytes, row by row; with plan, the user's
    moves of a whole game against the computer; with a scale, as a screen of that scale shows
    it. command starts board_dump (under Wine, say), and path gives the name under which it
    writes the picture file."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "board.ppm")
        args = ["plan"] if plan else [str(v) for m in moves for v in m]
        first = ["--scale=%g" % scale] if scale is not None else []
        printed = subprocess.run([*command, *first, mode, path(out), *args], env=env, check=True,
                                 capture_output=True, text=True).stdout
        if plan:
            return [tuple(int(v) for v in line.split()) for line in printed.splitlines() if line]
        return read_ppm(out)[2]
