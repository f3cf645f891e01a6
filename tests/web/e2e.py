"""End-to-end scenarios of the game's page in a real headless Chromium.

Usage: e2e.py SCENARIO SITE_DIR BOARD_DUMP

The page is served from SITE_DIR on 127.0.0.1; BOARD_DUMP is the native program that prints the
shell's picture for a list of moves, which the page's canvas must equal pixel for pixel. Each
scenario starts a browser with a fresh profile, so with no settings file stored. Exits 77 when
no Chromium is installed.
"""

import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import board_pictures  # noqa: E402
import browser  # noqa: E402
from board_pictures import cell_centre  # noqa: E402
from settings_file import settings_file  # noqa: E402

SETTINGS = "/kvaril/Kvariloptions.ini"
STATUS = "document.querySelector('.statusbar').textContent"


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def expect(condition, message):
    if not condition:
        fail(message)
    print(f"ok: {message}")


def board_dump(tool, mode, moves, plan=False):
    """The shell's picture after the moves as RGB bytes, or with plan the user's moves of a
    whole game against the computer."""
    return board_pictures.board_dump([tool], mode, moves, plan)


class Game:
    """The page in one browser, with the helpers the scenarios use."""

    def __init__(self, site, settings=None, profile=None, server=None, headless=True,
                 language="ru"):
        # The stored files belong to the page's origin: a second browser on the same data
        # must open the same server.
        self.own_server = server is None
        self.server = server or browser.Server(site)
        self.browser = browser.Browser(profile, headless=headless, language=language)
        self.b = self.browser
        if settings is not None:
            self.b.open(self.server.url)
            self.store(settings)
            self.b.reload()
        else:
            self.b.open(self.server.url)

    def store(self, data):
        """Writes the settings file into the page's stored working directory."""
        self.b.eval("(async () => { Module.FS.writeFile(%s, new Uint8Array(%s)); "
                    "await new Promise(r => Module.FS.syncfs(false, r)); return 1; })()"
                    % (json.dumps(SETTINGS), json.dumps(list(data))))

    def stored(self):
        """The settings file as the page's working directory holds it, or None."""
        value = self.b.eval("(() => { try { return Array.from(Module.FS.readFile(%s)); } "
                            "catch (e) { return null; } })()" % json.dumps(SETTINGS))
        return None if value is None else bytes(value)

    def status(self):
        return self.b.eval(STATUS)

    def play(self, col, row, layer, colour):
        """Clicks the cell and chooses the colour (0 red, 1 green, 2 blue) in the colour menu."""
        self.b.click(*self.b.board_point(*cell_centre(col, row, layer)))
        self.b.wait("!!document.querySelector('.menu')", what="the colour menu")
        self.b.click_element(".menu .item", colour)
        self.b.idle()

    def box(self, what):
        """The open box's caption and text."""
        self.b.wait("!!document.querySelector('.overlay .box')", what=what)
        return (self.b.eval("document.querySelector('.overlay .caption').textContent"),
                self.b.eval("document.querySelector('.overlay .text').textContent"))

    def answer(self, ok=True):
        """Closes the open box with OK or Cancel; another box may open at once."""
        self.b.eval("document.querySelector('.overlay').dataset.answered = 1")
        self.b.click_element(".overlay .buttons button", 0 if ok else 1)
        self.b.wait("!document.querySelector('.overlay[data-answered]')", what="the box to close")

    def canvas(self, whole=False):
        """The canvas's pixels as RGB bytes, row by row, read back at one pixel per picture
        pixel, or every pixel of the canvas when whole."""
        data = self.b.eval("""((whole) => {
            const c = document.getElementById('board');
            const s = whole ? 1 : c.width / 993;
            const w = whole ? c.width : 993, h = whole ? c.height : 529;
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            const rgb = new Uint8Array(w * h * 3);
            for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) {
              const i = (Math.floor(y * s) * c.width + Math.floor(x * s)) * 4, o = (y * w + x) * 3;
              rgb[o] = d[i]; rgb[o + 1] = d[i + 1]; rgb[o + 2] = d[i + 2];
            }
            let text = '';
            for (let i = 0; i < rgb.length; i += 0x8000)
              text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
            return btoa(text); })(%s)""" % ("true" if whole else "false"))
        return base64.b64decode(data)

    def changed_canvas(self, old, what, timeout=10.0):
        """The canvas once it differs from old: the display paints a line's emphasis at once
        and then waits in its pause, where the page shows what it has painted."""
        deadline = time.time() + timeout
        while True:
            now = self.canvas()
            if now != old:
                return now
            if time.time() > deadline:
                fail(f"timed out waiting for {what}")
            time.sleep(0.05)

    def visible(self, selector):
        return self.b.eval(f"(() => {{ const e = document.querySelector({json.dumps(selector)});"
                           " return !!e && !e.hidden; })()")

    def closed(self):
        return self.b.eval("kvarilPage.closed()")

    def close(self):
        self.browser.close()
        if self.own_server:
            self.server.close()


TWO_LINES = [(0, 0, 0, 0), (2, 2, 2, 0), (0, 0, 0, 1), (2, 1, 0, 1), (0, 0, 0, 2), (1, 2, 1, 2),
             (1, 0, 0, 0), (2, 0, 2, 1), (2, 0, 0, 0)]


def two_lines(g):
    """Two players: the noughts close two lines, the crosses none."""
    for m in TWO_LINES:
        g.play(*m)


def asks_before_leaving(g):
    """Whether leaving the page now brings the browser's prompt; the prompt is answered with
    staying, and the page must still be the same one afterwards."""
    g.b.eval("window.sameDocument = true")
    before = len(g.b.dialogs)
    g.b.leave = False
    try:
        g.b.page("Page.reload")
        deadline = time.time() + 2
        while len(g.b.dialogs) == before and time.time() < deadline:
            g.b.eval("1")
            time.sleep(0.05)
    finally:
        g.b.leave = True
    asked = len(g.b.dialogs) > before and g.b.dialogs[-1]["type"] == "beforeunload"
    if not asked:
        g.b.wait("window.kvarilPage && !window.sameDocument", what="the page to reload")
        return False
    expect(g.b.eval("window.sameDocument === true"), "staying keeps the page")
    return True


