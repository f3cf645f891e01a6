#!/usr/bin/env python3
"""End-to-end scenarios of kvaril.exe under Wine, in Wine's virtual desktop on an X server,
driven by xdotool.

Run inside an X server (xvfb-run): e2e.py SCENARIO WINDOWS_BUILD_DIR
The Windows build tree holds win32/kvaril.exe, the helpers in tests/win32/, the packages and
the Wine prefix of the scenarios (wineprefix-e2e/). Only the desktop is an X window: the program's own windows are
found from inside Wine with wintool.exe, started in the same desktop.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from board_pictures import cell_centre, read_ppm  # noqa: E402
import board_pictures  # noqa: E402
from settings_file import settings_file  # noqa: E402

SETTINGS = "Kvariloptions.ini"
DESKTOP = "kvaril-e2e"
SCREEN = (1280, 1024)
BLACK, WHITE = (0, 0, 0), (255, 255, 255)
PICTURE = (993, 529)


def fail(message):
    print("FAIL: " + message, flush=True)
    # The scenarios have a Wine prefix of their own: nothing else runs in it.
    subprocess.run(["wineserver", "-k"], env=WINE_ENV, check=False)
    sys.exit(1)


def expect(condition, message):
    if not condition:
        fail(message)
    print("ok: " + message, flush=True)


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


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run(*args, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kw).stdout


def key(*keys):
    run("xdotool", "key", *keys)
    time.sleep(0.2)


class Window:
    def __init__(self, line):
        f = line.split("\t")
        self.handle = f[0]
        self.cls = f[1]
        self.visible = f[2] == "1"
        self.rect = tuple(int(v) for v in f[3].split(","))
        self.client = tuple(int(v) for v in f[4].split(","))
        self.title = f[5] if len(f) > 5 else ""
        self.owner = f[6] if len(f) > 6 else ""
        self.enabled = len(f) > 7 and f[7] == "1"
        self.foreground = len(f) > 8 and f[8] == "1"
        self.task_bar = len(f) > 9 and f[9] == "1"
        self.children = []

    def child(self, cls, text=None):
        for c in self.children:
            if c["cls"] == cls and (text is None or c["text"] == text):
                return c
        return None

    def texts(self):
        return [c["text"] for c in self.children]


class Wine:
    def __init__(self, build, workdir):
        self.build = build
        self.workdir = workdir
        self.proc = None
        self.tool = os.path.join(build, "tests", "win32", "wintool.exe")

    def start(self, exe=None, args=()):
        exe = exe or os.path.join(self.build, "win32", "kvaril.exe")
        self.proc = subprocess.Popen(
            ["wine", "explorer", "/desktop=%s,%dx%d" % ((DESKTOP,) + SCREEN), exe, *args],
            cwd=self.workdir, env=WINE_ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self.proc

    def windows(self):
        out = os.path.join(self.workdir, "..", "windows.txt")
        if os.path.exists(out):
            os.remove(out)
        # Started in the program's desktop. The command may return before the helper has
        # written, or stay as long as the desktop when it was the one that made it; now and
        # then Wine loses the start, so a helper that has not written in 20 s (a start takes
        # that long on a loaded machine) is started again. Without any list nothing can be said
        # about the windows: that ends the scenario rather than reading as no window.
        tries, each = 4, 20
        for _ in range(tries):
            subprocess.Popen(["wine", "explorer", "/desktop=%s,%dx%d" % ((DESKTOP,) + SCREEN),
                              self.tool, "list", windows_path(out)], env=WINE_ENV,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            end = time.time() + each
            while not os.path.exists(out) and time.time() < end:
                time.sleep(0.05)
            if os.path.exists(out):
                break
        else:
            raise AssertionError("the window list did not come from inside Wine in %d tries of "
                                 "%d s" % (tries, each))
        result = []
        with open(out, encoding="utf-8", errors="replace") as f:
            for line in f.read().splitlines():
                if line.startswith("  "):
                    c = line[2:].split("\t")
                    result[-1].children.append({
                        "cls": c[0], "rect": tuple(int(v) for v in c[1].split(",")),
                        "visible": c[2] == "1", "text": c[3] if len(c) > 3 else ""})
                elif line:
                    result.append(Window(line))
        return result

    def visible(self, cls=None, title=None):
        return [w for w in self.windows() if w.visible and (cls is None or w.cls == cls)
                and (title is None or w.title == title)]

    def wait_window(self, what, cls=None, title=None, timeout=PATIENCE):
        return wait_for(lambda: (self.visible(cls, title) or [None])[0], what, timeout)

    def wait_gone(self, what, cls=None, title=None, timeout=PATIENCE):
        wait_for(lambda: not self.visible(cls, title), what, timeout)

    def wait_exit(self, timeout=PATIENCE):
        """True when the program's process has ended within the time."""
        end = time.time() + timeout
        while time.time() < end:
            if not program_processes():
                return True
            time.sleep(0.1)
        return False


def program_processes():
    """The Wine processes of kvaril.exe in this run's own Wine prefix, by the name they run
    under: a kvaril.exe of another prefix (another user's game, another test run) is not ours."""
    prefix = os.fsencode("WINEPREFIX=" + WINE_ENV.get("WINEPREFIX", ""))
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                argv = f.read().split(b"\0")
            if not (argv and argv[0].lower().endswith(b"kvaril.exe")):
                continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                environ = f.read().split(b"\0")
        except OSError:
            continue
        if prefix in environ:
            found.append(int(pid))
    return found


