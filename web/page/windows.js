// @ts-check
// The page's windows: frames with a title bar and a close box, dragged by the bar and stacked
// in the order they were raised; the help and About windows and the settings dialog; the hints
// of the tool buttons.
import { call, callNow, post } from "./queue.js";
import { estimateFree, keepStorage } from "./storage.js";
import { el, make, PLACES, T } from "./shared.js";

// The windows in their order from the bottom; the help, About and settings windows belong to
// the main window and stay above it, and menus, hints and boxes stay above them all.
/** @type {HTMLElement[]} */
const stack = [];

/** @param {HTMLElement} win */
export function raise(win) {
  if (win !== el.main) {
    const i = stack.indexOf(win);
    if (i >= 0) stack.splice(i, 1);
    stack.push(win);
    stack.forEach((w, k) => (w.style.zIndex = String(k + 2)));
  }
  activate(win);
}

/**
 * Shows a window's title bar as the one that has the keyboard.
 * @param {HTMLElement} win
 */
export function activate(win) {
  for (const w of document.querySelectorAll(".window.active")) w.classList.remove("active");
  win.classList.add("active");
}

/** @param {HTMLElement} win */
export function show(win) {
  win.hidden = false;
  raise(win);
}

/**
 * A window with a frame, a title bar and a close box, at [x, y] or with its client area's size
 * at [x, y, width, height].
 * @param {string} id
 * @param {string} caption
 * @param {number[]} place
 * @param {() => void} onClose
 * @param {string} [cls]
 * @returns {import("./shared.js").Frame}
 */
export function frame(id, caption, place, onClose, cls) {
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

/**
 * @param {HTMLElement} handle
 * @param {HTMLElement} win
 */
function dragBy(handle, win) {
  handle.addEventListener("mousedown", (e) => {
    if (e.button !== 0 || (e.target instanceof Element && e.target.closest("button"))) return;
    const start = { x: e.clientX, y: e.clientY, l: win.offsetLeft, t: win.offsetTop };
    /** @param {MouseEvent} m */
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

/**
 * A text of the program that takes in pastes and drops (the help and About texts, a number's
 * edit): one of more than the shell's bound of characters is refused whole, before the
 * browser lays it out, and changes nothing.
 * @param {HTMLElement} control
 */
function boundInsertions(control) {
  const most = Number(T.page.maxInserted);
  /** @type {(data: DataTransfer | null) => boolean} */
  const tooLong = (data) => !!data && data.getData("text/plain").length > most;
  control.addEventListener("paste", (e) => {
    if (tooLong(e.clipboardData)) e.preventDefault();
  });
  control.addEventListener("drop", (e) => {
    if (tooLong(e.dataTransfer)) e.preventDefault();
  });
  // Whatever way the browser inserts from outside besides these.
  control.addEventListener("beforeinput", (e) => {
    if (e.inputType.startsWith("insertFrom") &&
      ((e.data?.length ?? 0) > most || tooLong(e.dataTransfer))) e.preventDefault();
  });
}

// The help and About windows and the settings dialog, hidden until the module shows them.
export function buildSide() {
  /** @type {(id: string, caption: string, place: number[], lines: string[], label: string) =>
   *   import("./shared.js").Frame} */
  const text = (id, caption, place, lines, label) => {
    const f = frame(id, caption, place, () => (f.win.hidden = true), "side");
    const area = make("textarea", { spellcheck: false, "aria-label": label }, f.client);
    area.style.width = place[2] + "px";
    area.style.height = place[3] + "px";
    area.value = lines.join("\n");
    boundInsertions(area);
    f.win.hidden = true;
    return f;
  };
  el.help = text("help", T.page.helpCaption, PLACES.help, T.lines.help, T.page.helpCaption);
  el.about = text("about", T.page.aboutCaption, PLACES.about, T.lines.about,
    T.page.aboutCaption);
  const f = frame("settings", T.page.settingsCaption, PLACES.settings,
    () => (el.settings.win.hidden = true), "side");
  f.win.hidden = true;
  f.client.classList.add("settings");
  /** @type {<E extends HTMLElement>(e: E, place: Place) => E} */
  const at = (e, [x, y, w, h]) => {
    e.style.left = x + "px";
    e.style.top = y + "px";
    e.style.width = w + "px";
    e.style.height = h + "px";
    return e;
  };
  // Per row of the shell's table of settings: a number's edit with its label, or a box.
  const controls = T.settingRows.map((row) => {
    if (row.number) {
      const edit = at(make("input", { type: "text", id: row.name }, f.client), row.control);
      boundInsertions(edit);
      at(make("label", { for: row.name, text: row.caption }, f.client), row.label);
      return edit;
    }
    const l = at(make("label", {}, f.client), row.control);
    const box = make("input", { type: "checkbox" }, l);
    l.appendChild(document.createTextNode(row.caption));
    return box;
  });
  const accept = at(make("button", { text: T.page.accept }, f.client), T.places.accept);
  accept.addEventListener("click", () => {
    keepStorage();
    post("accept", async () => {
      T.settingRows.forEach((row, i) => {
        callNow("kv_setting_entry", [i, row.number ? controls[i].value : "",
          !row.number && controls[i].checked]);
      });
      await call("kv_accept_settings", []);
      estimateFree();
    });
  });
  el.settings = Object.assign(f, { controls, accept });
}

/**
 * The help window or the About window, raised; 0 is the help window.
 * @param {number} which
 */
export function showWindow(which) {
  const help = which === 0;
  const w = help ? el.help : el.about;
  w.title.textContent = help ? T.page.helpCaption : T.page.aboutCaption;
  if (w.win.hidden) show(w.win);
}

/** @type {{text: string, ticked: boolean}[]} */
let entries = []; // the settings dialog's entries, as the module gives them before it shows

/**
 * The settings dialog's entry of a row of the table of settings: a number's text, or whether
 * to tick the box.
 * @param {number} row
 * @param {string} text
 * @param {boolean} ticked
 */
export function settingEntry(row, text, ticked) {
  entries[row] = { text, ticked };
}

// The settings dialog with the module's entries.
export function showSettings() {
  const s = el.settings;
  if (s.win.hidden) show(s.win);
  T.settingRows.forEach((row, i) => {
    const entry = entries[i];
    if (!entry) return;
    if (row.number) s.controls[i].value = entry.text;
    else if (entry.ticked) s.controls[i].checked = true;
  });
  entries = [];
}

export function hideSettings() {
  el.settings.win.hidden = true;
  el.main.focus({ preventScroll: true });
}

// ---- Hints ----
let hintTimer = 0;

/**
 * A hint under the target while the mouse rests on it.
 * @param {HTMLElement} target
 * @param {string} text
 */
export function hintOn(target, text) {
  if (!text) return;
  target.addEventListener("mouseenter", () => {
    clearTimeout(hintTimer);
    hintTimer = window.setTimeout(() => {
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

export function hideHint() {
  clearTimeout(hintTimer);
  if (el.hint) {
    el.hint.remove();
    el.hint = null;
  }
}
