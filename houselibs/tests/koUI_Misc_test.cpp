// The step list, the balloon tip, the GIF player and the busy bar.
#include <gtest/gtest.h>

#include "afx.h"
#include "hl_ui_support.h"
#include "koUI/KOMiscCtrls.h"
#include "testkit/drawlog.h"

using namespace kotest;
using hltest::RecorderWnd;

namespace {

class koUIMiscTest : public hltest::UiFixture {};

// Records the step clicks the list reports.
class StepPage : public RecorderWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> clicks;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN) clicks.push_back({wParam, lParam});
    return RecorderWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(koUIMiscTest, StepListReportsTheClickedHeaderToThePage) {
  StepPage page;
  ASSERT_TRUE(page.CreateTop(400, 400));
  CVerticalTab steps;
  ASSERT_TRUE(steps.Create(nullptr, "HII", WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 360), &page, 8464));
  steps.AddHeader("技術分析", "");
  for (const char* s : {"選擇商品", "主圖設定", "副圖設定", "設定主圖疊圖"}) steps.AddHeader(s, "說明");
  steps.AddHeader("大功告成", "");
  steps.SetFixedTab(1);
  steps.SetActiveTab(4);
  EXPECT_EQ(steps.GetCount(), 6);
  pump();
  EXPECT_NE(FindText(steps, "4. 設定主圖疊圖"), nullptr) << DrawnTextDump(steps);
  EXPECT_NE(FindText(steps, "技術分析"), nullptr);
  CRect third = steps.GetItemRect(2);
  click(steps, 20, third.CenterPoint().y);
  ASSERT_EQ(page.clicks.size(), 1u);
  EXPECT_EQ(page.clicks[0].first, 0u);
  EXPECT_EQ(page.clicks[0].second, MAKELPARAM(2, 0));
  click(steps, 20, 350);  // below the headers: nothing
  EXPECT_EQ(page.clicks.size(), 1u);
  EXPECT_TRUE(snapshot(page, hltest::SnapshotPath("koUI_steps")));
  steps.RemoveAll();
  EXPECT_EQ(steps.GetCount(), 0);
  EXPECT_EQ(steps.GetActiveTab(), -1);
}

