#!/usr/bin/env python3
"""Processor time of the closed-line display on a board without a closed line (F8), in the
real program, against the same number of presses of a key that does nothing (F2).

Run inside an X server (xvfb-run -a -s "-screen 0 1280x1024x24"):
    bench/f8_cpu.py PATH_TO_KVARIL [PRESSES]
"""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import e2e  # noqa: E402
from pause_cpu import cpu_seconds  # noqa: E402


def presses(game, key, count):
    start = cpu_seconds(game.proc.pid)
    for _ in range(count):
        e2e.run("xdotool", "key", key)
    time.sleep(1.0)
    return cpu_seconds(game.proc.pid) - start


def main():
    exe = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    with tempfile.TemporaryDirectory() as workdir:
        game = e2e.Game(exe, workdir)
        idle = presses(game, "F2", count)
        f8 = presses(game, "F8", count)
        print("%d presses: F2 %.3f s, F8 %.3f s of processor time; F8 costs %.3f ms more "
              "per press" % (count, idle, f8, 1000.0 * (f8 - idle) / count))
        game.close_without_asking()


if __name__ == "__main__":
    main()
