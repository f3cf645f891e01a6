// @ts-check
// The board picture. The module draws it at the screen's pixels per page pixel, whatever their
// number (browser zoom, a phone's screen): the canvas holds the module's pixels one for one and
// stands as large on the page as the picture at 96 dots per inch.
import { placeCells } from "./grid.js";
import { call, callNow, post } from "./queue.js";
import { el, PLACES, run, T } from "./shared.js";

let scale = 1; // the scale the module draws at
let dirty = false;
let picturePtr = 0;
let pictureSize = [0, 0];
/** @type {ImageData | null} */
let image = null;
let firstPicture = 0;
let lastPaint = 0;
let scalePending = false;

/**
 * Reads where the module's picture is and how large; only from the queue, between calls.
 * @param {number} ratio the scale it is drawn at
 */
export function readPicture(ratio) {
  scale = ratio;
  picturePtr = callNow("kv_picture", []);
  pictureSize = [callNow("kv_picture_width", []), callNow("kv_picture_height", [])];
}

// The screen's ratio goes to the module through the queue, which may be waiting in a call: the
// ratio as it stands when the queue gets there.
export function fitScale() {
  if (run.started && !scalePending && (window.devicePixelRatio || 1) !== scale) {
    scalePending = true;
    post("scale", async () => {
      scalePending = false;
      const ratio = window.devicePixelRatio || 1;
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
  const f = picturePtr ? scale : 1;
  document.documentElement.style.setProperty("--pw", w / f + "px");
  document.documentElement.style.setProperty("--ph", h / f + "px");
  placeCells();
  // The note on the keys stands under the main window, whatever its size.
  el.note.style.top = PLACES.main[1] + el.main.offsetHeight + 8 + "px";
}

// A change of the screen's pixel density (another screen, the browser's zoom) draws the
// picture anew at its new scale.
export function watchRatio() {
  const ratio = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
  ratio.addEventListener("change", () => {
    fitScale();
    watchRatio();
  }, { once: true });
}

export function paint() {
  dirty = false;
  if (!picturePtr) return;
  sizeBoard();
  const [w, h] = pictureSize;
  const n = w * h;
  const src = new Uint32Array(Module.HEAPU32.buffer, picturePtr, n);
  if (!image) image = new ImageData(w, h);
  const dst = new Uint32Array(image.data.buffer);
  // 0xFFRRGGBB in the module, bytes R, G, B, A in the canvas.
  for (let i = 0; i < n; i++) {
    const p = src[i];
    dst[i] = (p & 0xff00ff00) | ((p & 0xff) << 16) | ((p >>> 16) & 0xff);
  }
  const context = el.board.getContext("2d");
  if (context) context.putImageData(image, 0, 0);
  if (!firstPicture) firstPicture = performance.now();
  lastPaint = performance.now();
}

// The picture has changed: it is copied when the module next returns or waits.
export function pictureChanged() {
  dirty = true;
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
