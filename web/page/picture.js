// @ts-check
// The board picture. The module draws it at the screen's pixels per page pixel, whatever their
// number (browser zoom, a phone's screen): the canvas holds the module's pixels one for one and
// stands as large on the page as the picture at 96 dots per inch.
import { placeCells } from "./grid.js";
import { call, callNow, post } from "./queue.js";
import { el, PLACES, run, T } from "./shared.js";

let scale = 1; // the scale the module draws at
let drawnZoom = 1; // the board's page pixels per picture pixel when it drew at that scale
let dirty = false;
let picturePtr = 0;
let pictureSize = [0, 0];
/** @type {ImageData | null} */
let image = null;
let firstPicture = 0;
let lastPaint = 0;
let scalePending = false;
// The rectangles [x, y, width, height] of the picture changed since the last paint, or the
// whole picture.
/** @type {number[][]} */
let changed = [];
let whole = true;

/**
 * Reads where the module's picture is and how large; only from the queue, between calls.
 * @param {number} ratio the scale it is drawn at
 */
export function readPicture(ratio) {
  scale = ratio;
  drawnZoom = ratio / (window.devicePixelRatio || 1);
  picturePtr = callNow("kv_picture", []);
  pictureSize = [callNow("kv_picture_width", []), callNow("kv_picture_height", [])];
  whole = true;
}

// The board's page pixels per picture pixel: 1 on a desktop; on a phone as large as the screen
// allows beside the menu bar, the tool bar and the status bar (in portrait the width, in
// landscape the height).
function boardZoom() {
  if (!document.documentElement.classList.contains("phone") || !el.main) return 1;
  const [pw, ph] = T.places.picture.slice(2);
  const bars = el.main.offsetHeight - el.board.offsetHeight;
  const zoom = Math.min(document.documentElement.clientWidth / pw,
    (window.innerHeight - bars) / ph);
  // Whole screen pixels per 64 picture pixels, so that a small change of the bars' height
  // does not draw the board anew.
  const dpr = window.devicePixelRatio || 1;
  return Math.max(1, Math.floor(zoom * dpr * 64)) / 64 / dpr;
}

// The scale the module drew the board at last.
export function shownScale() {
  return scale;
}

// The scale the module draws the board at: the screen's pixels per picture pixel.
export function boardScale() {
  return (window.devicePixelRatio || 1) * boardZoom();
}

// The screen's ratio goes to the module through the queue, which may be waiting in a call: the
// ratio as it stands when the queue gets there.
export function fitScale() {
  if (run.started && !scalePending && boardScale() !== scale) {
    scalePending = true;
    post("scale", async () => {
      scalePending = false;
      const ratio = boardScale();
      if (ratio === scale) return;
      await call("kv_set_scale", [ratio]);
      readPicture(ratio);
      paint();
    });
  }
  sizeBoard();
}

// The canvas at the picture's size, and its place on the page.
function sizeBoard() {
  const [w, h] = picturePtr ? pictureSize : T.places.picture.slice(2);
  if (el.board.width !== w || el.board.height !== h) {
    el.board.width = w;
    el.board.height = h;
    image = null;
  }
  // The picture's pixels one for one on the screen's, as many page pixels as that makes at
  // the scale the module drew them at (until it draws them at a new one).
  const f = picturePtr ? scale / drawnZoom : 1 / boardZoom();
  document.documentElement.style.setProperty("--pw", w / f + "px");
  document.documentElement.style.setProperty("--ph", h / f + "px");
  placeCells();
  // The note on the keys stands under the main window, whatever its size.
  el.note.style.top = PLACES.main[1] + el.main.offsetHeight + 8 + "px";
}

