/*
 * Numbers the holds of Shift and remembers which of them Escape's press marked. Add stores only
 * the hold's number with an event, so Steered can change its answer for Shift when Escape comes
 * later. SteeredWhenDelivered numbers the holds afresh in delivered_ and looks them up in the same
 * marks, so deliveries must repeat the order of Add.
 */
#include "shell/steering_keys.h"

namespace shell {

int32_t SteeringEvents::Holds::Take(bool press, bool repeat) {
  // Press, second press and release give 1, 1, 1; the next press gives 2. A repeat while up sets
  // down but keeps the old number.
  if (press && !repeat && !down) {
    ++current;
  }
  down = press;
  return current;
}

size_t SteeringEvents::Add(KeyEvent event) {
  int32_t hold = 0;
  if (event.key == KeyShift) {
    hold = holds_.Take(event.press, false);
  } else if (event.key == KeyEscape && event.press && holds_.down) {
    // Grows only when Escape marks a hold: with current 2 and an empty list, slots 0 to 2 appear
    // and slot 2 is set. HoldSteered therefore checks the size.
    if (holdSteered_.size() <= static_cast<size_t>(holds_.current)) {
      holdSteered_.resize(static_cast<size_t>(holds_.current) + 1, false);
    }
    holdSteered_[static_cast<size_t>(holds_.current)] = true;
  }
  events_.push_back({event.key, hold});
  return events_.size() - 1;
}

bool SteeringEvents::HoldSteered(int32_t hold) const {
  return hold > 0 && static_cast<size_t>(hold) < holdSteered_.size() &&
         holdSteered_[static_cast<size_t>(hold)];
}

bool SteeringEvents::Steered(size_t index) const {
  if (index >= events_.size()) {
    return false;
  }
  const Taken& e = events_[index];
  switch (e.key) {
    case KeyEscape:
    case KeyControl:
      return true;
    case KeyShift:
      return HoldSteered(e.hold);
    default:
      return false;
  }
}

bool SteeringEvents::SteeredWhenDelivered(KeyEvent event, bool repeat) {
  switch (event.key) {
    case KeyEscape:
    case KeyControl:
      return true;
    case KeyShift:
      return HoldSteered(delivered_.Take(event.press, repeat));
    default:
      return false;
  }
}

void SteeringEvents::BeginReadings(bool escape, bool shift, bool control) {
  read_[0] = escape;
  read_[1] = shift;
  read_[2] = control;
}

bool SteeringEvents::AddReading(KeyReading escape, KeyReading shift, KeyReading control) {
  constexpr int kKeys[3] = {KeyEscape, KeyShift, KeyControl};
  const KeyReading now[3] = {escape, shift, control};
  for (int i = 0; i < 3; ++i) {
    if (read_[i] && !now[i].down) {
      Add({kKeys[i], false});
    }
  }
  for (const int i : {1, 2, 0}) {
    if (!read_[i] && (now[i].down || now[i].pressed)) {
      Add({kKeys[i], true});
    }
  }
  bool due = false;
  // Shift goes up last: Shift and Escape both tapped between two readings give Shift down, Escape
  // down, Escape up, Shift up, all in one steered hold.
  for (const int i : {0, 2, 1}) {
    if (!read_[i] && now[i].pressed && !now[i].down) {
      Add({kKeys[i], false});
      due = true;
    }
  }
  for (int i = 0; i < 3; ++i) {
    read_[i] = now[i].down;
  }
  return due;
}

void SteeringEvents::Clear() {
  events_.clear();
  holds_ = Holds{};
  holdSteered_.clear();
  delivered_ = Holds{};
  BeginReadings(false, false, false);
}

}  // namespace shell
