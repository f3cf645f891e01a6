#!/usr/bin/env python3
"""Random input to the real program for a while, in a real X server: clicks, keys, pastes,
answers to its boxes and menus, and closes of its windows as a window manager sends them. The
program is started again whenever it ends. Fails when the program is ever found running with
no main window on screen for three seconds, or ends other than with status 0.

Run inside an X server (xvfb-run): monkey.py SECONDS PATH_TO_KVARIL [SEED]
"""
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402

MAIN = e2e.MAIN_TITLE
KEYS = ["F1", "F5", "F7", "F8", "F9", "F11", "F12", "Escape", "Return", "Down", "Up", "Tab",
        "space", "shift+Escape", "ctrl+v", "shift+Insert", "1", "BackSpace"]


def program_windows(pid):
    out = e2e.run("xdotool", "search", "--onlyvisible", "--pid", str(pid), check=False)
    return out.split()


def main():
    seconds, exe = float(sys.argv[1]), os.path.abspath(sys.argv[2])
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else int(time.time())
    rng = random.Random(seed)
    print("monkey: seed %d, %d s" % (seed, seconds), flush=True)
    stats = {"actions": 0, "starts": 0, "closes": 0, "ghosts": 0}
    with tempfile.TemporaryDirectory() as tmp:
        workdir = os.path.join(tmp, "work")
        os.mkdir(workdir)
        source = os.path.join(tmp, "text.txt")
        with open(source, "w") as f:
            f.write("12")
        owner = subprocess.Popen(["xclip", "-quiet", "-selection", "primary", "-i", source],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        e2e.PROCESSES.append(owner)
        x = e2e.Xlib()
        end = time.time() + seconds
        proc = None
        missing_since = None
        while time.time() < end:
            if proc is None or proc.poll() is not None:
                if proc is not None:
                    e2e.expect(proc.returncode == 0, "the program ended with status %d (seed %d)"
                               % (proc.returncode, seed))
                proc = e2e.start(exe, workdir)
                stats["starts"] += 1
                e2e.wait_for(lambda: e2e.find_window(MAIN), "the main window")
                missing_since = None
                continue
            main_window = e2e.find_window(MAIN)
            if main_window is None:
                missing_since = missing_since or time.time()
                if time.time() - missing_since > 3 and proc.poll() is None:
                    stats["ghosts"] += 1
                    print("monkey: the program runs with no main window (seed %d, action %d)"
                          % (seed, stats["actions"]), flush=True)
                    proc.kill()
                    proc.wait()
                    proc = None
                time.sleep(0.2)
                continue
            missing_since = None
            windows = program_windows(proc.pid) or [main_window]
            target = rng.choice(windows)
            stats["actions"] += 1
            roll = rng.random()
            try:
                if roll < 0.30:
                    geometry = dict(line.split("=") for line in e2e.run(
                        "xdotool", "getwindowgeometry", "--shell", target).splitlines())
                    px = int(geometry["X"]) + rng.randrange(max(1, int(geometry["WIDTH"])))
                    py = int(geometry["Y"]) + rng.randrange(max(1, int(geometry["HEIGHT"])))
                    e2e.run("xdotool", "mousemove", str(px), str(py), "click",
                            rng.choice(["1", "1", "1", "2", "3"]))
                elif roll < 0.85:
                    e2e.run("xdotool", "windowfocus", target, check=False)
                    e2e.run("xdotool", "key", rng.choice(KEYS))
                elif roll < 0.93:
                    e2e.run("xdotool", "windowfocus", main_window, check=False)
                    e2e.run("xdotool", "key", rng.choice(["F10", "F10", "shift+F10"]))
                    stats["closes"] += 1
                else:
                    x.send_protocol(rng.choice([main_window, target]), "WM_DELETE_WINDOW", 0)
                    stats["closes"] += 1
            except subprocess.CalledProcessError:
                pass  # a window that went away meanwhile
            time.sleep(rng.choice([0.02, 0.05, 0.1, 0.3]))
        if proc is not None and proc.poll() is None:
            proc.kill()
            proc.wait()
        owner.kill()
        x.close()
    print("monkey: %(actions)d actions, %(starts)d starts, %(closes)d closes, %(ghosts)d times"
          " a process without its main window" % stats, flush=True)
    e2e.expect(stats["ghosts"] == 0, "never a process without its main window")
    print("PASS monkey")


if __name__ == "__main__":
    main()