def resize_and_zoom(g):
    """The page's window made narrower and lower, then a zoom to two screen pixels per page
    pixel, then both as they were."""
    for width, height, ratio in [(900, 600, 1), (900, 600, 2), (1100, 760, 1)]:
        g.b.page("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=ratio, mobile=False)
        g.b.wait(f"innerWidth === {width} && devicePixelRatio === {ratio}",
                 what=f"the page at {width} × {height}, ratio {ratio}")
        time.sleep(0.1)
    g.b.page("Emulation.clearDeviceMetricsOverride")
    g.b.wait("devicePixelRatio === 1 && document.getElementById('board').width === 993",
             what="the page back at its size")


# ---------------------------------------------------------------------------------------------
# The scenarios

def full_game(site, tool):
    """A whole game against the computer, to the end-of-game box; the canvas equals the shell's
    picture at the start, after the first move and at the end."""
    g = Game(site)
    expect(g.stored() == settings_file(), "the first start creates the settings file")
    expect(g.canvas() == board_dump(tool, "computer", []), "the empty grids, pixel for pixel")
    expect(g.status() == "", "the status line is empty before the first move")
    moves = board_dump(tool, "computer", [], plan=True)
    g.play(*moves[0])
    expect(g.status() == "Ход ноликов. Сделано ходов: 2. Диагонали крестиков: 0. "
           "Диагонали ноликов: 0", "the move and the computer's answer (%r)" % g.status())
    expect(g.canvas() == board_dump(tool, "computer", moves[:1]),
           "the canvas equals the shell's picture after one move")
    for m in moves[1:-1]:
        g.play(*m)
    last = moves[-1]
    g.b.click(*g.b.board_point(*cell_centre(*last[:3])))
    g.b.wait("!!document.querySelector('.menu')", what="the last colour menu")
    g.b.click_element(".menu .item", last[3])
    caption, text = g.box("the end-of-game box")
    expect(caption == "Information" and text.startswith("Игра закончена. "),
           "the end of the game is announced (%r)" % text)
    g.answer()
    g.b.idle()
    expect("Сделано ходов: 81" in g.status(), "81 marks (%r)" % g.status())
    expect(g.canvas() == board_dump(tool, "computer", moves),
           "the full board equals the shell's picture")
    g.b.press("F10")
    g.b.wait("kvarilPage.closed()", what="the closed page")
    expect(True, "F10 on a full board closes without a question")
    g.close()


def two_players(site, tool):
    g = Game(site, settings=settings_file(delay=2, computer_off=1))
    moves = [(1, 1, 1, 0), (0, 0, 0, 2), (1, 1, 1, 2), (2, 2, 2, 1)]
    g.play(*moves[0])
    expect(g.status().startswith("Ход крестиков. Сделано ходов: 1."), "the crosses to move")
    g.play(*moves[1])
    expect(g.status().startswith("Ход ноликов. Сделано ходов: 2."), "the noughts to move")
    for m in moves[2:]:
        g.play(*m)
    g.b.click(*g.b.board_point(*cell_centre(1, 1, 1)))
    g.b.wait("!!document.querySelector('.menu')")
    states = g.b.eval("Array.from(document.querySelectorAll('.menu .item'))"
                      ".map(e => e.getAttribute('aria-disabled'))")
    expect(states == ["true", "false", "true"], "the colours taken in the cell are disabled")
    g.b.click_element(".menu .item", 0)  # a disabled item cannot be chosen
    time.sleep(0.2)
    expect(g.visible(".menu"), "a disabled colour cannot be chosen")
    g.b.press("Escape")
    g.b.idle()
    expect(g.status().startswith("Ход ноликов. Сделано ходов: 4."), "nothing was placed")
    expect(g.canvas() == board_dump(tool, "players", moves),
           "the canvas equals the shell's picture of the two players' game")
    g.close()


def settings(site, tool):
    profile = tempfile.mkdtemp(prefix="kvaril-profile-")
    server = browser.Server(site)
    g = Game(site, profile=profile, server=server)
    g.b.press("F7")
    g.b.idle()
    expect(g.visible("#settings"), "F7 opens the settings dialog")
    expect(g.b.eval("document.getElementById('delay').value") == "2", "it shows the delay 2")
    for text, warning in [("", "Значение задержки должно быть числом.\nЗначение задержки должно "
                           "быть от 1 до 120 с."), ("121", "Значение задержки должно быть от 0 до "
                           "120 с.")]:
        g.b.eval("document.getElementById('delay').value = %s" % json.dumps(text))
        g.b.click_element("#settings .clientarea button")
        caption, shown = g.box("the warning for %r" % text)
        expect(caption == "Warning" and shown == warning, "%r is refused" % text)
        g.answer()
        expect(g.visible("#settings"), "the dialog stays open")
    g.b.eval("document.getElementById('delay').value = '7'")
    g.b.click_element("#settings label:nth-of-type(2) input")
    g.b.click_element("#settings .clientarea button")
    g.b.idle()
    expect(not g.visible("#settings"), "an accepted value closes the dialog")
    accepted = settings_file(delay=7, computer_off=1)
    expect(g.stored() == accepted, "the file holds the accepted values")
    g.b.reload()
    g.b.idle()
    expect(g.stored() == accepted, "the file is the same after a reload")
    g.b.press("F7")
    g.b.idle()
    expect(g.b.eval("document.getElementById('delay').value") == "7",
           "the reloaded page reads the delay 7")
    expect(g.b.eval("document.querySelector('#settings label:nth-of-type(2) input').checked"),
           "and the computer player off")
    g.close()
    # The same profile in a new browser: the settings are still there.
    g = Game(site, profile=profile, server=server)
    expect(g.stored() == accepted, "the file survives the browser's restart")
    g.play(1, 1, 1, 0)
    expect(g.status().startswith("Ход крестиков."), "the computer player is off")
    g.close()
    server.close()
    shutil.rmtree(profile, ignore_errors=True)


def display(site, tool):
    """F8 with a pause of 0: each line is held until Escape, one tap moves on one line, a key
    given meanwhile waits, Shift+Escape ends the display at once."""
    g = Game(site, settings=settings_file(delay=0, computer_off=1))
    two_lines(g)
    before = g.canvas()
    g.b.press("F8")
    held = g.changed_canvas(before, "the first line's emphasis")
    time.sleep(0.3)
    expect(g.canvas() == held, "the display emphasises the first line and holds it")
    g.b.press("F1")
    time.sleep(0.3)
    expect(not g.visible("#help"), "a key given during the display waits")
    g.b.press("Escape")
    second = g.changed_canvas(held, "the second line's emphasis")
    time.sleep(0.3)
    expect(g.canvas() == second and second != before, "one Escape tap moves on to the next line")
    expect(not g.visible("#help"), "the display goes on")
    g.b.press("Escape")
    g.b.wait("!document.getElementById('help').hidden", what="the help window")
    expect(True, "the second tap ends the display, and the key given meanwhile is handled")
    g.b.idle()
    expect(g.canvas() == before, "the marks look as they did before the display")
    g.b.click_element("#help .closebox")
    g.b.click_element(".statusbar")
    g.b.press("F8")
    g.changed_canvas(before, "the display to run again")
    g.b.press("Escape", shift=True)
    g.b.idle()
    expect(g.canvas() == before, "Shift+Escape ends the display")
    g.b.press("F9")
    caption, text = g.box("the score report")
    expect(caption == "Information" and text == "Выигрывают нолики\nX: 0; 0: 2",
           "the score report after the display (%r)" % text)
    g.answer()
    g.close()


def held_input(site, tool):
    """A click given during the display opens the colour menu after it; the Escape taps that
    steered the display do not close that menu. The close box waits as well."""
    g = Game(site, settings=settings_file(delay=0, computer_off=1))
    two_lines(g)
    g.b.press("F8")
    time.sleep(0.3)
    g.b.click(*g.b.board_point(*cell_centre(1, 1, 1)))
    time.sleep(0.3)
    expect(not g.visible(".menu"), "the click waits while the display runs")
    g.b.press("Escape")
    time.sleep(0.3)
    g.b.press("Escape")
    g.b.wait("!!document.querySelector('.menu')", what="the colour menu of the held click")
    time.sleep(0.5)
    expect(g.visible(".menu"), "the Escape taps that steered the display are not delivered")
    g.b.click_element(".menu .item", 1)
    g.b.idle()
    expect("Сделано ходов: 10" in g.status(), "the held click places its mark")
    g.b.press("F8")
    time.sleep(0.3)
    g.b.click_element("#main > .titlebar .closebox")
    time.sleep(0.3)
    expect(not g.visible(".overlay"), "the close box waits while the display runs")
    g.b.press("Escape", shift=True)
    caption, _ = g.box("the close question after the display")
    expect(caption == "Подтверждение: закрытие программы", "the close is asked after the display")
    g.answer(ok=False)
    expect(not g.closed(), "Cancel keeps the game")
    g.close()


def boxes(site, tool):
    """F9, F12 with Cancel and OK, the F11 menu and the key menu."""
    g = Game(site)
    g.play(1, 1, 1, 1)
    picture = g.canvas()
    status = g.status()
    g.b.press("F12")
    caption, text = g.box("the new-game question")
    expect(caption == "Подтверждение: сброс игры" and text == "                Сбросить игру?\n\n",
           "F12 asks (%r)" % text)
    g.answer(ok=False)
    g.b.idle()
    expect(g.canvas() == picture and g.status() == status, "Cancel changes nothing")
    g.b.press("F12")
    g.box("the new-game question")
    g.answer(ok=True)
    g.b.idle()
    expect(g.canvas() == board_dump(tool, "computer", []), "OK wipes the board")
    expect(g.status() == "Ход ноликов. Сделано ходов: 0. Диагонали крестиков: 0. "
           "Диагонали ноликов: 0", "and the status names a new game")
    g.b.move(300, 300)
    g.b.press("F11")
    g.b.wait("!!document.querySelector('.menu')", what="the F11 menu")
    items = g.b.eval("Array.from(document.querySelectorAll('.menu .item')).map(e => e.textContent)")
    expect(items == ["Подсчёт очков", "Начать игру заново", "Выход"], "the F11 menu's items")
    where = g.b.eval("(() => { const r = document.querySelector('.menu').getBoundingClientRect();"
                     " return [r.left, r.top]; })()")
    expect(where == [300, 300], "it opens at the mouse pointer (%r)" % where)
    g.b.click_element(".menu .item", 0)
    caption, text = g.box("the score report")
    expect(caption == "Information" and text == "Ничья\nX: 0; 0: 0", "the score report")
    g.answer()
    # Every key is also an item of the key menu, for a browser that keeps a key for itself.
    g.b.click_element(".menubar .menutitle", 2)
    g.b.wait("!!document.querySelector('.menu')", what="the key menu")
    g.b.click_element(".menu .item", 0)
    g.b.wait("!document.getElementById('help').hidden", what="the help window")
    text = g.b.eval("document.querySelector('#help textarea').value").split("\n")
    expect(len(text) == 36 and text[0] == "  Справка в программе.", "F1 from the key menu")
    g.b.click_element(".menubar .menutitle", 1)
    g.b.wait("!!document.querySelector('.menu')")
    g.b.click_element(".menu .item", 1)
    g.b.wait("!document.getElementById('about').hidden", what="the About window")
    expect(g.b.eval("document.querySelector('#about textarea').value").split("\n")[1]
           == "Версия 1.1.0.11", "the About window")
    g.close()


def close_rules(site, tool):
    g = Game(site)
    g.b.press("F10")
    caption, text = g.box("the close question")
    expect(caption == "Подтверждение: закрытие программы"
           and text == "       Игра не закончена. Закрыть программу?\n\n", "F10 asks (%r)" % text)
    # Closes while the question is open go nowhere: the main window's close box lies under the
    # box's overlay, and the keys are the box's.
    g.b.click_element("#main > .titlebar .closebox")
    g.b.press("F10")
    time.sleep(0.5)
    expect(g.b.eval("document.querySelectorAll('.overlay .box').length") == 1,
           "one question after the close box and F10 during it")
    g.answer(ok=False)
    time.sleep(0.5)
    expect(not g.closed() and not g.visible(".overlay"),
           "Cancel keeps the game, and no close asks again afterwards")
    g.b.click_element(".menubar .menutitle", 0)
    g.b.wait("!!document.querySelector('.menu')")
    g.b.click_element(".menu .item", 3)
    g.box("the close question of the menu item")
    g.answer(ok=True)
    g.b.wait("kvarilPage.closed()", what="the closed page")
    expect(g.b.eval("document.querySelector('.closedpage p').textContent") == "Игра закрыта.",
           "OK closes the game and leaves a short page")
    g.b.click_element(".closedpage button")
    g.b.wait("window.kvarilPage && kvarilPage.started() && !kvarilPage.closed()",
             what="a new game")
    expect(True, "the page starts the game again")
    g.b.idle()
    g.b.press("F10", shift=True)
    g.b.wait("kvarilPage.closed()", what="Shift+F10 to close")
    expect(True, "Shift+F10 closes without a question")
    # Leaving the page during a game asks through the browser's own prompt; a closed game
    # leaves without one.
    g.b.reload()
    g.b.idle()
    g.b.click_element(".statusbar")  # a browser asks only on a page the user has touched
    before = len(g.b.dialogs)
    g.b.reload()
    expect(len(g.b.dialogs) == before + 1 and g.b.dialogs[-1]["type"] == "beforeunload",
           "leaving during a game asks")
    g.b.idle()
    g.b.click_element(".statusbar")
    g.b.press("F10", shift=True)
    g.b.wait("kvarilPage.closed()")
    before = len(g.b.dialogs)
    g.b.reload()
    expect(len(g.b.dialogs) == before, "leaving a closed game does not ask")
    g.close()


def damaged(site, tool):
    g = Game(site)
    g.store(settings_file(delay="5 x"))
    g.b.eval("window.kvarilPage.reloading = true")
    g.b.page("Page.reload")
    caption, text = g.box("the error box at the start")
    expect(caption == "Error" and text == "Ошибка! Возможно, файл настроек неправилен.",
           "a damaged file is reported")
    expect(g.b.eval("getComputedStyle(document.getElementById('main')).visibility") == "hidden",
           "before the main window shows")
    g.answer()
    caption, text = g.box("the information box")
    expect(caption == "Information" and text.startswith("Ошибка была устранена удалением"),
           "the file was deleted")
    g.answer()
    g.b.wait("kvarilPage.closed()", what="the end")
    expect(g.stored() is None, "the damaged file is gone")
    g.b.click_element(".closedpage button")
    g.b.wait("window.kvarilPage && kvarilPage.started() && !kvarilPage.closed()")
    expect(g.stored() == settings_file(), "the next start creates a fresh file")
    g.close()


def hidpi(site, tool):
    """On a screen of two pixels per page pixel the shell draws the picture at twice its size,
    and the page shows its pixels one for one."""
    g = Game(site)
    g.b.page("Emulation.setDeviceMetricsOverride", width=1100, height=760, deviceScaleFactor=2,
             mobile=False)
    try:
        g.b.wait("document.getElementById('board').width === 1986", what="the canvas at scale 2")
    except AssertionError:
        print(g.b.eval("[devicePixelRatio, document.getElementById('board').width]"))
        raise
    g.play(1, 1, 1, 2)
    expect(g.canvas(whole=True) ==
           board_pictures.board_dump([tool], "computer", [(1, 1, 1, 2)], scale=2),
           "the picture at scale 2 equals the shell's picture drawn at scale 2")
    width = g.b.eval("document.getElementById('board').getBoundingClientRect().width")
    expect(width == 993, "the picture keeps its size on the page (%r)" % width)
    g.close()


def keyboard(site, tool):
    """A move by the keys alone, as a screen reader's user makes it: the board is a grid of the
    27 drawn cells named by what they hold; Enter opens the colour menu at the cell, the arrows
    and Enter choose, and the marks placed are told, with the status only where it changed."""
    g = Game(site)
    tree = g.b.page("Accessibility.getFullAXTree")["nodes"]
    cells = [n for n in tree if n.get("role", {}).get("value") == "option"]
    names = [n.get("name", {}).get("value", "") for n in cells]
    expect(len(cells) == 27, "the board has 27 cells for a screen reader (%d)" % len(cells))
    expect(names[0] == "левая 1 1. Пусто.",
           "a cell says where it is and what it holds (%r)" % names[0])
    g.b.eval("document.querySelector('.cell').focus()")
    for key in ["ArrowRight", "ArrowRight", "ArrowRight", "ArrowRight", "ArrowDown"]:
        g.b.tap(key)
    focused = g.b.eval("document.activeElement.getAttribute('aria-label')")
    expect(focused.startswith("средняя 2 2."),
           "the arrows move through the grid (%r)" % focused)
    g.b.tap("Enter")
    g.b.wait("!!document.querySelector('.menu')", what="the colour menu")
    where = g.b.eval("(() => { const m = document.querySelector('.menu').getBoundingClientRect();"
                     " return [m.left, m.top]; })()")
    x, y = g.b.board_point(*cell_centre(1, 1, 1))
    expect(abs(where[0] - x) <= 1 and abs(where[1] - y) <= 1,
           "the colour menu opens at the cell (%r, %r)" % (where, (x, y)))
    menu = ("(() => { const m = document.querySelector('.menu'); return m && [m.getAttribute("
            "'aria-label'), [...m.querySelectorAll('.item')].filter((r) => !r.hidden)"
            ".map((r) => r.textContent), document.activeElement.textContent]; })()")
    expect(g.b.eval(menu) == ["Цвет нолика, средняя 2 2",
                              ["Красный", "Зелёный", "Синий"], "Красный"],
           "the menu is named after its cell and starts at its first colour (%r)" % g.b.eval(menu))
    g.b.tap("ArrowDown")
    g.b.tap("Enter")
    g.b.idle()
    expect(g.status().startswith("Ход ноликов. Сделано ходов: 2."), "the nought and the answer")
    label = g.b.eval("document.activeElement.getAttribute('aria-label')")
    expect(label == "средняя 2 2. Зелёный нолик.", "the focus is back on the cell, which names its nought (%r)" % label)
    g.b.wait("document.querySelector('.live').textContent.includes('Нолик')",
             what="the marks told")
    told = g.b.eval("document.querySelector('.live').textContent")
    expect(re.fullmatch(r"Нолик, средняя 2 2 зелёный\. Ответ: Крестик, "
                        r"(левая|средняя|правая) \d \d (красный|зелёный|синий)\.", told),
           "the marks are told, and nothing of the status, which has not changed (%r)" % told)
    # The same cell again: green is taken, the menu lists red and blue, and Down goes round them.
    g.b.tap("Enter")
    g.b.wait("!!document.querySelector('.menu')", what="the colour menu again")
    expect(g.b.eval(menu) == ["Цвет нолика, средняя 2 2",
                              ["Красный", "Синий"], "Красный"],
           "only the free colours are listed (%r)" % g.b.eval(menu))
    for expected in ["Синий", "Красный"]:
        g.b.tap("ArrowDown")
        current = g.b.eval("document.activeElement.textContent")
        expect(current == expected, "Down goes to %r, not %r" % (current, expected))
    g.b.tap("Escape")
    g.b.idle()
    g.close()


NOT_KEPT = "Настройки приняты, но сохранить их негде: они будут действовать до закрытия программы."


def settings_in_memory(g):
    """With no settings file made at the start: F7 opens the dialog with the settings in use,
    Принять takes a new delay for this visit and says that it is not kept, and the game goes
    on with it."""
    g.b.press("F7")
    g.b.wait("!document.getElementById('settings').hidden", what="the settings dialog")
    expect(g.b.eval("document.getElementById('delay').value") == "2",
           "F7 opens the dialog with the settings in use")
    g.b.eval("document.getElementById('delay').value = '7'")
    g.b.click_element("#settings .clientarea button")
    caption, text = g.box("the warning that the settings are not kept")
    expect(caption == "Warning" and text == NOT_KEPT, "Принять says they are not kept (%r)" % text)
    g.answer()
    g.b.idle()
    expect(not g.visible("#settings") and not g.closed(), "the dialog closes and the game goes on")
    moves = g.status()
    g.play(2, 2, 2, 1)
    expect(g.status() != moves and g.stored() is None, "the next move plays, and no file is made")
    g.b.press("F7")
    g.b.wait("!document.getElementById('settings').hidden", what="the settings dialog")
    expect(g.b.eval("document.getElementById('delay').value") == "7",
           "the dialog shows the delay taken for this visit")


def no_space(site, tool):
    """The browser's storage estimate leaves fewer than 9 bytes: the first start warns and runs
    on the defaults without a file, with the settings in memory. A browser with no storage
    figures at all (a page on plain http from another machine) keeps the file all the same."""
    server = browser.Server(site)
    b = browser.Browser()
    b.page("Page.addScriptToEvaluateOnNewDocument",
           source="navigator.storage.estimate = async () => ({ quota: 1000, usage: 995 });")
    g = Game.__new__(Game)
    g.server, g.browser, g.b, g.own_server = server, b, b, True
    b.page("Page.navigate", url=server.url)
    caption, text = g.box("the warning at the start")
    expect(caption == "Warning" and text == "Нехватка места на диске для создания файла настроек "
           "- функция настроек не работает!", "too little space is reported (%r)" % text)
    g.answer()
    b.idle()
    expect(g.stored() is None and not g.closed(), "the game runs without a file")
    g.play(1, 1, 1, 0)
    expect(g.status().startswith("Ход ноликов. Сделано ходов: 2."), "and plays")
    settings_in_memory(g)
    g.close()

    server = browser.Server(site)
    b = browser.Browser()
    b.page("Page.addScriptToEvaluateOnNewDocument",
           source="Object.defineProperty(Navigator.prototype, 'storage', { get: () => undefined });")
    g = Game.__new__(Game)
    g.server, g.browser, g.b, g.own_server = server, b, b, True
    g.b.open(server.url)
    b.idle()
    expect(not g.visible(".overlay") and b.eval("navigator.storage === undefined"),
           "without storage figures the start says nothing")
    expect(g.stored() == settings_file(), "and the settings file is stored")
    g.close()


def function_keys(site, tool):
    """In a visible browser window, keys typed on the X display as a user types them: every
    function key reaches the game, none is kept by the browser (F5 does not reload, F11 does
    not go full screen, F1 and F12 open neither the browser's help nor its tools)."""
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        print("skipped: needs an X display and xdotool")
        sys.exit(77)
    g = Game(site, headless=False)
    g.b.eval("window.stayed = true; window.seen = []; "
             "document.addEventListener('keydown', e => seen.push(e.key), true)")
    height = g.b.eval("window.outerHeight")
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "chromium"],
                            capture_output=True, text=True).stdout.split()[-1]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)

    def typed(key, what, check):
        subprocess.run(["xdotool", "key", "--window", window, key], check=True)
        g.b.wait(check, what=what)
        expect(g.b.eval("window.stayed === true && seen[seen.length - 1]") == key,
               f"{key} reaches the game: {what}")

    typed("F1", "the help window", "!document.getElementById('help').hidden")
    g.b.eval("document.getElementById('help').hidden = true")
    typed("F5", "the window repainted, the page not reloaded", "kvarilPage.idle()")
    typed("F7", "the settings dialog", "!document.getElementById('settings').hidden")
    g.b.eval("document.getElementById('settings').hidden = true; "
             "document.getElementById('main').focus()")
    for key, what in [("F9", "the score report"), ("F12", "the new-game question"),
                      ("F10", "the close question")]:
        typed(key, what, "!!document.querySelector('.overlay')")
        g.answer(ok=key == "F9")  # the report has only OK; Cancel keeps the game
    typed("F11", "the pop-up menu", "!!document.querySelector('.menu')")
    expect(g.b.eval("window.outerHeight") == height, "F11 leaves the browser's window as it was")
    g.close()


