// The page of the game: its windows, menus and boxes as HTML, the board picture in a canvas, and
// the one input queue through which every event enters the module (kvaril.js, the game compiled
// to WebAssembly). The module calls back through Module.page; all texts come from the module.
"use strict";

(function () {
  const VK = { Shift: 16, Control: 17, Escape: 27, F1: 112, F12: 123 };
  const SHIFT_CODES = ["ShiftLeft", "ShiftRight"];
  const CONTROL_CODES = ["ControlLeft", "ControlRight"];
  const HELP = 0;
  const ABOUT = 1;
  // The windows stand this much higher on the page than on a desktop's screen, which has its
  // own bars above them.
  const PAGE_RAISE = 100;
  // Where the windows stand on the page, and the sizes of their client areas, from the layout.
  let PLACES = null;
  function places(L) {
    const at = (w, size) => [w.x, w.y - PAGE_RAISE].concat(size ? [w.width, w.height] : []);
    return { main: at(L.main), help: at(L.help, 1), about: at(L.about, 1),
      settings: at(L.settings, 1) };
  }

  let T = null; // the texts, from the module
  let started = false;
  let closed = false;
  const el = {}; // the page's elements

  // ---- The input queue ----
  // Every entry into the module runs from here, one at a time: a call that waits for the user
  // (a box, a menu, the closed-line display) suspends the module, and a second such call would
  // break it. Input given meanwhile waits here and runs in its order afterwards.
  const queue = [];
  let busy = false;
  let seq = 0;
  let watchFrom = -1; // the first sequence number of a key watch, -1 outside one

  function post(kind, run, fields) {
    const item = Object.assign({ kind, run, seq: seq++, dropped: false }, fields || {});
    queue.push(item);
    pump();
    return item;
  }

  // Mouse moves are merged: only the last position before the next other input counts.
  function postMove(x, y) {
    const last = queue[queue.length - 1];
    if (last && last.kind === "move" && !last.running) {
      last.x = x;
      last.y = y;
      return;
    }
    post("move", (it) => call("kv_mouse_move", ["number", "number"], [it.x, it.y]), { x, y });
  }

  async function pump() {
    if (busy) {
      return;
    }
    busy = true;
    try {
      while (queue.length > 0 && !closed) {
        const item = queue.shift();
        if (item.dropped) {
          continue;
        }
        item.running = true;
        try {
          await item.run(item);
        } catch (e) {
          console.error(e);
        }
        flush();
        // A mark or a new game sets the status text: only then do the cells' words change.
        if (cellsStale) readCells();
        tell();
      }
    } finally {
      busy = false;
    }
  }

  function call(name, types, args) {
    return Promise.resolve(Module.ccall(name, null, types || [], args || [], { async: true }));
  }

  // ---- Keys ----
  // The state of Escape, Shift and Control, read by the closed-line display: each key is down
  // now, or was pressed since the last reading, so that a tap between two readings counts once.
  const BIT = { 27: 1, 16: 2, 17: 4 }; // Escape, Shift, Control as the module reads them
  const held = new Map(); // the steering keys down now: each physical key's code → its bit
  let pressed = 0; // the bits of the steering keys pressed since the last reading
  let wake = null;

  function keyOf(code, key) {
    if (SHIFT_CODES.includes(code) || key === "Shift") return VK.Shift;
    if (CONTROL_CODES.includes(code) || key === "Control") return VK.Control;
    if (key === "Escape" || code === "Escape") return VK.Escape;
    const f = /^F([0-9]{1,2})$/.exec(key || "");
    if (f && +f[1] >= 1 && +f[1] <= 12) return VK.F1 + +f[1] - 1;
    return 0;
  }

  function noteKey(code, key, down) {
    const bit = BIT[keyOf(code, key)];
    if (!bit) return;
    const id = code || key; // the left and right Shift and Control keys each count
    if (down) {
      held.set(id, bit);
      pressed |= bit;
    } else {
      held.delete(id);
    }
  }

  function keysNow() {
    let b = 0;
    for (const bit of held.values()) b |= bit;
    return b;
  }

  function readKeys() {
    const b = keysNow() | pressed;
    pressed = 0;
    return b;
  }

  function forgetKeys() {
    held.clear();
    pressed = 0;
  }

  // Whether the key event belongs to the main window: not to a box, a menu or another window.
  function forMain(target) {
    if (el.overlay || popup || dropdown) return false;
    return !(target instanceof Element && target.closest(".side"));
  }

  function onKey(e, down) {
    noteKey(e.code, e.key, down);
    if (wake) wake();
    const vk = e.keyCode >= VK.F1 && e.keyCode <= VK.F12 ? e.keyCode : keyOf(e.code, e.key);
    if (!started || closed) return;
    // The function keys and Escape are the game's while the page has the focus: a browser
    // keeps Shift+Escape for its task manager, F5 for a reload, F11 for full screen.
    if ((vk >= VK.F1 && vk <= VK.F12) || vk === VK.Escape) e.preventDefault();
    if (down && handleModalKey(e)) return;
    if (sideKey(e, down)) return;
    if (menuBarKey(e, down)) return;
    if (!forMain(e.target)) return;
    const code = vk || e.keyCode || 0;
    postKey(code, e.shiftKey || (code === VK.Shift && down), down);
  }

  // Escape in the help window, the About window or the settings dialog closes it, as its close
  // box does, and the main window has the keyboard again.
  function sideKey(e, down) {
    const side = e.target instanceof Element && e.target.closest(".side");
    if (!side || !down || e.key !== "Escape" || e.shiftKey) return false;
    side.hidden = true;
    el.main.focus({ preventScroll: true });
    return true;
  }

  // The menu bar from the keyboard, as in a browser's own window: Alt pressed and released on
  // its own opens the first menu; Left and Right go to the next menu, Escape closes it.
  let altAlone = false;
  function menuBarKey(e, down) {
    if (e.key === "Alt" && !e.repeat) {
      if (down) {
        altAlone = forMain(e.target) || !!dropdown;
      } else if (altAlone) {
        altAlone = false;
        e.preventDefault();
        if (dropdown) closeDropdown();
        else post("menu", () => openDropdown(el.menus, 0, true));
      }
      return forMain(e.target);
    }
    if (down) altAlone = false;
    return false;
  }

  // A key event of the main window for the module, with the Shift state of the event.
  function postKey(code, shift, down) {
    const name = down ? "kv_key_down" : "kv_key_up";
    post("key", () => call(name, ["number", "number"], [code, shift ? 1 : 0]), { key: code, down });
  }

  // ---- The board picture ----
  // The module draws the picture at the screen's pixels per page pixel, whatever their number
  // (browser zoom, a phone's screen): the canvas holds the module's pixels one for one and
  // stands as large on the page as the picture at 96 dots per inch.
  let scale = 1; // the scale the module draws at
  let dirty = false;
  let picturePtr = 0;
  let pictureSize = [0, 0];
  let image = null;
  let firstPicture = 0;
  let lastPaint = 0;
  const W = () => T.picture.width;
  const H = () => T.picture.height;

  // Reads where the module's picture is and how large; only from the queue, between calls.
  function readPicture(ratio) {
    scale = ratio;
    picturePtr = Module.ccall("kv_picture", "number", [], []);
    pictureSize = [Module.ccall("kv_picture_width", "number", [], []),
      Module.ccall("kv_picture_height", "number", [], [])];
  }

  // The screen's ratio goes to the module through the queue, which may be waiting in a call:
  // the ratio as it stands when the queue gets there.
  let scalePending = false;
  function fitScale() {
    if (started && !scalePending && (window.devicePixelRatio || 1) !== scale) {
      scalePending = true;
      post("scale", async () => {
        scalePending = false;
        const ratio = window.devicePixelRatio || 1;
        if (ratio === scale) return;
        await call("kv_set_scale", ["number"], [ratio]);
        readPicture(ratio);
        paint();
      });
    }
    sizeBoard();
  }

  // The canvas at the picture's size, and its place on the page.
  function sizeBoard() {
    const [w, h] = picturePtr ? pictureSize : [W(), H()];
    if (el.board.width !== w || el.board.height !== h) {
      el.board.width = w;
      el.board.height = h;
      image = null;
    }
    // The picture's pixels one for one on the screen's, as many page pixels as that makes at
    // the scale the module drew them at (until it draws them at a new one).
    const f = picturePtr ? scale : 1;
    document.documentElement.style.setProperty("--pw", w / f + "px");
    document.documentElement.style.setProperty("--ph", h / f + "px");
    placeCells();
    // The note on the keys stands under the main window, whatever its size.
    el.note.style.top = PLACES.main[1] + el.main.offsetHeight + 8 + "px";
  }

  // A change of the screen's pixel density (another screen, the browser's zoom) draws the
  // picture anew at its new scale.
  function watchRatio() {
    const ratio = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    ratio.addEventListener("change", () => {
      fitScale();
      watchRatio();
    }, { once: true });
  }

  function paint() {
    dirty = false;
    if (!picturePtr) return;
    sizeBoard();
    const [w, h] = pictureSize;
    const n = w * h;
    const src = new Uint32Array(Module.HEAPU32.buffer, picturePtr, n);
    if (!image) image = new ImageData(w, h);
    const dst = new Uint32Array(image.data.buffer);
    // 0xFFRRGGBB in the module, bytes R, G, B, A in the canvas.
    for (let i = 0; i < n; i++) {
      const p = src[i];
      dst[i] = (p & 0xff00ff00) | ((p & 0xff) << 16) | ((p >>> 16) & 0xff);
    }
    el.board.getContext("2d").putImageData(image, 0, 0);
    if (!firstPicture) firstPicture = performance.now();
    lastPaint = performance.now();
  }

  // The picture pixel at 96 dots per inch drawn under a screen pixel of the canvas, as the
  // shell scales it (each edge to the nearest pixel).
  function unscaled(d, s) {
    const sc = (v) => Math.floor(v * s + 0.5);
    let p = Math.floor((d + 0.5) / s);
    while (sc(p + 1) <= d) p++;
    while (sc(p) > d) p--;
    return p;
  }

  function flush() {
    if (dirty) paint();
  }

  // ---- The pointer ----
  let cursor = { x: 0, y: 0 };
  let swallowClick = false;

  function picturePoint(e) {
    const r = el.board.getBoundingClientRect();
    const dx = Math.floor(((e.clientX - r.left) * el.board.width) / r.width);
    const dy = Math.floor(((e.clientY - r.top) * el.board.height) / r.height);
    return { x: unscaled(dx, scale), y: unscaled(dy, scale) };
  }

  // ---- Elements ----
  function make(tag, props, parent) {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(props || {})) {
      if (k === "text") e.textContent = v;
      else if (k === "class") e.className = v;
      else if (k.startsWith("aria-") || k === "role" || k === "for" || k === "tabindex") {
        e.setAttribute(k, v);
      } else e[k] = v;
    }
    if (parent) parent.appendChild(e);
    return e;
  }

  // The windows in their order from the bottom; the help, About and settings windows belong to
  // the main window and stay above it, and menus, hints and boxes stay above them all.
  const stack = [];
  function raise(win) {
    if (win !== el.main) {
      const i = stack.indexOf(win);
      if (i >= 0) stack.splice(i, 1);
      stack.push(win);
      stack.forEach((w, k) => (w.style.zIndex = String(k + 2)));
    }
    activate(win);
  }

  // Shows a window's title bar as the one that has the keyboard.
  function activate(win) {
    for (const w of document.querySelectorAll(".window.active")) w.classList.remove("active");
    win.classList.add("active");
  }

  // A window with a frame, a title bar and a close box; the client area is returned.
  function frame(id, caption, place, onClose, cls) {
    const win = make("div", { id, class: "window " + (cls || ""), role: "dialog" }, el.desk);
    win.style.left = place[0] + "px";
    win.style.top = place[1] + "px";
    const bar = make("div", { class: "titlebar" }, win);
    const title = make("span", { class: "caption", text: caption }, bar);
    title.id = id + "-caption";
    win.setAttribute("aria-labelledby", title.id);
    // The close box is the mouse's: a screen reader closes a window with its keys.
    const close = make("button", { class: "closebox", text: "×", "aria-hidden": "true" }, bar);
    close.tabIndex = -1;
    close.addEventListener("click", (e) => {
      if (e.button === 0) onClose();
    });
    if (!(cls || "").includes("box")) win.addEventListener("mousedown", () => raise(win));
    dragBy(bar, win);
    const client = make("div", { class: "clientarea" }, win);
    if (place[2]) {
      client.style.width = place[2] + "px";
      client.style.height = place[3] + "px";
    }
    return { win, title, client, close };
  }

  function dragBy(handle, win) {
    handle.addEventListener("mousedown", (e) => {
      if (e.button !== 0 || e.target.closest("button")) return;
      const start = { x: e.clientX, y: e.clientY, l: win.offsetLeft, t: win.offsetTop };
      const move = (m) => {
        win.style.left = Math.max(0, start.l + m.clientX - start.x) + "px";
        win.style.top = Math.max(0, start.t + m.clientY - start.y) + "px";
      };
      const up = () => {
        document.removeEventListener("mousemove", move);
        document.removeEventListener("mouseup", up);
      };
      document.addEventListener("mousemove", move);
      document.addEventListener("mouseup", up);
      e.preventDefault();
    });
  }

  function buildMain() {
    const f = frame("main", T.caption, PLACES.main, () => post("close", () => call("kv_close")));
    el.main = f.win;
    el.main.tabIndex = 0;
    document.documentElement.style.setProperty("--pt", T.picture.top + "px");
    el.main.setAttribute("role", "application");
    const icon = make("img", { class: "icon", src: "kvaril.svg", alt: "" });
    f.win.firstChild.insertBefore(icon, f.title);
    // The menu bar sits between the title bar and the client area.
    const bar = make("div", { class: "menubar", role: "menubar" });
    f.win.insertBefore(bar, f.client);
    const menus = T.menus.map((m) => ({
      caption: m.caption,
      items: m.items.map((c) => ({ caption: T.commands[c].caption, command: c })),
    }));
    menus.push({
      caption: T.page.keysMenu,
      // Each key in a column of its own, before what it does.
      items: T.keyItems.map((k) => {
        const parts = /^(\S+)\s+(.*)$/.exec(k.caption);
        return { caption: k.caption, accel: parts && parts[1], text: parts && parts[2],
          key: k.key, shift: k.shift };
      }),
      note: T.page.keysNote,
    });
    el.menus = menus;
    el.menuTitles = menus.map((m, i) => {
      const b = make("button", { class: "menutitle", text: m.caption, role: "menuitem" }, bar);
      b.setAttribute("aria-haspopup", "menu");
      b.tabIndex = -1;
      b.addEventListener("mousedown", (e) => {
        if (e.button !== 0) return;
        e.preventDefault();
        e.stopPropagation();
        if (dropdown && dropdown.index === i) {
          closeDropdown();
          return;
        }
        post("menu", () => openDropdown(menus, i));
      });
      b.addEventListener("mouseenter", () => {
        if (dropdown && dropdown.index !== i) openDropdown(menus, i);
      });
      return b;
    });
    f.client.className = "client";
    const tools = make("div", { class: "toolbar", role: "toolbar" }, f.client);
    for (const b of T.buttons) {
      const c = T.commands[b.command];
      const btn = make("button", { class: "toolbutton", "aria-label": c.name }, tools);
      btn.setAttribute("aria-description", c.description);
      btn.tabIndex = -1;
      btn.style.left = b.place[0] + "px";
      btn.style.width = b.place[2] + "px";
      make("img", { src: b.picture + ".svg", alt: "" }, btn);
      btn.addEventListener("click", (e) => {
        if (e.button === 0) post("command", () => call("kv_command", ["number"], [b.command]));
      });
      hintOn(btn, c.buttonHint);
    }
    el.board = make("canvas", { id: "board" }, f.client);
    el.board.addEventListener("mousemove", (e) => {
      const p = picturePoint(e);
      postMove(p.x, p.y);
    });
    el.board.addEventListener("click", (e) => {
      if (e.button !== 0) return;
      const p = picturePoint(e);
      postMove(p.x, p.y);
      post("click", () => call("kv_click"));
    });
    el.board.addEventListener("contextmenu", (e) => e.preventDefault());
    el.board.setAttribute("aria-hidden", "true");
    buildCells(f.client);
    el.status = make("div", { class: "statusbar", "aria-label": T.page.statusName }, f.client);
    el.status.setAttribute("aria-description", T.page.statusDescription);
    el.live = make("div", { class: "live", role: "log" }, f.client);
    el.live.setAttribute("aria-live", "polite");
    el.main.addEventListener("mousedown", (e) => {
      if (!e.target.closest(".menutitle")) el.main.focus({ preventScroll: true });
    });
    el.note = make("div", { class: "note", text: T.page.keysNote }, el.desk);
    el.note.style.left = PLACES.main[0] + "px";
    raise(el.main);
    // As on the desktop, the boxes of the settings' load come before the main window shows.
    el.main.style.visibility = "hidden";
  }

  // ---- The display's bar ----
  // While the closed-line display runs, a bar under the main window gives what its keys give,
  // for a player without a keyboard: the next line (a tap of Escape), the line held while the
  // button is pressed (Control held), the end (Shift+Escape, held until the display ends). The
  // buttons change only the key state that the display reads; nothing enters the queue.
  const HOLD = "hold-button"; // the bar's entries among the keys held
  const END = "end-button";

  function buildSteering() {
    const bar = make("div", { class: "steering", role: "toolbar",
      "aria-label": T.page.steeringName }, el.main);
    bar.setAttribute("aria-description", T.page.steeringDescription);
    bar.hidden = true;
    const button = (text) => make("button", { type: "button", text }, bar);
    const next = button(T.page.steerNext);
    next.addEventListener("click", () => steer(BIT[VK.Escape]));
    const hold = button(T.page.steerHold);
    hold.addEventListener("pointerdown", (e) => {
      if (e.button !== 0) return;
      hold.setPointerCapture(e.pointerId);
      held.set(HOLD, BIT[VK.Control]);
      steer(BIT[VK.Control]);
    });
    const release = () => {
      held.delete(HOLD);
      if (wake) wake();
    };
    for (const t of ["pointerup", "pointercancel", "lostpointercapture"]) {
      hold.addEventListener(t, release);
    }
    // A finger held on the button opens no menu of the browser.
    hold.addEventListener("contextmenu", (e) => e.preventDefault());
    const end = button(T.page.steerEnd);
    end.addEventListener("click", () => {
      held.set(END, BIT[VK.Escape] | BIT[VK.Shift]);
      steer(BIT[VK.Escape] | BIT[VK.Shift]);
    });
    el.steering = bar;
  }

  function steer(bits) {
    pressed |= bits;
    if (wake) wake();
  }

  function showSteering(on) {
    if (!el.steering) return;
    el.steering.hidden = !on;
    el.note.style.visibility = on ? "hidden" : "";
    if (!on) {
      held.delete(HOLD);
      held.delete(END);
      if (el.steering.contains(document.activeElement)) el.main.focus({ preventScroll: true });
    }
  }

  // ---- The board for the keyboard and a screen reader ----
  // A grid of the 27 drawn cells over the picture, three rows of nine (three per grid): each
  // names what its cell holds, shows a frame where it is when it has the focus, and presses the
  // cell with Enter or Space, which opens the colour menu at the cell. The mouse goes through
  // it to the picture.
  const cells = [];
  let cursorAt = null; // the colour menu's place for a cell pressed from the keyboard
  let pressedCell = null; // that cell, while its press runs

  function buildCells(parent) {
    el.cells = make("div", { class: "cells", role: "grid", "aria-label": T.page.boardName },
      parent);
    el.cells.setAttribute("aria-description", T.page.boardDescription);
    for (let row = 0; row < 3; row++) {
      const r = make("div", { role: "row" }, el.cells);
      for (let layer = 0; layer < 3; layer++) {
        for (let col = 0; col < 3; col++) {
          const c = make("div", { class: "cell", role: "gridcell" }, r);
          c.tabIndex = cells.length === 0 ? 0 : -1;
          const cell = { element: c, col, row, layer, index: cells.length };
          c.addEventListener("keydown", (e) => cellKey(e, cell));
          // A screen reader's activation arrives as a click; the mouse never reaches the cell.
          c.addEventListener("click", () => pressCell(cell));
          // Tab reaches the grid at the cell that had the focus last.
          c.addEventListener("focus", () => {
            for (const other of cells) other.element.tabIndex = -1;
            c.tabIndex = 0;
          });
          cells.push(cell);
        }
      }
    }
  }

  function cellKey(e, cell) {
    if (el.overlay || popup || dropdown) return;
    const i = cell.index;
    const to = { ArrowLeft: i % 9 > 0 ? i - 1 : i, ArrowRight: i % 9 < 8 ? i + 1 : i,
      ArrowUp: i >= 9 ? i - 9 : i, ArrowDown: i < 18 ? i + 9 : i, Home: i - (i % 9),
      End: i - (i % 9) + 8 }[e.key];
    if (to !== undefined) {
      e.preventDefault();
      cells[to].element.focus();
    } else if (e.key === "Enter" || e.key === " ") {
      e.preventDefault();
      pressCell(cell);
    }
  }

  function pressCell(cell) {
    if (el.overlay || popup || dropdown) return;
    post("press", async () => {
      const r = el.board.getBoundingClientRect();
      const f = r.width / W();
      cursorAt = { x: r.left + window.scrollX + cell.x * f, y: r.top + window.scrollY + cell.y * f };
      pressedCell = cell;
      try {
        await call("kv_press_cell", ["number", "number", "number"], [cell.col, cell.row,
          cell.layer]);
      } finally {
        cursorAt = null;
        pressedCell = null;
        cell.element.focus({ preventScroll: true });
      }
    });
  }

  // The cells' places and words as the module last gave them. The module is read only from the
  // input queue, between two of its calls (readCells); a resize or a zoom places the cells anew
  // from what was read (placeCells), so that it never enters a module that waits.
  let cellsStale = false;
  function readCells() {
    if (!started || closed) return;
    cellsStale = false;
    for (const cell of cells) {
      const read = JSON.parse(Module.UTF8ToString(Module.ccall("kv_cell", "number",
        ["number", "number", "number"], [cell.col, cell.row, cell.layer])));
      const [left, top, width, height] = read.box;
      cell.box = { left, top, width, height };
      [cell.x, cell.y] = read.centre;
      cell.menuName = read.menu;
      cell.element.setAttribute("aria-label", read.words);
    }
    placeCells();
  }

  function placeCells() {
    const f = el.board.getBoundingClientRect().width / W() || 1;
    for (const cell of cells) {
      if (!cell.box) continue;
      const st = cell.element.style;
      st.left = cell.box.left * f + "px";
      st.top = cell.box.top * f + "px";
      st.width = cell.box.width * f + "px";
      st.height = cell.box.height * f + "px";
    }
  }

  // What a screen reader is told after an input: the marks placed, then the status text.
  let news = [];
  let toldStatus = "";
  function tell() {
    if (!started || closed) return;
    const status = el.status.textContent;
    if (news.length === 0 && status === toldStatus) return;
    const text = news.concat([status]).join(". ");
    news = [];
    toldStatus = status;
    // Told a little after the input's focus change: a screen reader drops what a region said
    // while it moves to the newly focused cell.
    setTimeout(() => {
      if (!closed) el.live.textContent = text;
    }, 150);
  }

  // ---- Hints ----
  let hintTimer = 0;
  function hintOn(target, text) {
    if (!text) return;
    target.addEventListener("mouseenter", () => {
      clearTimeout(hintTimer);
      hintTimer = setTimeout(() => {
        hideHint();
        const r = target.getBoundingClientRect();
        el.hint = make("div", { class: "tooltip", text, role: "tooltip" }, document.body);
        el.hint.style.left = r.left + window.scrollX + "px";
        el.hint.style.top = r.bottom + window.scrollY + 4 + "px";
      }, 500);
    });
    target.addEventListener("mouseleave", hideHint);
    target.addEventListener("mousedown", hideHint);
  }
  function hideHint() {
    clearTimeout(hintTimer);
    if (el.hint) {
      el.hint.remove();
      el.hint = null;
    }
  }

  // ---- Menus ----
  const disabled = new Set();
  let dropdown = null; // the open drop-down of the main menu
  let popup = null; // the open pop-up menu, which the module waits for

  // A menu of items at a page point; choose(index) runs for a chosen item, and dismiss() when
  // it closes without a choice.
  function menuAt(items, x, y, choose, dismiss, note) {
    const m = make("div", { class: "menu", role: "menu" }, document.body);
    if (note) {
      make("div", { class: "note-item", text: note }, m);
      make("div", { class: "separator" }, m);
    }
    const rows = items.map((it, i) => {
      const row = make("div", { class: "item", role: "menuitem" }, m);
      if (it.accel) {
        make("span", { class: "accel", text: it.accel }, row);
        row.appendChild(document.createTextNode(it.text));
        row.setAttribute("aria-label", it.accel + " " + it.text);
      } else {
        row.textContent = it.caption;
      }
      row.setAttribute("aria-disabled", it.enabled ? "false" : "true");
      row.hidden = !!it.hidden;
      row.tabIndex = -1;
      row.addEventListener("mouseenter", () => current(i));
      row.addEventListener("click", (e) => {
        e.stopPropagation();
        if (e.button === 0 && it.enabled) choose(i);
      });
      return row;
    });
    let at = -1;
    function current(i) {
      if (at >= 0) rows[at].classList.remove("current");
      at = i;
      if (at >= 0) {
        rows[at].classList.add("current");
        rows[at].focus({ preventScroll: true });
      }
    }
    m.addEventListener("mousedown", (e) => e.stopPropagation());
    // A menu that would run past the page's visible part opens to the left or upwards.
    const vw = window.scrollX + document.documentElement.clientWidth;
    const vh = window.scrollY + document.documentElement.clientHeight;
    m.style.left = (x + m.offsetWidth > vw ? Math.max(0, x - m.offsetWidth) : x) + "px";
    m.style.top = (y + m.offsetHeight > vh ? Math.max(0, y - m.offsetHeight) : y) + "px";
    return {
      element: m,
      select: current,
      key(e) {
        if (e.key === "Escape") dismiss();
        else if (e.key === "ArrowDown") current(shownAfter(items, at, 1));
        else if (e.key === "ArrowUp") current(shownAfter(items, at < 0 ? 0 : at, -1));
        else if ((e.key === "Enter" || e.key === " ") && at >= 0 && items[at].enabled) choose(at);
        else return false;
        return true;
      },
    };
  }

  // The next item shown from `at` in the direction `step` (1 or -1), round the menu's ends.
  function shownAfter(items, at, step) {
    const n = items.length;
    for (let k = 1; k <= n; k++) {
      const i = (((at + step * k) % n) + n) % n;
      if (!items[i].hidden) return i;
    }
    return at;
  }

  // The drop-down of the menu bar's i-th menu; from the keys, with its first item current.
  function openDropdown(menus, i, fromKeys) {
    closeDropdown();
    const m = menus[i];
    const r = el.menuTitles[i].getBoundingClientRect();
    const items = m.items.map((it) => ({
      caption: it.caption,
      accel: it.accel,
      text: it.text,
      enabled: it.command === undefined || !disabled.has(it.command),
    }));
    const menu = menuAt(items, r.left + window.scrollX, r.bottom + window.scrollY,
      (k) => {
        closeDropdown();
        const it = m.items[k];
        if (it.command !== undefined) {
          post("command", () => call("kv_command", ["number"], [it.command]));
        } else {
          // A key of the key menu, as if it had been pressed on the main window.
          postKey(it.key, it.shift, true);
          postKey(it.key, it.shift, false);
        }
      },
      closeDropdown, m.note);
    dropdown = { index: i, menu };
    el.menuTitles[i].classList.add("open");
    if (fromKeys) menu.select(0);
  }

  function closeDropdown() {
    if (!dropdown) return;
    el.menuTitles[dropdown.index].classList.remove("open");
    dropdown.menu.element.remove();
    dropdown = null;
    el.main.focus({ preventScroll: true });
  }

  // The colour menu of a cell pressed from the keyboard or by a screen reader lists only the
  // colours still free, unless none is.
  function forCell(items) {
    if (!items.some((it) => it.enabled)) return;
    for (const it of items) it.hidden = !it.enabled;
  }

  // The pop-up menu that the module opens and waits for: the index chosen, or -1.
  function openPopup(menuItems, x, y) {
    flush();
    closeDropdown();
    hideHint();
    return new Promise((resolve) => {
      const items = menuItems.map((it) => ({ caption: it.caption, enabled: it.enabled }));
      const done = (i) => {
        popup.menu.element.remove();
        popup = null;
        document.removeEventListener("mousedown", outside, true);
        window.removeEventListener("blur", away);
        el.main.focus({ preventScroll: true });
        resolve(i);
      };
      // A press outside the menu closes it, and that click goes nowhere else.
      const outside = (e) => {
        if (popup && !popup.menu.element.contains(e.target)) {
          swallowClick = true;
          done(-1);
        }
      };
      const away = () => done(-1);
      const cell = pressedCell;
      if (cell) forCell(items);
      popup = { menu: menuAt(items, x, y, done, () => done(-1)) };
      if (cell) {
        popup.menu.element.setAttribute("aria-label", cell.menuName);
        const first = items.findIndex((it) => it.enabled);
        if (first >= 0) popup.menu.select(first);
      }
      document.addEventListener("mousedown", outside, true);
      window.addEventListener("blur", away);
    });
  }

  // ---- Boxes ----
  const ICONS = [
    // warning, error, information
    '<svg viewBox="0 0 32 32"><path d="M16 2 L31 29 H1 Z" fill="#f8d22b" stroke="#8a6d00"/>' +
      '<rect x="14.5" y="10" width="3" height="11" fill="#000"/>' +
      '<rect x="14.5" y="23" width="3" height="3" fill="#000"/></svg>',
    '<svg viewBox="0 0 32 32"><circle cx="16" cy="16" r="14" fill="#d9302c" stroke="#7c1512"/>' +
      '<path d="M10 10 L22 22 M22 10 L10 22" stroke="#fff" stroke-width="3.2"/></svg>',
    '<svg viewBox="0 0 32 32"><circle cx="16" cy="16" r="14" fill="#2c6fd1" stroke="#173d75"/>' +
      '<rect x="14.5" y="13" width="3" height="11" fill="#fff"/>' +
      '<rect x="14.5" y="7.5" width="3" height="3" fill="#fff"/></svg>',
  ];
  let boxKeys = null;

  // A modal box: true when OK closed it. Enter takes the focused button, Escape and the close
  // box answer Cancel (a box with only OK closes with OK).
  function box(caption, text, kind, withCancel) {
    flush();
    closeDropdown();
    hideHint();
    // The window and the control that had the focus get it back when the box closes.
    const before = document.querySelector(".window.active");
    const focused = document.activeElement;
    return new Promise((resolve) => {
      const overlay = make("div", { class: "overlay" }, document.body);
      el.overlay = overlay;
      const f = frame("box", caption, [0, 0], () => done(!withCancel), "box");
      overlay.appendChild(f.win);
      f.win.setAttribute("role", "alertdialog");
      f.win.setAttribute("aria-modal", "true");
      const body = make("div", { class: "boxbody" }, f.client);
      if (kind !== null) {
        const icon = make("span", { class: "boxicon", "aria-hidden": "true" }, body);
        icon.innerHTML = ICONS[kind];
      }
      const t = make("div", { class: "text", text: text.replace(/\r\n?/g, "\n") }, body);
      // No description: a screen reader reads an alert's text as it appears, and would read a
      // description again as the focus enters the box.
      t.id = "box-text";
      const buttons = make("div", { class: "buttons" }, f.client);
      const ok = make("button", { text: T.page.ok }, buttons);
      ok.addEventListener("click", () => done(true));
      let cancel = null;
      if (withCancel) {
        cancel = make("button", { text: T.page.cancel }, buttons);
        cancel.addEventListener("click", () => done(false));
      }
      // The box stands in the middle of the main window.
      const m = el.main.getBoundingClientRect();
      f.win.style.left = Math.max(0, m.left + (m.width - f.win.offsetWidth) / 2) + "px";
      f.win.style.top = Math.max(0, m.top + (m.height - f.win.offsetHeight) / 2) + "px";
      activate(f.win);
      ok.focus();
      const keepFocus = (e) => {
        if (!f.win.contains(e.target)) ok.focus();
      };
      document.addEventListener("focusin", keepFocus);
      // Tab and the arrows move between the two buttons.
      const other = () => cancel && (document.activeElement === ok ? cancel : ok).focus();
      boxKeys = (e) => {
        if (e.key === "Escape") done(!withCancel);
        else if (e.key === "Tab" && cancel) other();
        else if (e.key === "ArrowLeft" || e.key === "ArrowRight") other();
        else if (e.key === "Enter" || e.key === " ") {
          done(document.activeElement !== cancel);
        } else return false;
        return true;
      };
      function done(answer) {
        document.removeEventListener("focusin", keepFocus);
        boxKeys = null;
        overlay.remove();
        el.overlay = null;
        if (before && !before.hidden && document.body.contains(before)) {
          raise(before);
          (focused && before.contains(focused) ? focused : before).focus({ preventScroll: true });
        }
        resolve(answer);
      }
    });
  }

  // The keys while a box or a menu is open: they go to it and not to the main window.
  function handleModalKey(e) {
    if (boxKeys) {
      if (boxKeys(e)) e.preventDefault();
      return true;
    }
    if (popup) {
      if (popup.menu.key(e)) e.preventDefault();
      return true;
    }
    if (dropdown) {
      if (/^F[0-9]/.test(e.key)) closeDropdown();
      else if (e.key === "ArrowLeft" || e.key === "ArrowRight") {
        const n = el.menus.length;
        e.preventDefault();
        openDropdown(el.menus, (dropdown.index + (e.key === "ArrowLeft" ? n - 1 : 1)) % n, true);
      } else if (dropdown.menu.key(e)) e.preventDefault();
      return true;
    }
    return false;
  }

  // ---- The help and About windows and the settings dialog ----
  function buildSide() {
    const text = (id, caption, place, lines, label) => {
      const f = frame(id, caption, place, () => (f.win.hidden = true), "side");
      const area = make("textarea", { spellcheck: false, "aria-label": label }, f.client);
      area.style.width = place[2] + "px";
      area.style.height = place[3] + "px";
      area.value = lines.join("\n");
      f.win.hidden = true;
      return f;
    };
    el.help = text("help", T.page.helpCaption, PLACES.help, T.helpLines, T.page.helpCaption);
    el.about = text("about", T.page.aboutCaption, PLACES.about, T.aboutLines, T.page.aboutCaption);
    const s = frame("settings", T.settings.caption, PLACES.settings,
      () => (el.settings.win.hidden = true), "side");
    s.win.hidden = true;
    s.client.classList.add("settings");
    const at = (e, x, y, w, h) => {
      e.style.left = x + "px";
      e.style.top = y + "px";
      e.style.width = w + "px";
      e.style.height = h + "px";
      return e;
    };
    const L = T.layout;
    // Per row of the shell's table of settings: a number's edit with its label, or a box.
    s.controls = T.settingRows.map((row) => {
      if (row.number) {
        const edit = at(make("input", { type: "text", id: row.name }, s.client), ...row.control);
        at(make("label", { for: row.name, text: row.caption }, s.client), ...row.label);
        return edit;
      }
      const l = at(make("label", {}, s.client), ...row.control);
      const box = make("input", { type: "checkbox" }, l);
      l.appendChild(document.createTextNode(row.caption));
      return box;
    });
    s.accept = at(make("button", { text: T.settings.accept }, s.client), ...L.accept);
    s.accept.addEventListener("click", () => {
      post("accept", async () => {
        const entries = T.settingRows.map((row, i) => ({
          text: row.number ? s.controls[i].value : "",
          ticked: !row.number && s.controls[i].checked,
        }));
        await call("kv_accept_settings", ["string"], [JSON.stringify(entries)]);
        estimateFree();
      });
    });
    el.settings = s;
  }

  function show(win) {
    win.hidden = false;
    raise(win);
  }

  // ---- The end of the game ----
  function showClosed() {
    closed = true;
    queue.length = 0;
    closeDropdown();
    hideHint();
    el.desk.textContent = "";
    const page = make("div", { class: "closedpage", role: "main" }, el.desk);
    make("p", { text: T.page.closed }, page);
    const again = make("button", { text: T.page.startAgain }, page);
    again.addEventListener("click", () => location.reload());
    again.focus();
  }

  // ---- Leaving the page ----
  // Whether a game is in progress, as the module last said (it says so with every status text
  // and after every call).
  let gameOpen = false;
  function leavingAsks() {
    return started && !closed && gameOpen && (keysNow() & BIT[VK.Shift]) === 0;
  }

  // ---- Free space ----
  let free = -1;
  let storageBlocked = false;
  function estimateFree() {
    if (storageBlocked) {
      free = 0;
      return Promise.resolve();
    }
    if (!navigator.storage || !navigator.storage.estimate) return Promise.resolve();
    return navigator.storage.estimate().then(
      (e) => {
        if (storageBlocked) return;
        free = typeof e.quota === "number" ? Math.max(0, e.quota - (e.usage || 0)) : -1;
      },
      () => {
        if (!storageBlocked) free = -1;
      });
  }

  // ---- The module's calls into the page ----
  const page = {
    messageBox: (kind, text) => box(T.messageCaptions[kind], text, kind, false),
    confirmBox: (text, caption) => box(caption, text, null, true),
    popup: openPopup,
    sleep(ms) {
      flush();
      return new Promise((resolve) => {
        const timer = setTimeout(() => {
          wake = null;
          resolve();
        }, ms);
        wake = () => {
          clearTimeout(timer);
          wake = null;
          resolve();
        };
      });
    },
    cursorX: () => Math.round((cursorAt || cursor).x),
    cursorY: () => Math.round((cursorAt || cursor).y),
    diskFree: () => free,
    keysNow,
    readKeys,
    beginWatch() {
      watchFrom = seq;
      showSteering(true);
    },
    // The key events that steered the display are not delivered: Escape and Control, and Shift
    // when it was held for Shift+Escape.
    endWatch(dropShift) {
      for (const item of queue) {
        if (item.kind !== "key" || item.seq < watchFrom) continue;
        if (item.key === VK.Escape || item.key === VK.Control) item.dropped = true;
        if (item.key === VK.Shift && dropShift) item.dropped = true;
      }
      watchFrom = -1;
      showSteering(false);
    },
    pictureChanged() {
      dirty = true;
    },
    paint,
    repaintWindow: paint,
    setStatus(text, mark) {
      el.status.textContent = text;
      cellsStale = true;
      if (mark) news.push(mark);
    },
    setCommandEnabled(command, enabled) {
      if (enabled) disabled.delete(command);
      else disabled.add(command);
    },
    closed: showClosed,
    gameOpen(open) {
      gameOpen = open;
    },
    showWindow(which) {
      const w = which === HELP ? el.help : el.about;
      w.title.textContent = which === HELP ? T.page.helpCaption : T.page.aboutCaption;
      if (w.win.hidden) show(w.win);
    },
    // Per row of the table of settings: a number's text, or whether to tick the box.
    showSettings(entries) {
      const s = el.settings;
      if (s.win.hidden) show(s.win);
      T.settingRows.forEach((row, i) => {
        if (row.number) s.controls[i].value = entries[i].text;
        else if (entries[i].ticked) s.controls[i].checked = true;
      });
    },
    hideSettings() {
      el.settings.win.hidden = true;
      el.main.focus({ preventScroll: true });
    },
    // What the picture shows now, for a screen reader (a line of the closed-line display).
    tell(text) {
      el.live.textContent = text;
    },
  };

  // ---- Loading ----
  // While the module loads, the page says so, and after a second how much of it has arrived;
  // a file that does not arrive, a browser without WebAssembly and an error that stops the
  // module are told in words (kvarilFailed in index.html, which holds the texts).
  const loading = document.getElementById("loading");
  const MODULE_FILE = "kvaril.wasm";
  let received = 0;
  let slow = false;
  const slowTimer = setTimeout(() => {
    slow = true;
    showProgress();
  }, 1000);

  function showProgress() {
    if (slow && loading && !loading.dataset.shown) {
      loading.textContent = loading.dataset.progress.replace("%1",
        String(Math.round(received / 1024)));
    }
  }

  function loaded() {
    clearTimeout(slowTimer);
    if (loading && !loading.dataset.shown) loading.hidden = true;
  }

  function failed(kind, file) {
    clearTimeout(slowTimer);
    if (window.kvarilFailed) window.kvarilFailed(kind, file);
  }

  // The module fetched by the page itself, to count what has arrived; compiled as it arrives.
  function instantiateModule(imports, done) {
    fetch(MODULE_FILE, { credentials: "same-origin" })
      .then((response) => {
        if (!response.ok) throw new Error(MODULE_FILE + ": " + response.status);
        if (!response.body || !WebAssembly.instantiateStreaming) {
          return response.arrayBuffer().then((bytes) => {
            received = bytes.byteLength;
            return WebAssembly.instantiate(bytes, imports);
          });
        }
        const reader = response.body.getReader();
        const counted = new ReadableStream({
          async pull(controller) {
            const { done: end, value } = await reader.read();
            if (end) {
              controller.close();
              return;
            }
            received += value.byteLength;
            showProgress();
            controller.enqueue(value);
          },
        });
        return WebAssembly.instantiateStreaming(
          new Response(counted, { headers: { "Content-Type": "application/wasm" } }), imports);
      })
      .then((result) => done(result.instance), (e) => {
        console.error(e);
        failed("failed", MODULE_FILE);
      });
    return {};
  }

  if (typeof WebAssembly !== "object") failed("noWasm");

  // ---- Start ----
  // The settings file lives in a working directory kept in the browser's IndexedDB; it is
  // loaded before the module reads it.
  const WORK = "/kvaril";
  // The database of the working directory, as emscripten's IDBFS names and lays it out: opened
  // while the module downloads, so that the start does not wait for it afterwards.
  const DB = { version: 21, store: "FILE_DATA" };
  const database = openDatabase();
  const freeEstimate = estimateFree();

  function openDatabase() {
    return new Promise((resolve) => {
      let req;
      try {
        req = indexedDB.open(WORK, DB.version);
      } catch (e) {
        resolve({ error: e });
        return;
      }
      req.onupgradeneeded = () => {
        const db = req.result;
        const store = db.objectStoreNames.contains(DB.store)
          ? req.transaction.objectStore(DB.store) : db.createObjectStore(DB.store);
        if (!store.indexNames.contains("timestamp")) {
          store.createIndex("timestamp", "timestamp", { unique: false });
        }
      };
      req.onsuccess = () => resolve({ db: req.result });
      req.onerror = (e) => {
        e.preventDefault();
        resolve({ error: req.error });
      };
    });
  }

  window.Module = {
    page,
    instantiateWasm: instantiateModule,
    onAbort: () => failed("broken"),
    preRun: [
      () => {
        const FS = Module.FS;
        const IDBFS = FS.filesystems.IDBFS;
        FS.mkdir(WORK);
        FS.mount(IDBFS, {}, WORK);
        FS.chdir(WORK);
        Module.addRunDependency("settings");
        // A browser that blocks the site's data gives no storage: there is no room for the
        // settings file then, and the game says so as on a full disk.
        const blocked = (err) => {
          console.error("settings storage:", err);
          storageBlocked = true;
          free = 0;
        };
        database.then((opened) => {
          if (opened.error) {
            blocked(opened.error);
            Module.removeRunDependency("settings");
            return;
          }
          // The database opened here serves the file system, when it is laid out as it expects.
          if (IDBFS.DB_VERSION === DB.version && IDBFS.DB_STORE_NAME === DB.store) {
            IDBFS.dbs[WORK] = opened.db;
          } else {
            opened.db.close();
          }
          FS.syncfs(true, (err) => {
            if (err) blocked(err);
            freeEstimate.then(() => Module.removeRunDependency("settings"));
          });
        });
      },
    ],
    onRuntimeInitialized() {
      loaded();
      T = JSON.parse(Module.UTF8ToString(Module.ccall("kv_texts", "number", [], [])));
      PLACES = places(T.layout);
      document.title = T.title;
      el.desk = document.getElementById("desk");
      buildMain();
      buildSide();
      buildSteering();
      fitScale();
      watchRatio();
      post("start", async () => {
        await call("kv_start");
        const ratio = window.devicePixelRatio || 1;
        await call("kv_set_scale", ["number"], [ratio]);
        readPicture(ratio);
        started = true;
        el.main.style.visibility = "";
        paint();
        readCells();
        if (!closed) el.main.focus({ preventScroll: true });
      });
    },
  };

  document.addEventListener("keydown", (e) => onKey(e, true), true);
  document.addEventListener("keyup", (e) => onKey(e, false), true);
  document.addEventListener("mousemove", (e) => {
    cursor = { x: e.pageX, y: e.pageY };
  }, true);
  // A press that closes a menu by landing outside it makes no click anywhere.
  document.addEventListener("mousedown", (e) => {
    cursor = { x: e.pageX, y: e.pageY };
    swallowClick = false;
    if (dropdown && !dropdown.menu.element.contains(e.target) &&
        !e.target.closest(".menutitle")) {
      swallowClick = true;
      closeDropdown();
    }
  }, true);
  document.addEventListener("click", (e) => {
    if (swallowClick) {
      swallowClick = false;
      e.stopPropagation();
      e.preventDefault();
    }
  }, true);
  window.addEventListener("blur", () => {
    forgetKeys();
    closeDropdown();
  });
  window.addEventListener("resize", () => {
    if (T && el.board) fitScale();
  });
  // Leaving the page ends the game: during a game the browser asks first, with its own prompt,
  // unless Shift is held. The page answers from what the module last told it, and never calls
  // the module here: it may be waiting for a box, a menu or the closed-line display.
  window.addEventListener("beforeunload", (e) => {
    if (leavingAsks()) {
      e.preventDefault();
      e.returnValue = "";
    }
  });
  // A tab that is hidden sees no key released: the keys count as up when it shows again.
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) forgetKeys();
  });

  // For the tests and the figures: the state of the queue and the times of the pictures.
  window.kvarilPage = {
    idle: () => started && !busy && queue.length === 0,
    started: () => started,
    leavingAsks,
    closed: () => closed,
    firstPicture: () => firstPicture,
    lastPaint: () => lastPaint,
  };
})();
