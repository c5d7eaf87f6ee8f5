// Timers on the platform clock: order, re-arming, killing, coalescing,
// thread timers with procedures, timers inside modal loops.
#include <gtest/gtest.h>

#include "afx.h"
#include "testkit/testkit.h"

using namespace kotest;

namespace {

struct Fired {
  UINT_PTR id;
  uint64_t at;
};
std::vector<Fired> g_fired;
UINT_PTR g_killOnFire = 0;

LRESULT TimerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_TIMER) {
    g_fired.push_back(Fired{w, virtual_clock()->TickMs()});
    if (w == g_killOnFire) KillTimer(h, w);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fired.clear();
    g_killOnFire = 0;
    WNDCLASS wc{};
    wc.lpfnWndProc = TimerProc;
    wc.lpszClassName = "TimerTestWnd";
    RegisterClass(&wc);
    w = CreateWindowEx(0, "TimerTestWnd", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    start = virtual_clock()->TickMs();
  }
  void TearDown() override { DestroyWindow(w); }
  std::vector<UINT_PTR> ids() const {
    std::vector<UINT_PTR> out;
    for (auto& f : g_fired) out.push_back(f.id);
    return out;
  }
  HWND w = nullptr;
  uint64_t start = 0;
};

}  // namespace

TEST_F(TimerTest, ShortAndLongTimersFireInOrderOnTheVirtualClock) {
  g_killOnFire = 1;
  SetTimer(w, 1, 1, nullptr);  // raised to the 10 ms minimum, as the system does
  SetTimer(w, 2, 30000, nullptr);
  pump();
  EXPECT_TRUE(g_fired.empty());  // nothing until the clock moves
  advance(30000);
  ASSERT_EQ(ids(), (std::vector<UINT_PTR>{1, 2}));
  EXPECT_EQ(g_fired[0].at - start, 10u);
  EXPECT_EQ(g_fired[1].at - start, 30000u);
  KillTimer(w, 2);
}

TEST_F(TimerTest, PeriodicTimersFireEachPeriodAndStopWhenKilled) {
  SetTimer(w, 5, 100, nullptr);
  advance(350);
  EXPECT_EQ(ids(), (std::vector<UINT_PTR>{5, 5, 5}));
  EXPECT_TRUE(KillTimer(w, 5));
  EXPECT_FALSE(KillTimer(w, 5));
  advance(1000);
  EXPECT_EQ(g_fired.size(), 3u);
}

TEST_F(TimerTest, SettingTheSameIdAgainReArmsIt) {
  SetTimer(w, 7, 1000, nullptr);
  advance(900);
  SetTimer(w, 7, 1000, nullptr);  // starts over
  advance(900);
  EXPECT_TRUE(g_fired.empty());
  advance(100);
  ASSERT_EQ(g_fired.size(), 1u);
  EXPECT_EQ(g_fired[0].at - start, 1900u);
  KillTimer(w, 7);
}

TEST_F(TimerTest, AtMostOneWmTimerIsPendingPerTimer) {
  SetTimer(w, 9, 100, nullptr);
  // The clock jumps far without the queue being looked at: one WM_TIMER.
  virtual_clock()->Advance(10000);
  pump();
  EXPECT_EQ(ids(), (std::vector<UINT_PTR>{9}));
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, w, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  // The next one is a period after it was handled.
  advance(99);
  EXPECT_EQ(g_fired.size(), 1u);
  advance(1);
  EXPECT_EQ(g_fired.size(), 2u);
  KillTimer(w, 9);
}

TEST_F(TimerTest, LongestPeriodAndThreadTimersWithProcedures) {
  static std::vector<UINT_PTR> s_procFired;
  s_procFired.clear();
  UINT_PTR id = SetTimer(nullptr, 0, 1860000, [](HWND hwnd, UINT msg, UINT_PTR timer, DWORD) {
    EXPECT_EQ(hwnd, nullptr);
    EXPECT_EQ(msg, UINT(WM_TIMER));
    s_procFired.push_back(timer);
  });
  ASSERT_NE(id, 0u);
  advance(1859999);
  EXPECT_TRUE(s_procFired.empty());
  advance(1);
  EXPECT_EQ(s_procFired, std::vector<UINT_PTR>{id});
  EXPECT_TRUE(KillTimer(nullptr, id));
  // A window timer with a procedure calls it instead of the window procedure.
  static HWND s_procHwnd = nullptr;
  SetTimer(w, 3, 50, [](HWND hwnd, UINT, UINT_PTR, DWORD) { s_procHwnd = hwnd; });
  advance(50);
  EXPECT_EQ(s_procHwnd, w);
  EXPECT_TRUE(g_fired.empty());
  KillTimer(w, 3);
}

TEST_F(TimerTest, TimersRunInsideModalLoopsAndCanEndThem) {
  // A timer at 1 ms that closes its window, and a 30-second check before it.
  static std::vector<std::string> s_log;
  s_log.clear();
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM id, LPARAM l) -> LRESULT {
    if (m == WM_TIMER && id == 1) {
      s_log.push_back("timer 1");
      KillTimer(h, 1);
      SendMessage(h, WM_CLOSE, 0, 0);
      return 0;
    }
    if (m == WM_TIMER && id == 2) {
      s_log.push_back("check");
      KillTimer(h, 2);
      SetTimer(h, 1, 1, nullptr);
      return 0;
    }
    if (m == WM_DESTROY) s_log.push_back("destroyed");
    return DefWindowProc(h, m, id, l);
  };
  wc.lpszClassName = "TimerTestModal";
  RegisterClass(&wc);
  HWND modal = CreateWindowEx(0, "TimerTestModal", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
  SetTimer(modal, 2, 30000, nullptr);
  int r = ko::RunModalLoop(modal, [] { return false; });
  EXPECT_EQ(r, -1);  // ended by the window's destruction
  EXPECT_EQ(s_log, (std::vector<std::string>{"check", "timer 1", "destroyed"}));
  EXPECT_EQ(virtual_clock()->TickMs() - start, 30010u);
}

TEST_F(TimerTest, RunUntilIdleJumpsToTheNextTimer) {
  g_killOnFire = 4;
  SetTimer(w, 4, 5000, nullptr);
  EXPECT_EQ(run_until_idle(60000), 5000u);
  EXPECT_EQ(ids(), std::vector<UINT_PTR>{4});
  // A periodic timer keeps it going up to the cap.
  SetTimer(w, 6, 1000, nullptr);
  EXPECT_EQ(run_until_idle(3500), 3000u);
  EXPECT_EQ(g_fired.size(), 4u);
  KillTimer(w, 6);
}

TEST_F(TimerTest, TickCountFollowsThePlatformClock) {
  DWORD t0 = GetTickCount();
  advance(1234);
  EXPECT_EQ(GetTickCount() - t0, 1234u);
}
