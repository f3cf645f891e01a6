// Every call between the module (the game compiled to WebAssembly) and the page, both ways,
// declared once. The type check of the page's scripts reads this file as it stands; the build
// makes the module's side from it (web/bridge.cmake): the C++ declarations of the page's calls
// with their JavaScript glue, the declarations of the module's entry points, which their
// definitions must match, and the list of the module's exports.
//
// Only plain values pass: a number as a C++ int or double, a boolean, a text (UTF-8 in the
// module). A value with more parts goes as a row of calls, each with its part. A call that
// returns a Promise suspends the module until it settles (Asyncify); no other call enters the
// module meanwhile. One member a line, in the form `name(parameter: type, ...): type;`.

type int = number;
type double = number;
// An address in the module's memory.
type address = number;

// What the module calls on Module.page.
interface PageCalls {
  // The texts, the layout and the keyboard's tables, while kv_texts runs. A named text; a line
  // of the named list of texts (the help and About texts, the message boxes' captions).
  text(name: string, value: string): void;
  textLine(list: string, line: string): void;
  // A command's texts, by its number; the main menu's menus, each followed by its items; a
  // tool button; an item of the menu of keys.
  command(command: int, caption: string, buttonHint: string, name: string, description: string): void;
  mainMenu(caption: string): void;
  mainMenuItem(command: int): void;
  toolButton(command: int, picture: string, x: int, y: int, width: int, height: int): void;
  keyItem(key: int, shift: boolean, caption: string): void;
  // A window's place on a desktop's screen, its client area's size and its font.
  window(name: string, x: int, y: int, width: int, height: int, face: string, substitute: string, pixels: int): void;
  // A control's rectangle in its window's client area (the picture, the status bar, the
  // settings dialog's button).
  place(name: string, x: int, y: int, width: int, height: int): void;
  // A row of the settings dialog: its edit (a number) or its box, and a number's label.
  settingRow(name: string, number: boolean, caption: string, x: int, y: int, width: int, height: int, labelX: int, labelY: int, labelWidth: int, labelHeight: int): void;
  // A key code of the module, by the browser's name of the key; a key that steers the
  // closed-line display, and its bit in a reading of the keys.
  keyCode(name: string, code: int): void;
  steeringKey(code: int, bit: int): void;
  // A drawn cell of the keyboard's grid by its place in it: the board's cell, its colour
  // menu's name, its box and centre in the picture, and the cell each move of the focus goes
  // to.
  gridCell(index: int, col: int, row: int, layer: int, menu: string): void;
  gridBox(index: int, left: int, top: int, width: int, height: int, x: int, y: int): void;
  gridMoves(index: int, left: int, right: int, up: int, down: int, home: int, end: int): void;
  // A command on the focused cell by the browser's name of its physical key.
  cellKey(code: string, command: int): void;

  // The boxes: a message of a kind (its icon and caption), a question answered with OK.
  messageBox(kind: int, text: string): Promise<void>;
  confirmBox(text: string, caption: string): Promise<boolean>;
  // A pop-up menu of the items given before it, at a page point: the index chosen, or -1.
  menuItem(caption: string, enabled: boolean): void;
  popup(x: int, y: int): Promise<int>;
  // The closed-line display's wait, until a key event or after ms (none when negative); shown
  // is the keys' bits as the module last read them.
  wait(ms: int, shown: int): Promise<void>;
  cursorX(): int;
  cursorY(): int;
  diskFree(): double;
  // Whether the browser keeps nothing for the page (the site's data blocked).
  storageRefused(): boolean;
  // The bits of the steering keys down now; down now or pressed since the last reading.
  keysNow(): int;
  readKeys(): int;
  // A key watch: the key events given during it, which wait in the page's queue, and those
  // that steered the display, which the page drops as the watch ends.
  beginWatch(): void;
  watchKeyCount(): int;
  watchKeyCode(index: int): int;
  watchKeyPress(index: int): boolean;
  steered(index: int): void;
  endWatch(): void;
  // A rectangle of the picture's pixels changed; the parts changed are copied to the canvas,
  // or all of it.
  pictureChanged(x: int, y: int, width: int, height: int): void;
  paint(): void;
  repaintWindow(): void;
  // The status text, and the news of a mark placed (or empty) for a screen reader.
  setStatus(text: string, news: string): void;
  // What changed in the status since the page last heard (whose move, the scores, a new game),
  // told with the news of the marks placed.
  statusNews(text: string): void;
  setCommandEnabled(command: int, enabled: boolean): void;
  closed(): void;
  tell(text: string): void;
  // The keyboard's focus to a cell of the grid, by its place in it.
  focusCell(index: int): void;
  gameOpen(open: boolean): void;
  // The help window (0) or the About window (1).
  showWindow(which: int): void;
  // The settings dialog with the entries given before it, one per row: a number's text, or
  // whether to tick the box.
  settingEntry(row: int, text: string, ticked: boolean): void;
  showSettings(): void;
  hideSettings(): void;
  // What a drawn cell holds, in words, while kv_cells runs.
  cellWords(index: int, words: string): void;
}

// The module's entry points, which the page calls through its input queue.
interface ModuleCalls {
  // The browser's languages, most wanted first, a comma between two.
  kv_texts(languages: string): void;
  // 1 when the program must end at once (a damaged settings file was removed).
  kv_start(): int;
  // The picture's pixels as the screen shows it, 0xFFRRGGBB row by row, and its size.
  kv_picture(): address;
  kv_picture_width(): int;
  kv_picture_height(): int;
  kv_set_scale(scale: double): void;
  kv_mouse_move(x: int, y: int): void;
  kv_click(): void;
  kv_key_down(key: int, shift: boolean): void;
  kv_key_up(key: int, shift: boolean): void;
  kv_command(command: int): void;
  // The settings dialog's accept button, after one entry per row.
  kv_setting_entry(row: int, text: string, ticked: boolean): void;
  kv_accept_settings(): void;
  kv_close(): void;
  kv_cells(): void;
  kv_press_cell(col: int, row: int, layer: int): void;
  // A command on the focused cell, by its number.
  kv_cell_command(command: int, col: int, row: int, layer: int): void;
}
