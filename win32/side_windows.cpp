/*
 * Runs the windows beside the main one, a text window and the settings dialog, and registers the
 * program's window classes. Each derived constructor calls Create first, which sets up the scale,
 * window and font that Child needs, then adds its controls and lays them out again if the window's
 * screen has another scale. SideWindowProc finds the object through GWLP_USERDATA and hands
 * commands and sizes to Command and Resized. Closing only hides a window, so it can be shown
 * again. RegisterWindowClasses must have run before any of these windows, or the main window, is
 * created.
 */
#include "win32/side_windows.h"

#include <cwchar>

#include "shell/texts.h"
#include "win32/dpi.h"
#include "win32/text.h"

namespace win32 {

namespace {

constexpr wchar_t kSideClass[] = L"KvarilSideWindow";
// Control identifiers start above this one, so SettingsDialog::Command can tell the button by its
// identifier alone.
constexpr WORD kAcceptId = 1;
// The settings dialog's controls from 2 on, in the table's order, then their labels.
constexpr WORD ControlId(size_t row) {
  return static_cast<WORD>(2 + row);
}
// The labels' range starts where the controls' ends: with five settings the controls would have 2
// to 6 and the labels 7 to 11. Rows that are tick boxes leave their label's number unused.
constexpr WORD LabelId(size_t row) {
  return static_cast<WORD>(2 + shell::SettingCount + row);
}

namespace layout = shell::layout;

constexpr DWORD kSideStyle = WS_OVERLAPPEDWINDOW;

// A window's font: a sans-serif face of the layout's height at the scale.
HFONT FontOf(const layout::Font& font, double scale) {
  // The minus sign asks for the height of the characters themselves, without the cell's extra
  // space above them.
  return ::CreateFontW(-layout::Scaled(font.pixelHeight, scale), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                       FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, Wide(font.face).c_str());
}

// The characters of text the clipboard offers, 0 when it offers none.
size_t ClipboardCharacters(HWND owner) {
  // Once OpenClipboard has succeeded, every path must reach CloseClipboard, since other programs
  // cannot open the clipboard until then.
  if (::IsClipboardFormatAvailable(CF_UNICODETEXT) == FALSE || ::OpenClipboard(owner) == FALSE) {
    return 0;
  }
  size_t characters = 0;
  // The handle stays the clipboard's property: it is locked for reading and unlocked, but not
  // freed.
  if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* text = static_cast<const wchar_t*>(::GlobalLock(data)); text != nullptr) {
      // The count stops at the end of the memory block, so text without a closing null is not read
      // past it: a block of 20 bytes gives at most 10 characters.
      characters = ::wcsnlen(text, ::GlobalSize(data) / sizeof(wchar_t));
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return characters;
}

constexpr UINT_PTR kBoundedPastes = 1;

// An edit's pastes (Control+V, Shift+Insert, its menu's item, WM_PASTE) of more than
// shell::texts::MaxInsertedCharacters characters change nothing: they are refused before the
// edit takes them in. The edit control takes no drops.
LRESULT CALLBACK BoundedPastesProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR) {
  // Control+V reaches an edit as the control character 0x16, V being the 22nd letter. Insert
  // pastes only with Shift down and Control up, as Control+Insert copies.
  const bool paste = message == WM_PASTE || (message == WM_CHAR && wParam == 0x16) ||
                     (message == WM_KEYDOWN && wParam == VK_INSERT && ::GetKeyState(VK_SHIFT) < 0 &&
                      ::GetKeyState(VK_CONTROL) >= 0);
  // Text of exactly the limit still goes in, and one character more is refused whole, not cut.
  // Returning 0 keeps the message from the edit.
  if (paste && ClipboardCharacters(hwnd) > shell::texts::MaxInsertedCharacters) {
    return 0;
  }
  // WM_NCDESTROY is the last message a window gets, so the subclass is taken off here; the message
  // still goes on down the chain.
  if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(hwnd, BoundedPastesProc, id);
  }
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

// Returns the edit it was given, so that it can be wrapped around the call to Child.
HWND BoundPastes(HWND edit) {
  ::SetWindowSubclass(edit, BoundedPastesProc, kBoundedPastes, 0);
  return edit;
}

}  // namespace

