// The notification-centre pane in a frame with command bars: what the
// installation makes, the toggle through hidden, shown and closed states,
// the strip that takes no room, sharing the bars' icons, and removal.
#include <gtest/gtest.h>

#include "core/util/ZRMsgPane.h"
#include "core_test_util.h"
#include "koUtil/ResolutionUtil.h"
#include "testkit/drawlog.h"
#include "testkit/testkit.h"

namespace {

class CMsgFrame : public CXTPMDIFrameWnd {
 public:
  explicit CMsgFrame(bool bars) : m_bBars(bars) {}
  int OnCreate(LPCREATESTRUCT lpcs) {
    if (CXTPMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
    if (m_bBars && !InitCommandBars()) return -1;
    return 0;
  }
  CZRMsgPaneHost m_host;
  bool m_bBars;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMsgFrame, CXTPMDIFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class MsgPaneTest : public ::testing::Test {
 protected:
  void SetUp() override { coretest::UseTestResources(); }
  void TearDown() override {
    if (frame_) frame_->DestroyWindow();
    kotest::pump();
    frame_ = nullptr;
  }
  CMsgFrame* MakeFrame(bool bars = true) {
    frame_ = new CMsgFrame(bars);
    EXPECT_TRUE(frame_->Create(nullptr, "Ko", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 700)));
    frame_->ShowWindow(SW_SHOW);
    frame_->RecalcLayout();
    kotest::pump();
    return frame_;
  }
  CRect ClientArea() const {
    CRect r;
    ::GetWindowRect(frame_->m_hWndMDIClient, &r);
    frame_->ScreenToClient(&r);
    return r;
  }
  CMsgFrame* frame_ = nullptr;
};

TEST_F(MsgPaneTest, InstallMakesOneHiddenPaneAtTheRightWithItsCaptionAndTheme) {
  CMsgFrame* frame = MakeFrame();
  CRect clientBefore = ClientArea();
  ASSERT_TRUE(frame->m_host.InstallMsgPane(frame, frame));
  CZRMsgPaneManager* mgr = frame->m_host.GetMsgPaneManager();
  ASSERT_NE(mgr, nullptr);
  EXPECT_EQ(mgr->GetSite(), frame);

  ASSERT_EQ(mgr->GetPaneList().size(), 1u);
  CXTPDockingPane* pane = mgr->FindPane(6706);
  ASSERT_NE(pane, nullptr);
  EXPECT_NE(dynamic_cast<CZRMsgPane*>(pane), nullptr);
  EXPECT_EQ(pane->GetTitle(), "通知中心");
  EXPECT_TRUE(pane->IsHidden());
  EXPECT_FALSE(mgr->IsMsgPaneVisible());
  EXPECT_EQ(pane->GetDockingDirection(), xtpPaneDockRight);
  EXPECT_EQ(pane->GetHwndChild(), nullptr);  // caption and frame only
  CRect frameRect;
  frame->GetWindowRect(&frameRect);
  EXPECT_EQ(pane->m_szDocking, CSize(CResolutionUtil::GetScalingSize(200), frameRect.Height() - 96));

  EXPECT_NE(dynamic_cast<CXTPDockingPaneOffice2003Theme*>(mgr->GetPaintManager()), nullptr);
  EXPECT_EQ(mgr->GetPaintManager()->m_nCaptionFontGap, 3);
  EXPECT_TRUE(mgr->IsThemedFloatingFrames());
  EXPECT_TRUE(mgr->IsAlphaDockingContext());
  EXPECT_TRUE(mgr->IsShowDockingContextStickers());

  // The hidden pane's strip has a window but takes no room at the edge.
  auto* panel = dynamic_cast<CZRMsgPaneAutoHidePanel*>(mgr->GetLayout()->GetAutoHidePanel(xtpPaneDockRight));
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->GetSafeHwnd(), nullptr);
  frame->RecalcLayout();
  kotest::pump();
  EXPECT_EQ(ClientArea(), clientBefore);
}

TEST_F(MsgPaneTest, ToggleShowsAClosedPaneDockedAndHidesAShownOne) {
  CZRMsgPaneManager before;
  before.ToggleMsgPane();  // nothing made yet: nothing happens
  EXPECT_FALSE(before.IsMsgPaneVisible());

  CMsgFrame* frame = MakeFrame();
  ASSERT_TRUE(frame->m_host.InstallMsgPane(frame, frame));
  CZRMsgPaneManager* mgr = frame->m_host.GetMsgPaneManager();
  CXTPDockingPane* pane = mgr->FindPane(6706);
  CRect clientBefore = ClientArea();

  // The user closed it: not visible; the toggle docks it at the right again.
  mgr->ClosePane(pane);
  EXPECT_TRUE(pane->IsClosed());
  EXPECT_FALSE(mgr->IsMsgPaneVisible());
  mgr->ToggleMsgPane();
  kotest::pump();
  EXPECT_TRUE(mgr->IsMsgPaneVisible());
  ASSERT_NE(pane->GetParentContainer(), nullptr);
  CRect docked;
  ::GetWindowRect(pane->GetParentContainer()->GetSafeHwnd(), &docked);
  frame->ScreenToClient(&docked);
  EXPECT_EQ(docked.right, clientBefore.right);
  EXPECT_EQ(docked.Width(), CResolutionUtil::GetScalingSize(200));
  EXPECT_LE(ClientArea().right, docked.left);  // the client gave the pane its room
  // Its caption is drawn on the frame.
  auto* base = kotest::FindText(pane->GetParentContainer()->GetSafeHwnd(), "通知中心");
  EXPECT_NE(base, nullptr) << kotest::DrawnTextDump(pane->GetParentContainer()->GetSafeHwnd());
  EXPECT_TRUE(kotest::snapshot(frame->m_hWnd, (kotest::KoHome() / "msgpane_shown.png").string()));

  // Shown: the toggle hides it into the strip, and the client gets its room back.
  mgr->ToggleMsgPane();
  kotest::pump();
  EXPECT_TRUE(pane->IsHidden());
  EXPECT_FALSE(mgr->IsMsgPaneVisible());
  EXPECT_EQ(ClientArea(), clientBefore);

  // Hidden: the toggle slides it out of its strip; the next layout of the
  // frame takes it back in.
  auto* panel = static_cast<CXTPDockingPaneAutoHidePanel*>(mgr->GetLayout()->GetAutoHidePanel(xtpPaneDockRight));
  mgr->ToggleMsgPane();
  kotest::pump();
  EXPECT_EQ(panel->GetActivePane(), pane);
  frame->RecalcLayout();
  EXPECT_EQ(panel->GetActivePane(), nullptr);
  EXPECT_EQ(ClientArea(), clientBefore);
}

TEST_F(MsgPaneTest, ThePaneSharesTheIconsOfTheCommandBarsWhenThereAreSome) {
  CMsgFrame* frame = MakeFrame(true);
  CXTPImageManager* images = frame->GetCommandBars()->GetImageManager();
  DWORD refs = images->InternalAddRef() - 1;
  images->InternalRelease();
  ASSERT_TRUE(frame->m_host.InstallMsgPane(frame, frame));
  EXPECT_EQ(frame->m_host.GetMsgPaneManager()->GetImageManager(), images);
  EXPECT_EQ(images->InternalAddRef() - 1, refs + 1);  // the manager holds one reference
  images->InternalRelease();
  frame->m_host.RemoveMsgPane();
  EXPECT_EQ(images->InternalAddRef() - 1, refs);  // and gave it back
  images->InternalRelease();
}

TEST_F(MsgPaneTest, AFrameWithoutCommandBarsKeepsTheDefaultIcons) {
  CMsgFrame* frame = MakeFrame(false);
  ASSERT_EQ(frame->GetCommandBars(), nullptr);
  ASSERT_TRUE(frame->m_host.InstallMsgPane(frame, frame));
  EXPECT_EQ(frame->m_host.GetMsgPaneManager()->GetImageManager(), XTPImageManager());
}

TEST_F(MsgPaneTest, RemovingDestroysThePanesAndTheManager) {
  CZRMsgPaneHost none;
  none.RemoveMsgPane();  // without a manager: nothing
  EXPECT_EQ(none.GetMsgPaneManager(), nullptr);

  CMsgFrame* frame = MakeFrame();
  ASSERT_TRUE(frame->m_host.InstallMsgPane(frame, frame));
  HWND managerWnd = frame->m_host.GetMsgPaneManager()->GetSafeHwnd();
  ASSERT_TRUE(::IsWindow(managerWnd));
  frame->m_host.RemoveMsgPane();
  EXPECT_EQ(frame->m_host.GetMsgPaneManager(), nullptr);
  EXPECT_FALSE(::IsWindow(managerWnd));
}

TEST_F(MsgPaneTest, TheStripMakesItsWindowOnceAndDropsItWhenEmpty) {
  CMsgFrame* frame = MakeFrame();
  CZRMsgPaneManager mgr;
  mgr.InstallDockingPanes(frame);
  CZRMsgPaneAutoHidePanel panel(mgr.GetLayout());
  CRect rect(0, 0, 500, 400);
  panel.LayoutSidePanel(frame, rect, nullptr);  // no panes, no window: nothing
  EXPECT_EQ(panel.GetSafeHwnd(), nullptr);
  EXPECT_EQ(rect, CRect(0, 0, 500, 400));

  // With a pane the strip makes its window and keeps the same one.
  CXTPDockingPane* pane = mgr.CreatePane(7001, CRect(0, 0, 100, 100), xtpPaneDockLeft);
  mgr.HidePane(pane);
  auto* own = dynamic_cast<CZRMsgPaneAutoHidePanel*>(mgr.GetLayout()->GetAutoHidePanel(xtpPaneDockLeft));
  ASSERT_NE(own, nullptr);
  HWND first = own->GetSafeHwnd();
  ASSERT_NE(first, nullptr);
  own->LayoutSidePanel(frame, rect, nullptr);
  EXPECT_EQ(own->GetSafeHwnd(), first);
  EXPECT_EQ(rect, CRect(0, 0, 500, 400));

  // Emptied: the window goes.
  mgr.ClosePane(pane);
  own->LayoutSidePanel(frame, rect, nullptr);
  EXPECT_EQ(own->GetSafeHwnd(), nullptr);
}

}  // namespace
