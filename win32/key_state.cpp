#include "win32/key_state.h"

#include <algorithm>

#include "os/system.h"
#include "shell/keys.h"

namespace win32 {

namespace {

// The longest wait of one pass while another program has the keyboard, in milliseconds.
constexpr DWORD kPassMs = 5;

KeyState* g_hooked = nullptr;

// A reading of a key's code: down now, and pressed since the last reading of that code.
shell::KeyReading Read(int vk) {
  const auto state = static_cast<unsigned short>(::GetAsyncKeyState(vk));
  return {(state & 0x8000U) != 0, (state & 0x0001U) != 0};
}

shell::KeyReading Either(shell::KeyReading a, shell::KeyReading b) {
  return {a.down || b.down, a.pressed || b.pressed};
}

// Whether a window of this thread has the keyboard: then every key message comes to its queue.
bool OwnsKeyboard() {
  HWND foreground = ::GetForegroundWindow();
  return foreground != nullptr &&
         ::GetWindowThreadProcessId(foreground, nullptr) == ::GetCurrentThreadId();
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
  const shell::KeyReading escape = win32::Read(VK_ESCAPE);
  const shell::KeyReading shift = Either(win32::Read(VK_LSHIFT), win32::Read(VK_RSHIFT));
  const shell::KeyReading control = Either(win32::Read(VK_LCONTROL), win32::Read(VK_RCONTROL));
  keys_.Set(escape.down || escape.pressed, shift.down || shift.pressed,
            control.down || control.pressed);
  readingDue_ = steering_.AddReading(escape, shift, control);
}

void KeyState::BeginWatch() {
  if (depth_++ > 0) {
    return;
  }
  // Forget presses from before the watch: read once, then take what is down now.
  Read();
  const bool escape = (::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
  const bool shift = (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool control = (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
  keys_.Set(escape, shift, control);
  steering_.Clear();
  steering_.BeginReadings(escape, shift, control);
  readingDue_ = false;
  dropping_ = false;
}

void KeyState::EndWatch() {
  if (depth_ == 0 || --depth_ > 0) {
    return;
  }
  // Every key event up to now is in the queue with its time: those that steered the watch are
  // dropped as they come out.
  ::GetAsyncKeyState(VK_ESCAPE);
  dropUntil_ = ::GetTickCount();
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

void KeyState::Pass(std::optional<int64_t> deadlineMs) {
  DWORD wait = INFINITE;
  if (readingDue_) {
    wait = 0;
  } else if (!OwnsKeyboard()) {
    wait = kPassMs;
  }
  if (deadlineMs) {
    const int64_t left = std::max<int64_t>(0, *deadlineMs - os::MonotonicMilliseconds());
    wait = static_cast<DWORD>(std::min<int64_t>(left, wait == INFINITE ? INFINITE - 1 : wait));
  }
  // Without MWMO_INPUTAVAILABLE the wait ends only for key messages that arrived since the
  // queue's news were last taken, not for those it holds back already. A message sent by
  // another thread ends it too: the loss of the keyboard comes so.
  ::MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_PAINT | QS_KEY | QS_SENDMESSAGE, 0);
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) {
    ::DispatchMessageW(&msg);
  }
  // The news of key messages are taken before the reading: one that arrives after it ends the
  // next wait at once.
  ::GetQueueStatus(QS_KEY);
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
  int key = 0;
  switch (msg.wParam) {
    case VK_ESCAPE:
      key = shell::KeyEscape;
      break;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
      key = shell::KeyControl;
      break;
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
      key = shell::KeyShift;
      break;
    default:
      return false;
  }
  const bool press = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  // Bit 30 of a key-down message: the key was down before it, a repeat.
  const bool repeat = press && (static_cast<unsigned long long>(msg.lParam) & (1ULL << 30)) != 0;
  return steering_.SteeredWhenDelivered({key, press}, repeat);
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
