#include "qt/key_state.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimerEvent>
#include <algorithm>
#include <climits>
#include <optional>

#include "os/system.h"
#include "shell/keys.h"
#include "shell/steering_keys.h"

namespace qt {

namespace {

// Input that a watch holds back: what the user gives through the keyboard, the mouse, a
// touch screen or a tablet, and the close box of a window. Other window-system events
// (exposure, resizing) go through.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

// Keys that change faster than the display reads them keep at most this many changes.
constexpr size_t kMaxPending = 192;

}  // namespace

KeyboardState::KeyboardState(int repeatPairMs) : repeatPair_(repeatPairMs) {
  QCoreApplication::instance()->installEventFilter(this);
}

KeyboardState::~KeyboardState() {
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeEventFilter(this);
  }
}

KeyboardState::Key* KeyboardState::KeyOfVirtual(int vk) {
  switch (vk) {
    case shell::KeyEscape:
      return &escape_;
    case shell::KeyShift:
      return &shift_;
    case shell::KeyControl:
      return &control_;
    default:
      return nullptr;
  }
}

KeyboardState::Key* KeyboardState::KeyOfQt(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Escape:
      return &escape_;
    case Qt::Key_Shift:
      return &shift_;
    case Qt::Key_Control:
      return &control_;
    default:
      return nullptr;
  }
}

void KeyboardState::BeginWatch() {
  if (depth_++ > 0) {
    return;
  }
  // Shift and Control may have gone down while another program had the keyboard; the
  // platform knows their state. Escape is known from its events.
  const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
  shift_.live = mods.testFlag(Qt::ShiftModifier);
  control_.live = mods.testFlag(Qt::ControlModifier);
  pending_.clear();
  for (Key* k : {&escape_, &shift_, &control_}) {
    k->queued = 0;
    k->seen = k->live;
  }
  TakeExpiredReleases();
}

void KeyboardState::EndWatch() {
  if (depth_ == 0 || --depth_ > 0) {
    return;
  }
  pending_.clear();
  for (Key* k : {&escape_, &shift_, &control_}) {
    k->queued = 0;
  }
  auto held = std::move(held_);
  held_.clear();
  // The keys that steered the watch have done their work and are not delivered.
  shell::SteeringEvents rule;
  std::vector<std::optional<size_t>> ruled(held.size());
  for (size_t i = 0; i < held.size(); ++i) {
    const QEvent* event = held[i].second.get();
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
      continue;
    }
    const int qtKey = static_cast<const QKeyEvent*>(event)->key();
    const int key = qtKey == Qt::Key_Escape    ? shell::KeyEscape
                    : qtKey == Qt::Key_Shift   ? shell::KeyShift
                    : qtKey == Qt::Key_Control ? shell::KeyControl
                                               : 0;
    if (key != 0) {
      ruled[i] = rule.Add({key, event->type() == QEvent::KeyPress});
    }
  }
  for (size_t i = 0; i < held.size(); ++i) {
    auto& [receiver, event] = held[i];
    if (receiver != nullptr && !(ruled[i] && rule.Steered(*ruled[i]))) {
      QCoreApplication::postEvent(receiver, event.release());
    }
  }
}

void KeyboardState::AfterModal() {
  if (depth_ > 0) {
    Snapshot();
  }
}

bool KeyboardState::Down(int vk) {
  Key* k = KeyOfVirtual(vk);
  if (k == nullptr) {
    return false;
  }
  if (depth_ > 0) {
    return k->seen;
  }
  if (k == &shift_) {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
  }
  if (k == &control_) {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
  }
  TakeExpiredReleases();
  return k->live;
}

std::optional<int64_t> KeyboardState::SleepMs(std::optional<int64_t> deadlineMs) const {
  std::optional<int64_t> sleep;
  const auto bound = [&sleep](int64_t ms) {
    sleep = std::max<int64_t>(0, sleep ? std::min(*sleep, ms) : ms);
  };
  if (!pending_.empty()) {
    bound(0);  // a change is still to be seen: the next snapshot takes it
  }
  if (deadlineMs) {
    bound(*deadlineMs - os::MonotonicMilliseconds());
  }
  const auto now = std::chrono::steady_clock::now();
  for (const Key* k : {&escape_, &shift_, &control_}) {
    if (k->releaseStamp) {
      bound(std::chrono::ceil<std::chrono::milliseconds>(k->releaseArrived + repeatPair_ - now)
                .count());
    }
  }
  return sleep;
}

