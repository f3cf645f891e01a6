#!/usr/bin/env python3
"""End-to-end scenarios of the real program in a real X server, driven by xdotool.

Run inside an X server (xvfb-run): e2e.py SCENARIO PATH_TO_KVARIL
"""
import ctypes
import itertools
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from settings_file import settings_file  # noqa: E402

SETTINGS = "Kvariloptions.ini"
BLACK, WHITE = (0, 0, 0), (255, 255, 255)
MARK_COLOURS = [(255, 0, 0), (0, 128, 0), (0, 0, 255)]


def run(*args, check=True):
    return subprocess.run(args, check=check, capture_output=True, text=True).stdout.strip()


PROCESSES = []


def fail(message):
    print("FAIL: " + message, flush=True)
    for proc in PROCESSES:
        if proc.poll() is None:
            proc.kill()
    sys.exit(1)


# The longest wait for an event of the program, the window system or a browser: generous for a
# machine at several times its cores' load, where a start or a repaint can take many seconds.
PATIENCE = 60.0


def wait_for(predicate, what, timeout=PATIENCE):
    end = time.time() + timeout
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    fail("timed out after %g s waiting for %s" % (timeout, what))


def focus(window):
    """Gives the window the keyboard and waits until it has it: keys typed before then would
    reach whichever window had it, and a loaded machine can take a while."""
    def has_it():
        run("xdotool", "windowfocus", window, check=False)
        return run("xdotool", "getwindowfocus", check=False) == window
    wait_for(has_it, "the keyboard focus on the window %s" % window)


def find_window(name):
    out = run("xdotool", "search", "--onlyvisible", "--name", "^" + name + "$", check=False)
    return out.split()[0] if out else None


def key(*keys):
    run("xdotool", "key", "--clearmodifiers", *keys)
    time.sleep(0.15)


def hold(chord, seconds=0.15):
    """Presses a key chord, holds it as a person would and releases it: the closed-line
    display reads the keyboard's state, and an instant tap can fall between two readings."""
    run("xdotool", "keydown", chord)
    time.sleep(seconds)
    run("xdotool", "keyup", chord)
    time.sleep(0.15)


class Screen:
    """A screenshot of the whole screen."""

    # The command that writes the screen into a PPM file named after it.
    CAPTURE = ("import", "-window", "root", "-depth", "8")

    def __init__(self):
        with tempfile.TemporaryDirectory() as tmp:
            ppm = os.path.join(tmp, "shot.ppm")
            run(*self.CAPTURE, ppm)
            with open(ppm, "rb") as f:
                data = f.read()
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                while data[pos:pos + 1] != b"\n":
                    pos += 1
                continue
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:]

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def save(self, path):
        run("import", "-window", "root", path)


class Game:
    """The running program and the screen position of its board picture."""

    def __init__(self, exe, workdir):
        self.workdir = workdir
        self.proc = start(exe, workdir)
        self.window = wait_for(
            lambda: find_window("Крестики-нолики в четырёхмерном пространстве. Тарвелин"),
            "the main window")
        # The window is mapped before it is drawn: the board's grid on the screen is the event.
        self.origin = wait_for(self.find_picture, "the board drawn in the main window")
        run("xdotool", "mousemove", str(self.origin[0] + 500), str(self.origin[1] + 450))
        focus(self.window)

    def window_position(self):
        geometry = run("xdotool", "getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=") for line in geometry.splitlines())
        return int(values["X"]), int(values["Y"])

    def find_picture(self):
        """Finds the picture's top-left corner by the left edge of the first grid: at x = 40
        the start of slanted line 0 (y = 210) and vertical line 0 (y = 211 to 390) make one
        black run of 181 pixels. None while it is not on the screen."""
        self.wx, self.wy = self.window_position()
        screen = Screen()
        x = self.wx + 40
        for y in range(self.wy + 211, min(self.wy + 211 + 200, screen.height - 200)):
            if all(screen.pixel(x, y + k) == BLACK for k in range(181)) and \
                    screen.pixel(x, y - 1) != BLACK and screen.pixel(x, y + 181) != BLACK:
                return (self.wx, y - 210)
        return None

    def at(self, x, y):
        return (self.origin[0] + x, self.origin[1] + y)

    def pixel(self, screen, x, y):
        return screen.pixel(*self.at(x, y))

    def click_picture(self, x, y):
        sx, sy = self.at(x, y)
        run("xdotool", "mousemove", str(sx), str(sy))
        time.sleep(0.15)
        run("xdotool", "click", "1")
        time.sleep(0.4)

    def mark(self, screen, col, row, layer, colour):
        """'X', 'O' or None for the mark of a cell, read from the screen."""
        yb = 60 * row - 60 * col - 23 * colour
        xc = 320 * layer + 80 * col + 30 * colour
        xn = 320 * layer + 80 * col + 29 * colour
        ink = MARK_COLOURS[colour]
        if self.pixel(screen, xc + 50, yb + 247) == ink:
            return "X"
        if self.pixel(screen, xn + 43, yb + 247) == ink:
            return "O"
        return None

    def board(self):
        screen = Screen()
        cells = {}
        for col in range(3):
            for row in range(3):
                for layer in range(3):
                    for colour in range(3):
                        cells[(col, row, layer, colour)] = self.mark(screen, col, row, layer, colour)
        return cells

    def play(self, col, row, layer, colour, board):
        """Clicks the middle of a drawn cell and chooses a free colour in its menu."""
        self.click_picture(40 + 320 * layer + 80 * col + 40, 210 + 60 * row - 60 * col)
        free = [c for c in range(3) if board[(col, row, layer, c)] is None]
        downs = 1 + free.index(colour)
        for _ in range(downs):
            key("Down")
        key("Return")
        time.sleep(0.2)

    def fill_two_drawn_cells(self):
        """With the computer player off: noughts red, green, blue in drawn cell (0, 0, 0) and
        crosses likewise in (1, 1, 1), one closed line for each side."""
        for colour in range(3):
            for cell, side in (((0, 0, 0), "O"), ((1, 1, 1), "X")):
                self.play(*cell, colour, self.board())
                wait_for(lambda: self.board()[(*cell, colour)] == side, "the mark on the screen")

    def wait_exit(self, timeout=PATIENCE):
        return wait_exit(self.proc, "the program did not end", timeout)

    def close_without_asking(self):
        focus(self.window)
        key("shift+F10")
        rc = self.wait_exit()
        if rc != 0:
            fail("exit code %d" % rc)


