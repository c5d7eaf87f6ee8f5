// System metrics, monitors and work areas, and per-window DPI with
// WM_DPICHANGED.
#include <gtest/gtest.h>

#include "afx.h"
#include "testkit/testkit.h"

using namespace kotest;

TEST(DpiMetricsTest, SystemMetricsAreWindows10ValuesAt96Dpi) {
  struct Case {
    int index;
    int value;
  };
  const Case cases[] = {
      {SM_CXSCREEN, 1920}, {SM_CYSCREEN, 1080},  {SM_CXVSCROLL, 17},   {SM_CYHSCROLL, 17},  {SM_CYCAPTION, 23},
      {SM_CXBORDER, 1},    {SM_CXFIXEDFRAME, 3}, {SM_CXSIZEFRAME, 4},  {SM_CXPADDEDBORDER, 4}, {SM_CYMENU, 20},
      {SM_CXEDGE, 2},      {SM_CXSMICON, 16},    {SM_CXICON, 32},      {SM_CXHTHUMB, 17},   {SM_CXDOUBLECLK, 4},
      {SM_CXDRAG, 4},      {SM_CMONITORS, 1},    {SM_CXFULLSCREEN, 1920}, {SM_CYFULLSCREEN, 1017},
      {SM_CXMINTRACK, 136}, {SM_CYMINTRACK, 39}, {SM_CXMAXIMIZED, 1936}, {SM_CYMAXIMIZED, 1056},
  };
  for (const Case& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.value) << "metric " << c.index;
  EXPECT_EQ(GetSystemMetricsForDpi(SM_CYCAPTION, 144), 35);
  EXPECT_EQ(GetSystemMetricsForDpi(SM_CXBORDER, 144), 1);
  RECT r{0, 0, 100, 100};
  AdjustWindowRectExForDpi(&r, WS_OVERLAPPEDWINDOW, FALSE, 0, 144);
  EXPECT_EQ(r.left, -12);
  EXPECT_EQ(r.top, -47);
  UINT lines = 0;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(lines, 3u);
  NONCLIENTMETRICS ncm{};
  ncm.cbSize = sizeof(ncm);
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0));
  EXPECT_EQ(ncm.iScrollWidth, 17);
  EXPECT_EQ(ncm.lfMessageFont.lfHeight, -12);
  EXPECT_STREQ(ncm.lfMessageFont.lfFaceName, "Microsoft JhengHei UI");
}

class DpiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ko::MonitorDesc primary;
    primary.rect = RECT{0, 0, 1920, 1080};
    primary.work = RECT{0, 0, 1920, 1040};
    ko::MonitorDesc second;
    second.rect = RECT{1920, -200, 1920 + 2560, 1240};
    second.work = RECT{1920, -200, 1920 + 2560, 1200};
    second.dpi = 144;
    ko::SetMonitors({primary, second});
  }
  void TearDown() override { ko::ResetMonitors(); }
};

TEST_F(DpiTest, MonitorsAndWorkAreas) {
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1920 + 2560);
  EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), -200);
  HMONITOR p = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL);
  HMONITOR s = MonitorFromPoint(POINT{2000, 0}, MONITOR_DEFAULTTONULL);
  ASSERT_TRUE(p && s);
  EXPECT_NE(p, s);
  EXPECT_EQ(MonitorFromPoint(POINT{-500, 5000}, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromPoint(POINT{-500, 5000}, MONITOR_DEFAULTTOPRIMARY), p);
  EXPECT_EQ(MonitorFromPoint(POINT{9000, 0}, MONITOR_DEFAULTTONEAREST), s);
  RECT straddle{1800, 100, 2200, 300};  // mostly on the second monitor
  EXPECT_EQ(MonitorFromRect(&straddle, MONITOR_DEFAULTTONULL), s);
  MONITORINFOEX mi{};
  mi.cbSize = sizeof(mi);
  ASSERT_TRUE(GetMonitorInfo(s, &mi));
  EXPECT_EQ(mi.rcWork.bottom, 1200);
  EXPECT_EQ(mi.dwFlags, 0u);
  EXPECT_STREQ(mi.szDevice, "\\\\.\\DISPLAY2");
  UINT dx = 0, dy = 0;
  EXPECT_EQ(GetDpiForMonitor(s, MDT_EFFECTIVE_DPI, &dx, &dy), S_OK);
  EXPECT_EQ(dx, 144u);
  std::vector<HMONITOR> seen;
  EnumDisplayMonitors(nullptr, nullptr, [](HMONITOR m, HDC, LPRECT, LPARAM l) -> BOOL {
    reinterpret_cast<std::vector<HMONITOR>*>(l)->push_back(m);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen, (std::vector<HMONITOR>{p, s}));
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work.bottom, 1040);
}