class Screen:
    def __init__(self):
        with tempfile.TemporaryDirectory() as tmp:
            ppm = os.path.join(tmp, "shot.ppm")
            run("import", "-window", "root", "-depth", "8", ppm)
            self.width, self.height, self.data = read_ppm(ppm)

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def area(self, x0, y0, w, h):
        rows = []
        for y in range(y0, y0 + h):
            i = 3 * (y * self.width + x0)
            rows.append(self.data[i:i + 3 * w])
        return b"".join(rows)


class Kvaril:
    def __init__(self, wine):
        self.wine = wine
        self.main = wine.wait_window("the main window", "KvarilMainWindow")
        self.board = self.main.child("KvarilBoard")["rect"]

    def focus(self):
        """Gives the main window the keyboard with a click on its status bar."""
        x, y, w, h = self.main.child("msctls_statusbar32")["rect"]
        run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
        time.sleep(0.2)

    def click_cell(self, col, row, layer):
        x, y = cell_centre(col, row, layer)
        run("xdotool", "mousemove", str(self.board[0] + x), str(self.board[1] + y), "click", "1")

    def play(self, col, row, layer, colour):
        """Clicks the cell and chooses the colour (0 red, 1 green, 2 blue) with the keys."""
        self.click_cell(col, row, layer)
        self.wine.wait_window("the colour menu", "#32768")
        key(*(["Down"] * (colour + 1)), "Return")
        self.wine.wait_gone("the colour menu to close", "#32768")

    def status(self):
        w = self.wine.visible("KvarilMainWindow")
        return w[0].child("msctls_statusbar32")["text"] if w else None

    def picture(self):
        return Screen().area(self.board[0], self.board[1], *PICTURE)


def board_dump(build, mode, moves, plan=False):
    """The shell's picture after the moves, or with plan the user's moves of a whole game."""
    return board_pictures.board_dump(
        ["wine", os.path.join(build, "tests", "win32", "board_dump.exe")], mode, moves, plan,
        path=windows_path, env=WINE_ENV)


def message_box(wine, title, what):
    box = wine.wait_window(what, "#32770", title)
    return box, " ".join(t for t in box.texts() if t and t not in ("OK", "ОК", "Cancel", "Отмена"))


# ---------------------------------------------------------------------------------------------
# The scenarios


def smoke(build, work):
    wine = Wine(build, work)
    started = time.time()
    wine.start()
    k = Kvaril(wine)
    print("start to window: %.2f s" % (time.time() - started))
    expect(k.main.title == "Крестики-нолики в четырёхмерном пространстве. Тарвелин",
           "the main window's caption")
    expect(k.main.client[2:] == (993, 577), "the client area is 993 x 577")
    expect(k.board[2:] == PICTURE, "the board picture is 993 x 529")
    expect(k.board[1] - k.main.client[1] == 29, "the picture lies under the 29-pixel tool bar")
    buttons = [c for c in k.main.children if c["cls"] == "Button"]
    expect([(c["rect"][0] - k.main.client[0], c["rect"][2]) for c in buttons] ==
           [(0, 23), (23, 28), (51, 23), (74, 23)], "the tool buttons' x positions and widths")
    with open(os.path.join(work, SETTINGS), "rb") as f:
        expect(f.read() == settings_file(), "the first start creates the settings file")
    # The program uses no input method: COM, which Wine's input method brings in at the first
    # activation, stays out of the process.
    maps = ""
    for pid in program_processes():
        with open("/proc/%d/maps" % pid) as f:
            maps += f.read().lower()
    expect(maps != "" and "ole32.dll" not in maps and "combase.dll" not in maps,
           "the running program has loaded neither ole32 nor combase")
    key("F10")
    box, text = message_box(wine, "Подтверждение: закрытие программы", "the close question")
    expect("Игра не закончена. Закрыть программу?" in text, "F10 asks before closing")
    key("Escape")
    wine.wait_gone("the question to close", "#32770")
    expect(wine.visible("KvarilMainWindow"), "Cancel keeps the program running")
    expect(not wine.visible("#32768"), "F10 opened no menu")
    key("F10")
    message_box(wine, "Подтверждение: закрытие программы", "the close question again")
    key("Return")
    expect(wine.wait_exit(), "OK closes the program")


def shift_f10(build, work):
    wine = Wine(build, work)
    wine.start()
    k = Kvaril(wine)
    k.play(1, 1, 1, 0)
    key("shift+F10")
    expect(wine.wait_exit(), "Shift+F10 closes without asking, with a game in progress")