// WM_NCCREATE brings the object that Create passed, and messages before it take the default
// handling. The member hwnd_ is set only when CreateWindowExW returns, so the cases here use the
// parameter for the window.
LRESULT CALLBACK SideWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<SideWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self != nullptr) {
    switch (message) {
      case WM_CLOSE:
        // As with the main window, a close during a watch is kept until its end. Otherwise the
        // window is hidden and keeps its controls and their contents.
        if (self->keys_->Watching()) {
          self->keys_->HoldClose(hwnd);
        } else {
          ::ShowWindow(hwnd, SW_HIDE);
        }
        return 0;
      case WM_COMMAND:
        // A command that is not taken goes on to the default procedure.
        if (self->Command(LOWORD(wParam), HIWORD(wParam))) {
          return 0;
        }
        break;
      case WM_SIZE:
        self->Resized(LOWORD(lParam), HIWORD(lParam));
        break;
      case WM_DPICHANGED: {
        // Dragged onto a screen of another scale: laid out again at it.
        self->scale_ = static_cast<double>(HIWORD(wParam)) / kBaseDpi;
        const RECT* r = reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        // Follows the assignment to scale_, from which it computes the font and the children's
        // places.
        self->ApplyScale();
        return 0;
      }
      default:
        break;
    }
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// The window is owned by another, and Windows destroys owned windows together with their owner.
// hwnd_ is not cleared then, so IsWindow is asked before the window is destroyed here.
SideWindow::~SideWindow() {
  if (hwnd_ != nullptr && ::IsWindow(hwnd_)) {
    ::DestroyWindow(hwnd_);
  }
  if (font_ != nullptr) {
    ::DeleteObject(font_);
  }
}

void SideWindow::Create(HINSTANCE instance, HWND owner, const std::string& caption,
                        const layout::Window& place, KeyState& keys) {
  // Set before the window exists, because SideWindowProc reads keys_ through the object. place is
  // kept by address and read again at each change of scale, so it must outlive this window.
  keys_ = &keys;
  place_ = &place;
  const UINT dpi = WindowDpi(nullptr);
  scale_ = static_cast<double>(dpi) / kBaseDpi;
  // Worked out as for the main window: the frame is added around a client area at 0, 0, then the
  // outer corner is moved to the layout's place.
  RECT r = OuterRect({0, 0, layout::Scaled(place.client.width, scale_),
                      layout::Scaled(place.client.height, scale_)},
                     kSideStyle, false, dpi);
  ::OffsetRect(&r, layout::Scaled(place.x, scale_) - r.left,
               layout::Scaled(place.y, scale_) - r.top);
  r = ClampToWorkArea(r);
  hwnd_ = ::CreateWindowExW(0, kSideClass, Wide(caption).c_str(), kSideStyle, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, owner, nullptr, instance, this);
  // Must come before the first Child call, which gives this font to the control.
  font_ = FontOf(place.font, scale_);
}

// For a child window the menu parameter of CreateWindowExW carries the control's identifier, which
// comes back in WM_COMMAND.
HWND SideWindow::Child(const wchar_t* cls, const std::wstring& text, DWORD style,
                       const layout::Rect& place, WORD id) {
  const layout::Rect r = layout::Scaled(place, scale_);
  HWND c = ::CreateWindowExW(
      0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, r.x, r.y, r.width, r.height, hwnd_,
      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
      reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(hwnd_, GWLP_HINSTANCE)), nullptr);
  ::SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  // The unscaled place is remembered, so each new scale starts from the layout: a width of 100
  // shown as 125 at 1.25 becomes 150 at 1.5, computed from the 100.
  children_.push_back({c, place});
  return c;
}

// All children get the new font before the old one is deleted, as they draw with the handle they
// hold.
void SideWindow::ApplyScale() {
  HFONT old = font_;
  font_ = FontOf(place_->font, scale_);
  for (const auto& [child, place] : children_) {
    const layout::Rect r = layout::Scaled(place, scale_);
    ::MoveWindow(child, r.x, r.y, r.width, r.height, TRUE);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  }
  if (old != nullptr) {
    ::DeleteObject(old);
  }
}

// A window already on the screen is left alone, because SW_SHOWNORMAL would bring a maximized one
// back to its normal size.
void SideWindow::Show() {
  if (!::IsWindowVisible(hwnd_)) {
    ::ShowWindow(hwnd_, SW_SHOWNORMAL);
  }
}

void SideWindow::Hide() {
  ::ShowWindow(hwnd_, SW_HIDE);
}

// The base window has no commands of its own; false sends the message to the default procedure.
bool SideWindow::Command(WORD, WORD) {
  return false;
}

void SideWindow::Resized(int, int) {}

// The size comes from WM_SIZE and is already in pixels, so it is not scaled again.
void TextWindow::Resized(int width, int height) {
  // The text fills the window, also where the screen's work area made it smaller.
  if (edit != nullptr) {
    ::MoveWindow(edit, 0, 0, width, height, TRUE);
  }
}

TextWindow::TextWindow(HINSTANCE instance, HWND owner, const std::string& caption,
                       const layout::Window& place, const std::vector<std::string>& lines,
                       KeyState& keys) {
  Create(instance, owner, caption, place, keys);
  // Created at the layout's client size.
  edit = BoundPastes(Child(L"EDIT", EditText(lines),
                           ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER,
                           {0, 0, place.client.width, place.client.height}, 1));
  // The window may stand on a screen of another scale than the system's.
  const double s = static_cast<double>(WindowDpi(hwnd_)) / kBaseDpi;
  // Create worked with the system's scale; a difference here means that the font and the children
  // must be set again.
  if (s != scale_) {
    scale_ = s;
    ApplyScale();
  }
}