def expect(condition, message):
    if not condition:
        fail(message)


def expect_soon(predicate, message, timeout=PATIENCE):
    """Polls the screen until the predicate holds for a fresh screenshot."""
    wait_for(lambda: predicate(Screen()), message, timeout)


class Xlib:
    """The few calls of libX11 that the scenarios need, through ctypes."""

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                    ("pad", ctypes.c_long * 12)]  # an XEvent is 24 longs

    def __init__(self):
        x = self.x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = x.XOpenDisplay(None)
        expect(self.display, "the X display opens")
        self.root = x.XDefaultRootWindow(self.display)

    def atom(self, name):
        return self.x.XInternAtom(self.display, name.encode(), 0)

    def send_protocol(self, window, protocol, *data):
        """A WM_PROTOCOLS client message to the window, as a window manager sends it."""
        event = self.ClientMessage()
        event.type = 33  # ClientMessage
        event.window = int(window)
        event.message_type = self.atom("WM_PROTOCOLS")
        event.format = 32
        event.data[0] = self.atom(protocol)
        for i, value in enumerate(data):
            event.data[1 + i] = value
        self.x.XSendEvent(self.display, int(window), 0, 0, ctypes.byref(event))
        self.x.XFlush(self.display)

    def ping(self, window, timeout=30.0):
        """Seconds until the program answers _NET_WM_PING, which it does from its event loop,
        between two of its events: how long the window takes to answer anything."""
        import select
        # The answer goes to the root window, to those that select StructureNotify there.
        self.x.XSelectInput(self.display, self.root, 1 << 17)  # StructureNotifyMask
        stamp = int(time.time() * 1000) & 0x7FFFFFFF
        started = time.monotonic()
        self.send_protocol(window, "_NET_WM_PING", stamp, int(window))
        ping = self.atom("_NET_WM_PING")
        event = self.ClientMessage()
        while time.monotonic() - started < timeout:
            while self.x.XPending(self.display):
                self.x.XNextEvent(self.display, ctypes.byref(event))
                if event.type == 33 and event.data[0] == ping and event.data[1] == stamp:
                    return time.monotonic() - started
            select.select([self.x.XConnectionNumber(self.display)], [], [], 0.01)
        fail("the window did not answer a ping within %d s" % timeout)

    def close(self):
        self.x.XCloseDisplay(self.display)


def send_delete_window(window):
    """What a window manager sends when the title bar's close button is pressed, straight to
    the window (no window manager runs here)."""
    x = Xlib()
    x.send_protocol(window, "WM_DELETE_WINDOW", 0)  # CurrentTime
    x.close()


def answer_box(title, keys=("Return",)):
    box = wait_for(lambda: find_window(title), "the box '%s'" % title)
    focus(box)
    for k in keys:
        key(k)
    wait_for(lambda: find_window(title) is None, "the box '%s' to close" % title)


