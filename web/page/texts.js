// @ts-check
// The texts, the layout and the keyboard's tables as the module gives them, call by call, as it
// starts (kv_texts): the page's scripts hold none of their own.
import { setKeyCode, setSteeringKey } from "./keys.js";
import { T } from "./shared.js";

// The generic family after a window's font and the face that stands in for it.
/** @type {Record<string, string>} */
const GENERIC = { main: "monospace" };

/**
 * A cell of the grid by its place, made when the module first names it.
 * @param {number} index
 */
function gridCell(index) {
  return T.grid[index] || (T.grid[index] = { col: 0, row: 0, layer: 0, menu: "",
    box: [0, 0, 0, 0], centre: [0, 0], moves: {} });
}

/**
 * @type {Pick<PageCalls, "text" | "textLine" | "command" | "mainMenu" | "mainMenuItem" |
 *   "toolButton" | "keyItem" | "window" | "place" | "settingRow" | "keyCode" | "steeringKey" |
 *   "gridCell" | "gridBox" | "gridMoves" | "cellKey">}
 */
export const textCalls = {
  text(name, value) {
    T.page[name] = value;
  },
  textLine(list, line) {
    (T.lines[list] || (T.lines[list] = [])).push(line);
  },
  command(command, caption, buttonHint, name, description) {
    T.commands[command] = { caption, buttonHint, name, description };
  },
  mainMenu(caption) {
    T.menus.push({ caption, items: [] });
  },
  mainMenuItem(command) {
    T.menus[T.menus.length - 1].items.push(command);
  },
  toolButton(command, picture, x, y, width, height) {
    T.buttons.push({ command, picture, place: [x, y, width, height] });
  },
  keyItem(key, shift, caption) {
    T.keyItems.push({ key, shift, caption });
  },
  window(name, x, y, width, height, face, substitute, pixels) {
    const font = `${pixels}px "${face}", "${substitute}", ${GENERIC[name] || "sans-serif"}`;
    T.windows[name] = { x, y, width, height, font };
  },
  place(name, x, y, width, height) {
    T.places[name] = [x, y, width, height];
  },
  settingRow(name, number, caption, x, y, width, height, labelX, labelY, labelWidth,
    labelHeight) {
    T.settingRows.push({ name, number, caption, control: [x, y, width, height],
      label: [labelX, labelY, labelWidth, labelHeight] });
  },
  keyCode: setKeyCode,
  steeringKey: setSteeringKey,
  gridCell(index, col, row, layer, menu) {
    Object.assign(gridCell(index), { col, row, layer, menu });
  },
  gridBox(index, left, top, width, height, x, y) {
    Object.assign(gridCell(index), { box: [left, top, width, height], centre: [x, y] });
  },
  cellKey(code, command) {
    T.cellKeys[code] = command;
  },
  gridMoves(index, left, right, up, down, home, end) {
    gridCell(index).moves = { ArrowLeft: left, ArrowRight: right, ArrowUp: up, ArrowDown: down,
      Home: home, End: end };
  },
};
