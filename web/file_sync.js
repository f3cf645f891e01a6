// @ts-check
// The sync of a file or a directory in the page's working directory (kept in IndexedDB): it
// stores the whole working directory in one IndexedDB transaction, all or nothing, and a failure
// to store it (the browser blocks the site's data, the quota is used up, the database was
// closed) is the sync's failure, EIO, so that the file code reports a save that did not last.
mergeInto(LibraryManager.library, {
  $storeWorkingDirectory__deps: ["$IDBFS"],
  /**
   * @param {EmscriptenMount} mount
   * @param {(err: unknown) => void} done
   */
  $storeWorkingDirectory: function (mount, done) {
    var finished = false;
    /** @type {IDBTransaction | null} */
    var tx = null;
    /** @param {unknown} err */
    function finish(err) {
      if (finished) return;
      finished = true;
      if (err) {
        if (tx) {
          try {
            tx.abort();
          } catch (e) {
            // already ended
          }
        }
        // The next sync opens the database again.
        delete IDBFS.dbs[mount.mountpoint];
      }
      done(err);
    }
    try {
      IDBFS.getLocalSet(mount, function (err, local) {
        if (err) return finish(err);
        IDBFS.getDB(mount.mountpoint, function (err, db) {
          if (err || !db) return finish(err || new Error("the storage cannot be opened"));
          try {
            var t = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
            tx = t;
            t.oncomplete = function () {
              finish(null);
            };
            t.onabort = function () {
              finish(t.error || new Error("the storage refused the files"));
            };
            var store = t.objectStore(IDBFS.DB_STORE_NAME);
            store.clear();
            Object.keys(local.entries).sort().forEach(function (path) {
              IDBFS.loadLocalEntry(path, function (err, entry) {
                if (err) throw err;
                store.put(entry, path);
              });
            });
          } catch (e) {
            finish(e);
          }
        });
      });
    } catch (e) {
      finish(e);
    }
  },

  fd_sync__deps: ["$SYSCALLS", "$FS", "$storeWorkingDirectory"],
  fd_sync__sig: "ii",
  /** @param {number} fd */
  fd_sync: function (fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
    var mount = stream.node.mount;
    if (!mount.type.syncfs) return 0; // memory only: nothing to store
    return Asyncify.handleSleep(function (wakeUp) {
      storeWorkingDirectory(mount, function (err) {
        if (err) console.error("storing the settings:", err);
        wakeUp(err ? 29 /* EIO */ : 0);
      });
    });
  },
});