def visible_window(g):
    """The X window of the visible browser, focused for the keys typed with xdotool."""
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "chromium"],
                            capture_output=True, text=True).stdout.split()[-1]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
    return window


def windows_named(name):
    return subprocess.run(["xdotool", "search", "--name", name], capture_output=True,
                          text=True).stdout.split()


def display_keys(site, tool):
    """In a visible browser window, Escape and Shift+Escape typed on the X display steer the
    closed-line display, and the browser keeps neither for itself (Shift+Escape opens no task
    manager, the page keeps the keyboard)."""
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        print("skipped: needs an X display and xdotool")
        sys.exit(77)
    g = Game(site, settings=settings_file(delay=0, computer_off=1), headless=False)
    two_lines(g)
    before = g.canvas()
    window = visible_window(g)
    windows = windows_named("Task Manager")
    subprocess.run(["xdotool", "key", "--window", window, "F8"], check=True)
    first = g.changed_canvas(before, "the first line's emphasis")
    subprocess.run(["xdotool", "key", "--window", window, "Escape"], check=True)
    g.changed_canvas(first, "the second line's emphasis")
    expect(g.b.eval("document.hasFocus()"), "Escape moves on to the next line")
    subprocess.run(["xdotool", "key", "--window", window, "shift+Escape"], check=True)
    g.b.wait("kvarilPage.idle()", what="the display to end")
    expect(g.canvas() == before, "Shift+Escape ends the display")
    time.sleep(0.5)
    expect(windows_named("Task Manager") == windows and g.b.eval("document.hasFocus()"),
           "the browser opens no task manager, and the page keeps the keyboard")
    g.play(1, 1, 1, 0)
    expect("Сделано ходов: 10" in g.status(), "the game goes on")
    g.close()