HWND VisibleBalloon() {
  HWND found = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND h, LPARAM p) -> BOOL {
        if (::IsWindowVisible(h) && dynamic_cast<CBalloonHelp*>(CWnd::FromHandlePermanent(h))) {
          *reinterpret_cast<HWND*>(p) = h;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

TEST_F(koUIMiscTest, BalloonPointsAtItsAnchorAndClosesOnTimeoutOrMouseMove) {
  RecorderWnd chart;
  ASSERT_TRUE(chart.CreateTop(400, 300));
  move(chart, 100, 80);
  CBalloonHelp tip;
  tip.SetBackgroundColor(::GetSysColor(COLOR_INFOBK));
  tip.SetForegroundColor(::GetSysColor(COLOR_INFOTEXT));
  ASSERT_TRUE(tip.Create("23.45", "上關", CPoint(100, 80), 0, &chart, "", 2000, nullptr));
  pump();
  ASSERT_EQ(VisibleBalloon(), tip.m_hWnd);
  EXPECT_EQ(tip.GetAnchor(), to_screen(chart, 100, 80));
  EXPECT_NE(FindText(tip, "上關"), nullptr) << DrawnTextDump(tip);
  EXPECT_TRUE(snapshot(tip, hltest::SnapshotPath("koUI_balloon")));
  advance(1999);
  EXPECT_TRUE(::IsWindow(tip.m_hWnd));
  advance(1);
  EXPECT_FALSE(::IsWindow(tip.m_hWnd)) << "closed after its time-out";

  CBalloonHelp sticky;
  ASSERT_TRUE(sticky.Create("", "除權息", CPoint(200, 100), CBalloonHelp::unCLOSE_ON_MOUSE_MOVE, &chart, "",
                            0xFFFFFFFF, nullptr));
  sticky.SetMouseMoveTolerance(11);
  move(chart, 105, 85);
  advance(200);
  EXPECT_TRUE(::IsWindow(sticky.m_hWnd)) << "within the tolerance";
  move(chart, 140, 85);
  advance(100);
  EXPECT_FALSE(::IsWindow(sticky.m_hWnd));
}

TEST_F(koUIMiscTest, GifPlaysItsFramesOnTheirDelays) {
  RecorderWnd page;
  ASSERT_TRUE(page.CreateTop(300, 200));
  CGifAnimation preview;
  ASSERT_TRUE(preview.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 90), &page, 28000));
  HRSRC res = ::FindResource(lib_, MAKEINTRESOURCE(28001), MAKEINTRESOURCE(RT_RCDATA));
  ASSERT_NE(res, nullptr);
  const void* data = ::LockResource(::LoadResource(lib_, res));
  ASSERT_TRUE(preview.LoadAnimatedGif(data, ::SizeofResource(lib_, res)));
  EXPECT_EQ(preview.GetFrameCount(), 2);
  EXPECT_EQ(preview.GetImageSize(), CSize(8, 8));
  preview.SetBKColor(RGB(0, 255, 0));
  preview.SetGifRect(CRect(10, 10, 50, 50));
  pump();
  EXPECT_EQ(pixel(preview, 30, 30), RGB(255, 0, 0));
  EXPECT_EQ(pixel(preview, 80, 60), RGB(0, 255, 0));
  advance(100);
  EXPECT_EQ(preview.GetCurrentFrame(), 1);
  EXPECT_EQ(pixel(preview, 30, 30), RGB(0, 0, 255));
  advance(199);
  EXPECT_EQ(preview.GetCurrentFrame(), 1);
  advance(1);
  EXPECT_EQ(preview.GetCurrentFrame(), 0);
  preview.RemoveAll();
  pump();
  EXPECT_EQ(pixel(preview, 30, 30), RGB(0, 255, 0));
  EXPECT_FALSE(preview.LoadAnimatedGif("GIF89a", 6));
}

TEST_F(koUIMiscTest, BusyBarMovesItsRunEveryTick) {
  RecorderWnd splash;
  ASSERT_TRUE(splash.CreateTop(300, 100));
  CProgressCtrlEx busy(10, 0);
  ASSERT_TRUE(busy.Create(WS_CHILD | WS_VISIBLE, CRect(20, 40, 220, 48), &splash, 6700));
  busy.SetColBlockFace(0xDAA83E);
  busy.SetColBlockEdge(0xA76230);
  busy.SetColBlockFaceHi(0xFFFF69);
  busy.SetColBlockEdgeHi(0xFFA200);
  busy.SetColBk(0x633C00);
  busy.SetStep(20);
  busy.SetSpeed(120);
  busy.SetRange(-100, 100);
  EXPECT_EQ(busy.GetRunStart(), -1);
  busy.Start();
  EXPECT_EQ(busy.GetBlockCount(), 20);
  pump();
  EXPECT_EQ(busy.GetRunStart(), 0);
  EXPECT_EQ(pixel(busy, 5, 4), COLORREF(0xFFFF69));
  EXPECT_EQ(pixel(busy, 15, 4), COLORREF(0x633C00));
  advance(120 * 5);
  EXPECT_EQ(busy.GetStepIndex(), 5);
  EXPECT_EQ(pixel(busy, 5 * 10 + 5, 4), COLORREF(0xFFFF69));
  advance(120 * 15);
  EXPECT_EQ(busy.GetStepIndex(), 0) << "wraps round";
  busy.SetMode(1);
  advance(120 * 19);
  EXPECT_EQ(busy.GetStepIndex(), 19);
  advance(120);
  EXPECT_EQ(busy.GetStepIndex(), 18) << "runs back";
  busy.End();
  advance(1000);
  EXPECT_EQ(busy.GetStepIndex(), 18);
  busy.SetPos(0);
  pump();
  EXPECT_EQ(pixel(busy, 95, 4), COLORREF(0xDAA83E));   // half full
  EXPECT_EQ(pixel(busy, 105, 4), COLORREF(0x633C00));
}

}  // namespace
