/*
 * Checks which key events count as having steered a watch, and which stay the user's own. A rule
 * object is first fed the watch, either as single events or as readings taken in passes, and is
 * then asked about the events again, by index or in the order they are delivered. Escape and
 * Control steer by themselves, while a hold of Shift steers only if Escape goes down within it.
 * That answer can depend on a later event, so the tests feed the whole watch before they ask. A
 * smaller test covers the plain record of which steering keys were last read as down.
 */
#include "shell/steering_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/keys.h"

namespace {

using shell::SteeringKeys;

// Set takes Escape, Shift and Control in that order. The second Set turns each of the three
// around, so a state left over from the first would show. F8 is asked while Escape and Control are
// down, to prove that a foreign key does not pick up their state.
TEST(SteeringKeys, AnswerAsLastReadAndOnlyForTheirOwnKeys) {
  SteeringKeys keys;
  keys.Set(false, true, false);
  EXPECT_FALSE(keys.Down(shell::KeyEscape));
  EXPECT_TRUE(keys.Down(shell::KeyShift));
  EXPECT_FALSE(keys.Down(shell::KeyControl));
  keys.Set(true, false, true);
  EXPECT_TRUE(keys.Down(shell::KeyEscape));
  EXPECT_FALSE(keys.Down(shell::KeyShift));
  EXPECT_TRUE(keys.Down(shell::KeyControl));
  EXPECT_FALSE(keys.Down(shell::KeyF8));
}

}  // namespace