def game(build, work):
    wine = Wine(build, work)
    wine.start()
    k = Kvaril(wine)
    moves = [(1, 1, 1, 0), (0, 0, 0, 1), (2, 2, 2, 0), (0, 1, 2, 0)]
    for m in moves:
        k.play(*m)
    time.sleep(0.5)
    status = k.status()
    expect(status is None or status == "" or "Сделано ходов: 8" in status,
           "the status bar counts the user's and the computer's marks (%r)" % status)
    expected = board_dump(build, "computer", moves)
    expect(k.picture() == expected,
           "the board area of the screen equals the shell's picture after a game of 8 marks")
    key("F9")
    box, text = message_box(wine, "Information", "the score report")
    expect(text != "", "F9 shows the score report")
    key("Return")
    key("F12")
    message_box(wine, "Подтверждение: сброс игры", "the new-game question")
    key("Escape")
    wine.wait_gone("the question to close", "#32770")
    expect(k.picture() == expected, "Cancel keeps the board")
    key("F12")
    message_box(wine, "Подтверждение: сброс игры", "the new-game question")
    key("Return")
    wine.wait_gone("the question to close", "#32770")
    time.sleep(0.3)
    expect(k.picture() == board_dump(build, "computer", []), "OK starts a new game")
    key("F10")
    expect(not wine.wait_exit(2), "a new game asks again before closing")
    key("Return")
    expect(wine.wait_exit(), "closed")


def full_game(build, work):
    moves = board_dump(build, "computer", [], plan=True)
    expect(len(moves) == 41, "a whole game takes 41 marks of the user")
    wine = Wine(build, work)
    wine.start()
    k = Kvaril(wine)
    for m in moves[:-1]:
        k.play(*m)
    expect("Сделано ходов: 80" in (k.status() or ""), "80 marks after 40 moves of each side")
    k.click_cell(*moves[-1][:3])
    wine.wait_window("the colour menu", "#32768")
    key(*(["Down"] * (moves[-1][3] + 1)), "Return")
    _, text = message_box(wine, "Information", "the end-of-game box")
    expect(text.startswith("Игра закончена. "), "the last mark ends the game (%r)" % text)
    key("Return")
    wine.wait_gone("the box to close", "#32770")
    time.sleep(0.3)
    expect(k.picture() == board_dump(build, "computer", moves),
           "the full board on the screen equals the shell's picture")
    key("F10")
    expect(wine.wait_exit(), "a full board closes without asking")


def two_players(build, work):
    with open(os.path.join(work, SETTINGS), "wb") as f:
        f.write(settings_file(computer_off=1))
    wine = Wine(build, work)
    wine.start()
    k = Kvaril(wine)
    moves = [(1, 1, 1, 0), (1, 1, 1, 1), (0, 2, 0, 2), (2, 0, 2, 0), (0, 0, 1, 1)]
    for m in moves:
        k.play(*m)
    time.sleep(0.3)
    expect("Ход крестиков. Сделано ходов: 5" in (k.status() or ""),
           "with the computer off the user places both sides' marks (%r)" % k.status())
    expect(k.picture() == board_dump(build, "players", moves),
           "the screen's board equals the shell's picture of the five marks")
    key("F10")
    message_box(wine, "Подтверждение: закрытие программы", "the close question")
    key("Return")
    expect(wine.wait_exit(), "closed")


