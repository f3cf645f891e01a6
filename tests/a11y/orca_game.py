#!/usr/bin/env python3
"""A whole game against the computer by keys only, with Orca, as a blind player plays it.

Run inside a private D-Bus session and an X server of its own:
    dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" orca_game.py qt KVARIL
    dbus-run-session -- xvfb-run -a -s "-screen 0 1280x900x24" orca_game.py web SITE_DIR
Orca runs on the private bus with its speech written to a file (orca.py). The player knows the
board only from what Orca says: the marks told after each move and the answers of the commands
on the focused cell. Before each move the player asks for the threats (T) and takes the first
one whose colour is free, its own to close or the computer's to block; with none it goes to the
nearest cell with a free colour. Every few moves it asks for the state (S) and for the last move
(M), which moves the focus to the computer's mark. The first move opens the colour menu with
Enter and takes its first colour; the others press the colour's digit; the move's news is
awaited in the speech. The closed-line display (F8) is told
line by line; the last move brings the end-of-game box, which must be heard. At the end the
figures: key presses per move (median and most) and words spoken per move, within their
budgets. Exit status 77
(skipped) when Orca, speech-dispatcher or the accessibility stack cannot run here.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import a11y_test as at  # noqa: E402
import orca  # noqa: E402

GRIDS = {"левая": 0, "средняя": 1, "правая": 2}
COLOURS = {"красный": 0, "зелёный": 1, "синий": 2}
COLOUR_ITEMS = ("Красный", "Зелёный", "Синий")
MARK = re.compile(r"(Нолик|Крестик), (левая|средняя|правая) (\d) (\d) (красный|зелёный|синий)")
MARK_PLACE = re.compile(r"(левая|средняя|правая) \d \d (красный|зелёный|синий)")
MOVES = 81


def index_of(layer, row, col):
    """The cells run row by row, each row left to right over the three grids."""
    return row * 9 + layer * 3 + col


class Board:
    """The board as the player heard it: the colours taken in each of the 27 cells."""

    def __init__(self):
        self.taken = [set() for _ in range(27)]
        self.marks = 0

    def hear(self, lines):
        for line in lines:
            for m in MARK.finditer(line):
                cell = index_of(GRIDS[m.group(2)], int(m.group(3)) - 1, int(m.group(4)) - 1)
                colour = COLOURS[m.group(5)]
                if colour not in self.taken[cell]:
                    self.taken[cell].add(colour)
                    self.marks += 1

    def nearest_free(self, at_cell):
        free = [i for i in range(27) if len(self.taken[i]) < 3]
        return min(free, key=lambda i: (abs(i // 9 - at_cell // 9) + abs(i % 9 - at_cell % 9), i))


def arrows(start, target):
    keys = []
    r0, c0, r1, c1 = start // 9, start % 9, target // 9, target % 9
    keys += ["Down"] * max(0, r1 - r0) + ["Up"] * max(0, r0 - r1)
    keys += ["Right"] * max(0, c1 - c0) + ["Left"] * max(0, c0 - c1)
    return keys


def words(lines):
    return sum(len(line.split()) for line in lines)


class QtFront:
    name = "Qt"

    def __init__(self, exe, home):
        self.exe = exe
        self.home = home
        self.proc = None
        self.window = None

    def start(self, speech):
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        self.proc = subprocess.Popen([self.exe], cwd=self.home, env=env)
        at.PROCESSES.append(self.proc)
        deadline = time.time() + 30
        while self.window is None and time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                    str(self.proc.pid)], capture_output=True, text=True)
            if found.stdout.split():
                self.window = found.stdout.split()[-1]
            time.sleep(0.2)
        at.expect(self.window is not None, "the main window never showed")
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=False)
        # The window's activation puts the focus on the board's first cell.
        speech.wait(lambda line: line.startswith("левая 1 1"), timeout=40,
                    what="the first cell as the board takes the focus")
        return 0  # presses to reach the board

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class WebFront:
    """The page in a visible Chromium with its accessibility on."""
    name = "page"

    def __init__(self, site):
        sys.path.insert(0, os.path.join(HERE, "..", "web"))
        import browser
        self.browser_module = browser
        if browser.find_chromium() is None:
            at.skip("no chromium")
        self.site = site
        self.server = None
        self.b = None

    def start(self, speech):
        browser = self.browser_module
        self.server = browser.Server(self.site)
        os.environ["ACCESSIBILITY_ENABLED"] = "1"
        self.b = browser.Browser(headless=False, extra_args=[
            "--force-renderer-accessibility", "--disable-features=Translate,TranslateUI"])
        self.b.open(self.server.url)
        self.b.idle()
        window = None
        deadline = time.time() + 30
        while window is None and time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                    str(self.b.proc.pid)], capture_output=True, text=True)
            if found.stdout.split():
                window = found.stdout.split()[-1]
            time.sleep(0.2)
        at.expect(window is not None, "the browser's window never showed")
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
        speech.wait(lambda line: line.startswith("Finished loading"), timeout=30,
                    what="the page loaded")
        time.sleep(1)
        speech.since()
        # The main window has the focus; Tab reaches the board's first cell.
        key("Tab")
        speech.wait(lambda line: line.startswith("левая 1 1"), timeout=40,
                    what="the first cell after Tab")
        return 1

    def stop(self):
        if self.b:
            self.b.close()
        if self.server:
            self.server.close()


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


THREAT = re.compile(r"(левая|средняя|правая) (\d) (\d) (красный|зелёный|синий): (крестики|нолики)")
LAST = re.compile(r"Последний ход крестиков: (левая|средняя|правая) (\d) (\d) ")
DIGITS = ("1", "2", "3")
# What the player may spend on a move, over the whole game: the median of words heard and of
# keys pressed.
WORD_BUDGET = 35
KEY_BUDGET = 4


def choose(board, focus, threats_heard):
    """The move: the threat heard on T, the noughts' own to close or the crosses' to block (T
    has put the focus on its cell), where its colour is still free; else the nearest cell with a
    free colour, its first free colour. Returns the cell, the colour and whether T chose it."""
    for line in threats_heard:
        m = THREAT.search(line)
        if m:
            cell = index_of(GRIDS[m.group(1)], int(m.group(2)) - 1, int(m.group(3)) - 1)
            colour = COLOURS[m.group(4)]
            if colour not in board.taken[cell]:
                return cell, colour, True
    cell = board.nearest_free(focus)
    return cell, min(c for c in range(3) if c not in board.taken[cell]), False


def play(front, speech):
    board = Board()
    presses = [front.start(speech)]
    spoken = []
    focus = 0
    for move in range(1, MOVES + 1, 2):
        heard = speech.since()
        keys = 0
        threats = []
        # Every few moves the player asks for the last move, which also puts the focus on the
        # computer's mark, and for the state; from the third move on, before each move, for the
        # threats.
        if move % 10 == 3:
            key("m")
            keys += 1
            got = speech.wait(lambda line: LAST.search(line) is not None, timeout=20,
                              what=f"move {move}: the last move (M)")
            heard += got
            m = [LAST.search(line) for line in got if LAST.search(line)][-1]
            focus = index_of(GRIDS[m.group(1)], int(m.group(2)) - 1, int(m.group(3)) - 1)
        if move % 10 == 5:
            key("s")
            keys += 1
            heard += speech.wait(lambda line: line.startswith(f"Ход ноликов, ходов {move - 1},"),
                                 timeout=20, what=f"move {move}: the state (S)")
        if move > 1:
            key("t")
            keys += 1
            threats = speech.wait(
                lambda line: THREAT.search(line) is not None or line.strip().startswith("Угроз"),
                timeout=20, what=f"move {move}: the threats (T)")
            heard += threats
        target, colour, threat = choose(board, focus, threats)
        if threat:
            focus = target
        steps = arrows(focus, target)
        for k in steps:
            key(k)
            time.sleep(0.05)
        keys += len(steps)
        if move == 1:
            # The first move through the colour menu: Enter opens it at its first free colour.
            key("Return")
            heard += speech.wait(lambda line: line.strip().rstrip(".") in COLOUR_ITEMS,
                                 timeout=20, what="the colour menu")
            key("Return")
            keys += 2
        elif move == 3:
            # L once: the summary of the lines through the cell.
            key("l")
            heard += speech.wait(lambda line: line.startswith("Линий "), timeout=20,
                                 what="the lines through the cell (L)")
            key(DIGITS[colour])
            keys += 2
        else:
            key(DIGITS[colour])
            keys += 1
        last = move == MOVES
        if last:
            heard += speech.wait(lambda line: "Игра закончена" in line, timeout=60,
                                 what="the end of the game")
        else:
            # Long enough for a key that waits out the screen reader's key snooping (25 s).
            # Orca says each sentence on its own: the computer's cross ends the news.
            heard += speech.wait(lambda line: "Крестик, " in line, timeout=40,
                                 what=f"the news of move {move}")
        board.hear(heard)
        # The last mark's news may come after the end-of-game box.
        at.expect(board.marks == move + 1 or (last and board.marks in (move - 1, move)),
                  f"move {move}: {board.marks} marks heard: {heard}")
        presses[-1] += keys
        presses.append(0)
        spoken.append(words(heard))
        focus = target
        if move == 1:
            print(f"{front.name} heard for the first move: {heard}")
        if move in (3, 5, 13):
            print(f"{front.name} heard for move {move}: {heard}")
        if move == 7:
            show_lines(speech)
    presses.pop()
    print(f"{front.name} heard at the end: {heard[-6:]}")
    key("Return")  # the end-of-game box's OK
    print(f"{front.name}: {len(presses)} moves; key presses per move: median "
          f"{statistics.median(presses)}, most {max(presses)}; words spoken per move: median "
          f"{statistics.median(spoken)}, most {max(spoken)}")
    at.expect(statistics.median(spoken) <= WORD_BUDGET,
              f"median words per move {statistics.median(spoken)} > {WORD_BUDGET}")
    at.expect(statistics.median(presses) <= KEY_BUDGET,
              f"median keys per move {statistics.median(presses)} > {KEY_BUDGET}")


def show_lines(speech):
    """F8 after a few moves: the display tells each closed line, or that there is none, and its
    end."""
    speech.since()
    key("F8")
    heard = speech.wait(lambda line: "Показ диагоналей закончен" in line, timeout=60,
                        what="the end of the closed-line display")
    print("F8 heard:", heard)
    line = [i for i, text in enumerate(heard) if text.startswith("Диагональ ")]
    at.expect(line, f"no line of the display was told: {heard}")
    cells = [text for text in heard[line[0] + 1:line[0] + 4] if MARK_PLACE.search(text)]
    at.expect(len(cells) == 3, f"the line was told without its three cells: {heard}")


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("qt", "web"):
        at.fail("usage: orca_game.py qt KVARIL | orca_game.py web SITE_DIR")
    if shutil.which("xdotool") is None:
        at.skip("no xdotool")
    at.start_bus()
    home = tempfile.mkdtemp(prefix="kvaril-orca-")
    speech = orca.Orca(home)
    if sys.argv[1] == "qt":
        front = QtFront(os.path.abspath(sys.argv[2]), home)
    else:
        front = WebFront(os.path.abspath(sys.argv[2]))
    try:
        speech.start()
        play(front, speech)
    finally:
        front.stop()
        speech.stop()
        shutil.rmtree(home, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    try:
        main()
    finally:
        at.stop_processes()