def scenario_smoke(exe, workdir):
    game = Game(exe, workdir)
    screen = Screen()
    screen.save(os.path.join(workdir, "..", "kvaril-smoke.png"))
    for layer in range(3):
        x0 = 40 + 320 * layer
        for i in range(4):
            expect(game.pixel(screen, x0, 210 + 60 * i) == BLACK, "slanted line start")
            expect(game.pixel(screen, x0 + 80 * i, 211 - 60 * i) == BLACK, "vertical line start")
            expect(game.pixel(screen, x0 + 80 * i, 390 - 60 * i) == BLACK, "slanted line 3")
            expect(game.pixel(screen, x0 + 80 * i, 391 - 60 * i) == WHITE,
                   "vertical line ends where it meets slanted line 3")
        expect(game.pixel(screen, x0 + 240, 30) == WHITE, "top-right corner unpainted")
        expect(game.pixel(screen, x0 + 120, 270) == WHITE, "inside of a cell")
    expect(game.pixel(screen, 300, 200) == WHITE, "gap between the grids")
    with open(os.path.join(workdir, SETTINGS), "rb") as f:
        expect(f.read() == settings_file(), "settings file created with 1, 0, 0")
    # The window manager gets the application's title as the window's icon name.
    names = run("xprop", "-id", game.window, "_NET_WM_ICON_NAME")
    expect(names == '_NET_WM_ICON_NAME(UTF8_STRING) = "Четырёхмерные крестики-нолики"',
           "the main window's icon name is the application title (%r)" % names)
    game.close_without_asking()


def scenario_game(exe, workdir):
    game = Game(exe, workdir)
    noughts = 0
    while True:
        board = game.board()
        empty = [c for c in sorted(board) if board[c] is None]
        if not empty:
            break
        expect(find_window("Information") is None, "no message before the board is full")
        col, row, layer, colour = empty[0]
        game.play(col, row, layer, colour, board)
        noughts += 1
        if noughts == 41:
            break
        before = sum(1 for v in board.values() if v)
        wait_for(lambda: sum(1 for v in game.board().values() if v) == before + 2,
                 "the nought and the computer's answer on the screen")
    expect(noughts == 41, "41 noughts fill the board (%d)" % noughts)
    answer_box("Information")
    board = game.board()
    expect(sum(1 for v in board.values() if v == "O") == 41, "41 noughts on the screen")
    expect(sum(1 for v in board.values() if v == "X") == 40, "40 crosses on the screen")
    focus(game.window)
    key("F10")  # a full board closes without a question
    expect(game.wait_exit() == 0, "clean exit")


def scenario_two_players(exe, workdir):
    with open(os.path.join(workdir, SETTINGS), "wb") as f:
        f.write(settings_file(computer_off=1))  # the computer player off
    game = Game(exe, workdir)
    board = {cell: None for cell in itertools.product(range(3), repeat=4)}
    for n, cell in enumerate(sorted(board)):
        side = "O" if n % 2 == 0 else "X"
        game.play(*cell, board)
        wait_for(lambda: game.mark(Screen(), *cell) == side,
                 "mark %d (%s) on the screen" % (n + 1, side))
        board[cell] = side
    time.sleep(0.5)
    expect(find_window("Information") is None, "no end-of-game message between two players")
    expect(game.board() == board, "all 81 marks on the screen, noughts and crosses by turns")
    focus(game.window)
    key("F10")  # a full board closes without a question
    expect(game.wait_exit() == 0, "clean exit")


def scenario_settings(exe, workdir):
    game = Game(exe, workdir)
    key("F7")
    dialog = wait_for(lambda: find_window("Настройки"), "the settings dialog")
    focus(dialog)
    time.sleep(0.3)
    key("ctrl+a")
    run("xdotool", "type", "--delay", "50", "0")
    key("Tab")
    key("space")  # the computer player off
    key("Tab")
    key("Tab")
    key("space")  # "Принять"
    wait_for(lambda: find_window("Настройки") is None, "the dialog to close on acceptance")
    with open(os.path.join(workdir, SETTINGS), "rb") as f:
        content = f.read()
    expect(content == settings_file(delay=0, computer_off=1), "settings written: %r" % content)
    board = game.board()
    game.play(0, 0, 0, 0, board)  # this click takes the settings over
    wait_for(lambda: game.board()[(0, 0, 0, 0)] == "O", "the first nought")
    time.sleep(0.5)
    board = game.board()
    expect(sum(1 for v in board.values() if v) == 1, "the first nought is unanswered")
    game.play(1, 1, 1, 1, board)
    wait_for(lambda: game.board()[(1, 1, 1, 1)] == "X",
             "with the computer off the user places the cross")
    time.sleep(0.5)
    expect(sum(1 for v in game.board().values() if v) == 2, "still no answer")
    game.close_without_asking()