BLOCK_STORAGE = """(() => {
    // The storage refuses as in a browser that blocks the site's data; the open connection
    // closes, as when the site's data is cleared.
    IDBFactory.prototype.open = function () {
      throw new DOMException("The user denied permission to access the database.",
                             "UnknownError");
    };
    for (const db of Object.values(Module.FS.filesystems.IDBFS.dbs)) db.close();
    return true; })()"""


def storage(site, tool):
    """A browser that blocks the site's data: the start says that the settings cannot be kept
    and why, the game runs, and the settings dialog takes settings for the visit; storage that fails while the page runs makes a save fail, and the
    settings dialog stays open with the warning while the stored file stays as it was."""
    profile = tempfile.mkdtemp(prefix="kvaril-profile-")
    os.makedirs(os.path.join(profile, "Default"))
    with open(os.path.join(profile, "Default", "Preferences"), "w") as f:
        json.dump({"profile": {"default_content_setting_values": {"cookies": 2}}}, f)
    server = browser.Server(site)
    b = browser.Browser(profile)
    g = Game.__new__(Game)
    g.server, g.browser, g.b, g.own_server = server, b, b, True
    b.page("Page.navigate", url=server.url)
    caption, text = g.box("the warning at the start")
    expect(caption == "Warning" and text == "Браузер не разрешает этой странице хранить данные, "
           "поэтому файл настроек создать нельзя. Игра идёт с настройками по умолчанию; "
           "изменённые настройки будут действовать до закрытия страницы.",
           "blocked storage is reported at the start, with its reason (%r)" % text)
    g.answer()
    b.idle()
    g.play(1, 1, 1, 0)
    expect(g.status().startswith("Ход ноликов. Сделано ходов: 2."), "and the game plays")
    settings_in_memory(g)
    g.close()
    shutil.rmtree(profile, ignore_errors=True)

    g = Game(site)
    stored = g.stored()
    g.b.press("F7")
    g.b.idle()
    g.b.eval("document.getElementById('delay').value = '7'")
    expect(g.b.eval(BLOCK_STORAGE), "the storage is blocked")
    g.b.click_element("#settings .clientarea button")
    caption, text = g.box("the warning of the failed save")
    expect(caption == "Warning" and text == "Не удалось сохранить файл настроек.",
           "the failed save is reported (%r)" % text)
    g.answer()
    g.b.idle()
    expect(g.visible("#settings"), "the dialog stays open")
    expect(any("storing the settings" in e for e in g.b.errors), "the cause is on the console")
    g.b.reload()
    expect(g.stored() == stored, "the stored file is as it was (%r)" % g.stored())
    g.close()


