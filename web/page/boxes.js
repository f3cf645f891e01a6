// @ts-check
// The modal boxes that the module opens and waits for (a message, a question with OK and
// Cancel), and where the keys go while a box or a menu is open.
import { closeDropdown, dropdownKey } from "./menus.js";
import { flush } from "./picture.js";
import { el, make, modal, T } from "./shared.js";
import { activate, frame, hideHint, raise } from "./windows.js";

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

/**
 * A message box of its kind (its icon and caption), closed with OK.
 * @param {number} kind
 * @param {string} text
 */
export async function messageBox(kind, text) {
  await box(T.lines.messageCaptions[kind], text, kind, false);
}

/**
 * A question with OK and Cancel: true when OK closed it.
 * @param {string} text
 * @param {string} caption
 */
export function confirmBox(text, caption) {
  return box(caption, text, null, true);
}

/**
 * A modal box: true when OK closed it. Enter takes the focused button, Escape and the close box
 * answer Cancel (a box with only OK closes with OK).
 * @param {string} caption
 * @param {string} text
 * @param {number | null} kind the icon's, none for a question
 * @param {boolean} withCancel
 * @returns {Promise<boolean>}
 */
function box(caption, text, kind, withCancel) {
  flush();
  closeDropdown();
  hideHint();
  // The window and the control that had the focus get it back when the box closes.
  const before = /** @type {HTMLElement | null} */ (document.querySelector(".window.active"));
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
    /** @type {HTMLButtonElement | null} */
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
    /** @param {FocusEvent} e */
    const keepFocus = (e) => {
      if (!f.win.contains(/** @type {Node} */ (e.target))) ok.focus();
    };
    document.addEventListener("focusin", keepFocus);
    // Tab and the arrows move between the two buttons.
    const other = () => cancel && (document.activeElement === ok ? cancel : ok).focus();
    modal.boxKeys = (e) => {
      if (e.key === "Escape") done(!withCancel);
      else if (e.key === "Tab" && cancel) other();
      else if (e.key === "ArrowLeft" || e.key === "ArrowRight") other();
      else if (e.key === "Enter" || e.key === " ") {
        done(document.activeElement !== cancel);
      } else return false;
      return true;
    };
    /** @param {boolean} answer */
    function done(answer) {
      document.removeEventListener("focusin", keepFocus);
      modal.boxKeys = null;
      overlay.remove();
      el.overlay = null;
      if (before && !before.hidden && document.body.contains(before)) {
        raise(before);
        /** @type {HTMLElement} */ (focused && before.contains(focused) ? focused : before)
          .focus({ preventScroll: true });
      }
      resolve(answer);
    }
  });
}

/**
 * The keys while a box or a menu is open: they go to it and not to a window. Returns whether
 * one was open.
 * @param {KeyboardEvent} e
 */
export function modalKey(e) {
  if (modal.boxKeys) {
    if (modal.boxKeys(e)) e.preventDefault();
    return true;
  }
  if (modal.popup) {
    if (modal.popup.menu.key(e)) e.preventDefault();
    return true;
  }
  if (modal.dropdown) {
    dropdownKey(e);
    return true;
  }
  return false;
}