def start(exe, workdir, **env):
    """Starts the program, with these environment variables besides the inherited ones (None
    leaves one out), without waiting for its main window."""
    env = {k: v for k, v in dict(os.environ, **env).items() if v is not None}
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    proc = subprocess.Popen([exe], cwd=workdir, env=env)
    PROCESSES.append(proc)
    return proc


def wait_exit(proc, failure, timeout=PATIENCE):
    """The program's exit status; the failure when it does not end in time."""
    try:
        return proc.wait(timeout)
    except subprocess.TimeoutExpired:
        fail("%s within %g s" % (failure, timeout))


def scenario_damaged(exe, workdir):
    with open(os.path.join(workdir, SETTINGS), "wb") as f:
        f.write(settings_file(delay="5 x"))
    proc = start(exe, workdir)
    answer_box("Error")
    answer_box("Information")
    rc = wait_exit(proc, "the program did not end after the two boxes")
    expect(rc == 0, "exit code %d" % rc)
    expect(not os.path.exists(os.path.join(workdir, SETTINGS)), "the damaged file was deleted")
    expect(find_window("Крестики-нолики в четырёхмерном пространстве. Тарвелин") is None,
           "the main window never showed")


def bold(game, screen, col, row, layer, colour, side):
    """Whether the mark's pen is 5 wide: its stroke reaches two pixels beyond the start."""
    yb = 60 * row - 60 * col - 23 * colour
    ink = MARK_COLOURS[colour]
    if side == "X":
        xc = 320 * layer + 80 * col + 30 * colour
        return game.pixel(screen, xc + 57, yb + 252) == ink
    xn = 320 * layer + 80 * col + 29 * colour
    return game.pixel(screen, xn + 41, yb + 247) == ink


def scenario_display(exe, workdir):
    with open(os.path.join(workdir, SETTINGS), "wb") as f:
        f.write(settings_file(delay=0, computer_off=1))
    game = Game(exe, workdir)
    game.fill_two_drawn_cells()
    focus(game.window)
    key("F8")
    expect_soon(lambda sc: bold(game, sc, 1, 1, 1, 0, "X"), "the crosses' line is shown bold")
    screen = Screen()
    expect(not bold(game, screen, 0, 0, 0, 0, "O"), "the noughts' line waits")
    time.sleep(1.5)
    screen = Screen()
    expect(bold(game, screen, 1, 1, 1, 2, "X"), "with pause 0 the line stays until Escape")
    hold("Escape")
    expect_soon(lambda sc: bold(game, sc, 0, 0, 0, 0, "O"), "Escape moved on to the noughts' line")
    expect(not bold(game, Screen(), 1, 1, 1, 0, "X"), "the crosses' line is back to normal")
    key("F8")  # held back during the display, handled once it has ended
    hold("Escape")  # the noughts' line was the last: the display ends
    expect_soon(lambda sc: bold(game, sc, 1, 1, 1, 0, "X") and not bold(game, sc, 0, 0, 0, 0, "O"),
                "the F8 pressed meanwhile started it again")
    hold("shift+Escape")
    expect_soon(lambda sc: not bold(game, sc, 1, 1, 1, 0, "X") and
                not bold(game, sc, 0, 0, 0, 0, "O"), "Shift+Escape ended the display")
    time.sleep(0.5)
    expect(not bold(game, Screen(), 0, 0, 0, 0, "O"), "no noughts' line after Shift+Escape")
    key("F9")
    answer_box("Information")
    game.close_without_asking()


def tap(*keys):
    """One short tap as xdotool types it (the key is down for a few milliseconds)."""
    run("xdotool", "key", *keys)


# Two planes of marks, nine noughts in the drawn cells of Row 0 and nine crosses in those of
# Row 2 of the left grid, all three colours each: eight closed lines per side.
PLANES = [((col, 0, 0, colour), "O") for col in range(3) for colour in range(3)] + \
         [((col, 2, 0, colour), "X") for col in range(3) for colour in range(3)]
PLANE_LINES = 16


def fill_planes(game):
    noughts = [cell for cell, side in PLANES if side == "O"]
    crosses = [cell for cell, side in PLANES if side == "X"]
    for nought, cross in zip(noughts, crosses):
        for cell, side in ((nought, "O"), (cross, "X")):
            game.play(*cell, game.board())
            wait_for(lambda: game.board()[cell] == side, "the mark on the screen")


def bold_marks(game, screen):
    return [cell for cell, side in PLANES if bold(game, screen, *cell, side)]


