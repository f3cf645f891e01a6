// @ts-check
// The main window: its title bar, menu bar, tool bar, the board picture with the grid of cells
// over it, the status bar, the bar that steers the closed-line display, and where its keys go.
import { modalKey } from "./boxes.js";
import { buildCells } from "./grid.js";
import { BIT, hold, keyOf, noteKey, release, steer, VK } from "./keys.js";
import { closeDropdown, openDropdown } from "./menus.js";
import { picturePixel } from "./picture.js";
import { call, post, postKey, postMove } from "./queue.js";
import { el, make, modal, modalOpen, PLACES, run, T, targetOf } from "./shared.js";
import { frame, hintOn, raise } from "./windows.js";

export function buildMain() {
  const f = frame("main", T.page.caption, PLACES.main,
    () => post("close", () => call("kv_close", [])));
  el.main = f.win;
  el.main.tabIndex = 0;
  el.main.setAttribute("role", "application");
  const icon = make("img", { class: "icon", src: "kvaril.svg", alt: "" });
  f.title.before(icon);
  // The menu bar sits between the title bar and the client area.
  const bar = make("div", { class: "menubar", role: "menubar" });
  f.win.insertBefore(bar, f.client);
  /** @type {import("./shared.js").BarMenu[]} */
  const menus = T.menus.map((m) => ({
    caption: m.caption,
    items: m.items.map((c) => ({ caption: T.commands[c].caption, command: c })),
  }));
  menus.push({
    caption: T.page.keysMenu,
    // Each key in a column of its own, before what it does.
    items: T.keyItems.map((k) => {
      const [, accel, text] = /^(\S+)\s+(.*)$/.exec(k.caption) || [];
      return { caption: k.caption, accel, text, key: k.key, shift: k.shift };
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
      if (modal.dropdown && modal.dropdown.index === i) {
        closeDropdown();
        return;
      }
      post("menu", () => openDropdown(i));
    });
    b.addEventListener("mouseenter", () => {
      if (modal.dropdown && modal.dropdown.index !== i) openDropdown(i);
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
    const [left, top, width, height] = b.place.map((v) => v + "px");
    Object.assign(btn.style, { left, top, width, height });
    make("img", { src: b.picture + ".svg", alt: "" }, btn);
    btn.addEventListener("click", (e) => {
      if (e.button === 0) post("command", () => call("kv_command", [b.command]));
    });
    hintOn(btn, c.buttonHint);
  }
  el.board = make("canvas", { id: "board" }, f.client);
  // The pointer's events give its exact point, a mouse's or a finger's; the click that follows
  // a press and release takes the point of the release.
  /** @type {PointerEvent | null} */
  let released = null;
  el.board.addEventListener("pointermove", (e) => {
    const p = picturePixel(e, true);
    postMove(p.x, p.y);
  });
  for (const kind of ["pointerdown", "pointerup"]) {
    el.board.addEventListener(kind, (e) => {
      released = kind === "pointerup" ? /** @type {PointerEvent} */ (e) : null;
    });
  }
  el.board.addEventListener("click", (e) => {
    if (e.button !== 0) return;
    const p = released ? picturePixel(released, true) : picturePixel(e, false);
    released = null;
    postMove(p.x, p.y);
    post("click", () => call("kv_click", []));
  });
  el.board.addEventListener("contextmenu", (e) => e.preventDefault());
  el.board.setAttribute("aria-hidden", "true");
  buildCells(f.client);
  // A status bar for a screen reader's command that reads it; its changes are not spoken by
  // themselves (the news of a move says what changed).
  el.status = make("div", { class: "statusbar", role: "status", "aria-live": "off",
    "aria-label": T.page.statusName }, f.client);
  el.status.setAttribute("aria-description", T.page.statusDescription);
  el.live = make("div", { class: "live", role: "log" }, f.client);
  el.live.setAttribute("aria-live", "polite");
  el.main.addEventListener("mousedown", (e) => {
    const t = targetOf(e);
    if (!(t && t.closest(".menutitle"))) el.main.focus({ preventScroll: true });
  });
  el.note = make("div", { class: "note", text: T.page.keysNote }, el.desk);
  // On a phone held upright (page.css shows it only then), under the main window.
  make("div", { class: "turnhint", text: T.page.turnHint }, el.desk);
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

export function buildSteering() {
  const bar = make("div", { class: "steering", role: "toolbar",
    "aria-label": T.page.steeringName }, el.main);
  bar.setAttribute("aria-description", T.page.steeringDescription);
  bar.hidden = true;
  /** @param {string} text */
  const button = (text) => make("button", { type: "button", text }, bar);
  const next = button(T.page.steerNext);
  next.addEventListener("click", () => steer(BIT[VK.Escape]));
  const holdButton = button(T.page.steerHold);
  holdButton.addEventListener("pointerdown", (e) => {
    if (e.button !== 0) return;
    holdButton.setPointerCapture(e.pointerId);
    hold(HOLD, BIT[VK.Control]);
    steer(BIT[VK.Control]);
  });
  for (const t of ["pointerup", "pointercancel", "lostpointercapture"]) {
    holdButton.addEventListener(t, () => release(HOLD));
  }
  // A finger held on the button opens no menu of the browser.
  holdButton.addEventListener("contextmenu", (e) => e.preventDefault());
  const end = button(T.page.steerEnd);
  end.addEventListener("click", () => {
    hold(END, BIT[VK.Escape] | BIT[VK.Shift]);
    steer(BIT[VK.Escape] | BIT[VK.Shift]);
  });
  el.steering = bar;
}

/**
 * The bar shows while the display runs; when it ends, its buttons count as let go.
 * @param {boolean} on
 */
export function showSteering(on) {
  if (!el.steering) return;
  el.steering.hidden = !on;
  el.note.style.visibility = on ? "hidden" : "";
  if (!on) {
    release(HOLD);
    release(END);
    if (el.steering.contains(document.activeElement)) el.main.focus({ preventScroll: true });
  }
}

// ---- The keys ----
/**
 * Whether the key event belongs to the main window: not to a box, a menu or another window.
 * @param {EventTarget | null} target
 */
export function forMain(target) {
  if (modalOpen()) return false;
  return !(target instanceof Element && target.closest(".side"));
}

/**
 * A key event anywhere on the page.
 * @param {KeyboardEvent} e
 * @param {boolean} down
 */
export function onKey(e, down) {
  noteKey(e.code, e.key, down);
  const vk = e.keyCode >= VK.F1 && e.keyCode <= VK.F12 ? e.keyCode : keyOf(e.code, e.key);
  if (!run.started || run.closed) return;
  // The function keys and Escape are the game's while the page has the focus: a browser keeps
  // Shift+Escape for its task manager, F5 for a reload, F11 for full screen.
  if ((vk >= VK.F1 && vk <= VK.F12) || vk === VK.Escape) e.preventDefault();
  if (down && modalKey(e)) return;
  if (sideKey(e, down)) return;
  if (menuBarKey(e, down)) return;
  if (!forMain(e.target)) return;
  const code = vk || e.keyCode || 0;
  postKey(code, e.shiftKey || (code === VK.Shift && down), down);
}

/**
 * Escape in the help window, the About window or the settings dialog closes it, as its close
 * box does, and the main window has the keyboard again.
 * @param {KeyboardEvent} e
 * @param {boolean} down
 */
function sideKey(e, down) {
  const t = targetOf(e);
  const side = t && /** @type {HTMLElement | null} */ (t.closest(".side"));
  if (!side || !down || e.key !== "Escape" || e.shiftKey) return false;
  side.hidden = true;
  el.main.focus({ preventScroll: true });
  return true;
}

// The menu bar from the keyboard, as in a browser's own window: Alt pressed and released on
// its own opens the first menu; Left and Right go to the next menu, Escape closes it.
let altAlone = false;

/**
 * @param {KeyboardEvent} e
 * @param {boolean} down
 */
function menuBarKey(e, down) {
  if (e.key === "Alt" && !e.repeat) {
    if (down) {
      altAlone = forMain(e.target) || !!modal.dropdown;
    } else if (altAlone) {
      altAlone = false;
      e.preventDefault();
      if (modal.dropdown) closeDropdown();
      else post("menu", () => openDropdown(0, true));
    }
    return forMain(e.target);
  }
  if (down) altAlone = false;
  return false;
}