def settings(build, work):
    wine = Wine(build, work)
    wine.start()
    k = Kvaril(wine)
    key("F7")
    dialog = wine.wait_window("the settings dialog", "KvarilSideWindow", "Настройки")
    edit = dialog.child("Edit")
    expect(edit is not None and edit["text"] == "2", "the dialog shows the delay in use")
    expect(dialog.client[2:] == (362, 57), "the dialog's client area is 362 x 57")
    x, y, w, h = edit["rect"]
    run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "--repeat", "2", "1")
    key("End", "BackSpace", "BackSpace", "BackSpace")
    run("xdotool", "type", "17")
    boxes = [c for c in dialog.children if c["cls"] == "Button"]
    accept = dialog.child("Button", "Принять")
    run("xdotool", "mousemove", str(boxes[0]["rect"][0] + 8), str(boxes[0]["rect"][1] + 8),
        "click", "1")
    time.sleep(0.2)
    ax, ay, aw, ah = accept["rect"]
    run("xdotool", "mousemove", str(ax + aw // 2), str(ay + ah // 2), "click", "1")
    wine.wait_gone("the dialog to hide", "KvarilSideWindow", "Настройки")
    with open(os.path.join(work, SETTINGS), "rb") as f:
        content = f.read()
    expect(content == settings_file(delay=17, computer_off=1),
           "the settings file holds what was accepted (%r)" % content)
    leftovers = sorted(set(os.listdir(work)) - {SETTINGS})
    expect(leftovers == [], "no new file is left beside it (%r)" % leftovers)
    k.focus()
    key("shift+F10")
    expect(wine.wait_exit(), "closed")


def save_fails(build, work):
    path = os.path.join(work, SETTINGS)
    with open(path, "wb") as f:
        f.write(settings_file(delay=5))
    wine = Wine(build, work)
    wine.start()
    k = Kvaril(wine)
    # Read-only for Windows: the DOS attribute Wine keeps for the file.
    subprocess.run(["wine", "cmd", "/c", "attrib", "+r", windows_path(path)], env=WINE_ENV,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    key("F7")
    dialog = wine.wait_window("the settings dialog", "KvarilSideWindow", "Настройки")
    accept = dialog.child("Button", "Принять")
    ax, ay, aw, ah = accept["rect"]
    run("xdotool", "mousemove", str(ax + aw // 2), str(ay + ah // 2), "click", "1")
    _, text = message_box(wine, "Warning", "the warning that the file was not saved")
    expect("Не удалось сохранить файл настроек." in text, "a failed save warns")
    key("Return")
    with open(path, "rb") as f:
        expect(f.read() == settings_file(delay=5), "a failed save keeps the old file")
    expect(wine.visible("KvarilSideWindow", "Настройки"), "the dialog stays open")
    expect(sorted(os.listdir(work)) == [SETTINGS], "no new file is left beside it")
    k.focus()
    key("shift+F10")
    expect(wine.wait_exit(), "closed")
    subprocess.run(["wine", "cmd", "/c", "attrib", "-r", windows_path(path)], env=WINE_ENV,
                   check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def damaged(build, work):
    with open(os.path.join(work, SETTINGS), "wb") as f:
        f.write(settings_file(delay="5 x"))
    wine = Wine(build, work)
    wine.start()
    _, text = message_box(wine, "Error", "the error box at the start")
    expect("Ошибка! Возможно, файл настроек неправилен." in text, "a damaged file is reported")
    expect(not wine.visible("KvarilMainWindow"), "before any window is shown")
    key("Return")
    _, text = message_box(wine, "Information", "the information box")
    expect("Ошибка была устранена удалением файла настроек." in text, "the file was deleted")
    key("Return")
    expect(wine.wait_exit(), "the program ends")
    expect(not os.path.exists(os.path.join(work, SETTINGS)), "the damaged file is gone")


def two_lines(wine):
    """Two players: the noughts close two lines, the crosses none. Returns the game."""
    k = Kvaril(wine)
    for m in [(0, 0, 0, 0), (2, 2, 2, 0), (0, 0, 0, 1), (2, 1, 0, 1), (0, 0, 0, 2), (1, 2, 1, 2),
              (1, 0, 0, 0), (2, 0, 2, 1), (2, 0, 0, 0)]:
        k.play(*m)
    return k


def settled_picture(k, unlike, what):
    """The board once it shows none of the pictures UNLIKE and stays the same for 0.3 s: a
    closed line is painted in steps before the display holds it."""
    def settled():
        first = k.picture()
        if first in unlike:
            return None
        time.sleep(0.3)
        return first if k.picture() == first else None
    return wait_for(settled, what)


def taps(build, work):
    with open(os.path.join(work, SETTINGS), "wb") as f:
        f.write(settings_file(delay=0, computer_off=1))
    wine = Wine(build, work)
    wine.start()
    k = two_lines(wine)
    before = k.picture()
    key("F8")
    held = settled_picture(k, [before], "the display's first line")
    expect(held != before, "the display emphasises the first line and holds it (pause 0)")
    key("F1")  # queued until the display ends
    time.sleep(0.5)
    expect(not wine.visible("KvarilSideWindow", "Справка в программе"),
           "a key given during the display waits")
    run("xdotool", "key", "Escape")
    settled_picture(k, [held, before], "the display's next line after one Escape tap")
    expect(True, "one Escape tap moves on to the next line")
    expect(not wine.visible("KvarilSideWindow", "Справка в программе"), "the display goes on")
    run("xdotool", "key", "Escape")
    wine.wait_window("the help window after the display", "KvarilSideWindow",
                     "Справка в программе")
    expect(True, "the second tap ends the display, and the key given meanwhile is handled")
    key("alt+F4")  # the help window hides
    wine.wait_gone("the help window to hide", "KvarilSideWindow", "Справка в программе")
    k.focus()
    expect(k.picture() == before, "the marks are as they were before the display")
    # Shift+Escape ends the display at once, at the first line.
    key("F8")
    settled_picture(k, [before], "the display's first line")
    run("xdotool", "key", "shift+Escape")
    wait_for(lambda: k.picture() == before, "the marks as before the display after Shift+Escape")
    expect(True, "Shift+Escape ends the display")
    key("F9")
    message_box(wine, "Information", "the score report after the display")
    key("Return")
    key("shift+F10")
    expect(wine.wait_exit(), "closed")


def steering_dropped(build, work):
    """A click given during the display opens the colour menu after it, and the Escape taps
    that steered the display do not close that menu."""
    with open(os.path.join(work, SETTINGS), "wb") as f:
        f.write(settings_file(delay=0, computer_off=1))
    wine = Wine(build, work)
    wine.start()
    k = two_lines(wine)
    key("F8")
    time.sleep(0.5)
    k.click_cell(1, 1, 1)
    time.sleep(0.5)
    expect(not wine.visible("#32768"), "the click waits while the display runs")
    run("xdotool", "key", "Escape")
    time.sleep(0.4)
    run("xdotool", "key", "Escape")
    wine.wait_window("the colour menu of the held click", "#32768")
    time.sleep(1.0)
    expect(wine.visible("#32768"), "the Escape taps that steered the display are not delivered")
    key("Down", "Return")
    wine.wait_gone("the colour menu to close", "#32768")
    time.sleep(0.3)
    expect("Сделано ходов: 10" in (k.status() or ""), "the held click places its mark (%r)"
           % k.status())
    key("F11")
    wine.wait_window("the F11 menu", "#32768")
    key("Escape")
    wine.wait_gone("the F11 menu to close", "#32768")
    key("shift+F10")
    expect(wine.wait_exit(), "closed")


def deferred_close(build, work):
    with open(os.path.join(work, SETTINGS), "wb") as f:
        f.write(settings_file(delay=0, computer_off=1))
    wine = Wine(build, work)
    wine.start()
    k = two_lines(wine)
    key("F8")
    time.sleep(0.5)
    x, y, w, h = k.main.rect
    # The main window's close box, in its title bar's right end.
    run("xdotool", "mousemove", str(x + w - 12), str(y + 12), "click", "1")
    time.sleep(0.8)
    expect(not wine.visible("#32770"), "the close box waits while the display runs")
    key("shift+Escape")
    _, text = message_box(wine, "Подтверждение: закрытие программы",
                          "the close question after the display")
    key("Return")
    expect(wine.wait_exit(), "closed")


def close_during_box(build, work):
    """A close of the main window while its close question is open, by its close box and by the
    task bar's close: the question stays the only one, and Cancel leaves the game on screen."""
    wine = Wine(build, work)
    wine.start()
    k = Kvaril(wine)
    ways = ("the close box", "the task bar's close")
    for way in ways:
        k.focus()
        key("F10")
        message_box(wine, "Подтверждение: закрытие программы", "the close question")
        if way == "the close box":
            x, y, w, h = k.main.rect
            run("xdotool", "mousemove", str(x + w - 12), str(y + 12), "click", "1")
        else:
            subprocess.Popen(["wine", "explorer", "/desktop=%s,%dx%d" % ((DESKTOP,) + SCREEN),
                              wine.tool, "close", "KvarilApplication"], env=WINE_ENV,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.5)
        boxes = wine.visible("#32770")
        expect(len(boxes) == 1, "one question after %s during it (%d boxes)" % (way, len(boxes)))
        expect(wine.visible("KvarilMainWindow"), "the main window stays during the question")
        key("Escape")
        wine.wait_gone("the question to close", "#32770")
        time.sleep(0.5)
        expect(wine.visible("KvarilMainWindow") and program_processes(),
               "Cancel leaves the game on screen after %s during the question" % way)
    k.focus()
    key("F10")
    message_box(wine, "Подтверждение: закрытие программы", "the close question at the end")
    key("Return")
    expect(wine.wait_exit(), "closed")

def clip(wine, characters):
    """Puts that many characters on the clipboard, from inside the program's desktop."""
    subprocess.Popen(["wine", "explorer", "/desktop=%s,%dx%d" % ((DESKTOP,) + SCREEN), wine.tool,
                      "clip", str(characters)], env=WINE_ENV, stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL)
    time.sleep(2.0)


def answer(wine, title):
    """The milliseconds the side window of that title takes to answer a message, and the
    lengths of its edits."""
    out = os.path.join(wine.workdir, "..", "answer.txt")
    if os.path.exists(out):
        os.remove(out)
    subprocess.Popen(["wine", "explorer", "/desktop=%s,%dx%d" % ((DESKTOP,) + SCREEN), wine.tool,
                      "answer", windows_path(out), "KvarilSideWindow", title], env=WINE_ENV,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: os.path.exists(out), "the answer of %s" % title)
    with open(out) as f:
        fields = f.read().split()
    return float(fields[0]), [int(v) for v in fields[1:]]


def pastes(build, work):
    """A paste of more than 16,384 characters into the delay's edit or the help text changes
    nothing, and the time the window then takes to answer a message is measured; one of 16,384
    is taken."""
    wine = Wine(build, work)
    wine.start()
    k = Kvaril(wine)
    key("F7")
    dialog = wine.wait_window("the settings dialog", "KvarilSideWindow", "Настройки")
    x, y, w, h = dialog.child("Edit")["rect"]
    run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "--repeat", "2", "1")
    clip(wine, 4 * 1024 * 1024)
    for keys in ("ctrl+v", "shift+Insert"):
        key(keys)
        time.sleep(0.3)
        ms, lengths = answer(wine, "Настройки")
        expect(lengths == [1], "%s of 4 Mi characters leaves the delay as it was (%r)"
               % (keys, lengths))
        print("pastes: the dialog answered %.1f ms after %s" % (ms, keys), flush=True)
    clip(wine, 16385)
    key("ctrl+v")
    time.sleep(0.3)
    expect(answer(wine, "Настройки")[1] == [1], "a paste of 16,385 characters is refused")
    clip(wine, 16384)
    key("ctrl+v")
    time.sleep(0.3)
    expect(answer(wine, "Настройки")[1] == [16384],
           "a paste of 16,384 characters over the selected delay is taken")
    # The help text, which the player may edit.
    k.focus()
    key("F1")
    window = wine.wait_window("the help window", "KvarilSideWindow", "Справка в программе")
    x, y, w, h = window.child("Edit")["rect"]
    run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
    help_length = answer(wine, "Справка в программе")[1]
    clip(wine, 4 * 1024 * 1024)
    key("ctrl+v")
    time.sleep(0.3)
    ms, lengths = answer(wine, "Справка в программе")
    expect(lengths == help_length, "a paste of 4 Mi characters leaves the help text as it was")
    print("pastes: the help window answered %.1f ms after Control+V" % ms, flush=True)
    clip(wine, 16384)
    key("ctrl+v")
    time.sleep(0.3)
    expect(answer(wine, "Справка в программе")[1] == [help_length[0] + 16384],
           "a paste of 16,384 characters into the help text is taken")
    k.focus()
    key("shift+F10")
    expect(wine.wait_exit(), "closed")


def click_middle(rect):
    x, y, w, h = rect
    run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")


def inside(rect, point):
    x, y, w, h = rect
    return x <= point[0] < x + w and y <= point[1] < y + h


def above(windows, upper, lower):
    """Whether the window upper lies above the window lower (the list runs from the top down)."""
    order = [w.handle for w in windows]
    return order.index(upper.handle) < order.index(lower.handle)


def one(wine, cls, title=None):
    found = wine.visible(cls, title)
    if len(found) != 1:
        fail("%d visible windows of class %s (%s)" % (len(found), cls, title))
    return found[0]


def dialog_boxes(build, work):
    """The settings dialog's warnings belong to it: they keep it above the main window, they
    disable every window of the program while they are open, and F7 brings the open dialog to
    the top."""
    wine = Wine(build, work)
    wine.start()
    k = Kvaril(wine)
    key("F7")
    dialog = wine.wait_window("the settings dialog", "KvarilSideWindow", "Настройки")
    edit = dialog.child("Edit")
    accept = dialog.child("Button", "Принять")
    accept_point = (accept["rect"][0] + accept["rect"][2] // 2,
                    accept["rect"][1] + accept["rect"][3] // 2)
    for typed, warning in [("x", "Значение задержки должно быть числом."),
                           ("121", "Значение задержки должно быть от 0 до 120 с.")]:
        x, y, w, h = edit["rect"]
        run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
        key("End", "BackSpace", "BackSpace", "BackSpace")
        run("xdotool", "type", typed)
        click_middle(accept["rect"])
        box, text = message_box(wine, "Warning", "the warning for %r" % typed)
        expect(warning in text, "the delay %r is refused with its warning" % typed)
        expect(box.owner == dialog.handle, "the warning belongs to the settings dialog")
        expect(not inside(box.rect, accept_point), "the box leaves «Принять» uncovered")
        expect(not one(wine, "KvarilMainWindow").enabled and
               not one(wine, "KvarilSideWindow", "Настройки").enabled,
               "while it is open neither the main window nor the dialog takes input")
        click_middle(accept["rect"])
        time.sleep(1.0)
        expect(len(wine.visible("#32770")) == 1, "a second click on «Принять» adds no box")
        key("Return")
        wine.wait_gone("the warning to close", "#32770")
        time.sleep(0.3)
        windows = wine.visible()
        main = [w for w in windows if w.cls == "KvarilMainWindow"][0]
        shown = [w for w in windows if w.title == "Настройки"][0]
        expect(above(windows, shown, main), "after the warning the dialog is above the main window")
        expect(shown.foreground and shown.enabled and main.enabled,
               "and it has the keyboard again, with the main window enabled")
        expect(not wine.visible("#32770"), "the click given while the box was open left nothing")
    # A box of the main window while the dialog is open disables the dialog too.
    k.focus()
    key("F9")
    box, _ = message_box(wine, "Information", "the score report")
    expect(box.owner == k.main.handle, "the score report belongs to the main window")
    expect(not one(wine, "KvarilSideWindow", "Настройки").enabled,
           "the open dialog takes no input while it is shown")
    click_middle(accept["rect"])
    time.sleep(1.0)
    expect(len(wine.visible("#32770")) == 1, "a click on «Принять» meanwhile raises nothing")
    key("Return")
    wine.wait_gone("the score report to close", "#32770")
    time.sleep(0.5)
    expect(not wine.visible("#32770"), "and nothing after it either")
    # Covered by the help window, the open dialog comes to the top with F7.
    key("F1")
    helpw = wine.wait_window("the help window", "KvarilSideWindow", "Справка в программе")
    windows = wine.visible()
    dialog = [w for w in windows if w.title == "Настройки"][0]
    expect(above(windows, helpw, dialog), "the help window is shown above the dialog")
    main = [w for w in windows if w.cls == "KvarilMainWindow"][0]
    expect(above(windows, dialog, main), "the dialog stays above the main window after its box")
    k.focus()
    key("F7")
    time.sleep(0.5)
    windows = wine.visible()
    dialog = [w for w in windows if w.title == "Настройки"][0]
    helpw = [w for w in windows if w.title == "Справка в программе"][0]
    expect(above(windows, dialog, helpw) and dialog.foreground,
           "F7 brings the open dialog above the help window, with the keyboard")
    expect(dialog.child("Edit")["text"] == "2", "and fills its edit again")
    k.focus()
    key("shift+F10")
    expect(wine.wait_exit(), "closed")


def task_bar(build, work):
    """The program's one button on the task bar is the application window's, with the
    application title; the main window and the others are owned and have none. In a desktop
    with Wine's task bar the button minimises and restores the program."""
    global DESKTOP
    DESKTOP = "shell"  # the desktop of that name has Wine's task bar
    wine = Wine(build, work)
    wine.start()
    k = Kvaril(wine)
    key("F1")
    wine.wait_window("the help window", "KvarilSideWindow", "Справка в программе")
    k.focus()
    key("F7")
    wine.wait_window("the settings dialog", "KvarilSideWindow", "Настройки")
    windows = [w for w in wine.visible() if w.cls.startswith("Kvaril")]
    on_bar = [w for w in windows if w.task_bar]
    expect([(w.cls, w.title) for w in on_bar] ==
           [("KvarilApplication", "Четырёхмерные крестики-нолики")],
           "the program's only window on the task bar carries the application title (%r)"
           % [(w.cls, w.title) for w in on_bar])
    app = on_bar[0]
    main = [w for w in windows if w.cls == "KvarilMainWindow"][0]
    expect(main.owner == app.handle, "it owns the main window")
    expect(app.rect[2:] == (0, 0), "and shows nothing of itself on the desktop")
    bar = one(wine, "Shell_TrayWnd")
    buttons = [c for c in bar.children if c["cls"] == "Button" and c["visible"]]
    expect(len(buttons) == 2, "Wine's task bar shows the start button and one of the program")
    # The main window's own minimise button, the first of the three at its title bar's right
    # end, hides the whole program.
    x, y, w, h = k.main.rect
    run("xdotool", "mousemove", str(x + w - 49), str(y + 12), "click", "1")
    wine.wait_gone("the main window to go", "KvarilMainWindow")
    expect(not wine.visible("KvarilSideWindow"), "minimising the main window hides the others")
    click_middle(buttons[1]["rect"])
    main = wine.wait_window("the main window back", "KvarilMainWindow")
    time.sleep(0.5)
    expect(len(wine.visible("KvarilSideWindow")) == 2, "the task bar's button brings all back")
    expect(any(w.foreground for w in wine.visible() if w.cls.startswith("Kvaril")),
           "with the keyboard in a window of the program")
    k.focus()
    key("shift+F10")
    expect(wine.wait_exit(), "closed")


# What the zip and the installer put beside the program: its licence and the notices of the
# runtime parts linked into it, each naming the part whose licence asks for it.
SHIPPED = {"LICENSE.txt": "GNU GENERAL PUBLIC LICENSE",
           "THIRD-PARTY-NOTICES.txt": "winpthreads"}


def expect_shipped(files, where):
    for name, mark in SHIPPED.items():
        expect(name in files and mark in files[name], f"{where} holds {name} ({mark})")


def installer(build, work):
    archive = [f for f in os.listdir(build) if f.endswith("-windows-x64.zip")]
    expect(len(archive) == 1, "the zip is built")
    with zipfile.ZipFile(os.path.join(build, archive[0])) as z:
        names = sorted(z.namelist())
        expect(names == ["Kvaril/", "Kvaril/LICENSE.txt", "Kvaril/THIRD-PARTY-NOTICES.txt",
                         "Kvaril/kvaril.exe"],
               f"the zip holds the program and its texts ({names!r})")
        expect_shipped({n.split("/", 1)[1]: z.read(n).decode() for n in names
                        if n.endswith(".txt")}, "the zip")
    setup = [f for f in os.listdir(build) if f.endswith("-setup-x64.exe")]
    expect(len(setup) == 1, "the installer is built")
    profile = os.path.join(WINE_ENV["WINEPREFIX"], "drive_c", "users", os.environ.get(
        "USER", "root"))
    if not os.path.isdir(profile):
        profile = os.path.join(WINE_ENV["WINEPREFIX"], "drive_c", "users",
                               [u for u in os.listdir(os.path.join(WINE_ENV["WINEPREFIX"],
                                                                   "drive_c", "users"))
                                if u not in ("Public", "public")][0])
    target = os.path.join(profile, "AppData", "Local", "Programs", "Kvaril")
    shortcut = os.path.join(profile, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                            "Programs", "Kvaril.lnk")
    shutil.rmtree(target, ignore_errors=True)
    # The installer's window speaks Russian; cancelled, it installs nothing.
    wine = Wine(build, work)
    wine.start(os.path.join(build, setup[0]))
    page = wine.wait_window("the installer's window", "#32770")
    texts = page.texts()
    expect(page.title.startswith("Установка ") and "&Установить" in texts and "Отмена" in texts
           and "О&бзор ..." in texts, "the installer's page is in Russian (%r, %r)"
           % (page.title, texts))
    click_middle(page.child("Button", "Отмена")["rect"])
    wine.wait_gone("the installer to end", "#32770")
    expect(not os.path.exists(target), "cancelled, it installed nothing")
    subprocess.run(["wineserver", "-k"], env=WINE_ENV, check=False)
    subprocess.run(["wineserver", "-w"], env=WINE_ENV, check=False)

    def install():
        subprocess.run(["wine", os.path.join(build, setup[0]), "/S"], env=WINE_ENV, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)

    install()
    installed = sorted(os.listdir(target)) if os.path.isdir(target) else []
    expect(installed == ["LICENSE.txt", "THIRD-PARTY-NOTICES.txt", "kvaril.exe", "uninstall.exe"],
           "the installer puts the program, its texts and its uninstaller in the user's programs"
           " (%r)" % installed)
    expect_shipped({n: open(os.path.join(target, n), encoding="utf-8").read()
                    for n in installed if n.endswith(".txt")}, "the installed folder")
    expect(os.path.exists(shortcut), "and a Start-menu shortcut")
    wine = Wine(build, work)
    # Started as the shortcut starts it: in its own folder, where it keeps its settings.
    wine.workdir = target
    wine.start(os.path.join(target, "kvaril.exe"))
    Kvaril(wine)
    expect(os.path.exists(os.path.join(target, SETTINGS)),
           "the installed program starts and makes its settings file beside itself")
    key("shift+F10")
    expect(wine.wait_exit(), "closed")
    # The desktop's process was started in that folder too: it ends before the uninstaller runs.
    subprocess.run(["wineserver", "-k"], env=WINE_ENV, check=False)
    subprocess.run(["wineserver", "-w"], env=WINE_ENV, check=False)
    subprocess.run(["wine", os.path.join(target, "uninstall.exe"), "/S"], env=WINE_ENV,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    # The uninstaller runs on from a copy of itself in the temporary directory.
    wait_for(lambda: not os.path.exists(os.path.join(target, "kvaril.exe")) and
             not os.path.exists(shortcut), "the uninstaller to remove the program", 30)
    time.sleep(1)
    expect(sorted(os.listdir(target)) == [SETTINGS],
           "a silent uninstall removes the program and keeps the player's settings file")
    reg = subprocess.run(["wine", "reg", "query",
                          r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kvaril"],
                         env=WINE_ENV, capture_output=True)
    expect(reg.returncode != 0, "the uninstaller removes the program, its shortcut and its key")

    # Installed again over it, the settings stay; the interactive uninstall asks about them.
    install()
    expect(os.path.exists(os.path.join(target, SETTINGS)), "a new install keeps the settings")
    subprocess.run(["wineserver", "-w"], env=WINE_ENV, check=False)
    wine = Wine(build, work)
    wine.start(os.path.join(target, "uninstall.exe"))
    page = wine.wait_window("the uninstaller's window", "#32770")
    expect(page.title.startswith("Удаление ") and "Уд&алить" in page.texts(),
           "the uninstaller's page is in Russian (%r, %r)" % (page.title, page.texts()))
    click_middle(page.child("Button", "Уд&алить")["rect"])
    _, text = message_box(wine, "Удаление Kvaril", "the question about the settings file")
    expect("Удалить также файл настроек игры Kvariloptions.ini?" in text,
           "the uninstaller asks whether the settings file goes too (%r)" % text)
    key("Return")  # Да
    wait_for(lambda: not os.path.exists(target), "the uninstaller to remove the folder")
    expect(True, "answered yes, the settings file and the folder go too")


def english(build, work):
    """The game on a Windows whose interface language is English (the scenario's Wine runs in
    the locale en_US.UTF-8): the captions, a move's status line, the settings dialog and the
    end-of-game box in English."""
    moves = board_dump(build, "computer", [], plan=True)
    wine = Wine(build, work)
    wine.start()
    k = Kvaril(wine)
    expect(k.main.title == "Noughts and Crosses in Four Dimensions. Tarvelin",
           "the main window's caption (%r)" % k.main.title)
    key("F7")
    dialog = wine.wait_window("the settings dialog", "KvarilSideWindow", "Settings")
    texts = [c["text"] for c in dialog.children]
    for text in ("Pause while the closed lines are shown (in seconds)",
                 "Play with the computer player switched off", "Count every line as one point",
                 "Accept"):
        expect(text in texts, "the settings dialog holds «%s» (%r)" % (text, texts))
    ax, ay, aw, ah = dialog.child("Button", "Accept")["rect"]
    run("xdotool", "mousemove", str(ax + aw // 2), str(ay + ah // 2), "click", "1")
    wine.wait_gone("the dialog to hide", "KvarilSideWindow", "Settings")
    k.play(*moves[0])
    time.sleep(0.3)
    expect(k.status() == "Noughts to move. Marks placed: 2. Crosses' points: 0. "
           "Noughts' points: 0", "the move's status line (%r)" % k.status())
    for m in moves[1:-1]:
        k.play(*m)
    k.click_cell(*moves[-1][:3])
    wine.wait_window("the colour menu", "#32768")
    key(*(["Down"] * (moves[-1][3] + 1)), "Return")
    _, text = message_box(wine, "Information", "the end-of-game box")
    expect(text.startswith("Game over. The "), "the last mark ends the game (%r)" % text)
    key("Return")
    wine.wait_gone("the box to close", "#32770")
    key("F10")
    expect(wine.wait_exit(), "a full board closes without asking")


SCENARIOS = {f.__name__: f for f in
             [smoke, shift_f10, game, full_game, two_players, settings, save_fails, damaged, taps, steering_dropped, deferred_close,
              close_during_box, pastes,
              dialog_boxes, task_bar, installer, english]}

def wine_temp(build):
    """The temporary folder of every Wine process of the tree's prefixes: the one folder where
    the processes of one prefix find its server (Debian's Wine makes it under TMPDIR)."""
    path = os.path.join(build, "wine-tmp")
    os.makedirs(path, exist_ok=True)
    return path


if __name__ == "__main__":
    scenario, build = sys.argv[1], os.path.abspath(sys.argv[2])
    WINE_ENV = dict(os.environ, WINEPREFIX=os.path.join(build, "wineprefix-e2e"), WINEDEBUG="-all",
                    WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=", TMPDIR=wine_temp(build))
    with tempfile.TemporaryDirectory(prefix="kvaril-win32-") as tmp:
        work = os.path.join(tmp, "work")
        os.mkdir(work)
        try:
            SCENARIOS[scenario](build, work)
        finally:
            subprocess.run(["wineserver", "-k"], env=WINE_ENV, check=False)
    print("PASS: " + scenario)
else:
    WINE_ENV = dict(os.environ)
