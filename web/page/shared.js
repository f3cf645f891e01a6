// @ts-check
// What the page's modules share: the texts from the module, where the windows stand, the
// page's elements, whether the game runs, and which box or menu has the keyboard.

/**
 * The texts, the layout and the commands, from the module as it starts (texts.js fills them in
 * before any window is built).
 * @type {Texts}
 */
export const T = { page: {}, lines: {}, commands: [], menus: [], buttons: [], keyItems: [],
  windows: {}, places: {}, settingRows: [], grid: [], cellKeys: {} };

/**
 * Where the windows stand on the page ([x, y]), and the sizes of their client areas
 * ([x, y, width, height]), from the layout; set once the texts are in.
 * @typedef {{main: number[], help: number[], about: number[], settings: number[]}} Places
 */
/** @type {Places} */
export const PLACES = { main: [], help: [], about: [], settings: [] };

// The windows stand this much higher on the page than on a desktop's screen, which has its
// own bars above them.
const PAGE_RAISE = 100;

// The texts are in: the windows' places on the page, and the layout's sizes and fonts as the
// page's style sheet reads them (page.css).
export function textsIn() {
  /** @type {(w: LayoutWindow, size?: boolean) => number[]} */
  const at = (w, size) => [w.x, w.y - PAGE_RAISE].concat(size ? [w.width, w.height] : []);
  const W = T.windows;
  Object.assign(PLACES, { main: at(W.main), help: at(W.help, true), about: at(W.about, true),
    settings: at(W.settings, true) });
  const [, pictureTop, pictureWidth, pictureHeight] = T.places.picture;
  /** @type {Record<string, string>} */
  const properties = {
    "--pw": pictureWidth + "px",
    "--ph": pictureHeight + "px",
    "--pt": pictureTop + "px",
    "--sh": T.places.statusBar[3] + "px",
  };
  for (const [name, w] of Object.entries(W)) properties["--font-" + name] = w.font;
  for (const [name, value] of Object.entries(properties)) {
    document.documentElement.style.setProperty(name, value);
  }
}

/**
 * A window made by windows.js: its frame, its caption, its client area and its close box.
 * @typedef {{win: HTMLElement, title: HTMLElement, client: HTMLElement, close: HTMLElement}}
 *   Frame
 */

/**
 * The settings dialog: its frame, a control per row of the table of settings, and its button.
 * @typedef {Frame & {controls: HTMLInputElement[], accept: HTMLButtonElement}} SettingsFrame
 */

/**
 * An item of the menu bar's menus: a command, or a key of the key menu.
 * @typedef {{caption: string, command?: number, accel?: string, text?: string, key?: number,
 *   shift?: boolean}} BarItem
 */

/** @typedef {{caption: string, items: BarItem[], note?: string}} BarMenu */

/**
 * The page's elements: the windows' own, built once as the module starts (nothing reads them
 * before), and the open box's layer and the hint, while they are shown.
 * @typedef {{desk: HTMLElement, main: HTMLElement, board: HTMLCanvasElement,
 *   status: HTMLElement, live: HTMLElement, note: HTMLElement, cells: HTMLElement,
 *   steering: HTMLElement, menus: BarMenu[], menuTitles: HTMLButtonElement[], help: Frame,
 *   about: Frame, settings: SettingsFrame, overlay: HTMLElement | null,
 *   hint: HTMLElement | null}} Elements
 */
export const el = /** @type {Elements} */ ({ overlay: null, hint: null });

// Whether the game has started, and whether it has ended (the closed page shows then).
export const run = { started: false, closed: false };

/**
 * A menu as menus.js makes it: its element, the current item's choice, and its keys.
 * @typedef {{element: HTMLElement, select: (i: number) => void,
 *   key: (e: KeyboardEvent) => boolean}} Menu
 */

/**
 * What has the keyboard besides the windows: the open drop-down of the menu bar, the pop-up
 * menu that the module waits for, and the keys of an open box.
 * @type {{dropdown: {index: number, menu: Menu} | null, popup: {menu: Menu} | null,
 *   boxKeys: ((e: KeyboardEvent) => boolean) | null}}
 */
export const modal = { dropdown: null, popup: null, boxKeys: null };

// Whether a box or a menu is open: the keys go to it then, not to a window.
export function modalOpen() {
  return !!(el.overlay || modal.popup || modal.dropdown);
}

/**
 * An element with its properties: "text" as its text, "class", ARIA and a few others as
 * attributes, the rest as properties; appended to parent when one is given.
 * @template {keyof HTMLElementTagNameMap} K
 * @param {K} tag
 * @param {Record<string, any>} [props]
 * @param {Node} [parent]
 * @returns {HTMLElementTagNameMap[K]}
 */
export function make(tag, props, parent) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(props || {})) {
    if (k === "text") e.textContent = v;
    else if (k === "class") e.className = v;
    else if (k.startsWith("aria-") || k === "role" || k === "for" || k === "tabindex") {
      e.setAttribute(k, v);
    } else /** @type {Record<string, unknown>} */ (/** @type {unknown} */ (e))[k] = v;
  }
  if (parent) parent.appendChild(e);
  return e;
}

/**
 * An event's target as an element, or null (a text node, the window).
 * @param {Event} e
 * @returns {Element | null}
 */
export function targetOf(e) {
  return e.target instanceof Element ? e.target : null;
}
