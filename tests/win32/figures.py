#!/usr/bin/env python3
"""Whole-process figures of the Windows build under Wine (not a test: it prints numbers).

Run inside an X server (xvfb-run): figures.py WINDOWS_BUILD_DIR [RUNS]
- start to window: kvaril.exe against minimal_window.exe, started alternately in the same Wine
  desktop, each timed from inside Wine by wintool.exe until a window of its own is visible
  (median and least of RUNS);
- CPU and wake-ups while the closed-line display holds a line (pause 0), of kvaril.exe and of
  the wineserver, over 10 seconds; a wake-up is a voluntary context switch of any of the
  process's threads (a thread that slept was woken), from /proc.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import e2e  # noqa: E402
from proc_stats import cpu_ticks as ticks, wakeups  # noqa: E402


def pid_of(name, exact=True):
    """The process of this run's own Wine prefix with that name: the same program of another
    prefix (another user's game, another test run) is not measured."""
    prefix = os.fsencode("WINEPREFIX=" + e2e.WINE_ENV.get("WINEPREFIX", ""))
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    argv0 = f.read().split(b"\0")[0]
                if not (argv0.lower().endswith(name) or (not exact and name in argv0)):
                    continue
                with open("/proc/%s/environ" % pid, "rb") as f:
                    environ = f.read().split(b"\0")
            except OSError:
                continue
            if prefix in environ:
                return int(pid)
    return None


def start_times(build, work, runs):
    tool = os.path.join(build, "tests", "win32", "wintool.exe")
    programs = {"kvaril.exe": ("KvarilMainWindow", os.path.join(build, "win32", "kvaril.exe")),
                "minimal_window.exe": ("MinimalWindow",
                                       os.path.join(build, "tests", "win32", "minimal_window.exe"))}
    result = {name: [] for name in programs}
    out = os.path.join(work, "ms.txt")
    for _ in range(runs):
        for name, (cls, exe) in programs.items():
            if os.path.exists(out):
                os.remove(out)
            subprocess.Popen(["wine", "explorer", "/desktop=%s,1280x1024" % e2e.DESKTOP, tool,
                              "time", e2e.windows_path(out), cls, e2e.windows_path(exe)],
                             cwd=work, env=e2e.WINE_ENV, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
            e2e.wait_for(lambda: os.path.exists(out) and os.path.getsize(out) > 0, "a time", 30)
            time.sleep(0.3)
            with open(out) as f:
                result[name].append(float(f.read()))
    return result


def held_line_cpu(build, work):
    with open(os.path.join(work, e2e.SETTINGS), "wb") as f:
        f.write(e2e.settings_file(delay=0, computer_off=1))
    wine = e2e.Wine(build, work)
    wine.start()
    e2e.two_lines(wine)
    e2e.key("F8")
    time.sleep(1)
    program, server = pid_of(b"kvaril.exe"), pid_of(b"wineserver", exact=False)
    t0, p0, s0 = time.time(), ticks(program), ticks(server)
    w0, v0 = wakeups(program), wakeups(server)
    time.sleep(10)
    t1, p1, s1 = time.time(), ticks(program), ticks(server)
    w1, v1 = wakeups(program), wakeups(server)
    hz = os.sysconf("SC_CLK_TCK")
    e2e.key("shift+Escape")
    return (100.0 * (p1 - p0) / hz / (t1 - t0), 100.0 * (s1 - s0) / hz / (t1 - t0),
            (w1 - w0) / (t1 - t0), (v1 - v0) / (t1 - t0))


def main():
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    only_cpu = len(sys.argv) > 3 and sys.argv[3] == "cpu"
    e2e.WINE_ENV.update(WINEPREFIX=os.path.join(build, "wineprefix-e2e"), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=",
                        TMPDIR=e2e.wine_temp(build))
    with tempfile.TemporaryDirectory() as tmp:
        try:
            # A desktop that stays for the whole run, as a player's session would.
            keeper = e2e.Wine(build, tmp)
            keeper.start(os.path.join(build, "tests", "win32", "minimal_window.exe"))
            time.sleep(3)
            times = start_times(build, tmp, runs) if not only_cpu else None
            if times:
                kvaril, minimal = times["kvaril.exe"], times["minimal_window.exe"]
                print("start to window, %d runs: kvaril.exe median %.0f ms, least %.0f ms; "
                      "minimal window median %.0f ms, least %.0f ms; ratio of the medians %.2f, "
                      "of the least %.2f"
                      % (runs, statistics.median(kvaril), min(kvaril), statistics.median(minimal),
                         min(minimal), statistics.median(kvaril) / statistics.median(minimal),
                         min(kvaril) / min(minimal)))
            program, server, program_wakes, server_wakes = held_line_cpu(build, tmp)
            print("CPU while a line is held: kvaril.exe %.2f%% of a core, wineserver %.2f%%; "
                  "wake-ups a second: kvaril.exe %.1f, wineserver %.1f"
                  % (program, server, program_wakes, server_wakes))
        finally:
            subprocess.run(["wineserver", "-k"], env=e2e.WINE_ENV, check=False)


if __name__ == "__main__":
    main()
