// The shapes that the page's scripts share with each other, with the module (kvaril.js, the game
// compiled with emscripten; every call between the two is declared in bridge.d.ts) and with
// index.html, for the type check of the scripts.

// A rectangle as [x, y, width, height], in the picture's or a window's pixels.
type Place = [number, number, number, number];

// A window of the layout: its place on a desktop's screen, its client area's size and its
// font (as CSS writes a font).
interface LayoutWindow {
  x: number;
  y: number;
  width: number;
  height: number;
  font: string;
}

// A drawn cell of the keyboard's grid: the board's cell, its colour menu's name, its box and
// centre in the picture, and the place in the grid that each move of the focus goes to.
interface GridCell {
  col: number;
  row: number;
  layer: number;
  menu: string;
  box: Place;
  centre: [number, number];
  moves: Record<string, number>;
}

// The texts, the layout and the keyboard's tables, as the module gives them at the start.
interface Texts {
  // The named texts: the tab's title, the main window's caption, the settings dialog's
  // caption and button, the page's own.
  page: Record<string, string>;
  // The help and About texts by line, the message boxes' captions by kind.
  lines: Record<string, string[]>;
  commands: { caption: string; buttonHint: string; name: string; description: string }[];
  menus: { caption: string; items: number[] }[];
  buttons: { command: number; picture: string; place: Place }[];
  keyItems: { key: number; shift: boolean; caption: string }[];
  windows: Record<string, LayoutWindow>;
  places: Record<string, Place>;
  settingRows: { name: string; number: boolean; caption: string; control: Place; label: Place }[];
  grid: GridCell[];
  // The commands on the focused cell by the browser's names of their keys.
  cellKeys: Record<string, number>;
}

// The emscripten module's object: what the page gives it before it runs, and what the runtime
// adds.
interface KvarilModule {
  page: PageCalls;
  instantiateWasm: (imports: WebAssembly.Imports, done: (instance: WebAssembly.Instance) => void) => object;
  onAbort: () => void;
  preRun: (() => void)[];
  onRuntimeInitialized: () => void;
  ccall: (name: keyof ModuleCalls, returns: "number" | null, types: ("number" | "string")[],
          args: (number | boolean | string)[], options?: { async: boolean }) => unknown;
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