void KeyboardState::Pass(std::optional<int64_t> deadlineMs) {
  const std::optional<int64_t> sleep = SleepMs(deadlineMs);
  if (sleep && *sleep == 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  } else {
    // The timer bounds the wait; any event that arrives earlier ends it at once.
    if (sleep) {
      wake_.start(static_cast<int>(std::min<int64_t>(*sleep, INT_MAX)), Qt::PreciseTimer, this);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wake_.stop();
  }
  Snapshot();
}

void KeyboardState::Queue(Key& key, bool down) {
  if (pending_.size() < kMaxPending) {
    pending_.push_back({&key, down});
    ++key.queued;
  }
}

void KeyboardState::Record(Key& key, bool down) {
  if (key.live == down) {
    return;
  }
  key.live = down;
  // Changes that reach a modal box opened during the watch count too.
  if (depth_ > 0) {
    Queue(key, down);
  }
}

void KeyboardState::TakeRelease(Key& key) {
  if (key.releaseStamp) {
    key.releaseStamp.reset();
    Record(key, false);
  }
}

void KeyboardState::TakeExpiredReleases() {
  const auto now = std::chrono::steady_clock::now();
  for (Key* k : {&escape_, &shift_, &control_}) {
    if (k->releaseStamp && now - k->releaseArrived >= repeatPair_) {
      TakeRelease(*k);
    }
  }
}

void KeyboardState::Snapshot() {
  TakeExpiredReleases();
  // The changes are taken in their order across the keys, at most one per key and snapshot, so
  // that a tap reads as down once and then as up, and the keys of a chord read as down together
  // however its events fall between two passes.
  bool changed[3] = {false, false, false};
  Key* const keys[3] = {&escape_, &shift_, &control_};
  const auto slot = [&](const Key* k) { return k == &escape_ ? 0 : (k == &shift_ ? 1 : 2); };
  while (!pending_.empty()) {
    const Change c = pending_.front();
    if (changed[slot(c.key)] && c.down != c.key->seen) {
      break;  // a second change of this key waits for the next snapshot
    }
    pending_.pop_front();
    --c.key->queued;
    if (c.down != c.key->seen) {
      c.key->seen = c.down;
      changed[slot(c.key)] = true;
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (!changed[i] && keys[i]->queued == 0) {
      keys[i]->seen = keys[i]->live;
    }
  }
}

void KeyboardState::timerEvent(QTimerEvent* event) {
  if (event->timerId() != wake_.timerId()) {
    QObject::timerEvent(event);
  }
}

bool KeyboardState::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::ApplicationDeactivate) {
    // Keys released while another program has the keyboard send us nothing.
    for (Key* k : {&escape_, &shift_, &control_}) {
      k->releaseStamp.reset();
      if (k->live && depth_ > 0) {
        Queue(*k, false);
      }
      k->live = false;
    }
    return false;
  }
  // Input to a window of the program during a watch is held back, unless a modal box or a
  // pop-up menu opened meanwhile, which takes its input as usual.
  const bool hold = depth_ > 0 && watched->isWindowType() && IsUserInput(type) &&
                    QApplication::activeModalWidget() == nullptr &&
                    QApplication::activePopupWidget() == nullptr;
  if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWindowType()) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    Key* k = KeyOfQt(key->key());
    // The press of a waiting release's pair: a repeat, and the key stayed down. Any other key
    // event tells that the waiting releases were real, and they are taken in first, in their
    // order.
    bool repeat = key->isAutoRepeat();
    if (k != nullptr && k->releaseStamp && type == QEvent::KeyPress &&
        key->timestamp() == *k->releaseStamp) {
      k->releaseStamp.reset();
      repeat = true;
    }
    for (Key* waiting : {&escape_, &shift_, &control_}) {
      TakeRelease(*waiting);
    }
    if (!repeat) {
      // The modifiers of every other key's event tell Shift and Control too: a virtual
      // keyboard may set them without a key event of their own.
      const Qt::KeyboardModifiers mods = key->modifiers();
      if (k != &shift_) {
        Record(shift_, mods.testFlag(Qt::ShiftModifier));
      }
      if (k != &control_) {
        Record(control_, mods.testFlag(Qt::ControlModifier));
      }
      if (k != nullptr && type == QEvent::KeyRelease && k->live) {
        k->releaseStamp = key->timestamp();
        k->releaseArrived = std::chrono::steady_clock::now();
      } else if (k != nullptr) {
        Record(*k, type == QEvent::KeyPress);
      }
    }
  }
  if (hold) {
    held_.emplace_back(watched, std::unique_ptr<QEvent>(event->clone()));
    return true;
  }
  return false;
}

}  // namespace qt