// Row i of shell::kSettings, controls[i] and entry i of the shell's setting entries belong
// together; the loops here and in the methods below depend on that.
SettingsDialog::SettingsDialog(HINSTANCE instance, HWND owner, KeyState& keys) {
  namespace texts = shell::texts;
  Create(instance, owner, shell::Tr(texts::SettingsCaption), layout::SettingsDialog, keys);
  // The controls in the table's order, which is the tab order, then the labels and the button.
  for (size_t i = 0; i < shell::SettingCount; ++i) {
    const shell::SettingText& t = shell::kSettings[i];
    // A number gets an edit, whose caption stands in a separate label, and any other setting a
    // tick box that carries its own caption.
    controls[i] = t.kind == shell::SettingKind::Number
                      ? BoundPastes(Child(L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                                          t.control, ControlId(i)))
                      : Child(L"BUTTON", Wide(shell::Tr(t.caption)), BS_AUTOCHECKBOX | WS_TABSTOP,
                              t.control, ControlId(i));
  }
  // A second loop, because the order of creation gives the tab order and the labels would
  // otherwise fall between the controls.
  for (size_t i = 0; i < shell::SettingCount; ++i) {
    const shell::SettingText& t = shell::kSettings[i];
    if (t.kind == shell::SettingKind::Number) {
      labels[i] = Child(L"STATIC", Wide(shell::Tr(t.caption)), SS_LEFT, t.label, LabelId(i));
    }
  }
  acceptButton = Child(L"BUTTON", Wide(shell::Tr(texts::AcceptCaption)), BS_PUSHBUTTON | WS_TABSTOP,
                       layout::AcceptButton, kAcceptId);
  const double s = static_cast<double>(WindowDpi(hwnd_)) / kBaseDpi;
  if (s != scale_) {
    scale_ = s;
    ApplyScale();
  }
}

void SettingsDialog::ShowSettings(const game::Settings& settings) {
  Show();
  const shell::SettingEntries shown = shell::ShownEntries(settings);
  for (size_t i = 0; i < shell::SettingCount; ++i) {
    if (shell::kSettings[i].kind == shell::SettingKind::Number) {
      ::SetWindowTextW(controls[i], Wide(shown[i].text).c_str());
    } else if (shown[i].ticked) {
      ::SendMessageW(controls[i], BM_SETCHECK, BST_CHECKED, 0);
    }
  }
}

// Edits also send WM_COMMAND, for each change of their text for example; only the button's click
// is taken.
bool SettingsDialog::Command(WORD id, WORD code) {
  if (id != kAcceptId || code != BN_CLICKED) {
    return false;
  }
  // Without a handler the click does nothing but still counts as handled.
  if (OnAccept) {
    shell::SettingEntries entries;
    for (size_t i = 0; i < shell::SettingCount; ++i) {
      if (shell::kSettings[i].kind == shell::SettingKind::Number) {
        const int n = ::GetWindowTextLengthW(controls[i]);
        // GetWindowTextW needs room for the closing null and returns the length without it. For
        // "12" n is 2, the buffer holds 3 characters, and the text is cut back to 2.
        std::wstring text(static_cast<size_t>(n) + 1, L'\0');
        text.resize(static_cast<size_t>(::GetWindowTextW(controls[i], text.data(), n + 1)));
        entries[i].text = Narrow(text);
      } else {
        entries[i].ticked = ::SendMessageW(controls[i], BM_GETCHECK, 0, 0) == BST_CHECKED;
      }
    }
    // The numbers go out as the text that was typed, without being checked here, and the dialog
    // stays open unless the handler hides it.
    OnAccept(entries);
  }
  return true;
}

// Defined with the main window; declared here because the registration needs their addresses.
LRESULT CALLBACK MainWindowProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK BoardProc(HWND, UINT, WPARAM, LPARAM);

void RegisterWindowClasses(HINSTANCE instance) {
  // Resource 1 is IDI_KVARIL. The large and small icons are loaded separately, each at the
  // system's size for it.
  HICON icon = static_cast<HICON>(
      ::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  HICON small = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                ::GetSystemMetrics(SM_CXSMICON),
                                                ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  // One structure serves all three classes in turn: a field that is not set again keeps its value
  // from the class before, so the order of the registrations matters.
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = icon;
  wc.hIconSm = small;
  // Windows takes a system color plus one in place of a brush handle.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpfnWndProc = SideWindowProc;
  wc.lpszClassName = kSideClass;
  ::RegisterClassExW(&wc);
  wc.lpfnWndProc = MainWindowProc;
  // The class names must stay the same as those in MainWindow's constructor, which creates its
  // windows by them.
  wc.lpszClassName = L"KvarilMainWindow";
  ::RegisterClassExW(&wc);
  wc.lpfnWndProc = BoardProc;
  wc.lpszClassName = L"KvarilBoard";
  // The board has no background brush, since its picture covers it all, and as a child window it
  // shows no icon.
  wc.hbrBackground = nullptr;
  wc.hIcon = nullptr;
  wc.hIconSm = nullptr;
  ::RegisterClassExW(&wc);
}

}  // namespace win32
