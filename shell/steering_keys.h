// The keys that steer the closed-line display: their state as a front end that reads the
// keyboard in passes last read it during a key watch, and which of the key events given during
// the watch steered it, so that the front end does not deliver them when the watch ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/keys.h"

namespace shell {

class SteeringKeys {
 public:
  // A reading of the keys. A watch begins with the keys as they are down now (a press from
  // before it does not count); each pass then reads every key as down when it is down now or
  // went down since the reading before.
  void Set(bool escape, bool shift, bool control) {
    escape_ = escape;
    shift_ = shift;
    control_ = control;
  }
  // Escape, Shift or Control as last read; any other key is not down.
  bool Down(int key) const {
    switch (key) {
      case KeyEscape:
        return escape_;
      case KeyShift:
        return shift_;
      case KeyControl:
        return control_;
      default:
        return false;
    }
  }

 private:
  bool escape_ = false;
  bool shift_ = false;
  bool control_ = false;
};

// One key event given during a watch: the program's key code, and whether it went down.
struct KeyEvent {
  int key = 0;
  bool press = false;
};

// One reading of a key in a pass: whether it is down now, and whether it went down since the
// reading before.
struct KeyReading {
  bool down = false;
  bool pressed = false;
};

// The events that steered a watch. Every event of Escape and Control steered it. An event of
// Shift steered it when Escape went down during the hold of Shift it belongs to (Shift held
// for Shift+Escape); every other event of Shift is the user's, as is every other key's.
//
// A hold of Shift begins with a press of it while it is up, as the watch's events tell (it is
// up at the watch's start whatever the keyboard says: a hold from before the watch never
// steers), and takes every later event of Shift, its repeated presses and its release
// included, up to the next press that begins a hold. Escape's press steers the hold in which
// Shift is down at that moment.
class SteeringEvents {
 public:
  // Takes the next key event of the watch, in the order given, and returns its index.
  size_t Add(KeyEvent event);
  // Whether the event of that index steered the watch, as the events taken by now tell (an
  // event of Shift may turn out to steer once Escape's press comes later in its hold).
  bool Steered(size_t index) const;
  // For a front end that meets the events of the watch again only one at a time, in their
  // order, as it delivers them (and does not know all of them in one list): takes the next of
  // them and tells whether it steered, as the events taken with Add tell. A press marked as a
  // repeat by the system (the key was down before it) never begins a hold.
  bool SteeredWhenDelivered(KeyEvent event, bool repeat);
  // For a front end that reads the keys in passes and does not see their events: the watch
  // begins with these keys down, and each reading adds the changes since the one before as
  // events, in the order that a reading cannot tell otherwise: the releases of keys that were
  // down, then the presses (Shift before Control before Escape, so that Shift and Escape read
  // down together are Shift+Escape), then the releases of the keys that went down and up again
  // between the two readings. The answer tells whether such a key, read as down now, is up
  // already: then the next reading is due at once.
  void BeginReadings(bool escape, bool shift, bool control);
  bool AddReading(KeyReading escape, KeyReading shift, KeyReading control);
  // Forgets every event, for the next watch.
  void Clear();

 private:
  // The hold of Shift that a press of it, or any other event of it, belongs to; 0 for the
  // events before the watch's first hold.
  struct Holds {
    int32_t current = 0;
    bool down = false;
    int32_t Take(bool press, bool repeat);
  };
  bool HoldSteered(int32_t hold) const;

  struct Taken {
    int key;
    int32_t hold;  // of Shift's events
  };
  std::vector<Taken> events_;
  Holds holds_;
  std::vector<bool> holdSteered_;  // per hold, from 0
  Holds delivered_;
  bool read_[3] = {false, false, false};  // Escape, Shift, Control down at the last reading
};

}  // namespace shell