// A change of the screen's pixel density (another screen, the browser's zoom) draws the
// picture anew at its new scale. The change's event may come before devicePixelRatio gives
// the new ratio: a query made from the old one would not match, and never change again, so
// the ratio is read again a little later until its query matches (for at most a second).
export function watchRatio(tries = 20) {
  const ratio = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
  if (!ratio.matches && tries > 0) {
    setTimeout(() => {
      fitScale();
      watchRatio(tries - 1);
    }, 50);
    return;
  }
  ratio.addEventListener("change", () => {
    fitScale();
    watchRatio();
  }, { once: true });
}

// Copies the parts of the picture that changed since the last paint to the canvas.
export function paint() {
  dirty = false;
  if (!picturePtr) return;
  sizeBoard();
  const [w, h] = pictureSize;
  if (!image) {
    image = new ImageData(w, h);
    whole = true;
  }
  const context = el.board.getContext("2d");
  if (!context) return;
  const rects = whole ? [[0, 0, w, h]] : changed;
  changed = [];
  whole = false;
  const src = new Uint32Array(Module.HEAPU32.buffer, picturePtr, w * h);
  const dst = new Uint32Array(image.data.buffer);
  for (const [x, y, rw, rh] of rects) {
    // 0xFFRRGGBB in the module, bytes R, G, B, A in the canvas.
    for (let row = y; row < y + rh; row++) {
      for (let i = row * w + x, end = i + rw; i < end; i++) {
        const p = src[i];
        dst[i] = (p & 0xff00ff00) | ((p & 0xff) << 16) | ((p >>> 16) & 0xff);
      }
    }
    context.putImageData(image, 0, 0, x, y, rw, rh);
  }
  if (!firstPicture) firstPicture = performance.now();
  lastPaint = performance.now();
}

// Copies the whole picture to the canvas.
export function paintAll() {
  whole = true;
  paint();
}

/**
 * A rectangle of the picture's pixels has changed: it is copied when the module next returns
 * or waits. It joins a rectangle it touches, and beyond a few all become one.
 * @param {number} x
 * @param {number} y
 * @param {number} width
 * @param {number} height
 */
export function pictureChanged(x, y, width, height) {
  dirty = true;
  let r = [x, y, x + width, y + height];
  /** @param {number[]} c a rectangle [x, y, width, height] taken into r */
  const join = ([cx, cy, cw, ch]) => {
    r = [Math.min(r[0], cx), Math.min(r[1], cy), Math.max(r[2], cx + cw), Math.max(r[3], cy + ch)];
  };
  for (let i = 0; i < changed.length;) {
    const [cx, cy, cw, ch] = changed[i];
    if (cx <= r[2] && r[0] <= cx + cw && cy <= r[3] && r[1] <= cy + ch) {
      join(changed[i]);
      changed.splice(i, 1);
      i = 0;
    } else {
      i++;
    }
  }
  if (changed.length >= 8) {
    changed.forEach(join);
    changed = [];
  }
  changed.push([r[0], r[1], r[2] - r[0], r[3] - r[1]]);
}

export function flush() {
  if (dirty) paint();
}

// The times of the first picture and of the last one, for the figures.
export function paintTimes() {
  return { first: firstPicture, last: lastPaint };
}

/**
 * The pixel of the shown picture (the canvas's, at the module's scale) under a point of the
 * page; the module takes the cell under that pixel's centre. A pointer event's point is exact
 * to a fraction of a page pixel; a mouse event gives whole page pixels only, and the middle of
 * that page pixel is taken (its top left corner lies in the screen pixel above or to the left
 * whenever a page pixel is more than one screen pixel).
 * @param {MouseEvent} e
 * @param {boolean} exact whether the event's point is exact (a pointer event's)
 */
export function picturePixel(e, exact) {
  const r = el.board.getBoundingClientRect();
  const half = exact ? 0 : 0.5;
  // A point on a pixel's edge, give or take the rounding of page coordinates, is that pixel's.
  const at = (/** @type {number} */ v) => Math.floor(v + 1 / 64);
  return {
    x: at(((e.clientX + half - r.left) * el.board.width) / r.width),
    y: at(((e.clientY + half - r.top) * el.board.height) / r.height),
  };
}