namespace {

using shell::KeyEvent;
using shell::SteeringEvents;

constexpr KeyEvent Down(int key) {
  return {key, true};
}
constexpr KeyEvent Up(int key) {
  return {key, false};
}
constexpr int Esc = shell::KeyEscape;
constexpr int Shift = shell::KeyShift;
constexpr int Ctrl = shell::KeyControl;
constexpr int F1 = shell::KeyF1;

// The two lists run in parallel: steered[i] is the expected answer for events[i]. They must have
// the same length, because the test compares whole vectors.
struct SteeringCase {
  const char* what;
  std::vector<KeyEvent> events;
  std::vector<bool> steered;
};

// In the last case Shift goes down at index 0 and Escape only at index 3, yet index 0 is expected
// to be true: Escape's press reaches back to the start of the hold. The F1 events at 1 and 2 stay
// false although they lie inside it.
const SteeringCase kSteeringCases[] = {
    {"Escape and Control steer; a Shift hold steers only when Escape went down in it",
     {Down(Shift), Up(Shift), Down(Ctrl), Up(Ctrl), Down(Shift), Down(Esc), Up(Esc), Up(Shift),
      Down(F1)},
     {false, false, true, true, true, true, true, true, false}},
    {"Escape before the hold of Shift does not make it steer",
     {Down(Esc), Up(Esc), Down(Shift), Up(Shift)},
     {true, true, false, false}},
    {"Escape after the release of Shift does not make it steer",
     {Down(Shift), Up(Shift), Down(Esc), Up(Esc)},
     {false, false, true, true}},
    {"the repeated presses of a hold belong to it",
     {Down(Shift), Down(Shift), Down(Esc), Down(Shift), Up(Esc), Up(Shift)},
     {true, true, true, true, true, true}},
    {"a hold after the steering one is the user's again",
     {Down(Shift), Down(Esc), Up(Esc), Up(Shift), Down(Shift), Up(Shift), Down(F1), Up(F1)},
     {true, true, true, true, false, false, false, false}},
    {"a hold of Shift from before the watch never steers",
     {Down(Esc), Up(Esc), Up(Shift), Down(Shift), Up(Shift)},
     {true, true, false, false, false}},
    {"other keys between the press of Shift and Escape's keep the hold",
     {Down(Shift), Down(F1), Up(F1), Down(Esc), Up(Shift)},
     {true, false, false, true, true}},
};

TEST(SteeringEvents, TellWhichEventsOfAWatchSteeredIt) {
  for (const SteeringCase& c : kSteeringCases) {
    SteeringEvents rule;
    for (const KeyEvent& e : c.events) {
      rule.Add(e);
    }
    // Asked only after the last Add, since a Shift press turns into a steering one when Escape
    // follows it.
    std::vector<bool> steered;
    for (size_t i = 0; i < c.events.size(); ++i) {
      steered.push_back(rule.Steered(i));
    }
    EXPECT_EQ(steered, c.steered) << c.what;
    // Met again one at a time as they are delivered, the events answer the same.
    std::vector<bool> delivered;
    for (const KeyEvent& e : c.events) {
      delivered.push_back(rule.SteeredWhenDelivered(e, false));
    }
    EXPECT_EQ(delivered, c.steered) << c.what << ", as delivered";
  }
}

TEST(SteeringEvents, AShiftPressOfTheHoldFromBeforeAWatchStaysTheUsersWhenDelivered) {
  // The watch tells Shift's changes as it read them: no press for the hold that began before
  // it. Delivered, that hold's repeated press comes first and must not take the next hold's
  // place.
  SteeringEvents rule;
  for (const KeyEvent& e : {Up(Shift), Down(Shift), Down(Esc), Up(Esc), Up(Shift)}) {
    rule.Add(e);
  }
  // The second argument is true only here, for the press that repeats the older hold. The watch
  // recorded no such press, so it must leave the recorded Down(Shift) unused. The release after it
  // matches the first recorded event, and the next Down(Shift) then finds the steering hold.
  EXPECT_FALSE(rule.SteeredWhenDelivered(Down(Shift), true));
  EXPECT_FALSE(rule.SteeredWhenDelivered(Up(Shift), false));
  EXPECT_TRUE(rule.SteeredWhenDelivered(Down(Shift), false));
  EXPECT_TRUE(rule.SteeredWhenDelivered(Down(Esc), false));
  EXPECT_TRUE(rule.SteeredWhenDelivered(Up(Esc), false));
  EXPECT_TRUE(rule.SteeredWhenDelivered(Up(Shift), false));
  EXPECT_FALSE(rule.SteeredWhenDelivered(Down(F1), false));
}

// Index 0 is asked right after Clear, so an index with no event behind it must answer false. Add
// returns the index of the event it stored, which starts at 0 again. The Escape from before Clear
// must not make the new Shift press steer.
TEST(SteeringEvents, ANewWatchForgetsTheLastOnesEvents) {
  SteeringEvents rule;
  rule.Add(Down(Shift));
  rule.Add(Down(Esc));
  rule.Clear();
  EXPECT_FALSE(rule.Steered(0));
  const size_t shift = rule.Add(Down(Shift));
  EXPECT_EQ(shift, 0u);
  EXPECT_FALSE(rule.Steered(shift));
  EXPECT_FALSE(rule.SteeredWhenDelivered(Down(Shift), false));
}

// A front end that reads the keys in passes: the readings of a watch (Escape, Shift, Control;
// each down now and pressed since the pass before), and the key events as they are delivered
// after it, with the ones that steered it.
struct Reading {
  shell::KeyReading escape, shift, control;
};
constexpr shell::KeyReading kUp{false, false};
constexpr shell::KeyReading kHeld{true, false};    // down now, as it was
constexpr shell::KeyReading kPressed{true, true};  // went down since the pass before
constexpr shell::KeyReading kTapped{false, true};  // went down and up again meanwhile

// Readings and delivered events do not line up one to one, as a single pass can hold a press and a
// release of several keys. Only delivered and steered are parallel and need equal lengths.
struct ReadingCase {
  const char* what;
  bool shiftAtStart;
  std::vector<Reading> readings;
  std::vector<KeyEvent> delivered;
  std::vector<bool> steered;
};

// Order within a pass is what these cases settle. Where Shift is pressed in pass 1 and reads kUp
// in pass 2 while Escape reads kPressed, the release counts as coming first, so Shift's events are
// false. Two kTapped readings in one pass count as held together, so all four events are true.
const ReadingCase kReadingCases[] = {
    {"Shift and Escape read down together are Shift+Escape",
     false,
     {{kPressed, kPressed, kUp}, {kUp, kUp, kUp}},
     {Down(Shift), Down(Esc), Up(Esc), Up(Shift)},
     {true, true, true, true}},
    {"taps of both within one pass are Shift+Escape too",
     false,
     {{kTapped, kTapped, kUp}},
     {Down(Shift), Down(Esc), Up(Esc), Up(Shift)},
     {true, true, true, true}},
    {"a tap of Shift alone before Shift+Escape stays the user's",
     false,
     {{kUp, kTapped, kUp},
      {kUp, kUp, kUp},
      {kUp, kPressed, kUp},
      {kPressed, kHeld, kUp},
      {kUp, kUp, kUp}},
     {Down(Shift), Up(Shift), Down(Shift), Down(Esc), Up(Esc), Up(Shift)},
     {false, false, true, true, true, true}},
    {"Shift let go as Escape goes down in one pass does not steer",
     false,
     {{kUp, kPressed, kUp}, {kPressed, kUp, kUp}, {kUp, kUp, kUp}},
     {Down(Shift), Up(Shift), Down(Esc), Up(Esc)},
     {false, false, true, true}},
    {"Shift held since before the watch does not steer",
     true,
     {{kPressed, kHeld, kUp}, {kUp, kUp, kUp}},
     {Down(Esc), Up(Esc), Up(Shift)},
     {true, true, false}},
    {"Control's events steer, Shift's beside it do not",
     false,
     {{kUp, kPressed, kPressed}, {kUp, kUp, kUp}},
     {Down(Shift), Down(Ctrl), Up(Ctrl), Up(Shift), Down(F1)},
     {false, true, true, false, false}},
};

TEST(SteeringEvents, ReadingsInPassesTellWhichDeliveredEventsSteered) {
  for (const ReadingCase& c : kReadingCases) {
    SteeringEvents rule;
    // The starting state tells an old hold from a new one. With Shift down at the start, kHeld
    // adds no press, and the later Up(Shift) is still the user's.
    rule.BeginReadings(false, c.shiftAtStart, false);
    for (const Reading& r : c.readings) {
      rule.AddReading(r.escape, r.shift, r.control);
    }
    std::vector<bool> steered;
    for (const KeyEvent& e : c.delivered) {
      steered.push_back(rule.SteeredWhenDelivered(e, false));
    }
    EXPECT_EQ(steered, c.steered) << c.what;
  }
}

// AddReading returns true when the picture it was given is already out of date. A tapped key is
// taken as down for this pass, so its release is still to come; a pressed key that is still down
// leaves nothing waiting and gives false.
TEST(SteeringEvents, AKeyReadAsDownButUpAlreadyMakesTheNextReadingDue) {
  SteeringEvents rule;
  rule.BeginReadings(false, false, false);
  EXPECT_TRUE(rule.AddReading(kTapped, kUp, kUp)) << "the tap reads as up only at the next pass";
  EXPECT_FALSE(rule.AddReading(kUp, kUp, kUp));
  EXPECT_FALSE(rule.AddReading(kUp, kUp, kPressed)) << "a key held reads the same next time";
  EXPECT_FALSE(rule.AddReading(kUp, kUp, kUp));
}

}  // namespace
