// @ts-check
// The settings file lives in a working directory kept in the browser's IndexedDB (emscripten's
// IDBFS), loaded before the module reads it; and the free space there, as the browser
// estimates it.

const WORK = "/kvaril";
// The database of the working directory, as emscripten's IDBFS names and lays it out: opened
// while the module downloads, so that the start does not wait for it afterwards.
const DB = { version: 21, store: "FILE_DATA" };

let free = -1; // the bytes free, -1 when the browser does not say
let storageBlocked = false;
/** @type {Promise<{db?: IDBDatabase, error?: unknown}> | null} */
let database = null;
/** @type {Promise<void> | null} */
let freeEstimate = null;

// The bytes free for the settings file, as last estimated.
export function diskFree() {
  return free;
}

// Whether the browser keeps nothing for the page (it blocks the site's data, or its database
// failed): the settings then live in memory only.
export function storageRefused() {
  return storageBlocked;
}

// What a browser keeps for a page that has no storage figures at all (a page on plain http
// from another machine, where there is no navigator.storage): its database works all the same,
// with room for a file of a few bytes.
const ROOM_WITHOUT_FIGURES = 1 << 20;

export function estimateFree() {
  if (storageBlocked) {
    free = 0;
    return Promise.resolve();
  }
  if (!navigator.storage || !navigator.storage.estimate) {
    free = ROOM_WITHOUT_FIGURES;
    return Promise.resolve();
  }
  return navigator.storage.estimate().then(
    (e) => {
      if (storageBlocked) return;
      free = typeof e.quota === "number" ? Math.max(0, e.quota - (e.usage || 0)) : -1;
    },
    () => {
      if (!storageBlocked) free = -1;
    });
}

// Asks the browser, once, to keep the page's storage rather than clear it when space runs
// short: when the user accepts settings, the first data worth keeping (a browser may ask the
// user, which it does only for a deliberate act).
let keepAsked = false;
export function keepStorage() {
  if (keepAsked || storageBlocked || !navigator.storage || !navigator.storage.persist) return;
  keepAsked = true;
  navigator.storage.persist().catch(() => {});
}

// Opens the database and estimates the free space while the module downloads.
export function openStorage() {
  database = openDatabase();
  freeEstimate = estimateFree();
}

/** @returns {Promise<{db?: IDBDatabase, error?: unknown}>} */
function openDatabase() {
  return new Promise((resolve) => {
    /** @type {IDBOpenDBRequest} */
    let req;
    try {
      req = indexedDB.open(WORK, DB.version);
    } catch (e) {
      resolve({ error: e });
      return;
    }
    req.onupgradeneeded = () => {
      const db = req.result;
      // An upgrade runs in its own transaction.
      const upgrade = /** @type {IDBTransaction} */ (req.transaction);
      const store = db.objectStoreNames.contains(DB.store)
        ? upgrade.objectStore(DB.store) : db.createObjectStore(DB.store);
      if (!store.indexNames.contains("timestamp")) {
        store.createIndex("timestamp", "timestamp", { unique: false });
      }
    };
    req.onsuccess = () => resolve({ db: req.result });
    req.onerror = (e) => {
      e.preventDefault();
      resolve({ error: req.error });
    };
  });
}

// Before the module runs: the working directory is mounted and loaded from the database, and
// the module waits for it.
export function mountWorkingDirectory() {
  const FS = Module.FS;
  const IDBFS = FS.filesystems.IDBFS;
  FS.mkdir(WORK);
  FS.mount(IDBFS, {}, WORK);
  FS.chdir(WORK);
  Module.addRunDependency("settings");
  // A browser that blocks the site's data gives no storage: the game says so at the start and
  // keeps its settings in memory.
  /** @param {unknown} err */
  const blocked = (err) => {
    console.error("settings storage:", err);
    storageBlocked = true;
    free = 0;
  };
  (database || openDatabase()).then((opened) => {
    if (!opened.db) {
      blocked(opened.error);
      Module.removeRunDependency("settings");
      return;
    }
    // The database opened here serves the file system, when it is laid out as it expects.
    if (IDBFS.DB_VERSION === DB.version && IDBFS.DB_STORE_NAME === DB.store) {
      IDBFS.dbs[WORK] = opened.db;
    } else {
      opened.db.close();
    }
    FS.syncfs(true, (/** @type {unknown} */ err) => {
      if (err) blocked(err);
      (freeEstimate || estimateFree()).then(() => Module.removeRunDependency("settings"));
    });
  });
}
