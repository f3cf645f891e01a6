// @ts-check
// The board for the keyboard and a screen reader: a grid of the 27 drawn cells over the
// picture, three rows of nine (three per grid). Each names what its cell holds, shows a frame
// where it is when it has the focus, and presses the cell with Enter or Space, which opens the
// colour menu at the cell. The mouse goes through it to the picture. What a screen reader is
// told after an input comes from here too.
import { call, post } from "./queue.js";
import { el, make, modalOpen, run, T } from "./shared.js";

/**
 * A cell of the grid: its element, its place on the board, and as the module last gave them
 * its box (none before) and centre in the picture and its colour menu's name.
 * @typedef {{element: HTMLElement, col: number, row: number, layer: number, index: number,
 *   box: {left: number, top: number, width: number, height: number} | null, x: number,
 *   y: number, menuName: string}} Cell
 */

/** @type {Cell[]} */
const cells = [];
/** @type {{x: number, y: number} | null} */
let cursorAt = null; // the colour menu's place for a cell pressed from the keyboard
/** @type {Cell | null} */
let pressed = null; // that cell, while its press runs
let stale = false;

/** @param {HTMLElement} parent */
export function buildCells(parent) {
  el.cells = make("div", { class: "cells", role: "grid", "aria-label": T.page.boardName },
    parent);
  el.cells.setAttribute("aria-description", T.page.boardDescription);
  for (let row = 0; row < 3; row++) {
    const r = make("div", { role: "row" }, el.cells);
    for (let layer = 0; layer < 3; layer++) {
      for (let col = 0; col < 3; col++) {
        const c = make("div", { class: "cell", role: "gridcell" }, r);
        c.tabIndex = cells.length === 0 ? 0 : -1;
        /** @type {Cell} */
        const cell = { element: c, col, row, layer, index: cells.length, box: null, x: 0, y: 0,
          menuName: "" };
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

/**
 * @param {KeyboardEvent} e
 * @param {Cell} cell
 */
function cellKey(e, cell) {
  if (modalOpen()) return;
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

/** @param {Cell} cell */
function pressCell(cell) {
  if (modalOpen()) return;
  post("press", async () => {
    const r = el.board.getBoundingClientRect();
    const f = r.width / T.picture.width;
    cursorAt = { x: r.left + window.scrollX + cell.x * f, y: r.top + window.scrollY + cell.y * f };
    pressed = cell;
    try {
      await call("kv_press_cell", ["number", "number", "number"], [cell.col, cell.row,
        cell.layer]);
    } finally {
      cursorAt = null;
      pressed = null;
      cell.element.focus({ preventScroll: true });
    }
  });
}

// The page point at which a cell pressed from the keyboard is pressed, while its press runs.
export function pressPoint() {
  return cursorAt;
}

// The cell pressed from the keyboard or by a screen reader, while its press runs.
export function pressedCell() {
  return pressed;
}

// A mark or a new game sets the status text: only then do the cells' words change.
export function cellsChanged() {
  stale = true;
}

// The cells' places and words as the module gives them now, when they have changed. The module
// is read only from the input queue, between two of its calls; a resize or a zoom places the
// cells anew from what was read (placeCells), so that it never enters a module that waits.
export function readCellsIfChanged() {
  if (stale) readCells();
}

export function readCells() {
  if (!run.started || run.closed) return;
  stale = false;
  for (const cell of cells) {
    /** @type {CellJson} */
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

export function placeCells() {
  const f = el.board.getBoundingClientRect().width / T.picture.width || 1;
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
/** @type {string[]} */
let news = [];
let toldStatus = "";

/**
 * The news of a mark placed, told with the next status text.
 * @param {string} mark
 */
export function addNews(mark) {
  news.push(mark);
}

export function tell() {
  if (!run.started || run.closed) return;
  const status = el.status.textContent || "";
  if (news.length === 0 && status === toldStatus) return;
  const text = news.concat([status]).join(". ");
  news = [];
  toldStatus = status;
  // Told a little after the input's focus change: a screen reader drops what a region said
  // while it moves to the newly focused cell.
  setTimeout(() => {
    if (!run.closed) el.live.textContent = text;
  }, 150);
}
