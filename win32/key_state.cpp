#include "win32/key_state.h"

#include "shell/keys.h"

namespace win32 {

namespace {

// The longest wait of one pass, in milliseconds.
constexpr DWORD kPassMs = 5;

KeyState* g_hooked = nullptr;

// Down now, or pressed since the last reading of that code.
bool Read(int vk) {
  return (static_cast<unsigned short>(::GetAsyncKeyState(vk)) & 0x8001U) != 0;
}

bool IsKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
         message == WM_SYSKEYUP;
}

}  // namespace

KeyState::KeyState() {
  g_hooked = this;
  hook_ = ::SetWindowsHookExW(WH_GETMESSAGE, &KeyState::GetMessageHook, nullptr,
                              ::GetCurrentThreadId());
  filterHook_ = ::SetWindowsHookExW(WH_MSGFILTER, &KeyState::MessageFilterHook, nullptr,
                                    ::GetCurrentThreadId());
}

KeyState::~KeyState() {
  if (hook_ != nullptr) {
    ::UnhookWindowsHookEx(hook_);
  }
  if (filterHook_ != nullptr) {
    ::UnhookWindowsHookEx(filterHook_);
  }
  g_hooked = nullptr;
}

void KeyState::Read() {
  // The generic Shift and Control codes lack the "pressed since" bit on some systems; the
  // left and right codes have it.
  const bool escape = win32::Read(VK_ESCAPE);
  const bool lshift = win32::Read(VK_LSHIFT);
  const bool rshift = win32::Read(VK_RSHIFT);
  const bool lcontrol = win32::Read(VK_LCONTROL);
  const bool rcontrol = win32::Read(VK_RCONTROL);
  keys_.Take(escape, lshift || rshift, lcontrol || rcontrol);
}

void KeyState::BeginWatch() {
  if (depth_++ > 0) {
    return;
  }
  // Forget presses from before the watch: read once, then take what is down now.
  Read();
  keys_.Begin((::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0,
              (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0,
              (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0);
  dropping_ = false;
}

void KeyState::EndWatch() {
  if (depth_ == 0 || --depth_ > 0) {
    return;
  }
  // Every key event up to now is in the queue with its time: those of the steering keys are
  // dropped as they come out.
  ::GetAsyncKeyState(VK_ESCAPE);
  dropUntil_ = ::GetTickCount();
  dropShift_ = keys_.ShiftEscape();
  dropping_ = true;
  const std::vector<HWND> closes = std::move(closes_);
  closes_.clear();
  for (HWND w : closes) {
    if (::IsWindow(w)) {
      ::PostMessageW(w, WM_CLOSE, 0, 0);
    }
  }
}

bool KeyState::Down(int key) {
  if (depth_ > 0) {
    return keys_.Down(key);
  }
  return key > 0 && key < 256 && (::GetAsyncKeyState(key) & 0x8000) != 0;
}

void KeyState::Pass() {
  ::MsgWaitForMultipleObjectsEx(0, nullptr, kPassMs, QS_PAINT, 0);
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) {
    ::DispatchMessageW(&msg);
  }
  Read();
}

void KeyState::AfterModal() {
  if (depth_ > 0) {
    Read();
  }
}

void KeyState::HoldClose(HWND window) {
  for (HWND w : closes_) {
    if (w == window) {
      return;
    }
  }
  closes_.push_back(window);
}

bool KeyState::Drops(const MSG& msg) {
  if (!dropping_ || !IsKeyMessage(msg.message)) {
    return false;
  }
  if (static_cast<LONG>(msg.time - dropUntil_) > 0) {
    dropping_ = false;  // the first key given after the watch: everything older is gone
    return false;
  }
  switch (msg.wParam) {
    case VK_ESCAPE:
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
      return true;
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
      return dropShift_;
    default:
      return false;
  }
}

LRESULT CALLBACK KeyState::GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && wParam == PM_REMOVE && g_hooked != nullptr) {
    MSG* msg = reinterpret_cast<MSG*>(lParam);
    if (g_hooked->Drops(*msg)) {
      msg->message = WM_NULL;
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK KeyState::MessageFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  // The loops of menus and modal boxes look at a message before they take it out of the queue
  // and ask this hook first: a steering key's message is then taken out unseen.
  if (code >= 0 && g_hooked != nullptr && g_hooked->Drops(*reinterpret_cast<MSG*>(lParam))) {
    return TRUE;
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace win32
