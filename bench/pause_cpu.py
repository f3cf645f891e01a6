#!/usr/bin/env python3
"""Processor use of the real program while the closed-line display holds a line.

Run inside an X server (xvfb-run -a -s "-screen 0 1280x1024x24"):
    bench/pause_cpu.py PATH_TO_KVARIL [SECONDS]
Prints the process's processor time over the interval as a share of one core, and its wake-ups
per second: the voluntary context switches of all its threads (each time a thread that slept
was woken), from /proc.
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "tools"))
import e2e  # noqa: E402
from proc_stats import cpu_seconds, wakeups  # noqa: E402


def x_server_pid():
    """The Xvfb of this display, when there is one."""
    display = os.environ.get("DISPLAY", "")
    out = subprocess.run(["pgrep", "-f", "Xvfb %s( |$)" % display], capture_output=True,
                         text=True).stdout.split()
    return int(out[0]) if out else None


def main():
    exe = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    with tempfile.TemporaryDirectory() as workdir:
        with open(os.path.join(workdir, e2e.SETTINGS), "wb") as f:
            f.write(b"0\r\n1\r\n0\r\n")  # hold each line until Escape; computer player off
        game = e2e.Game(exe, workdir)
        game.fill_two_drawn_cells()
        e2e.key("F8")
        time.sleep(1.0)
        pid, server = game.proc.pid, x_server_pid()
        start_cpu, start, start_wakes = cpu_seconds(pid), time.time(), wakeups(pid)
        start_server = cpu_seconds(server) if server else 0.0
        time.sleep(seconds)
        used, wall = cpu_seconds(pid) - start_cpu, time.time() - start
        woken = wakeups(pid) - start_wakes
        print("holding a line: %.2f s of processor time in %.1f s = %.1f%% of one core; "
              "%d wake-ups = %.1f a second" % (used, wall, 100.0 * used / wall, woken, woken / wall))
        if server:
            served = cpu_seconds(server) - start_server
            print("the X server meanwhile: %.2f s = %.1f%% of one core"
                  % (served, 100.0 * served / wall))
        e2e.hold("shift+Escape")
        game.close_without_asking()


if __name__ == "__main__":
    main()