def menu_keys(site, tool):
    """The menus and windows from the keyboard: Alt alone opens the menu bar's first menu, Left
    and Right go from menu to menu, Escape closes the menu, the help window and the settings
    dialog; the key menu's keys stand in one column; the windows have the layout's sizes."""
    g = Game(site)
    sizes = g.b.eval("Object.fromEntries(['main', 'about', 'settings'].map(id => { const w ="
                     " document.getElementById(id); w.hidden = false; const r ="
                     " w.getBoundingClientRect(); w.hidden = id === 'main' ? false : true;"
                     " return [id, [r.width, r.height]]; }))")
    expect(sizes == {"main": [1001, 623], "about": [273, 108], "settings": [370, 84]},
           f"the windows' sizes ({sizes!r})")
    g.b.eval("document.getElementById('main').focus()")
    g.b.key("Alt", True, 1)
    g.b.key("Alt", False, 0)
    g.b.wait("!!document.querySelector('.menu')", what="the first menu")
    current = g.b.eval("[document.querySelector('.menutitle.open').textContent,"
                       " document.activeElement.textContent]")
    expect(current == ["Игра", "Начать заново"],
           f"Alt alone opens the first menu at its first item ({current!r})")
    g.b.tap("ArrowRight")
    g.b.tap("ArrowRight")
    title = g.b.eval("document.querySelector('.menutitle.open').textContent")
    expect(title == "Клавиши", f"Right goes to the next menus ({title!r})")
    starts = g.b.eval("""Array.from(document.querySelectorAll('.menu .item')).map(row => {
        const r = document.createRange(); r.selectNodeContents(row.lastChild);
        return [row.firstChild.getBoundingClientRect().left, r.getBoundingClientRect().left];
        })""")
    expect(len(starts) == 9 and len({tuple(s) for s in starts}) == 1,
           f"the key menu's keys and what they do stand in two columns ({starts!r})")
    g.b.tap("ArrowLeft")
    g.b.tap("ArrowDown")
    g.b.tap("Enter")
    g.b.wait("!document.getElementById('about').hidden", what="the About window")
    expect(True, "Left, Down and Enter choose «О программе» in the help menu")
    for key, window, field in [("F1", "help", "textarea"), ("F7", "settings", "#delay")]:
        g.b.eval("document.getElementById('main').focus()")
        g.b.press(key)
        g.b.wait(f"!document.getElementById('{window}').hidden", what=window)
        g.b.eval(f"document.querySelector('#{window} {field}').focus()")
        g.b.tap("Escape")
        g.b.wait(f"document.getElementById('{window}').hidden", what=f"Escape to close {window}")
        expect(g.b.eval("document.activeElement.id") == "main",
               f"Escape closes the {window} window and the main window has the keyboard")
    g.b.press("F9")
    caption, _ = g.box("the score report after the windows")
    expect(caption == "Information", "the game's keys work as before")
    g.answer()
    g.close()


TITLE = "Четырёхмерные крестики-нолики"


