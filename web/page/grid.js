// @ts-check
// The board for the keyboard and a screen reader: a grid of the drawn cells over the picture,
// in the rows, the order and with the moves of the module's grid. Each names what its cell
// holds, shows a frame where it is when it has the focus, and presses the cell with Enter or
// Space, which opens the colour menu at the cell. The mouse goes through it to the picture.
// What a screen reader is told after an input comes from here too.
import { call, callNow, post } from "./queue.js";
import { el, make, modalOpen, run, T } from "./shared.js";

/**
 * A cell of the grid: its element and the module's grid's cell, with its place in the grid.
 * @typedef {{element: HTMLElement, index: number, at: GridCell}} Cell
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
  // A list of its cells, not a table: a screen reader says a table cell's row and column
  // after its name, and a whole row where the focus comes back to the table.
  el.cells = make("div", { class: "cells", role: "listbox", "aria-label": T.page.boardName },
    parent);
  el.cells.setAttribute("aria-description", T.page.boardDescription);
  /** @type {HTMLElement[]} */
  const rows = [];
  T.grid.forEach((at, index) => {
    const r = rows[at.row] || (rows[at.row] = make("div", { role: "none" }, el.cells));
    const c = make("div", { class: "cell", role: "option" }, r);
    c.tabIndex = index === 0 ? 0 : -1;
    /** @type {Cell} */
    const cell = { element: c, index, at };
    c.addEventListener("keydown", (e) => cellKey(e, cell));
    // A screen reader's activation arrives as a click; the mouse never reaches the cell.
    c.addEventListener("click", () => pressCell(cell));
    // Tab reaches the grid at the cell that had the focus last.
    c.addEventListener("focus", () => {
      for (const other of cells) other.element.tabIndex = -1;
      c.tabIndex = 0;
    });
    cells.push(cell);
  });
  placeCells();
}

/**
 * @param {KeyboardEvent} e
 * @param {Cell} cell
 */
function cellKey(e, cell) {
  if (modalOpen()) return;
  const command = T.cellKeys[e.code];
  if (command !== undefined && !e.ctrlKey && !e.altKey && !e.metaKey && !e.shiftKey) {
    e.preventDefault();
    if (!e.repeat) {
      post("cellCommand", () => call("kv_cell_command",
        [command, cell.at.col, cell.at.row, cell.at.layer]));
    }
    return;
  }
  const to = cell.at.moves[e.key];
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
    const f = r.width / T.places.picture[2];
    const [x, y] = cell.at.centre;
    cursorAt = { x: r.left + window.scrollX + x * f, y: r.top + window.scrollY + y * f };
    pressed = cell;
    try {
      await call("kv_press_cell", [cell.at.col, cell.at.row, cell.at.layer]);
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

// The cells' words as the module gives them now, when they have changed. The module is read
// only from the input queue, between two of its calls; a resize or a zoom places the cells anew
// from the grid's boxes (placeCells), so that it never enters a module that waits.
export function readCellsIfChanged() {
  if (stale) readCells();
}

export function readCells() {
  if (!run.started || run.closed) return;
  stale = false;
  callNow("kv_cells", []);
}

/**
 * What a drawn cell holds, in words, by its place in the grid (while kv_cells runs).
 * @param {number} index
 * @param {string} words
 */
export function cellWords(index, words) {
  if (cells[index]) cells[index].element.setAttribute("aria-label", words);
}

export function placeCells() {
  const f = el.board.getBoundingClientRect().width / T.places.picture[2] || 1;
  for (const cell of cells) {
    const [left, top, width, height] = cell.at.box;
    const st = cell.element.style;
    st.left = left * f + "px";
    st.top = top * f + "px";
    st.width = width * f + "px";
    st.height = height * f + "px";
  }
}

// The focus moved to a cell by the module (the last mark of the side that waits).
let focusMoved = false;

/** @param {number} index */
export function focusCell(index) {
  if (!cells[index]) return;
  cells[index].element.focus({ preventScroll: true });
  focusMoved = true;
}

/**
 * What the picture shows now, or a command's answer, told at once; a little later after the
 * focus has moved, and told again when it is the text told last.
 * @param {string} text
 */
export function tellNow(text) {
  const say = () => {
    if (run.closed) return;
    // A live region says only what changed: the same answer again differs by a blank.
    el.live.textContent = el.live.textContent === text ? text + "\u00a0" : text;
  };
  if (focusMoved) {
    focusMoved = false;
    setTimeout(say, 150);
  } else {
    say();
  }
}

// What a screen reader is told after an input: the marks placed, then what changed in the
// status.
/** @type {string[]} */
let news = [];
let toldStatus = "";

/**
 * The news of a mark placed, told at the end of the input.
 * @param {string} mark
 */
export function addNews(mark) {
  news.push(mark);
}

/**
 * What changed in the status, told at the end of the input with the marks.
 * @param {string} text
 */
export function statusNews(text) {
  toldStatus = text;
}

export function tell() {
  if (!run.started || run.closed) return;
  if (news.length === 0 && !toldStatus) return;
  const text = [news.length ? news.join(". ") + "." : "", toldStatus].filter((t) => t)
    .join(" ");
  news = [];
  toldStatus = "";
  // Told a little after the input's focus change: a screen reader drops what a region said
  // while it moves to the newly focused cell.
  setTimeout(() => {
    if (!run.closed) el.live.textContent = text;
  }, 150);
}
