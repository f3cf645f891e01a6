// @ts-check
// Menus: the drop-downs of the menu bar, and the pop-up menu that the module opens and waits
// for. A press outside an open menu closes it and makes no click anywhere.
import { pressedCell } from "./grid.js";
import { flush } from "./picture.js";
import { call, post, postKey } from "./queue.js";
import { el, make, modal, targetOf } from "./shared.js";
import { hideHint } from "./windows.js";

/**
 * An item as a menu shows it.
 * @typedef {{caption: string, enabled: boolean, accel?: string, text?: string,
 *   hidden?: boolean}} Item
 */

/** @type {Set<number>} */
const disabled = new Set(); // the commands that the module has disabled
let swallowClick = false;
/** @type {Item[]} */
let popupItems = []; // the items of the next pop-up menu, as the module gives them

/**
 * @param {number} command
 * @param {boolean} enabled
 */
export function setCommandEnabled(command, enabled) {
  if (enabled) disabled.delete(command);
  else disabled.add(command);
}

/**
 * A menu of items at a page point; choose(index) runs for a chosen item, and dismiss() when it
 * closes without a choice.
 * @param {Item[]} items
 * @param {number} x
 * @param {number} y
 * @param {(i: number) => void} choose
 * @param {() => void} dismiss
 * @param {string} [note]
 * @returns {import("./shared.js").Menu}
 */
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
      row.appendChild(document.createTextNode(it.text || ""));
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
  /** @param {number} i */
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

/**
 * The next item shown from `at` in the direction `step` (1 or -1), round the menu's ends.
 * @param {Item[]} items
 * @param {number} at
 * @param {number} step
 */
function shownAfter(items, at, step) {
  const n = items.length;
  for (let k = 1; k <= n; k++) {
    const i = (((at + step * k) % n) + n) % n;
    if (!items[i].hidden) return i;
  }
  return at;
}

/**
 * The drop-down of the menu bar's i-th menu; from the keys, with its first item current.
 * @param {number} i
 * @param {boolean} [fromKeys]
 */
export function openDropdown(i, fromKeys) {
  closeDropdown();
  const m = el.menus[i];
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
      const command = it.command;
      if (command !== undefined) {
        post("command", () => call("kv_command", [command]));
      } else if (it.key !== undefined) {
        // A key of the key menu, as if it had been pressed on the main window.
        postKey(it.key, !!it.shift, true);
        postKey(it.key, !!it.shift, false);
      }
    },
    closeDropdown, m.note);
  modal.dropdown = { index: i, menu };
  el.menuTitles[i].classList.add("open");
  if (fromKeys) menu.select(0);
}

export function closeDropdown() {
  const dropdown = modal.dropdown;
  if (!dropdown) return;
  el.menuTitles[dropdown.index].classList.remove("open");
  dropdown.menu.element.remove();
  modal.dropdown = null;
  el.main.focus({ preventScroll: true });
}

/**
 * The keys while a drop-down is open, Left and Right to the next menu.
 * @param {KeyboardEvent} e
 */
export function dropdownKey(e) {
  const dropdown = modal.dropdown;
  if (!dropdown) return;
  if (/^F[0-9]/.test(e.key)) closeDropdown();
  else if (e.key === "ArrowLeft" || e.key === "ArrowRight") {
    const n = el.menus.length;
    e.preventDefault();
    openDropdown((dropdown.index + (e.key === "ArrowLeft" ? n - 1 : 1)) % n, true);
  } else if (dropdown.menu.key(e)) e.preventDefault();
}

/**
 * The colour menu of a cell pressed from the keyboard or by a screen reader lists only the
 * colours still free, unless none is.
 * @param {Item[]} items
 */
function forCell(items) {
  if (!items.some((it) => it.enabled)) return;
  for (const it of items) it.hidden = !it.enabled;
}

/**
 * An item of the next pop-up menu, in the menu's order.
 * @param {string} caption
 * @param {boolean} enabled
 */
export function menuItem(caption, enabled) {
  popupItems.push({ caption, enabled });
}

/**
 * The pop-up menu of the items given before, which the module opens and waits for: the index
 * chosen, or -1.
 * @param {number} x
 * @param {number} y
 * @returns {Promise<number>}
 */
export function openPopup(x, y) {
  flush();
  closeDropdown();
  hideHint();
  const items = popupItems;
  popupItems = [];
  return new Promise((resolve) => {
    /** @param {number} i */
    const done = (i) => {
      if (!modal.popup) return;
      modal.popup.menu.element.remove();
      modal.popup = null;
      document.removeEventListener("mousedown", outside, true);
      window.removeEventListener("blur", away);
      el.main.focus({ preventScroll: true });
      resolve(i);
    };
    // A press outside the menu closes it, and that click goes nowhere else.
    /** @param {MouseEvent} e */
    const outside = (e) => {
      if (modal.popup && !modal.popup.menu.element.contains(/** @type {Node} */ (e.target))) {
        swallowClick = true;
        done(-1);
      }
    };
    const away = () => done(-1);
    const cell = pressedCell();
    if (cell) forCell(items);
    const popup = { menu: menuAt(items, x, y, done, () => done(-1)) };
    modal.popup = popup;
    if (cell) {
      popup.menu.element.setAttribute("aria-label", cell.at.menu);
      const first = items.findIndex((it) => it.enabled);
      if (first >= 0) popup.menu.select(first);
    }
    document.addEventListener("mousedown", outside, true);
    window.addEventListener("blur", away);
  });
}

// A press that closes a drop-down by landing outside it makes no click anywhere.
export function listenForOutsidePresses() {
  document.addEventListener("mousedown", (e) => {
    swallowClick = false;
    const t = targetOf(e);
    if (modal.dropdown && !modal.dropdown.menu.element.contains(/** @type {Node} */ (e.target)) &&
        !(t && t.closest(".menutitle"))) {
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
}
