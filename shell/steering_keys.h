// The keys that steer the closed-line display, as a front end that reads the keyboard in
// passes last read them during a key watch.
#pragma once

#include "shell/keys.h"

namespace shell {

class SteeringKeys {
 public:
  // A watch begins with the keys as they are down now: a press from before it does not count.
  void Begin(bool escape, bool shift, bool control) {
    Set(escape, shift, control);
    shiftEscape_ = false;
  }
  // A reading of the pass: each key down now or pressed since the reading before.
  void Take(bool escape, bool shift, bool control) {
    Set(escape, shift, control);
    if (escape && shift) {
      shiftEscape_ = true;
    }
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
  // Whether Shift and Escape were read down together in this watch: then Shift steered it.
  bool ShiftEscape() const { return shiftEscape_; }

 private:
  void Set(bool escape, bool shift, bool control) {
    escape_ = escape;
    shift_ = shift;
    control_ = control;
  }

  bool escape_ = false;
  bool shift_ = false;
  bool control_ = false;
  bool shiftEscape_ = false;
};

}  // namespace shell