def scenario_taps(exe, workdir):
    """Pause 0 and sixteen closed lines: one short tap of Escape per line, and a short tap of
    Shift+Escape ends the display every time."""
    with open(os.path.join(workdir, SETTINGS), "wb") as f:
        f.write(settings_file(delay=0, computer_off=1))
    game = Game(exe, workdir)
    fill_planes(game)
    focus(game.window)
    key("F8")
    expect_soon(lambda sc: len(bold_marks(game, sc)) == 3, "the first line is shown")
    previous = bold_marks(game, Screen())
    for n in range(1, PLANE_LINES):
        tap("Escape")
        expect_soon(lambda sc: len(bold_marks(game, sc)) == 3 and
                    bold_marks(game, sc) != previous,
                    "tap %d moved on to the next line" % n)
        time.sleep(0.2)
        previous = bold_marks(game, Screen())
        expect(len(previous) == 3, "after tap %d exactly one line is shown" % n)
    tap("Escape")
    expect_soon(lambda sc: not bold_marks(game, sc), "the last tap ended the display")
    key("F9")  # answered only once the display is over
    answer_box("Information")
    tries = 10
    for n in range(tries):
        focus(game.window)
        key("F8")
        expect_soon(lambda sc: len(bold_marks(game, sc)) == 3, "the display started (%d)" % n)
        tap("shift+Escape")
        expect_soon(lambda sc: not bold_marks(game, sc), "Shift+Escape ended display %d" % n)
        time.sleep(0.3)
        expect(not bold_marks(game, Screen()), "no line after Shift+Escape (%d)" % n)
    print("taps: %d Escape taps over %d lines, %d Shift+Escape taps, none missed"
          % (PLANE_LINES, PLANE_LINES, tries))
    game.close_without_asking()


def scenario_fifo(exe, workdir):
    """A FIFO named like the settings file: the error box, and the game runs on without a file
    with its settings in memory; the settings command opens the dialog, whose acceptance says
    that the settings are not kept, and the game goes on; the FIFO is never opened."""
    import stat
    path = os.path.join(workdir, SETTINGS)
    os.mkfifo(path)
    proc = start(exe, workdir)
    answer_box("Error")
    window = wait_for(
        lambda: find_window("Крестики-нолики в четырёхмерном пространстве. Тарвелин"),
        "the main window after the error box")
    focus(window)
    key("F7")
    dialog = wait_for(lambda: find_window("Настройки"), "the settings dialog")
    focus(dialog)
    time.sleep(0.3)
    key("Tab")
    key("Tab")
    key("Tab")
    key("space")  # "Принять"
    answer_box("Warning")
    wait_for(lambda: find_window("Настройки") is None, "the dialog to close on acceptance")
    expect(proc.poll() is None, "the program runs on")
    expect(stat.S_ISFIFO(os.lstat(path).st_mode), "the FIFO is still there")
    expect(os.listdir(workdir) == [SETTINGS], "no other file: %r" % os.listdir(workdir))
    focus(window)
    key("shift+F10")
    rc = wait_exit(proc, "the program did not end")
    expect(rc == 0, "exit code %d" % rc)


def scenario_save_fails(exe, workdir):
    """Accepting the settings while no file may grow beyond 4 bytes: the warning, the dialog
    stays open, and the old file keeps every byte with no stray file beside it."""
    old = settings_file(delay=5, computer_off=1, any_line=1)
    with open(os.path.join(workdir, SETTINGS), "wb") as f:
        f.write(old)
    # The program itself under the limit, with the limit's signal ignored: a write that would
    # grow a file beyond it fails with EFBIG as on a full disk.
    limited = os.path.join(workdir, "..", "kvaril-limited")
    with open(limited, "w") as f:
        f.write("#!%s\nimport os, resource, signal\n"
                "signal.signal(signal.SIGXFSZ, signal.SIG_IGN)\n"
                "resource.setrlimit(resource.RLIMIT_FSIZE, (4, 4))\n"
                "os.execv(%r, [%r])\n" % (sys.executable, exe, exe))
    os.chmod(limited, 0o755)
    game = Game(limited, workdir)
    key("F7")
    dialog = wait_for(lambda: find_window("Настройки"), "the settings dialog")
    focus(dialog)
    time.sleep(0.3)
    key("ctrl+a")
    run("xdotool", "type", "--delay", "50", "7")
    for _ in range(3):
        key("Tab")
    key("space")  # "Принять"
    answer_box("Warning")
    time.sleep(0.3)
    expect(find_window("Настройки") is not None, "the dialog stays open")
    with open(os.path.join(workdir, SETTINGS), "rb") as f:
        content = f.read()
    expect(content == old, "the old file unchanged: %r" % content)
    expect(os.listdir(workdir) == [SETTINGS], "no stray file: %r" % os.listdir(workdir))
    game.close_without_asking()