def loading(site, tool):
    """The page in words before the game runs: a file of the page missing, the module damaged or
    cut short, and a browser without WebAssembly, each give a message of their own with what to
    try and the tab's title; on a slow network the page says how much of what comes over the
    network has arrived, and the game then starts."""
    failed = "Игра не загрузилась: файл %s не получен. Проверьте подключение к сети"
    damaged = "Игра не загрузилась: файл %s получен, но он повреждён."
    no_wasm = "Этот браузер не может запустить игру: в нём нет WebAssembly"
    with open(os.path.join(site, "kvaril.wasm"), "rb") as f:
        module = f.read()
    # A browser with WebAssembly switched off has no object of that name.
    for what, remove, damage, script, text in [
            ("the module missing", "kvaril.wasm", None, None, failed % "kvaril.wasm"),
            ("the module damaged", None, ("kvaril.wasm", b"<html>not here</html>"), None,
             damaged % "kvaril.wasm"),
            ("the module cut short", None, ("kvaril.wasm", module[:len(module) * 2 // 3]), None,
             damaged % "kvaril.wasm"),
            ("the module's script missing", "kvaril.js", None, None, failed % "kvaril.js"),
            ("the page's script missing", "page.js", None, None, failed % "page.js"),
            ("no WebAssembly", None, None, "delete globalThis.WebAssembly;", no_wasm)]:
        with tempfile.TemporaryDirectory() as copy:
            served = os.path.join(copy, "site")
            shutil.copytree(site, served)
            # The file goes with its compressed forms, which the server would send instead.
            for name in filter(None, [remove, damage and damage[0]]):
                for suffix in ("", ".gz", ".br"):
                    if os.path.exists(os.path.join(served, name + suffix)):
                        os.remove(os.path.join(served, name + suffix))
            if damage:
                with open(os.path.join(served, damage[0]), "wb") as f:
                    f.write(damage[1])
            server = browser.Server(served)
            b = browser.Browser()
            try:
                if script:
                    b.page("Page.addScriptToEvaluateOnNewDocument", source=script)
                b.page("Page.navigate", url=server.url)
                shown = b.wait("(() => { const m = document.querySelector('.loadmessage.failed');"
                               " return m && !m.hidden && m.getAttribute('role') === 'alert' &&"
                               " m.textContent; })()", what=f"the message for {what}")
                expect(shown.startswith(text), f"{what}: {shown!r}")
                expect(b.eval("document.title") == TITLE, f"{what}: the tab has its title")
            finally:
                b.close()
                server.close()
    # About 50 KB a second: the module takes some seconds to arrive.
    server = browser.Server(site)
    b = browser.Browser()
    try:
        b.page("Network.enable")
        b.page("Network.emulateNetworkConditions", offline=False, latency=150,
               downloadThroughput=50000, uploadThroughput=50000)
        b.page("Page.navigate", url=server.url)
        first = b.wait("(() => { const m = document.getElementById('loading');"
                       " return m && !m.hidden && m.textContent; })()", what="the loading text")
        expect(first.startswith("Загрузка игры…"), f"the page says that it loads ({first!r})")
        progress = b.wait("(() => { const m = document.getElementById('loading').textContent;"
                          " return /получено [1-9][0-9]* из [1-9][0-9]* КБ$/.test(m) && m; })()",
                          timeout=20, what="the kilobytes received")
        # What travels: the module compressed, as the server sent it.
        with open(os.path.join(site, "kvaril.wasm.br"), "rb") as f:
            total = round(len(f.read()) / 1024)
        got, of = (int(n) for n in re.findall(r"[0-9]+", progress))
        expect(of == total and got <= of,
               f"a slow load tells how much has arrived of what travels, {total} KB ({progress!r})")
        b.wait("window.kvarilPage && kvarilPage.started()", timeout=60, what="the game")
        expect(b.eval("document.getElementById('loading').hidden"),
               "the text goes when the game starts")
    finally:
        b.close()
        server.close()


def network(site, tool):
    """On a network of 1.6 Mbit/s with a round trip of 150 ms and nothing cached, the page
    comes compressed, the module and its script are asked for with the page (not after its
    scripts), what comes over the network stays under 100 KB, and the first picture shows."""
    server = browser.Server(site)
    b = browser.Browser()
    try:
        b.page("Network.enable")
        b.page("Network.emulateNetworkConditions", offline=False, latency=150,
               downloadThroughput=200000, uploadThroughput=200000)
        b.page("Page.navigate", url=server.url)
        b.wait("window.kvarilPage && kvarilPage.firstPicture() > 0", timeout=60,
               what="the first picture")
        b.eval("1")
        names, encodings, sizes = {}, {}, {}
        for event in b.events:
            p = event.get("params", {})
            if event.get("method") == "Network.requestWillBeSent":
                names[p["requestId"]] = p["request"]["url"].rsplit("/", 1)[1] or "index.html"
            elif event.get("method") == "Network.responseReceived":
                headers = {k.lower(): v for k, v in p["response"]["headers"].items()}
                encodings[names[p["requestId"]]] = headers.get("content-encoding")
            elif event.get("method") == "Network.loadingFinished":
                sizes[names[p["requestId"]]] = p["encodedDataLength"]
        plain = [n for n in ("index.html", "page.js", "page.css", "kvaril.js", "kvaril.wasm")
                 if encodings.get(n) not in ("br", "gzip")]
        expect(not plain, f"the page's files come compressed ({encodings!r})")
        timing = b.eval("Object.fromEntries(performance.getEntriesByType('resource').map(e =>"
                        " [e.name.split('/').pop(), [e.startTime, e.responseEnd]]))")
        expect(timing["kvaril.wasm"][0] < timing["page.js"][1] and
               timing["kvaril.js"][0] < timing["page.js"][1],
               "the module and its script are asked for before the page's script has arrived")
        total = sum(sizes.values())
        expect(total < 100 * 1024, f"{total / 1024:.1f} KB come over the network")
        print(f"first picture after {b.eval('kvarilPage.firstPicture()'):.0f} ms")
    finally:
        b.close()
        server.close()


def tap_cell(g, col, row, layer, colour):
    """A move by a finger: the cell tapped, then the colour in the colour menu."""
    g.b.tap_touch(*g.b.board_point(*cell_centre(col, row, layer)))
    g.b.wait("!!document.querySelector('.menu')", what="the colour menu")
    g.b.tap_touch(*g.b.centre(".menu .item", colour))
    g.b.idle()


def touch(site, tool):
    """On a phone's screen of 390 × 844 with touch only, a game by taps: the marks placed, the
    closed-line display started by its tool button and steered by the bar under the board (the
    next line, the end; with a pause of two seconds, a line held while a finger stays on the
    button)."""
    steering = ".steering button"
    for pause in (0, 2):
        g = Game(site, settings=settings_file(delay=pause, computer_off=1))
        g.b.phone()
        g.b.reload()
        g.b.wait("document.documentElement.classList.contains('phone') && innerWidth === 390",
                 what="the page laid out for a phone")
        scale = g.b.eval("kvarilPage.scale()")
        for m in TWO_LINES:
            tap_cell(g, *m)
        if pause == 0:
            expect(g.canvas(whole=True) ==
                   board_pictures.board_dump([tool], "players", TWO_LINES, scale=scale),
                   "the moves by taps, drawn at the board's scale on the phone (%g)" % scale)
        before = g.canvas()
        expect(not g.visible(".steering"), "the display's bar shows only while it runs")
        g.b.tap_touch(*g.b.centre(".toolbutton", 1))
        first = g.changed_canvas(before, "the first line's emphasis")
        names = g.b.eval("(() => { const b = document.querySelector('.steering');"
                         " const r = b.getBoundingClientRect(); return !b.hidden && r.height > 0"
                         " && r.bottom <= document.documentElement.scrollHeight &&"
                         " [b.getAttribute('aria-label')].concat(Array.from(b.children,"
                         " c => c.textContent)); })()")
        expect(names == ["Показ замкнутых диагоналей", "Следующая диагональ", "Держать диагональ",
                         "Закончить показ"], f"the bar under the board names its buttons ({names!r})")
        if pause == 0:
            g.b.tap_touch(*g.b.centre(steering, 0))
            g.changed_canvas(first, "the second line's emphasis")
            expect(True, "a tap on the first button moves on to the next line")
            g.b.tap_touch(*g.b.centre(steering, 2))
            g.b.wait("kvarilPage.idle()", what="the display to end")
            expect(g.canvas() == before and not g.visible(".steering"),
                   "a tap on the last button ends the display, and the bar goes")
        else:
            # The pause ends within its last second: what is held is the line shown once
            # the finger is on the button.
            g.b.touch(*g.b.centre(steering, 1))
            time.sleep(0.5)
            held = g.canvas()
            time.sleep(3)
            expect(held != before and g.canvas() == held,
                   "a finger on the middle button holds the line past its pause")
            g.b.touch(0, 0, down=False)
            g.changed_canvas(held, "the display to go on after the finger is lifted")
            expect(True, "lifting the finger lets the display go on")
            g.b.wait("kvarilPage.idle()", timeout=15, what="the display to end")
        tap_cell(g, 1, 1, 1, 0)
        expect(g.canvas(whole=True) == board_pictures.board_dump(
            [tool], "players", TWO_LINES + [(1, 1, 1, 0)], scale=scale),
            "the next tap places its mark")
        g.close()


# What a finger meets on a phone, in page pixels: rows and buttons at least this high, text at
# least this large, and in landscape each drawn cell's tap area at least this wide and high.
TOUCH_HEIGHT = 44
TOUCH_TEXT = 14
CELL_AREA = (40, 28)

SIZES = """((selector) => Array.from(document.querySelectorAll(selector)).filter(e => {
    const r = e.getBoundingClientRect(); return r.width > 0 && r.height > 0; }).map(e => {
    const r = e.getBoundingClientRect();
    return [r.height, parseFloat(getComputedStyle(e).fontSize), r.left, r.right,
            e.textContent]; }))(%s)"""


def phone(site, tool):
    """On a phone of 390 × 844 and of 844 × 390 (three screen pixels per page pixel, touch
    only): the main window fills the screen, the board as large as it allows; the menu bar's
    titles, the tool buttons, the menus' rows, the boxes' buttons and the settings dialog's
    controls are at least 44 page pixels high with text of at least 14; nothing scrolls
    sideways; in portrait the board fills the width with a hint under it to turn the phone, in
    landscape the board and the status bar
    stand inside the screen and each cell's tap area is at least 40 × 28; a whole move and the
    computer's answer by taps."""
    server = browser.Server(site)
    sizes = {}
    try:
        for width, height in ((390, 844), (844, 390)):
            b = browser.Browser()
            try:
                b.phone(width, height)
                b.open(server.url)
                b.idle()
                g = Game.__new__(Game)
                g.server, g.browser, g.b, g.own_server = server, b, b, False
                where = f"at {width} × {height}"
                view = b.eval("[innerWidth, innerHeight, document.documentElement.scrollWidth,"
                              " document.documentElement.classList.contains('phone')]")
                expect(view[:2] == [width, height] and view[3],
                       f"{where} the page is laid out for the phone's screen ({view!r})")
                expect(view[2] <= width, f"{where} nothing scrolls sideways ({view[2]})")

                def measured(selector, what, target=True):
                    found = b.eval(SIZES % json.dumps(selector))
                    expect(found, f"{where} {what} are shown")
                    low = min(f[0] for f in found)
                    text = min(f[1] for f in found)
                    expect((low >= TOUCH_HEIGHT or not target) and text >= TOUCH_TEXT and
                           all(f[2] >= 0 and f[3] <= width + 0.5 for f in found),
                           f"{where} {what}: {low:.1f} px high at least, text {text:g} px, "
                           "inside the screen")
                    sizes[(width, what)] = (low, text)

                measured(".menutitle", "the menu bar's titles")
                measured(".toolbutton", "the tool buttons")
                board = b.eval("(() => { const r = document.getElementById('board')"
                               ".getBoundingClientRect(); const s = document.querySelector("
                               "'.statusbar').getBoundingClientRect(); return [r.left, r.top,"
                               " r.width, r.height, s.bottom,"
                               " parseFloat(getComputedStyle(document.querySelector("
                               "'.statusbar')).fontSize)]; })()")
                zoom = board[2] / 993
                cell = (80 * zoom, 60 * zoom)
                sizes[(width, "cell")] = cell
                sizes[(width, "status text")] = board[5]
                expect(board[5] >= TOUCH_TEXT, f"{where} the status text is {board[5]:g} px")
                hint = b.eval("(() => { const h = document.querySelector('.turnhint');"
                              " const r = h.getBoundingClientRect(); return r.height > 0 &&"
                              " [h.textContent, r.top, r.bottom]; })()")
                if width < height:
                    expect(board[2] >= width - 4, f"{where} the board fills the width ({board!r})")
                    expect(hint and hint[0] == "Поверните телефон: когда он лежит боком, доска "
                           "крупнее." and hint[1] >= board[4] and hint[2] <= height,
                           f"{where} under the board, a hint to turn the phone ({hint!r})")
                else:
                    expect(board[1] + board[3] <= height and board[4] <= height,
                           f"{where} the board and the status bar are inside the screen "
                           f"({board!r})")
                    expect(cell[0] >= CELL_AREA[0] and cell[1] >= CELL_AREA[1],
                           f"{where} a cell's tap area is {cell[0]:.1f} × {cell[1]:.1f}")
                    expect(not hint, f"{where} no hint to turn the phone")
                # A move by taps, and the computer's answer.
                b.tap_touch(*b.board_point(*cell_centre(1, 1, 1)))
                b.wait("!!document.querySelector('.menu')", what="the colour menu")
                measured(".menu .item", "the colour menu's rows")
                b.tap_touch(*b.centre(".menu .item", 0))
                b.idle()
                scale = b.eval("kvarilPage.scale()")
                expect(g.canvas(whole=True) == board_dump_at(tool, [(1, 1, 1, 0)], scale),
                       f"{where} a move by taps and the answer, drawn at the board's scale "
                       f"({scale:g})")
                expect(g.status().startswith("Ход ноликов. Сделано ходов: 2."),
                       f"{where} the status bar tells the move")
                # The game menu, its question box, and the settings dialog.
                b.tap_touch(*b.centre(".menutitle", 0))
                b.wait("!!document.querySelector('.menu')", what="the game menu")
                measured(".menu .item", "the game menu's rows")
                b.tap_touch(*b.centre(".menu .item", 0))
                g.box("the question before a new game")
                measured(".overlay .buttons button", "the box's buttons")
                measured(".overlay .text", "the box's text", target=False)
                g.answer(False)
                b.tap_touch(*b.centre(".menutitle", 0))
                b.wait("!!document.querySelector('.menu')", what="the game menu")
                b.tap_touch(*b.centre(".menu .item", 2))
                b.wait("!document.getElementById('settings').hidden", what="the settings dialog")
                measured("#settings .settings > *", "the settings dialog's controls")
                measured("#settings .closebox", "the settings dialog's close box")
                b.tap_touch(*b.centre("#settings .closebox"))
                b.wait("document.getElementById('settings').hidden", what="the dialog to close")
                expect(not b.errors, f"{where} no script error ({b.errors!r})")
            finally:
                b.close()
    finally:
        server.close()
    for (width, what), value in sorted(sizes.items()):
        print(f"figure: {width} wide, {what}: {value}")


def offline(site, tool):
    """The installable page: its manifest names the game, starts it standalone and gives its
    icons, which arrive as PNG pictures of their sizes. After one visit the service worker keeps
    the site: with the network gone a reload starts the game, which plays. A new build served
    while a game is open waits: the game goes on, and the new build comes whole at the next
    start."""
    with tempfile.TemporaryDirectory() as copy:
        served = os.path.join(copy, "site")
        shutil.copytree(site, served)
        server = browser.Server(served)
        b = browser.Browser()
        g = Game.__new__(Game)
        g.server, g.browser, g.b, g.own_server = server, b, b, True
        try:
            b.open(server.url)
            b.idle()
            manifest = b.eval("fetch(document.querySelector('link[rel=manifest]').href)"
                              ".then(r => r.json())")
            expect(manifest["name"] == TITLE and manifest["short_name"] == "Крестики 4D" and
                   manifest["display"] == "standalone" and manifest["start_url"] == "./" and
                   manifest["theme_color"] and manifest["background_color"],
                   f"the manifest names the game and starts it standalone ({manifest!r})")
            icons = {(i["sizes"], i.get("purpose", "any")): i["src"] for i in manifest["icons"]}
            expect(set(icons) == {("192x192", "any"), ("512x512", "any"),
                                  ("512x512", "maskable")}, f"its icons ({icons!r})")
            for (size, purpose), src in icons.items():
                got = b.eval("new Promise(r => { const i = new Image(); i.onload = () =>"
                             " r([i.naturalWidth, i.naturalHeight]); i.onerror = () => r(null);"
                             f" i.src = {json.dumps(src)}; }})")
                expect(got == [int(size.split("x")[0])] * 2,
                       f"the {purpose} icon {src} is a picture of {size} ({got!r})")
            b.wait("navigator.serviceWorker.ready.then(r => !!r.active)", timeout=30,
                   what="the service worker")
            b.page("Network.enable")
            b.page("Network.emulateNetworkConditions", offline=True, latency=0,
                   downloadThroughput=-1, uploadThroughput=-1)
            started = time.time()
            b.reload()
            expect(b.eval("kvarilPage.started()"),
                   f"with the network gone a reload starts the game "
                   f"({time.time() - started:.2f} s to a playable page)")
            g.play(1, 1, 1, 0)
            expect(g.status().startswith("Ход ноликов. Сделано ходов: 2."), "and it plays offline")
            print(f"figure: offline, a reload to a playable page in {time.time() - started:.2f} s")
            b.page("Network.emulateNetworkConditions", offline=False, latency=0,
                   downloadThroughput=-1, uploadThroughput=-1)
            # A new build on the server while the game is open: its page says so.
            b.eval("window.sameGame = true")
            with open(os.path.join(served, "index.html"), encoding="utf-8") as f:
                page = f.read()
            page = page.replace("<title>", "<meta name=build content=new><title>")
            for suffix in (".gz", ".br"):
                os.remove(os.path.join(served, "index.html" + suffix))
            with open(os.path.join(served, "index.html"), "w", encoding="utf-8") as f:
                f.write(page)
            with open(os.path.join(served, "sw.js"), encoding="utf-8") as f:
                worker = f.read()
            worker = re.sub(r'const VERSION = "[0-9a-f]+"', 'const VERSION = "0000new"', worker)
            for suffix in (".gz", ".br"):
                os.remove(os.path.join(served, "sw.js" + suffix))
            with open(os.path.join(served, "sw.js"), "w", encoding="utf-8") as f:
                f.write(worker)
            b.wait("navigator.serviceWorker.getRegistration().then(r => r.update().then(() =>"
                   " new Promise(done => { const w = () => r.waiting ? done(true) :"
                   " setTimeout(w, 50); w(); })))", timeout=30, what="the new worker")
            g.play(2, 2, 2, 1)
            expect(b.eval("window.sameGame === true") and
                   g.status().startswith("Ход ноликов. Сделано ходов: 4.") and
                   not b.eval("!!document.querySelector('meta[name=build]')"),
                   "the new build waits: the game goes on in the page it started in")
            # The next start: the game's page closed, then opened again.
            b.page("Page.navigate", url="about:blank")
            time.sleep(0.5)
            b.open(server.url)
            b.wait("!!document.querySelector('meta[name=build]')", timeout=30,
                   what="the new build at the next start")
            expect(b.eval("kvarilPage.started() && caches.keys().then(k => k.join())")
                   == "kvaril-0000new", "the next start is the new build, whole")
        finally:
            g.close()


def board_dump_at(tool, moves, scale):
    """The shell's picture after the user's moves against the computer, at a scale."""
    return board_pictures.board_dump([tool], "computer", moves, scale=scale)


def waiting_states(g, moves):
    """The three states in which the game waits for the page, after two_lines: (what, how the
    state begins, how it ends); the colour menu's end places a mark, added to moves."""

    def colour_menu():
        g.b.click(*g.b.board_point(*cell_centre(1, 1, 1)))
        g.b.wait("!!document.querySelector('.menu')", what="the colour menu")

    def choose():
        g.b.click_element(".menu .item", 0)
        moves.append((1, 1, 1, 0))

    def question():
        g.b.press("F12")
        g.box("the new-game question")

    def show_lines():
        before = g.canvas()
        g.b.press("F8")
        g.changed_canvas(before, "the first line's emphasis")

    return [("the colour menu", colour_menu, choose),
            ("the new-game question", question, lambda: g.answer(ok=False)),
            ("the closed-line display", show_lines, lambda: g.b.press("Escape", shift=True))]


def waiting(site, tool):
    """A resize, a zoom and the question before leaving while the game waits for the colour
    menu, for a box and in the closed-line display: the page keeps every call into the module
    in its queue, the browser asks before the page is left, and the game goes on."""
    g = Game(site, settings=settings_file(delay=0, computer_off=1))
    two_lines(g)
    moves = list(TWO_LINES)
    for what, start, end in waiting_states(g, moves):
        start()
        expect(asks_before_leaving(g), f"leaving asks while {what} waits")
        if what == "the colour menu" and not g.visible(".menu"):
            # The browser's prompt took the focus from the page, which closes an open menu as
            # on the desktop.
            start()
        resize_and_zoom(g)
        end()
        g.b.idle()
        picture = g.canvas()
        expect(picture == board_dump(tool, "players", moves),
               f"after {what}, the canvas shows the board as it stands")
        expect(g.status().startswith("Ход ноликов. Сделано ходов: %d." % len(moves)),
               f"after {what}, the status counts {len(moves)} moves ({g.status()!r})")
    g.play(2, 2, 0, 2)
    moves.append((2, 2, 0, 2))
    expect(g.canvas() == board_dump(tool, "players", moves), "the next click places its mark")
    expect(not g.b.errors, f"no error on the page ({g.b.errors!r})")
    g.close()


def cell_commands(site, tool):
    """The commands on the focused cell, by physical key whatever the layout: each answer is
    told in the live region; a digit places its colour at once, M moves the focus to the
    computer's last mark, and the same answer twice is told twice."""
    g = Game(site)
    live = "document.querySelector('.live').textContent"
    tree = g.b.page("Accessibility.getFullAXTree")["nodes"]
    bars = [n.get("name", {}).get("value", "") for n in tree
            if n.get("role", {}).get("value") == "status"]
    expect(bars == ["Строка состояния"], "the status line is a status bar (%r)" % bars)

    def physical(key, code, modifiers=0):
        for kind in ("rawKeyDown", "keyUp"):
            g.b.page("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                     modifiers=modifiers)
        g.b.idle()

    def answer(key, code, expected, what):
        physical(key, code)
        g.b.wait("%s.trim() === %s" % (live, json.dumps(expected)), what=what)

    g.b.eval("document.querySelector('.cell').focus()")
    answer("д", "KeyL", "Линий 36: красный 15, зелёный 8, синий 15. Закрыто крестиками 0, "
           "ноликами 0. Угроз крестиков 0, ноликов 0.", "the lines through the corner (L)")
    physical("l", "KeyL")
    g.b.wait("%s.startsWith('1 из 36. ') && %s.endsWith('Свободна, 4 очка.')" % (live, live),
             what="the first line through the corner, along all four axes")
    physical("2", "Digit2")
    g.b.wait("%s.startsWith('Ход ноликов. Сделано ходов: 2.')" % STATUS, what="the move by 2")
    expect(not g.b.eval("!!document.querySelector('.menu')"), "no colour menu for a digit")
    g.b.wait("%s.includes('Ответ: Крестик')" % live, what="the move told")
    physical("ь", "KeyM")
    g.b.wait("%s.startsWith('Последний ход крестиков: ')" % live, what="the last move (M)")
    told = g.b.eval(live)
    label = g.b.eval("document.activeElement.getAttribute('aria-label') || ''")
    place = " ".join(told[len("Последний ход крестиков: "):].split(" ")[:3])
    expect(label.startswith(place + "."),
           "the focus is on the computer's mark (%r, %r)" % (told, label))
    answer("ы", "KeyS", "Ход ноликов, ходов 2, крестики 0, нолики 0.", "the state (S)")
    before = g.b.eval(live)
    physical("s", "KeyS")
    g.b.wait("%s !== %s" % (live, json.dumps(before)), what="the same answer told again")
    physical("S", "KeyS", browser.MODIFIERS["Shift"])
    expect(g.b.eval(live).strip() == "Ход ноликов, ходов 2, крестики 0, нолики 0.",
           "Shift with a command's key does nothing")
    expect(not g.b.errors, f"no error on the page ({g.b.errors!r})")
# The settings dialog's texts that do not fit their controls: the label of a number and the
# caption of a box, each in the width the shell's layout gives it.
UNFIT = """Array.from(document.querySelectorAll('#settings label'), l => {
  const r = document.createRange(); r.selectNodeContents(l);
  const text = r.getBoundingClientRect().width, box = l.getBoundingClientRect().width;
  return text > box + 0.5 ? l.textContent + ': ' + text + ' > ' + box : '';
}).filter(t => t)"""


def english(site, tool):
    """The page for a browser whose languages are English (en-GB, then en): the tab's title and
    the loading texts before the module, the menus, a move's status line, the end-of-game box
    and the settings dialog, whose texts fit their controls at 1 and 1.5 screen pixels per page
    pixel; no Cyrillic anywhere on the page."""
    g = Game(site, language="en-GB,en")
    b = g.b
    expect(b.eval("document.documentElement.lang") == "en", "the page's language is English")
    expect(b.eval("document.title") == "4D Noughts and Crosses", "the tab's title")
    expect(b.eval("document.getElementById('loading').dataset.progress")
           == "Loading the game… %1 of %2 KB received", "the loading text is English")
    titles = b.eval("Array.from(document.querySelectorAll('.menutitle'), t => t.textContent)")
    expect(titles[:2] == ["Game", "Help"], "the menus (%r)" % titles)
    b.click_element(".menutitle", 0)
    items = b.eval("Array.from(document.querySelectorAll('.menu .item'), t => t.textContent)")
    expect([i.split("\t")[0].strip() for i in items][:4] ==
           ["New Game", "Show Closed Lines", "Change Settings", "Exit"] or
           all(any(i.startswith(w) for i in items) for w in
               ("New Game", "Show Closed Lines", "Change Settings", "Exit")),
           "the Game menu's items (%r)" % items)
    b.press("Escape")
    moves = board_dump(tool, "computer", [], plan=True)
    g.play(*moves[0])
    expect(g.status() == "Noughts to move. Marks placed: 2. Crosses' points: 0. "
           "Noughts' points: 0", "the move and the computer's answer (%r)" % g.status())
    for m in moves[1:-1]:
        g.play(*m)
    last = moves[-1]
    b.click(*b.board_point(*cell_centre(*last[:3])))
    b.wait("!!document.querySelector('.menu')", what="the last colour menu")
    b.click_element(".menu .item", last[3])
    caption, text = g.box("the end-of-game box")
    expect(caption == "Information" and text.startswith("Game over. The "),
           "the end of the game is announced (%r)" % text)
    g.answer()
    b.idle()
    for ratio in (1, 1.5):
        b.page("Emulation.setDeviceMetricsOverride", width=1100, height=760,
               deviceScaleFactor=ratio, mobile=False)
        b.press("F7")
        b.wait("!document.getElementById('settings').hidden", what="the settings dialog")
        labels = b.eval("Array.from(document.querySelectorAll('#settings label'), "
                        "l => l.textContent)")
        expect("Pause while the closed lines are shown (in seconds)" in labels and
               "Count every line as one point" in labels, "the dialog's texts (%r)" % labels)
        unfit = b.eval(UNFIT)
        expect(not unfit, "at %s the dialog's texts fit their controls (%r)" % (ratio, unfit))
        b.press("Escape")
    cyrillic = b.eval("(document.body.innerText.match(/[\\u0400-\\u04FF]+/g) || [])")
    expect(not cyrillic, "no Cyrillic on the page (%r)" % cyrillic)
    expect(not b.errors, f"no error on the page ({b.errors!r})")
    g.close()


def pastes(site, tool):
    """A paste or a drop of more than 16,384 characters into the delay's edit or the help text,
    all of it selected, is refused whole, and the time until the page paints again is
    measured; one of 16,384 is taken."""
    g = Game(site)
    b = g.b
    b.send("Browser.grantPermissions", origin=g.server.url.rstrip("/"),
           permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
    delay = "document.getElementById('delay')"
    text = "document.querySelector('#help textarea')"

    def offer(control, way, characters):
        """Offers the characters to the control, as it was at first and all of it selected: how
        its text is after the offer ("as it was", "taken" or "other") and the milliseconds
        until the next frame."""
        b.eval(f"{control}.value = {control}.dataset.first; {control}.focus(); "
               f"{control}.select()")
        if way == "paste":
            b.eval(f"navigator.clipboard.writeText('7'.repeat({characters}))")
            for kind in ("rawKeyDown", "keyUp"):
                b.page("Input.dispatchKeyEvent", type=kind, key="v", code="KeyV",
                       windowsVirtualKeyCode=86, modifiers=2,
                       commands=["paste"] if kind == "rawKeyDown" else [])
        else:
            x, y = b.eval(f"(() => {{ const r = {control}.getBoundingClientRect(); "
                          "return [r.left + r.width / 2, r.top + r.height / 2]; })()")
            data = {"items": [{"mimeType": "text/plain", "data": "7" * characters}],
                    "dragOperationsMask": 1}
            for kind in ("dragEnter", "dragOver", "drop"):
                b.page("Input.dispatchDragEvent", type=kind, x=x, y=y, data=data)
        started = time.monotonic()
        b.eval("new Promise((r) => requestAnimationFrame(() => r(1)))")
        ms = 1000 * (time.monotonic() - started)
        return b.eval(f"(() => {{ const v = {control}.value; return v === {control}.dataset.first"
                      f" ? 'as it was' : v.includes('7'.repeat({characters})) ? 'taken' : "
                      "'other'; })()"), ms

    b.press("F7")
    b.idle()
    expect(g.visible("#settings"), "the settings dialog")
    b.press("F1")
    b.wait("!document.getElementById('help').hidden", what="the help window")
    big = {"paste": 16 * 1024 * 1024, "drop": 4 * 1024 * 1024}
    for name, control in (("the delay's edit", delay), ("the help text", text)):
        b.eval(f"{control}.dataset.first = {control}.value")
        for way in ("paste", "drop"):
            for characters in (big[way], 16385):
                after, ms = offer(control, way, characters)
                expect(after == "as it was", "a %s of %d characters into %s is refused"
                       % (way, characters, name))
                print(f"pastes: the page painted {ms:.0f} ms after it", flush=True)
            expect(offer(control, way, 16384)[0] == "taken",
                   "a %s of 16,384 characters into %s is taken" % (way, name))
    expect(not b.errors, "no error on the page (%r)" % b.errors)
    g.close()


SCENARIOS = {f.__name__: f for f in [full_game, two_players, settings, display, held_input,
                                     boxes, close_rules, damaged, hidpi, keyboard,
                                     no_space, function_keys, waiting,
                                     display_keys, touch, phone, offline, storage, loading,
                                     network, menu_keys, cell_commands, english,
                                     pastes]}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in SCENARIOS:
        print(__doc__)
        return 2
    if browser.find_chromium() is None:
        print("skipped: no chromium (scripts/deps.sh test installs it)")
        return 77
    started = time.time()
    SCENARIOS[sys.argv[1]](sys.argv[2], sys.argv[3])
    print(f"passed in {time.time() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