namespace {

class CDpiWnd : public CWnd {
 public:
  std::vector<std::pair<UINT, RECT>> changes;
  int displayChanges = 0;
  bool applySuggestion = true;
  afx_msg LRESULT OnDpiChanged(WPARAM w, LPARAM l) {
    RECT r = *reinterpret_cast<RECT*>(l);
    changes.emplace_back(HIWORD(w), r);
    if (applySuggestion)
      SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
  }
  afx_msg LRESULT OnDisplay(WPARAM w, LPARAM l) {
    ++displayChanges;
    return CWnd::OnDisplayChange(w, l);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDpiWnd, CWnd)
ON_MESSAGE(WM_DPICHANGED, &CDpiWnd::OnDpiChanged)
ON_MESSAGE(WM_DISPLAYCHANGE, &CDpiWnd::OnDisplay)
END_MESSAGE_MAP()

}  // namespace

TEST_F(DpiTest, MovingToAMonitorOfAnotherDpiSendsWmDpiChanged) {
  CDpiWnd top, child;
  ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), "dpi", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr, nullptr));
  ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), "c", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &top, 1));
  EXPECT_EQ(GetDpiForWindow(top), 96u);
  top.MoveWindow(2000, 100, 400, 300);
  ASSERT_EQ(top.changes.size(), 1u);
  EXPECT_EQ(top.changes[0].first, 144u);
  // The suggestion keeps the corner and scales the size.
  EXPECT_EQ(CRect(top.changes[0].second).Width(), 600);
  EXPECT_EQ(CRect(top.changes[0].second).Height(), 450);
  EXPECT_EQ(top.changes[0].second.left, 2000);
  EXPECT_EQ(GetDpiForWindow(top), 144u);
  EXPECT_EQ(GetDpiForWindow(child), 144u);  // children follow their top-level window
  // Device contexts report the window's DPI.
  HDC dc = GetDC(child);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 144);
  ReleaseDC(child, dc);
  // A window given a DPI of its own.
  ko::SetWindowDpi(top, 120);
  EXPECT_EQ(top.changes.back().first, 120u);
  EXPECT_EQ(GetDpiForWindow(child), 120u);
  top.DestroyWindow();
}

TEST_F(DpiTest, ChangingMonitorsTellsTopLevelWindowsAndTheClassLibraryTellsChildren) {
  CDpiWnd top, child;
  ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), "dpi", WS_OVERLAPPEDWINDOW, 2100, 100, 400, 300, nullptr, nullptr));
  ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), "c", WS_CHILD, CRect(0, 0, 10, 10), &top, 1));
  EXPECT_EQ(GetDpiForWindow(top), 144u);
  top.changes.clear();
  ko::MonitorDesc primary;
  primary.rect = RECT{0, 0, 1920, 1080};
  ko::MonitorDesc second;
  second.rect = RECT{1920, 0, 1920 + 1920, 1080};
  second.dpi = 192;
  ko::SetMonitors({primary, second});
  EXPECT_EQ(top.displayChanges, 1);
  EXPECT_EQ(child.displayChanges, 1);  // passed on to descendants
  ASSERT_EQ(top.changes.size(), 1u);
  EXPECT_EQ(top.changes[0].first, 192u);
  top.DestroyWindow();
}