class SelectionOwner:
    """The X selections PRIMARY (the middle button's) and CLIPBOARD (Control+V's and
    Shift+Insert's) held by xclip with text or a PNG image, or by nobody."""

    def __init__(self, kind, workdir):
        self.procs = []
        if kind == "nothing":
            return
        if kind == "image":
            source = os.path.join(workdir, "..", "red.png")
            run("convert", "-size", "8x8", "xc:red", source)
            args = ["-t", "image/png", "-i", source]
        else:
            source = os.path.join(workdir, "..", "text.txt")
            with open(source, "w") as f:
                f.write("вставка")
            args = ["-i", source]
        for selection in ("primary", "clipboard"):
            self.procs.append(subprocess.Popen(
                ["xclip", "-quiet", "-selection", selection] + args,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        PROCESSES.extend(self.procs)
        # Held once xclip's window owns it: it answers a request for its targets.
        for selection in ("primary", "clipboard"):
            wait_for(lambda: subprocess.run(
                ["xclip", "-o", "-selection", selection, "-t", "TARGETS"],
                capture_output=True, timeout=5).returncode == 0, "xclip holding " + selection)

    def release(self):
        for proc in self.procs:
            proc.kill()
            proc.wait()


def open_menu_item(game, menu_x, downs):
    """Clicks a title of the main window's menu bar and chooses its item number downs."""
    run("xdotool", "mousemove", str(game.wx + menu_x), str(game.wy + 8))
    time.sleep(0.15)
    run("xdotool", "click", "1")
    time.sleep(0.4)
    for _ in range(downs):
        key("Down")
    key("Return")


def scenario_paste(exe, workdir):
    """Middle clicks, Control+V and Shift+Insert in every editable text (the help and About
    texts and the settings dialog's interval), while the selections hold text, an image, or
    nothing at all: the program runs on after each."""
    game = Game(exe, workdir)
    # Each window, how it is opened, and where in it its editable text is.
    windows = [
        ("Справка в программе", lambda: key("F1"), lambda w, h: (w // 2, h // 2)),
        ("О программе", lambda: open_menu_item(game, 79, 2), lambda w, h: (w // 2, h // 2)),
        ("Настройки", lambda: key("F7"), lambda w, h: (20, 10)),
    ]
    pastes = 0
    for kind in ("text", "image", "nothing"):
        owner = SelectionOwner(kind, workdir)
        for title, show, spot in windows:
            focus(game.window)
            show()
            window = wait_for(lambda: find_window(title), "the window '%s'" % title)
            run("xdotool", "windowraise", window)
            focus(window)
            geometry = dict(line.split("=") for line in
                            run("xdotool", "getwindowgeometry", "--shell", window).splitlines())
            x, y = spot(int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
            run("xdotool", "mousemove", str(int(geometry["X"]) + x), str(int(geometry["Y"]) + y))
            time.sleep(0.15)
            for way, action in (("a middle click", lambda: run("xdotool", "click", "2")),
                                ("a second middle click", lambda: run("xdotool", "click", "2")),
                                ("Control+V", lambda: key("ctrl+v")),
                                ("Shift+Insert", lambda: key("shift+Insert"))):
                action()
                time.sleep(0.4)
                pastes += 1
                expect(game.proc.poll() is None, "the program ended after %s in '%s' with %s"
                       % (way, title, "a selection of " + kind if kind != "nothing"
                          else "no selection owner"))
        owner.release()
    print("paste: %d pastes, the program still running" % pastes)
    game.close_without_asking()


def scenario_big_paste(exe, workdir):
    """xclip offers 16 MB of text in both selections: a middle click, Control+V and Shift+Insert
    in every editable text (help, About, the delay's edit) are refused whole, and the window's
    answer time after each is measured (the time until it answers a ping of the window
    manager's)."""
    game = Game(exe, workdir)
    x = Xlib()
    source = os.path.join(workdir, "..", "big.txt")
    with open(source, "w") as f:
        line = "шестнадцать мегабайт текста для вставки 0123456789\n"
        f.write(line * (16 * 1024 * 1024 // len(line.encode())))
    size = os.path.getsize(source)
    owners = [subprocess.Popen(["xclip", "-quiet", "-selection", selection, "-i", source],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
              for selection in ("primary", "clipboard")]
    PROCESSES.extend(owners)
    for selection in ("primary", "clipboard"):
        wait_for(lambda: subprocess.run(
            ["xclip", "-o", "-selection", selection, "-t", "TARGETS"],
            capture_output=True, timeout=5).returncode == 0, "xclip holding " + selection)
    windows = [
        ("Справка в программе", lambda: key("F1"), lambda w, h: (w // 2, h // 2)),
        ("О программе", lambda: open_menu_item(game, 79, 2), lambda w, h: (w // 2, h // 2)),
        ("Настройки", lambda: key("F7"), lambda w, h: (20, 10)),
    ]
    answers = []
    for title, show, spot in windows:
        focus(game.window)
        show()
        window = wait_for(lambda: find_window(title), "the window '%s'" % title)
        run("xdotool", "windowraise", window)
        focus(window)
        geometry = dict(line.split("=") for line in
                        run("xdotool", "getwindowgeometry", "--shell", window).splitlines())
        px, py = spot(int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
        wx, wy = int(geometry["X"]), int(geometry["Y"])
        ww, wh = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        run("xdotool", "mousemove", str(wx + px), str(wy + py))
        time.sleep(0.5)
        before = Screen()
        for way, action in (("a middle click", ("click", "2")),
                            ("Control+V", ("key", "ctrl+v")),
                            ("Shift+Insert", ("key", "shift+Insert"))):
            run("xdotool", *action)
            # The longest answer to pings sent one after another for a second.
            answer, started = 0.0, time.monotonic()
            while time.monotonic() - started < 1.0:
                answer = max(answer, x.ping(window))
            answers.append(answer)
            print("big_paste: %s in '%s': the window answered after %.0f ms"
                  % (way, title, 1000 * answer), flush=True)
            time.sleep(0.3)
            expect(game.proc.poll() is None, "the program runs after %s in '%s'" % (way, title))
        after = Screen()
        changed = sum(1 for yy in range(wy, wy + wh) for xx in range(wx, wx + ww)
                      if after.pixel(xx, yy) != before.pixel(xx, yy))
        # A blinking text cursor changes a few pixels; a pasted text thousands.
        expect(changed < 100, "nothing of the %d bytes went into '%s' (%d pixels changed)"
               % (size, title, changed))
    for owner in owners:
        owner.kill()
        owner.wait()
    x.close()
    print("big_paste: %d pastes of %d bytes refused; the window answered after %.0f ms at most,"
          " %.0f ms in the median" % (len(answers), size, 1000 * max(answers),
                                      1000 * sorted(answers)[len(answers) // 2]))
    game.close_without_asking()


def scenario_held_escape(exe, workdir):
    """Pause 0 and sixteen closed lines, with the X server's key repeat on as on a desktop:
    Escape held for three seconds moves on by one line, however it repeats, and the display
    goes on; then one tap per line is left for each of the lines after."""
    run("xset", "r", "on")
    with open(os.path.join(workdir, SETTINGS), "wb") as f:
        f.write(settings_file(delay=0, computer_off=1))
    game = Game(exe, workdir)
    fill_planes(game)
    focus(game.window)
    key("F8")
    expect_soon(lambda sc: len(bold_marks(game, sc)) == 3, "the first line is shown")
    previous = bold_marks(game, Screen())
    holds = 3
    for n in range(1, holds + 1):
        run("xdotool", "keydown", "Escape")
        time.sleep(2.5)
        held = bold_marks(game, Screen())
        time.sleep(0.5)
        run("xdotool", "keyup", "Escape")
        expect(len(held) == 3, "a line is shown while Escape is held (hold %d)" % n)
        expect_soon(lambda sc: len(bold_marks(game, sc)) == 3 and
                    bold_marks(game, sc) != previous, "hold %d moved on to the next line" % n)
        time.sleep(0.3)
        previous = bold_marks(game, Screen())
        expect(len(previous) == 3, "after hold %d exactly one line is shown" % n)
    for n in range(holds + 1, PLANE_LINES):
        tap("Escape")
        expect_soon(lambda sc: len(bold_marks(game, sc)) == 3 and
                    bold_marks(game, sc) != previous,
                    "tap %d moved on to the next line: the holds moved on by one line each" % n)
        time.sleep(0.2)
        previous = bold_marks(game, Screen())
    tap("Escape")
    expect_soon(lambda sc: not bold_marks(game, sc), "the last tap ended the display")
    print("held_escape: %d holds of 3 s with the key repeat on, one line each" % holds)
    game.close_without_asking()


MAIN_TITLE = "Крестики-нолики в четырёхмерном пространстве. Тарвелин"
CLOSE_BOX = "Подтверждение: закрытие программы"
NEW_GAME_BOX = "Подтверждение: сброс игры"


def scenario_close_during_box(exe, workdir):
    """The window manager's close of the main window while a confirmation is open, after every
    way of asking for it: the close is ignored, so Escape leaves the window on screen with the
    game, and OK ends the program. Never a process without its window."""
    def close_button(game):
        # The tool bar lies above the picture; the close button is its third, 51 to 74.
        x, y = game.origin[0] + 62, game.origin[1] - 29 + 13
        run("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.15)
        run("xdotool", "click", "1")

    ways = [
        ("F10", CLOSE_BOX, lambda game: key("F10")),
        ("Игра → Выход", CLOSE_BOX, lambda game: open_menu_item(game, 20, 4)),
        ("the close button", CLOSE_BOX, close_button),
        ("F12", NEW_GAME_BOX, lambda game: key("F12")),
    ]
    for way, title, ask in ways:
        for answer in ("Escape", "Return"):
            game = Game(exe, workdir)
            game.play(0, 0, 0, 0, game.board())
            wait_for(lambda: game.board()[(0, 0, 0, 0)] == "O", "the first nought")
            focus(game.window)
            ask(game)
            box = wait_for(lambda: find_window(title), "the box '%s' after %s" % (title, way))
            send_delete_window(game.window)
            time.sleep(0.7)
            expect(find_window(MAIN_TITLE) == game.window,
                   "the main window stays while '%s' is open (%s)" % (title, way))
            focus(box)
            key(answer)
            if answer == "Return" and title == CLOSE_BOX:
                rc = game.wait_exit()
                expect(rc == 0, "OK ends the program (%s): exit code %d" % (way, rc))
                continue
            time.sleep(0.5)
            expect(game.proc.poll() is None, "the program runs on (%s, %s)" % (way, answer))
            expect(find_window(MAIN_TITLE) == game.window,
                   "the main window is on screen after %s in '%s' (%s)" % (answer, title, way))
            board = game.board()
            marks = sum(1 for v in board.values() if v)
            expect(marks == (0 if answer == "Return" else 2),
                   "the game after %s in '%s' (%s): %d marks" % (answer, title, way, marks))
            # A close of the window manager now asks, as the close box does.
            send_delete_window(game.window)
            answer_box(CLOSE_BOX, ("Return",))
            rc = game.wait_exit()
            expect(rc == 0, "the window manager's close ends the program: exit code %d" % rc)
    print("close_during_box: %d closes during a confirmation, the window kept each time"
          % (2 * len(ways)))


def scenario_languages(exe, workdir):
    """The texts' language from the environment, seen in the main window's caption and icon
    name: Russian under C (LANGUAGE too), with nothing set and under ru_RU.UTF-8; English under
    en_US.UTF-8 and for LANGUAGE=en before a Russian locale (the locales made in the work
    folder)."""
    locales = os.path.join(workdir, "locale")
    run(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "locales.sh"),
        locales)
    russian = ("Крестики-нолики в четырёхмерном пространстве. Тарвелин",
               "Четырёхмерные крестики-нолики")
    english = ("Noughts and Crosses in Four Dimensions. Tarvelin", "4D Noughts and Crosses")
    none = {"LANGUAGE": None, "LC_ALL": None, "LC_MESSAGES": None, "LANG": None}
    cases = [
        ("C", dict(none, LC_ALL="C", LANGUAGE="en"), russian),
        ("nothing set", none, russian),
        ("ru_RU.UTF-8", dict(none, LANG="ru_RU.UTF-8", LOCPATH=locales), russian),
        ("en_US.UTF-8", dict(none, LANG="en_US.UTF-8", LOCPATH=locales), english),
        ("LANGUAGE=en", dict(none, LANG="ru_RU.UTF-8", LANGUAGE="en", LOCPATH=locales), english),
    ]
    def main_window(caption):
        # Under C, Qt writes the old WM_NAME, which xdotool searches, in Latin-1: the window is
        # found by its UTF-8 name.
        out = run("xdotool", "search", "--onlyvisible", "--classname", "kvaril", check=False)
        for w in out.split():
            name = run("xprop", "-id", w, "_NET_WM_NAME", check=False)
            if name == '_NET_WM_NAME(UTF8_STRING) = "%s"' % caption:
                return w
        return None

    for what, env, (caption, icon_name) in cases:
        proc = start(exe, workdir, **env)
        window = wait_for(lambda: main_window(caption), "the main window under %s" % what)
        names = run("xprop", "-id", window, "_NET_WM_ICON_NAME")
        expect(names == '_NET_WM_ICON_NAME(UTF8_STRING) = "%s"' % icon_name,
               "under %s the icon name is %r (%r)" % (what, icon_name, names))
        run("xdotool", "windowfocus", window, check=False)
        key("shift+F10")
        expect(wait_exit(proc, "the program did not end under %s" % what) == 0,
               "a clean exit under %s" % what)


SCENARIOS = {
    "languages": scenario_languages,
    "smoke": scenario_smoke,
    "game": scenario_game,
    "two_players": scenario_two_players,
    "settings": scenario_settings,
    "damaged": scenario_damaged,
    "display": scenario_display,
    "taps": scenario_taps,
    "fifo": scenario_fifo,
    "save_fails": scenario_save_fails,
    "paste": scenario_paste,
    "held_escape": scenario_held_escape,
    "close_during_box": scenario_close_during_box,
    "big_paste": scenario_big_paste,
}

if __name__ == "__main__":
    name, exe = sys.argv[1], os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory() as tmp:
        workdir = os.path.join(tmp, "work")
        os.mkdir(workdir)
        SCENARIOS[name](exe, workdir)
    print("PASS " + name)
