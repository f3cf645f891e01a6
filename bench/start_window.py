#!/usr/bin/env python3
"""Start figures of the game against a bare Qt main window, in one run and alternating.

Run inside an X server (xvfb-run -a -s "-screen 0 3200x2400x24"):
  start_window.py PATH_TO_KVARIL PATH_TO_BARE_WINDOW [RUNS [SCALE [PATH_TO_OTHER_KVARIL]]]

A second build of the game (another version) joins the same alternation when given. SCALE
(default 1) is the screen's scale, given to both programs as QT_SCALE_FACTOR. For each
program: the time from exec to its first top-level window mapped (the X server's MapNotify on
the root window) and to its first painted frame (the first drawing, reported by the X server's
DAMAGE extension on the root window, that covers most of the mapped window), and its resident
memory (VmRSS) and anonymous memory (Pss_Anon of /proc/PID/smaps_rollup) 0.5 s after the map.
Prints the median and the least of each, and the game's figures divided by the bare window's.
"""
import ctypes
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

exe, bare = sys.argv[1], sys.argv[2]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 21
scale = sys.argv[4] if len(sys.argv) > 4 else "1"
other = sys.argv[5] if len(sys.argv) > 5 else None

x11 = ctypes.CDLL("libX11.so.6")
damage = ctypes.CDLL("libXdamage.so.1")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_int)]
damage.XDamageCreate.restype = ctypes.c_ulong
damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
REPORT_RAW_RECTANGLES = 0

display = x11.XOpenDisplay(None)
if not display:
    raise SystemExit("no X server: run inside xvfb-run")
root = x11.XDefaultRootWindow(display)
event_base, error_base = ctypes.c_int(), ctypes.c_int()
if not damage.XDamageQueryExtension(display, ctypes.byref(event_base), ctypes.byref(error_base)):
    raise SystemExit("the X server has no DAMAGE extension")
x11.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY_MASK)
damage.XDamageCreate(display, root, REPORT_RAW_RECTANGLES)
x11.XFlush(display)

events = []  # (time, "map", window) or (time, "damage", (x, y, w, h))
lock = threading.Condition()


def watch():
    event = ctypes.create_string_buffer(192)
    while True:
        x11.XNextEvent(display, event)
        now = time.perf_counter()
        kind = ctypes.c_int.from_buffer(event, 0).value
        with lock:
            if kind == MAP_NOTIFY:
                events.append((now, "map", ctypes.c_ulong.from_buffer(event, 40).value))
            elif kind == event_base.value:  # XDamageNotify: its area at byte 64
                area = (ctypes.c_short.from_buffer(event, 64).value,
                        ctypes.c_short.from_buffer(event, 66).value,
                        ctypes.c_ushort.from_buffer(event, 68).value,
                        ctypes.c_ushort.from_buffer(event, 70).value)
                events.append((now, "damage", area))
            lock.notify_all()


threading.Thread(target=watch, daemon=True).start()
time.sleep(0.5)


def status_kb(pid, field, name="status"):
    with open("/proc/%d/%s" % (pid, name)) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return -1


def first_frame(seen):
    """The times of the first map after event number seen and of the first drawing after it
    that covers at least three quarters of the largest drawing so far (the whole window)."""
    mapped = next((e for e in events[seen:] if e[1] == "map"), None)
    if mapped is None:
        return None
    after = [e for e in events[seen:] if e[1] == "damage" and e[0] >= mapped[0]]
    if not after:
        return None
    largest = max(a[2][2] * a[2][3] for a in after)
    painted = next(a for a in after if a[2][2] * a[2][3] >= 0.75 * largest)
    return mapped[0], painted[0]


def once(program):
    workdir = tempfile.mkdtemp()
    with open(os.path.join(workdir, "Kvariloptions.ini"), "wb") as f:
        f.write(b"1\r\n0\r\n0\r\n")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR=scale)
    with lock:
        seen = len(events)
    start = time.perf_counter()
    proc = subprocess.Popen([program], cwd=workdir, env=env, stderr=subprocess.DEVNULL)
    with lock:
        if not lock.wait_for(lambda: any(e[1] == "map" for e in events[seen:]), timeout=10):
            proc.kill()
            raise SystemExit("no window of " + program)
    time.sleep(0.5)
    rss = status_kb(proc.pid, "VmRSS")
    anon = status_kb(proc.pid, "Pss_Anon", "smaps_rollup")
    proc.kill()
    proc.wait()
    with lock:
        mapped, painted = first_frame(seen)
    return (mapped - start) * 1000, (painted - start) * 1000, rss / 1024, anon / 1024


programs = [exe, bare] + ([other] if other else [])
results = {program: [] for program in programs}
for _ in range(runs):
    for program in programs:
        results[program].append(once(program))
        time.sleep(0.2)


def figures(program):
    columns = list(zip(*results[program]))
    return [statistics.median(c) for c in columns], [min(c) for c in columns]


b = figures(bare)
print("%d runs each, scale %s" % (runs, scale))
names = {exe: "game", bare: "bare", other: "other game"}
for program in programs:
    med, least = figures(program)
    print("%s (%s): mapped %.1f ms, first painted %.1f ms (least %.1f); VmRSS %.1f MB, "
          "Pss_Anon %.1f MB (medians)"
          % (names[program], program, med[0], med[1], least[1], med[2], med[3]))
for program in [p for p in programs if p != bare]:
    g = figures(program)
    print("%s / bare: mapped %.2f, first painted %.2f (least %.2f); VmRSS %.2f, Pss_Anon %.2f"
          % (names[program], g[0][0] / b[0][0], g[0][1] / b[0][1], g[1][1] / b[1][1],
             g[0][2] / b[0][2], g[0][3] / b[0][3]))
