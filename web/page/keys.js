// @ts-check
// The state of Escape, Shift and Control, which the closed-line display reads: each key is
// down now, or was pressed since the last reading, so that a tap between two readings counts
// once; and the display's wait, which any key event ends (or the deadline the module gives).

// The module's key codes of the keys the page tells apart, which are the browser's key codes of
// the same keys, and the bits of Escape, Shift and Control in the module's readings of the
// keys: the module gives them as it starts (0 before).
export const VK = { Shift: 0, Control: 0, Escape: 0, F1: 0, F12: 0 };
/** @type {Record<number, number>} */
export const BIT = {};
const SHIFT_CODES = ["ShiftLeft", "ShiftRight"];
const CONTROL_CODES = ["ControlLeft", "ControlRight"];

/**
 * @param {string} name
 * @param {number} code
 */
export function setKeyCode(name, code) {
  if (name in VK) VK[/** @type {keyof VK} */ (name)] = code;
}

/**
 * @param {number} code
 * @param {number} bit
 */
export function setSteeringKey(code, bit) {
  BIT[code] = bit;
}

// The keys down now: each physical key's code (or a button's name) → its bits, looked up as
// they are read, so that a key held since before the module gave its tables counts.
/** @type {Map<string, () => number>} */
const held = new Map();
let pressed = 0; // the bits of the steering keys pressed since the last reading
/** @type {(() => void) | null} */
let wake = null; // ends the display's wait

/**
 * The module's key code of a key event's code and key: the steering keys and F1 to F12, and 0
 * for any other key.
 * @param {string} code
 * @param {string} key
 */
export function keyOf(code, key) {
  if (!VK.F1) return 0;
  if (SHIFT_CODES.includes(code) || key === "Shift") return VK.Shift;
  if (CONTROL_CODES.includes(code) || key === "Control") return VK.Control;
  if (key === "Escape" || code === "Escape") return VK.Escape;
  const f = /^F([0-9]{1,2})$/.exec(key || "");
  if (f && +f[1] >= 1 && +f[1] <= 12) return VK.F1 + +f[1] - 1;
  return 0;
}

/**
 * A key event of the page: a steering key's state changes, and the display's wait ends.
 * @param {string} code
 * @param {string} key
 * @param {boolean} down
 */
export function noteKey(code, key, down) {
  const id = code || key; // the left and right Shift and Control keys each count
  if (down) {
    const bits = () => BIT[keyOf(code, key)] || 0;
    held.set(id, bits);
    pressed |= bits();
  } else {
    held.delete(id);
  }
  wakeUp();
}

// The bits of the steering keys down now.
export function keysNow() {
  let b = 0;
  for (const bits of held.values()) b |= bits();
  return b;
}

// The bits of the keys down now or pressed since the last reading; the presses are forgotten.
export function readKeys() {
  const b = keysNow() | pressed;
  pressed = 0;
  return b;
}

// A hidden tab or a window without the focus sees no key released: the keys count as up.
export function forgetKeys() {
  held.clear();
  pressed = 0;
  wakeUp();
}

/**
 * The display's bar: keys pressed by a button (steer), held while it is (hold), and let go.
 * @param {number} bits
 */
export function steer(bits) {
  pressed |= bits;
  wakeUp();
}

/**
 * @param {string} id the button's name among the keys held
 * @param {number} bits
 */
export function hold(id, bits) {
  held.set(id, () => bits);
}

/** @param {string} id */
export function release(id) {
  held.delete(id);
  wakeUp();
}

function wakeUp() {
  if (wake) wake();
}

/**
 * The display's wait: ends at once when the keys would read otherwise than as the module last
 * read them (shown, their bits), or when ms is 0; else at the next key event or of the
 * display's bar, or after ms, with no timer when ms is negative.
 * @param {number} ms
 * @param {number} shown
 * @returns {Promise<void>}
 */
export function waitForKeys(ms, shown) {
  if (ms === 0 || (keysNow() | pressed) !== shown) return Promise.resolve();
  return new Promise((resolve) => {
    const timer = ms > 0 ? window.setTimeout(() => done(), ms) : 0;
    function done() {
      clearTimeout(timer);
      wake = null;
      resolve();
    }
    wake = done;
  });
}
