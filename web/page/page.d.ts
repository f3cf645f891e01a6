// The shapes that the page's scripts share with the module (kvaril.js, the game compiled with
// emscripten) and with index.html, for the type check of the scripts.

// A rectangle as [x, y, width, height], in the picture's or a window's pixels.
type Place = [number, number, number, number];

// A window of the layout: its place on the screen, its client area's size and its font.
interface LayoutWindow {
  x: number;
  y: number;
  width: number;
  height: number;
  font: [string, string, number];
}

// The texts, the layout and the commands, as the module's kv_texts gives them.
interface Texts {
  title: string;
  caption: string;
  picture: { top: number; width: number; height: number };
  commands: { caption: string; buttonHint: string; name: string; description: string }[];
  menus: { caption: string; items: number[] }[];
  buttons: { command: number; picture: string; place: Place }[];
  keyItems: { key: number; shift: boolean; caption: string }[];
  layout: {
    main: LayoutWindow;
    help: LayoutWindow;
    about: LayoutWindow;
    settings: LayoutWindow;
    toolBarHeight: number;
    statusBarHeight: number;
    accept: Place;
  };
  helpLines: string[];
  aboutLines: string[];
  settings: { caption: string; accept: string };
  settingRows: { name: string; number: boolean; caption: string; control: Place; label?: Place }[];
  messageCaptions: string[];
  page: Record<string, string>;
}

// A menu item as the module sends it (web/protocol.h).
interface MenuItemJson {
  caption: string;
  enabled: boolean;
}

// A setting's entry in the dialog, both ways (web/protocol.h).
interface SettingEntryJson {
  text: string;
  ticked: boolean;
}

// A drawn cell as kv_cell gives it (web/protocol.h).
interface CellJson {
  box: Place;
  centre: [number, number];
  words: string;
  menu: string;
}

// The emscripten module's object: what the page gives it before it runs, and what the runtime
// adds.
interface KvarilModule {
  page: Record<string, (...args: any[]) => any>;
  instantiateWasm: (imports: WebAssembly.Imports, done: (instance: WebAssembly.Instance) => void) => object;
  onAbort: () => void;
  preRun: (() => void)[];
  onRuntimeInitialized: () => void;
  ccall: (name: string, returns: string | null, types: string[], args: unknown[],
          options?: { async: boolean }) => any;
  UTF8ToString: (pointer: number) => string;
  HEAPU32: Uint32Array;
  FS: any;
  addRunDependency: (id: string) => void;
  removeRunDependency: (id: string) => void;
}

declare var Module: KvarilModule;

interface Window {
  Module: KvarilModule;
  // index.html's message for a page that cannot run.
  kvarilFailed?: (kind: string, file?: string) => void;
  // The page's state for the tests and the figures.
  kvarilPage: Record<string, unknown>;
}
