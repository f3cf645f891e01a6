// @ts-check
// The page of the game: its windows, menus and boxes as HTML, the board picture in a canvas, and
// the one input queue through which every event enters the module (kvaril.js, the game compiled
// to WebAssembly). The module calls back through Module.page; all texts come from the module.
// This module starts the page: what the module calls, the module's loading, the page's events.
import { confirmBox, messageBox } from "./boxes.js";
import { addNews, cellsChanged, cellWords, focusCell, pressPoint, readCells, readCellsIfChanged,
  statusNews, tell, tellNow } from "./grid.js";
import { BIT, forgetKeys, keysNow, readKeys, VK, waitForKeys } from "./keys.js";
import { failed, instantiateModule, loaded, loadModuleScript, watchLoading } from "./loading.js";
import { buildMain, buildSteering, onKey, showSteering } from "./main_window.js";
import { closeDropdown, listenForOutsidePresses, menuItem, openPopup, setCommandEnabled }
  from "./menus.js";
import { boardScale, fitScale, flush, paint, paintAll, paintTimes, pictureChanged, readPicture,
  shownScale, watchRatio } from "./picture.js";
import { afterEachEntry, beginWatch, call, callNow, endWatch, forgetQueue, idle, post, steered,
  watchKeyCode, watchKeyCount, watchKeyPress } from "./queue.js";
import { el, make, run, T, textsIn } from "./shared.js";
import { diskFree, mountWorkingDirectory, openStorage, storageRefused } from "./storage.js";
import { textCalls } from "./texts.js";
import { buildSide, hideHint, hideSettings, settingEntry, showSettings, showWindow }
  from "./windows.js";

watchLoading();
openStorage();

let cursor = { x: 0, y: 0 }; // the mouse's last page point
// Whether a game is in progress, as the module last said (it says so with every status text
// and after every call).
let gameOpen = false;

// ---- The end of the game ----
function showClosed() {
  run.closed = true;
  forgetQueue();
  closeDropdown();
  hideHint();
  el.desk.textContent = "";
  const page = make("div", { class: "closedpage", role: "main" }, el.desk);
  make("p", { text: T.page.closed }, page);
  const again = make("button", { text: T.page.startAgain }, page);
  again.addEventListener("click", () => location.reload());
  again.focus();
}

// ---- Offline and installed ----
// Once the game runs, the page names its manifest (so that the browser fetches it and its
// icons after what the game needs), and the service worker (sw.js) keeps the site for the next
// start, with or without the network. A page without one (plain http from another machine)
// loads as before.
function keepOffline() {
  make("link", { rel: "manifest", href: "manifest.webmanifest" }, document.head);
  if (!("serviceWorker" in navigator)) return;
  navigator.serviceWorker.register("sw.js").catch(() => {});
}

// ---- Leaving the page ----
function leavingAsks() {
  return run.started && !run.closed && gameOpen && (keysNow() & BIT[VK.Shift]) === 0;
}

// ---- The module's calls into the page (bridge.d.ts) ----
/** @type {PageCalls} */
const page = {
  ...textCalls,
  messageBox,
  confirmBox,
  menuItem,
  popup: openPopup,
  /**
   * The display's wait, with the picture shown first.
   * @param {number} ms to the deadline, negative for none
   * @param {number} shown the keys' bits as the module last read them
   */
  wait(ms, shown) {
    flush();
    return waitForKeys(ms, shown);
  },
  cursorX: () => Math.round((pressPoint() || cursor).x),
  cursorY: () => Math.round((pressPoint() || cursor).y),
  diskFree,
  storageRefused,
  keysNow,
  readKeys,
  beginWatch() {
    beginWatch();
    showSteering(true);
  },
  watchKeyCount,
  watchKeyCode,
  watchKeyPress,
  steered,
  endWatch() {
    endWatch();
    showSteering(false);
  },
  pictureChanged,
  paint,
  repaintWindow: paintAll,
  /**
   * @param {string} text
   * @param {string} mark the news of a mark placed, or empty
   */
  setStatus(text, mark) {
    el.status.textContent = text;
    cellsChanged();
    if (mark) addNews(mark);
  },
  setCommandEnabled,
  closed: showClosed,
  /** @param {boolean} open */
  gameOpen(open) {
    gameOpen = open;
  },
  showWindow,
  settingEntry,
  showSettings,
  hideSettings,
  cellWords,
  // What the picture shows now, for a screen reader (a line of the closed-line display).
  /** @param {string} text */
  statusNews,
  tell: tellNow,
  focusCell,
};

// After each entry of the queue: the picture as the module left it, the cells' words, and what
// a screen reader is told.
afterEachEntry(() => {
  flush();
  readCellsIfChanged();
  tell();
});

// ---- Start ----
window.Module = /** @type {KvarilModule} */ ({
  page,
  instantiateWasm: instantiateModule,
  onAbort: () => failed("broken"),
  preRun: [mountWorkingDirectory],
  onRuntimeInitialized() {
    loaded();
    // The texts in the browser's languages, most wanted first.
    const languages = navigator.languages && navigator.languages.length
      ? navigator.languages : [navigator.language || ""];
    callNow("kv_texts", [languages.join(",")]);
    textsIn();
    document.title = T.page.title;
    document.documentElement.lang = T.page.language;
    // index.html holds the desk.
    el.desk = /** @type {HTMLElement} */ (document.getElementById("desk"));
    buildMain();
    buildSide();
    buildSteering();
    fitScale();
    watchRatio();
    post("start", async () => {
      await call("kv_start", []);
      const ratio = boardScale();
      await call("kv_set_scale", [ratio]);
      readPicture(ratio);
      run.started = true;
      el.main.style.visibility = "";
      paint();
      // A change of the ratio while the start was in the module found the game not started:
      // it is taken now.
      fitScale();
      readCells();
      if (!run.closed) el.main.focus({ preventScroll: true });
      keepOffline();
    });
  },
});

document.addEventListener("keydown", (e) => onKey(e, true), true);
document.addEventListener("keyup", (e) => onKey(e, false), true);
document.addEventListener("mousemove", (e) => {
  cursor = { x: e.pageX, y: e.pageY };
}, true);
document.addEventListener("mousedown", (e) => {
  cursor = { x: e.pageX, y: e.pageY };
}, true);
listenForOutsidePresses();
window.addEventListener("blur", () => {
  forgetKeys();
  closeDropdown();
});
window.addEventListener("resize", () => {
  if (T && el.board) fitScale();
});
// Leaving the page ends the game: during a game the browser asks first, with its own prompt,
// unless Shift is held. The page answers from what the module last told it, and never calls
// the module here: it may be waiting for a box, a menu or the closed-line display.
window.addEventListener("beforeunload", (e) => {
  if (leavingAsks()) {
    e.preventDefault();
    e.returnValue = "";
  }
});
// A tab that is hidden sees no key released: the keys count as up when it shows again.
document.addEventListener("visibilitychange", () => {
  if (document.hidden) forgetKeys();
});

// For the tests and the figures: the state of the queue and the times of the pictures.
window.kvarilPage = {
  idle,
  started: () => run.started,
  leavingAsks,
  closed: () => run.closed,
  firstPicture: () => paintTimes().first,
  lastPaint: () => paintTimes().last,
  scale: shownScale,
};

loadModuleScript();
