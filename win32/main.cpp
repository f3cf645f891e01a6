/*
 * Hands the program instance to win32::Start and returns its result as the exit code.
 */
#include "win32/start.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  return win32::Start(instance);
}
