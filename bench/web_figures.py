#!/usr/bin/env python3
"""Figures of the browser page in Debian's headless Chromium, served on 127.0.0.1.

  web_figures.py SITE_DIR [RUNS]     (SITE_DIR: build/web/web/site after scripts/web.sh)

- the page's files, raw and as compressed beside them (.gz, .br);
- load to the first picture: from the navigation's start to the first board picture put on the
  canvas, in a fresh profile each time (the settings file is created on the way, nothing is
  cached), served as scripts/web.sh serves the page, on this machine and on networks of
  1.6 Mbit/s with a round trip of 150 ms and of 400 kbit/s with one of 400 ms as DevTools
  emulates them, with the bytes that came over the network (headers included); and warm, in
  the same profile again once the service worker keeps the site;
- choice to both marks: from the click on a colour in the colour menu to the canvas showing the
  nought and the computer's cross, at the first frame after that paint;
- CPU while a line is held: the browser's processes (all of them, from /proc) during 10 s of the
  closed-line display with a pause of 0, as a share of one core;
- wake-ups while a line is held: how often a wait of the display's ends and the module runs
  again, per second, with the CPU of the browser's processes, during 10 s of the display with a
  pause of 0 at its first line and of the display with a pause of 2 s and Control held, and
  over the whole display with a pause of 2 s, line after line (--held prints only these).
Prints medians with the least and the most of RUNS runs.
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402
import e2e  # noqa: E402

held_only = "--held" in sys.argv[1:]
args = [a for a in sys.argv[1:] if a != "--held"]
site = args[0]
runs = int(args[1]) if len(args) > 1 else 11


def spread(values, unit):
    values = sorted(values)
    return (f"median {statistics.median(values):.1f} {unit} (least {values[0]:.1f}, "
            f"most {values[-1]:.1f}, {len(values)} runs)")


server = browser.Server(site)


def tree_cpu(root):
    """CPU seconds of a process and all its descendants."""
    ticks = os.sysconf("SC_CLK_TCK")
    total = 0.0
    pids = [root]
    while pids:
        pid = pids.pop()
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / ticks
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                pids += [int(c) for c in f.read().split()]
        except OSError:
            pass
    return total


# The page's waits for the display, counted as they end: each end is a wake-up of the module.
COUNT_WAKES = """(() => { window.wakes = 0;
  for (const name of ["sleep", "wait"]) {
    const f = Module.page[name];
    if (f) Module.page[name] = (...a) => Promise.resolve(f(...a)).then((v) => {
      window.wakes++; return v; });
  } return 1; })()"""


def wakes_and_cpu(g, seconds=10, until_idle=False):
    """Wake-ups per second and the browser's CPU as a share of one core, over the seconds, or
    until the display has ended."""
    wakes, cpu, start = g.b.eval("wakes"), tree_cpu(g.b.proc.pid), time.time()
    if until_idle:
        while not g.b.eval("kvarilPage.idle()"):
            time.sleep(0.05)
    else:
        time.sleep(seconds)
    elapsed = time.time() - start
    return ((g.b.eval("wakes") - wakes) / elapsed,
            100 * (tree_cpu(g.b.proc.pid) - cpu) / elapsed, elapsed)


def held_figures():
    for pause, hold in [(0, False), (2, True), (2, False)]:
        g = e2e.Game(site, settings=b"%d\r\n1\r\n0\r\n" % pause, server=server)
        e2e.two_lines(g)
        g.b.eval(COUNT_WAKES)
        g.b.press("F8")
        if hold:
            g.b.key("Control", True, browser.MODIFIERS["Control"])
        whole = pause and not hold  # the whole display, line after line, to its end
        if not whole:
            time.sleep(1.0)
        rate, cpu, elapsed = wakes_and_cpu(g, until_idle=whole)
        what = ("Control held, pause 2 s" if hold else
                f"pause 2 s, the whole display ({elapsed:.1f} s)" if pause else
                "pause 0, first line")
        print(f"display, {what}: {rate:.1f} wake-ups a second, {cpu:.1f} % of a core "
              "(all of the browser's processes)")
        if hold:
            g.b.key("Control", False, 0)
        if not whole:
            g.b.press("Escape", shift=True)
        g.close()


if held_only:
    held_figures()
    server.close()
    sys.exit(0)

print("the page's files (raw, and the compressed files served beside them):")
for name in sorted(os.listdir(site)):
    if name.endswith((".gz", ".br")):
        continue
    sizes = [os.path.getsize(os.path.join(site, name + suffix))
             if os.path.exists(os.path.join(site, name + suffix)) else 0
             for suffix in ("", ".gz", ".br")]
    print(f"  {name:16} {sizes[0]:8} {sizes[1]:8} {sizes[2]:8}")

# The network as DevTools emulates it: bits per second down and up, and the round trip.
NETWORKS = [("this machine", None), ("1.6 Mbit/s, 150 ms", (1.6e6, 150)),
            ("400 kbit/s, 400 ms", (400e3, 400))]
for label, network in NETWORKS:
    loads, sent, warm = [], [], []
    for _ in range(runs):
        b = browser.Browser()  # a fresh profile: nothing cached
        b.page("Network.enable")
        b.page("Network.setCacheDisabled", cacheDisabled=True)
        if network:
            rate = network[0] / 8
            b.page("Network.emulateNetworkConditions", offline=False, latency=network[1],
                   downloadThroughput=rate, uploadThroughput=rate)
        b.page("Page.navigate", url=server.url)
        b.wait("window.kvarilPage && kvarilPage.firstPicture() > 0", timeout=60)
        # performance.now() counts from the start of the navigation.
        loads.append(b.eval("kvarilPage.firstPicture()"))
        b.eval("1")
        done = {}
        for event in b.events:
            if event.get("method") == "Network.loadingFinished":
                p = event["params"]
                done[p["requestId"]] = p["encodedDataLength"]
        sent.append(sum(done.values()) / 1024)
        # Warm: the same profile again, once the service worker keeps the site.
        b.wait("navigator.serviceWorker.ready.then(r => !!r.active)", timeout=60)
        b.page("Network.setCacheDisabled", cacheDisabled=False)
        b.page("Page.navigate", url="about:blank")
        time.sleep(0.3)
        b.page("Page.navigate", url=server.url)
        b.wait("window.kvarilPage && kvarilPage.firstPicture() > 0", timeout=60)
        warm.append(b.eval("kvarilPage.firstPicture()"))
        b.close()
    print(f"{label}: first picture cold {spread(loads, 'ms')}, warm {spread(warm, 'ms')}; "
          f"download as served {spread(sent, 'KB')}")

b = browser.Browser()
g = e2e.Game.__new__(e2e.Game)
g.server, g.browser, g.b, g.own_server = server, b, b, False
b.open(server.url)
b.idle()
b.eval("document.addEventListener('click', e => { window.chosenAt = performance.now(); }, true)")
moves = []
for col, row, layer in [(1, 1, 1), (0, 0, 0), (2, 2, 2), (0, 1, 2), (2, 0, 1), (1, 2, 0),
                        (0, 2, 1), (2, 1, 0), (1, 0, 2), (0, 0, 1), (2, 2, 0)][:runs]:
    b.click(*b.board_point(*e2e.cell_centre(col, row, layer)))
    b.wait("!!document.querySelector('.menu')")
    b.click_element(".menu .item", 0)
    b.idle()
    moves.append(b.eval("new Promise(r => requestAnimationFrame(() => "
                        "r(Math.max(kvarilPage.lastPaint(), performance.now()) - chosenAt)))"))
print("choice to both marks on screen:", spread(moves, "ms"))
b.close()

# The display, held at its first line (pause 0) for 10 s.
g = e2e.Game(site, settings=b"0\r\n1\r\n0\r\n", server=server)
e2e.two_lines(g)


def share(seconds=10):
    start_cpu, start = tree_cpu(g.b.proc.pid), time.time()
    time.sleep(seconds)
    return 100 * (tree_cpu(g.b.proc.pid) - start_cpu) / (time.time() - start)


time.sleep(1.0)
idle = share()
g.b.press("F8")
time.sleep(1.0)
print(f"CPU while a line is held: {share():.1f} % of a core (all of the browser's processes; "
      f"{idle:.1f} % with the page idle)")
g.b.press("Escape", shift=True)
g.close()
held_figures()
server.close()
