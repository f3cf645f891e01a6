// The state of Escape, Shift and Control as the key events tell it, for a handler that holds
// the thread (the closed-line display), on every Qt platform alike.
//
// While a watch is open, user input that reaches the program's windows, and the requests to
// close them, are held back and delivered in their order once the watch ends; only the state
// of the three keys is taken from it, and the events of the keys that steered it are not
// delivered. The reads answer
// from a snapshot that each pass (and the end of a modal box opened meanwhile) renews from the
// events that have arrived: a key that went down and up again within one pass reads as down
// for the next snapshot and up for the one after, so no tap is lost, and keys typed as one
// chord read as down together. Outside a watch the reads give the state as it is now.
//
// A key held down repeats. On X11 every repeat comes as a release and a press with the same
// time stamp, and Qt marks only some of these pairs as repeats, depending on whether the press
// has arrived when the release is handled. A release of Escape, Shift or Control is therefore
// taken in only once the next key event is not the press of its pair, or once a short while
// has passed without one: a held key reads as down, however it repeats, until it is let go.
#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPointer>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qt {

class KeyboardState : public QObject {
 public:
  // A release waits that long (milliseconds) for the press of its repeat pair.
  static constexpr int kRepeatPairMs = 30;
  explicit KeyboardState(int repeatPairMs = kRepeatPairMs);
  ~KeyboardState() override;
  KeyboardState(const KeyboardState&) = delete;
  KeyboardState& operator=(const KeyboardState&) = delete;

  // Opens and closes a watch; watches nest, and input is delivered when the outermost ends.
  void BeginWatch();
  void EndWatch();
  // Whether the key of the virtual-key code (Escape, Shift, Control) is down.
  bool Down(int vk);
  // One pass of a waiting loop: delivers the events that have arrived (repaints, input to
  // hold back), then renews the snapshot. When none has arrived it waits for the next one,
  // or until the monotonic clock (os::MonotonicMilliseconds) reaches the deadline, if one is
  // given. It does not wait while a change that has arrived is still to be seen, and waits for
  // a release's pair only as long as that decision takes.
  void Pass(std::optional<int64_t> deadlineMs);
  // A modal box or menu opened during a watch has closed: the keys that changed while it was
  // open are taken in.
  void AfterModal();

 private:
  struct Key {
    bool live = false;  // as the last event of the key left it
    bool seen = false;  // the snapshot the reads answer from
    int queued = 0;     // its changes in pending_
    // A release not yet taken in: its time stamp, and when it arrived.
    std::optional<quint64> releaseStamp;
    std::chrono::steady_clock::time_point releaseArrived;
  };
  struct Change {
    size_t key;  // its place in keys_
    bool down;
  };

  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  // The key's place in keys_ by its virtual-key code or Qt's, if it is one of the three.
  static std::optional<size_t> KeyOfVirtual(int vk);
  static std::optional<size_t> KeyOfQt(int qtKey);
  void Snapshot();
  void Queue(size_t key, bool down);
  // Takes in the release that waits for the press of its pair: of that key, or of every key
  // whose wait is over.
  void TakeRelease(size_t key);
  void TakeExpiredReleases();
  // How long a pass may sleep, in milliseconds; none when only an event can end it.
  std::optional<int64_t> SleepMs(std::optional<int64_t> deadlineMs) const;
  // A change of the key as its events tell it.
  void Record(size_t key, bool down);

  // Escape, Shift and Control, in the order of the table of keys in the source.
  std::array<Key, 3> keys_;
  // The changes of all three keys that arrived during the watch and are not yet seen, in the
  // order they arrived.
  std::deque<Change> pending_;
  int depth_ = 0;
  std::chrono::milliseconds repeatPair_;
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
  QBasicTimer wake_;
};

}  // namespace qt
