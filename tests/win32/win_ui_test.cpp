// The Windows front end's work aside: a thread of its own runs it while the window paints, and
// input and closes wait in the queue until it has ended.
#include "win32/win_ui.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "win32/system_header.h"

namespace {

// Atomic because the work reads both counts from its own thread while the window's thread raises
// them.
std::atomic<int> g_paints{0};
std::atomic<int> g_taken{0};  // keys, clicks and closes the window has taken

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // BeginPaint validates the update region; without it WM_PAINT would keep coming and the loop
    // in SetUp would not end.
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      ::BeginPaint(hwnd, &ps);
      ::EndPaint(hwnd, &ps);
      ++g_paints;
      return 0;
    }
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    // Kept from DefWindowProcW, which would destroy the window before TearDown does.
    case WM_CLOSE:
      ++g_taken;
      return 0;
    default:
      return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

class Aside : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW c{};
    c.lpfnWndProc = CountingProc;
    c.hInstance = ::GetModuleHandleW(nullptr);
    c.lpszClassName = L"KvarilAsideTest";
    ::RegisterClassW(&c);
    window = ::CreateWindowExW(0, L"KvarilAsideTest", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                               nullptr, nullptr, c.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::DispatchMessageW(&msg);
    }
    // Zeroed only after the queue is drained, so the paint from showing the window cannot end the
    // test's wait early.
    g_paints = 0;
    g_taken = 0;
  }
  void TearDown() override { ::DestroyWindow(window); }

  HWND window = nullptr;
  win32::WinUi ui;
};

TEST_F(Aside, PaintsWhileTheWorkRunsAndHoldsInputAndClosesUntilItHasEnded) {
  bool paintedMeanwhile = false;
  // Starts at -1 so that work that never ran cannot pass for 0 taken.
  int takenMeanwhile = -1;
  ui.Aside([&] {
    ::PostMessageW(window, WM_KEYDOWN, 'A', 0);
    ::PostMessageW(window, WM_LBUTTONDOWN, 0, 0);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    ::InvalidateRect(window, nullptr, FALSE);
    // Windows hands out WM_PAINT after posted messages, so a paint seen here with g_taken still 0
    // means the three were held back, not merely late. At most 1000 waits of 10 ms, about 10 s,
    // then the test fails instead of hanging.
    for (int i = 0; i < 1000 && g_paints == 0; ++i) {
      ::Sleep(10);
    }
    paintedMeanwhile = g_paints > 0;
    takenMeanwhile = g_taken;
  });
  EXPECT_TRUE(paintedMeanwhile);
  EXPECT_EQ(takenMeanwhile, 0);
  EXPECT_EQ(g_taken, 0);
  // Afterwards the queue gives them in their order.
  std::vector<UINT> later;
  MSG msg;
  while (::PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
    // Other messages may be queued too; they are dispatched but not recorded.
    if (msg.message == WM_KEYDOWN || msg.message == WM_LBUTTONDOWN || msg.message == WM_CLOSE) {
      later.push_back(msg.message);
    }
    ::DispatchMessageW(&msg);
  }
  EXPECT_EQ(later, (std::vector<UINT>{WM_KEYDOWN, WM_LBUTTONDOWN, WM_CLOSE}));
  EXPECT_EQ(g_taken, 3);
}

TEST_F(Aside, PassesOnWhatTheWorkThrows) {
  EXPECT_THROW(ui.Aside([] { throw std::runtime_error("the disk is gone"); }), std::runtime_error);
}

}  // namespace
