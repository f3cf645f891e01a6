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
#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPointer>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace qt {

class KeyboardState : public QObject {
 public:
  KeyboardState();
  ~KeyboardState() override;
  KeyboardState(const KeyboardState&) = delete;
  KeyboardState& operator=(const KeyboardState&) = delete;

  // Opens and closes a watch; watches nest, and input is delivered when the outermost ends.
  void BeginWatch();
  void EndWatch();
  // Whether the key of the virtual-key code (Escape, Shift, Control) is down.
  bool Down(int vk);
  // One pass of a waiting loop: delivers the events that have arrived (repaints, input to
  // hold back), waiting for the next one at most a few milliseconds, then renews the
  // snapshot.
  void Pass();
  // A modal box or menu opened during a watch has closed: the keys that changed while it was
  // open are taken in.
  void AfterModal();
  bool Watching() const { return depth_ > 0; }

 private:
  struct Key {
    bool live = false;  // as the last event of the key left it
    bool seen = false;  // the snapshot the reads answer from
    int queued = 0;     // its changes in pending_
  };
  struct Change {
    Key* key;
    bool down;
  };

  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  Key* KeyOfVirtual(int vk);
  Key* KeyOfQt(int qtKey);
  void Snapshot();
  void Queue(Key& key, bool down);

  Key escape_;
  Key shift_;
  Key control_;
  // The changes of all three keys that arrived during the watch and are not yet seen, in the
  // order they arrived.
  std::deque<Change> pending_;
  int depth_ = 0;
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
  QBasicTimer wake_;
};

}  // namespace qt
