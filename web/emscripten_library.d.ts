// What emscripten gives the module's JavaScript library (file_sync.js) while it links the
// module, and the names of the runtime that the library's functions use, for the type check.

declare function mergeInto(library: object, functions: Record<string, unknown>): void;
declare var LibraryManager: { library: object };

// The parts of a mounted file system that the library reads.
interface EmscriptenMount {
  mountpoint: string;
  type: { syncfs?: unknown };
}

// The file entries of a mount, by path, as IDBFS lists them.
interface IdbfsEntries {
  entries: Record<string, unknown>;
}

declare var IDBFS: {
  DB_STORE_NAME: string;
  dbs: Record<string, IDBDatabase>;
  getLocalSet(mount: EmscriptenMount, done: (err: unknown, local: IdbfsEntries) => void): void;
  getDB(name: string, done: (err: unknown, db: IDBDatabase | null) => void): void;
  loadLocalEntry(path: string, done: (err: unknown, entry: unknown) => void): void;
};
declare var FS: { ErrnoError: new (...args: unknown[]) => Error & { errno: number } };
declare var SYSCALLS: { getStreamFromFD(fd: number): { node: { mount: EmscriptenMount } } };
declare var Asyncify: {
  handleSleep(start: (wakeUp: (result: number) => void) => void): number;
};

// The library's own function, which emscripten puts in the module's scope under this name.
declare function storeWorkingDirectory(mount: EmscriptenMount,
                                       done: (err: unknown) => void): void;
