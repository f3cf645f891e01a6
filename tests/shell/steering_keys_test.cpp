#include "shell/steering_keys.h"

#include <gtest/gtest.h>

#include "shell/keys.h"

namespace {

using shell::SteeringKeys;

TEST(SteeringKeys, AnswerAsLastReadAndOnlyForTheirOwnKeys) {
  SteeringKeys keys;
  keys.Begin(false, true, false);
  EXPECT_FALSE(keys.Down(shell::KeyEscape));
  EXPECT_TRUE(keys.Down(shell::KeyShift));
  EXPECT_FALSE(keys.Down(shell::KeyControl));
  keys.Take(true, false, true);
  EXPECT_TRUE(keys.Down(shell::KeyEscape));
  EXPECT_FALSE(keys.Down(shell::KeyShift));
  EXPECT_TRUE(keys.Down(shell::KeyControl));
  EXPECT_FALSE(keys.Down(shell::KeyF8));
}

// Shift steered the watch when it was read down together with Escape in one of its passes,
// however it is read afterwards; a watch that begins with both down does not count them.
TEST(SteeringKeys, ShiftWithEscapeIsRememberedForTheWatch) {
  SteeringKeys keys;
  keys.Begin(true, true, false);
  EXPECT_FALSE(keys.ShiftEscape());
  keys.Take(true, false, false);
  keys.Take(false, true, false);
  EXPECT_FALSE(keys.ShiftEscape());
  keys.Take(true, true, false);
  keys.Take(false, false, false);
  EXPECT_TRUE(keys.ShiftEscape());
  keys.Begin(false, false, false);
  EXPECT_FALSE(keys.ShiftEscape());
}

}  // namespace
