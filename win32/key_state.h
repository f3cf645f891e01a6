// The state of Escape, Shift and Control for a handler that holds the thread (the closed-line
// display).
//
// While a watch is open, only paint messages are handled: input to the program's windows stays
// in the thread's queue and is handled in its order once the watch ends, and a request to close
// one of its windows waits for the end and is made again then. The keys are read from the
// system's asynchronous key state, the left and right Shift and Control keys each by its own
// code, with the "pressed since the last reading" bit, so that a tap between two passes still
// reads as down once. A pass sleeps until a key message arrives in the queue (it stays there),
// a paint is due or the deadline comes; while another program has the keyboard, whose key
// messages never reach this queue, it reads the keys every few milliseconds instead.
// The readings tell shell::SteeringEvents which key events steered the watch; their key messages
// are dropped when they come out of the queue, in any message loop, a modal box's or a menu's
// included, so that none reaches a window, and the other messages keep their order.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "shell/steering_keys.h"
#include "win32/system_header.h"

namespace win32 {

class KeyState {
 public:
  KeyState();
  ~KeyState();
  KeyState(const KeyState&) = delete;
  KeyState& operator=(const KeyState&) = delete;

  // Watches nest; the queued input is handled when the outermost ends.
  void BeginWatch();
  void EndWatch();
  bool Watching() const { return depth_ > 0; }
  // Whether Escape, Shift or Control is down: inside a watch as the last pass read it,
  // outside as it is now.
  bool Down(int key);
  // One pass of a waiting loop: paints what needs painting, then reads the keys. It waits
  // first, for a key message, a paint request or the deadline on the monotonic clock
  // (os::MonotonicMilliseconds), unless a key read as down is up already and the next reading
  // is due at once.
  void Pass(std::optional<int64_t> deadlineMs);
  // A modal box or menu opened during a watch has closed: the keys are read again.
  void AfterModal();
  // A window of the program was asked to close during a watch: the request is made again when
  // the watch ends.
  void HoldClose(HWND window);

 private:
  static LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK MessageFilterHook(int code, WPARAM wParam, LPARAM lParam);
  void Read();
  bool Drops(const MSG& msg);

  int depth_ = 0;
  shell::SteeringKeys keys_;
  // Whether a key read as pressed since the reading before was up again at the last one.
  bool readingDue_ = false;
  shell::SteeringEvents steering_;
  bool dropping_ = false;
  DWORD dropUntil_ = 0;
  std::vector<HWND> closes_;
  HHOOK hook_ = nullptr;
  HHOOK filterHook_ = nullptr;
};

}  // namespace win32
