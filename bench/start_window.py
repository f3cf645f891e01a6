#!/usr/bin/env python3
"""Start figures of the game against a bare Qt main window, in one run and alternating.

Run inside an X server (xvfb-run -a -s "-screen 0 1280x1024x24"):
  start_window.py PATH_TO_KVARIL PATH_TO_BARE_WINDOW [RUNS]

For each program: the time from exec to its first top-level window mapped (the X server's
MapNotify, read from xev on the root window) and its resident memory (VmRSS) 0.5 s later.
Prints the median and the least of each, and the game's figures divided by the bare window's.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

exe, bare = sys.argv[1], sys.argv[2]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 21

maps = []
lock = threading.Condition()


def watch(xev):
    for line in xev.stdout:
        if line.startswith("MapNotify"):
            with lock:
                maps.append(time.perf_counter())
                lock.notify_all()


xev = subprocess.Popen(["xev", "-root", "-event", "substructure"], stdout=subprocess.PIPE,
                       text=True, bufsize=1)
threading.Thread(target=watch, args=(xev,), daemon=True).start()
time.sleep(0.5)


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return -1


def once(program):
    workdir = tempfile.mkdtemp()
    with open(os.path.join(workdir, "Kvariloptions.ini"), "wb") as f:
        f.write(b"1\r\n0\r\n0\r\n")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    with lock:
        seen = len(maps)
    start = time.perf_counter()
    proc = subprocess.Popen([program], cwd=workdir, env=env, stderr=subprocess.DEVNULL)
    with lock:
        if not lock.wait_for(lambda: len(maps) > seen, timeout=10):
            proc.kill()
            raise SystemExit("no window of " + program)
        mapped = maps[seen]
    time.sleep(0.5)
    rss = rss_kb(proc.pid)
    proc.kill()
    proc.wait()
    return (mapped - start) * 1000, rss / 1024


results = {exe: [], bare: []}
for _ in range(runs):
    for program in (exe, bare):
        results[program].append(once(program))
        time.sleep(0.2)
xev.kill()


def figures(program):
    times = [t for t, _ in results[program]]
    rss = [m for _, m in results[program]]
    return statistics.median(times), min(times), statistics.median(rss), min(rss)


g, b = figures(exe), figures(bare)
print("%d runs each" % runs)
print("game: start %.1f ms median, %.1f ms least; memory %.1f MB median, %.1f MB least" % g)
print("bare: start %.1f ms median, %.1f ms least; memory %.1f MB median, %.1f MB least" % b)
print("game / bare: start %.2f (median) %.2f (least); memory %.2f (median) %.2f (least)"
      % (g[0] / b[0], g[1] / b[1], g[2] / b[2], g[3] / b[3]))
