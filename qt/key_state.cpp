#include "qt/key_state.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimerEvent>
#include <algorithm>
#include <array>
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

// The three keys in the order of KeyboardState::keys_: the shell's virtual-key code, Qt's key,
// and the modifier that tells whether the key is down (none for Escape, which is known from its
// events only).
struct WatchedKey {
  int vk;
  int qtKey;
  Qt::KeyboardModifier modifier;
};
constexpr std::array<WatchedKey, 3> kWatchedKeys = {{
    {shell::KeyEscape, Qt::Key_Escape, Qt::NoModifier},
    {shell::KeyShift, Qt::Key_Shift, Qt::ShiftModifier},
    {shell::KeyControl, Qt::Key_Control, Qt::ControlModifier},
}};

}  // namespace

KeyboardState::KeyboardState(int repeatPairMs) : repeatPair_(repeatPairMs) {
  static_assert(std::tuple_size_v<decltype(keys_)> == kWatchedKeys.size());
  QCoreApplication::instance()->installEventFilter(this);
}

KeyboardState::~KeyboardState() {
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeEventFilter(this);
  }
}

std::optional<size_t> KeyboardState::KeyOfVirtual(int vk) {
  for (size_t i = 0; i < kWatchedKeys.size(); ++i) {
    if (kWatchedKeys[i].vk == vk) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<size_t> KeyboardState::KeyOfQt(int qtKey) {
  for (size_t i = 0; i < kWatchedKeys.size(); ++i) {
    if (kWatchedKeys[i].qtKey == qtKey) {
      return i;
    }
  }
  return std::nullopt;
}

void KeyboardState::BeginWatch() {
  if (depth_++ > 0) {
    return;
  }
  // Shift and Control may have gone down while another program had the keyboard; the
  // platform knows their state. Escape is known from its events.
  const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
  pending_.clear();
  for (size_t i = 0; i < keys_.size(); ++i) {
    Key& k = keys_[i];
    if (kWatchedKeys[i].modifier != Qt::NoModifier) {
      k.live = mods.testFlag(kWatchedKeys[i].modifier);
    }
    k.queued = 0;
    k.seen = k.live;
  }
  TakeExpiredReleases();
}

void KeyboardState::EndWatch() {
  if (depth_ == 0 || --depth_ > 0) {
    return;
  }
  pending_.clear();
  for (Key& k : keys_) {
    k.queued = 0;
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
    const std::optional<size_t> key = KeyOfQt(static_cast<const QKeyEvent*>(event)->key());
    if (key) {
      ruled[i] = rule.Add({kWatchedKeys[*key].vk, event->type() == QEvent::KeyPress});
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
  const std::optional<size_t> k = KeyOfVirtual(vk);
  if (!k) {
    return false;
  }
  if (depth_ > 0) {
    return keys_[*k].seen;
  }
  if (kWatchedKeys[*k].modifier != Qt::NoModifier) {
    return QGuiApplication::queryKeyboardModifiers().testFlag(kWatchedKeys[*k].modifier);
  }
  TakeExpiredReleases();
  return keys_[*k].live;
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
  for (const Key& k : keys_) {
    if (k.releaseStamp) {
      bound(std::chrono::ceil<std::chrono::milliseconds>(k.releaseArrived + repeatPair_ - now)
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

void KeyboardState::Queue(size_t key, bool down) {
  if (pending_.size() < kMaxPending) {
    pending_.push_back({key, down});
    ++keys_[key].queued;
  }
}

void KeyboardState::Record(size_t key, bool down) {
  if (keys_[key].live == down) {
    return;
  }
  keys_[key].live = down;
  // Changes that reach a modal box opened during the watch count too.
  if (depth_ > 0) {
    Queue(key, down);
  }
}

void KeyboardState::TakeRelease(size_t key) {
  if (keys_[key].releaseStamp) {
    keys_[key].releaseStamp.reset();
    Record(key, false);
  }
}

void KeyboardState::TakeExpiredReleases() {
  const auto now = std::chrono::steady_clock::now();
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i].releaseStamp && now - keys_[i].releaseArrived >= repeatPair_) {
      TakeRelease(i);
    }
  }
}

void KeyboardState::Snapshot() {
  TakeExpiredReleases();
  // The changes are taken in their order across the keys, at most one per key and snapshot, so
  // that a tap reads as down once and then as up, and the keys of a chord read as down together
  // however its events fall between two passes.
  std::array<bool, kWatchedKeys.size()> changed{};
  while (!pending_.empty()) {
    const Change c = pending_.front();
    Key& k = keys_[c.key];
    if (changed[c.key] && c.down != k.seen) {
      break;  // a second change of this key waits for the next snapshot
    }
    pending_.pop_front();
    --k.queued;
    if (c.down != k.seen) {
      k.seen = c.down;
      changed[c.key] = true;
    }
  }
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (!changed[i] && keys_[i].queued == 0) {
      keys_[i].seen = keys_[i].live;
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
    for (size_t i = 0; i < keys_.size(); ++i) {
      keys_[i].releaseStamp.reset();
      if (keys_[i].live && depth_ > 0) {
        Queue(i, false);
      }
      keys_[i].live = false;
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
    const std::optional<size_t> k = KeyOfQt(key->key());
    // The press of a waiting release's pair: a repeat, and the key stayed down. Any other key
    // event tells that the waiting releases were real, and they are taken in first, in their
    // order.
    bool repeat = key->isAutoRepeat();
    if (k && keys_[*k].releaseStamp && type == QEvent::KeyPress &&
        key->timestamp() == *keys_[*k].releaseStamp) {
      keys_[*k].releaseStamp.reset();
      repeat = true;
    }
    for (size_t i = 0; i < keys_.size(); ++i) {
      TakeRelease(i);
    }
    if (!repeat) {
      // The modifiers of every other key's event tell Shift and Control too: a virtual
      // keyboard may set them without a key event of their own.
      const Qt::KeyboardModifiers mods = key->modifiers();
      for (size_t i = 0; i < keys_.size(); ++i) {
        if (kWatchedKeys[i].modifier != Qt::NoModifier && k != i) {
          Record(i, mods.testFlag(kWatchedKeys[i].modifier));
        }
      }
      if (k && type == QEvent::KeyRelease && keys_[*k].live) {
        keys_[*k].releaseStamp = key->timestamp();
        keys_[*k].releaseArrived = std::chrono::steady_clock::now();
      } else if (k) {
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
