// @ts-check
// The input queue. Every entry into the module runs from here, one at a time: a call that
// waits for the user (a box, a menu, the closed-line display) suspends the module, and a
// second such call would break it. Input given meanwhile waits here and runs in its order
// afterwards.
import { run } from "./shared.js";

/**
 * An entry of the queue: its kind, what it runs, its place in the order of input, and for a
 * mouse move its point, for a key event the key and whether it went down.
 * @typedef {{kind: string, run: (item: Item) => unknown, seq: number, dropped: boolean,
 *   running?: boolean, x?: number, y?: number, key?: number, down?: boolean}} Item
 */

/** @type {Item[]} */
const queue = [];
let busy = false;
let seq = 0;
let watchFrom = -1; // the first sequence number of a key watch, -1 outside one
/** @type {() => void} */
let afterEach = () => {};

/**
 * What runs after each entry, once the module has returned (the picture, the cells' words).
 * @param {() => void} after
 */
export function afterEachEntry(after) {
  afterEach = after;
}

/**
 * @param {string} kind
 * @param {(item: Item) => unknown} runs
 * @param {Partial<Item>} [fields]
 */
export function post(kind, runs, fields) {
  /** @type {Item} */
  const item = Object.assign({ kind, run: runs, seq: seq++, dropped: false }, fields || {});
  queue.push(item);
  pump();
  return item;
}

/**
 * A mouse move over the picture. Moves are merged: only the last position before the next
 * other input counts.
 * @param {number} x
 * @param {number} y
 */
export function postMove(x, y) {
  const last = queue[queue.length - 1];
  if (last && last.kind === "move" && !last.running) {
    last.x = x;
    last.y = y;
    return;
  }
  post("move", (it) => call("kv_mouse_move", [it.x || 0, it.y || 0]), { x, y });
}

/**
 * A key event of the main window for the module, with the Shift state of the event.
 * @param {number} code
 * @param {boolean} shift
 * @param {boolean} down
 */
export function postKey(code, shift, down) {
  post("key", () => call(down ? "kv_key_down" : "kv_key_up", [code, shift]), { key: code, down });
}

async function pump() {
  if (busy) {
    return;
  }
  busy = true;
  try {
    while (queue.length > 0 && !run.closed) {
      const item = /** @type {Item} */ (queue.shift());
      if (item.dropped) {
        continue;
      }
      item.running = true;
      try {
        await item.run(item);
      } catch (e) {
        console.error(e);
      }
      afterEach();
    }
  } finally {
    busy = false;
  }
}

/**
 * The kinds of a call's arguments, as emscripten's ccall takes them.
 * @param {(number | boolean | string)[]} args
 */
function kinds(args) {
  return args.map((a) => (typeof a === "string" ? "string" : "number"));
}

/**
 * A call into the module (an entry point of bridge.d.ts), which may suspend it; resolves with
 * what it returns when it returns.
 * @template {keyof ModuleCalls} K
 * @param {K} name
 * @param {Parameters<ModuleCalls[K]>} args
 * @returns {Promise<ReturnType<ModuleCalls[K]>>}
 */
export function call(name, args) {
  return Promise.resolve(/** @type {ReturnType<ModuleCalls[K]>} */ (
    Module.ccall(name, "number", kinds(args), args, { async: true })));
}

/**
 * A call into the module that never suspends it, from the queue's loop between two calls or
 * within one entry.
 * @template {keyof ModuleCalls} K
 * @param {K} name
 * @param {Parameters<ModuleCalls[K]>} args
 * @returns {ReturnType<ModuleCalls[K]>}
 */
export function callNow(name, args) {
  return /** @type {ReturnType<ModuleCalls[K]>} */ (Module.ccall(name, "number", kinds(args),
    args));
}

// Whether nothing is waiting or running.
export function idle() {
  return run.started && !busy && queue.length === 0;
}

// The game has ended: what waits is never run.
export function forgetQueue() {
  queue.length = 0;
}

// A key watch begins: the key events from here on may steer the display.
export function beginWatch() {
  watchFrom = seq;
}

// The key events given since the watch began, which wait here, in their order: the module's
// rule tells which of them steered the display.
/** @type {Item[]} */
let watched = [];

// The watch's key events as they stand now, counted: the module reads them one by one.
export function watchKeyCount() {
  watched = watchItems();
  return watched.length;
}

/** @param {number} index */
export function watchKeyCode(index) {
  return watched[index].key || 0;
}

/** @param {number} index */
export function watchKeyPress(index) {
  return !!watched[index].down;
}

/**
 * A key event of the watch that steered the display: it is not delivered.
 * @param {number} index in the order of the count before
 */
export function steered(index) {
  watched[index].dropped = true;
}

// The watch has ended.
export function endWatch() {
  watched = [];
  watchFrom = -1;
}

function watchItems() {
  return watchFrom < 0 ? [] : queue.filter((it) => it.kind === "key" && it.seq >= watchFrom);
}
