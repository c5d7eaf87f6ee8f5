// CArea layouts (validity, lines, scaling, split and merge, divider moves)
// and CKOSplitWnd with its pane windows, divider drags and notices.
#include <gtest/gtest.h>

#include "afx.h"
#include "hl_ui_support.h"
#include "koUI/Area.h"
#include "koUI/KOSplitWnd.h"

using namespace kotest;

namespace {

CArea Make(CSize size, std::initializer_list<CRect> rects) {
  CArea a;
  a.SetSize(size);
  a.SetCount(int(rects.size()));
  int i = 0;
  for (const CRect& r : rects) a.SetRect(i++, r);
  return a;
}

// A 1000 x 1000 page in four panes: two on top, one wide below left of a
// tall one on the right.
CArea Four() {
  return Make(CSize(1000, 1000), {CRect(1, 1, 299, 499), CRect(301, 1, 699, 499), CRect(701, 1, 999, 999),
                                  CRect(1, 501, 699, 999)});
}

TEST(koUIArea, ValidityFollowsTheBorderBarAndCoverage) {
  CArea one;
  one.ResetSingle(CSize(1000, 1000));
  EXPECT_EQ(one.GetRect(0), CRect(1, 1, 999, 999));
  EXPECT_TRUE(one.IsValid());
  EXPECT_TRUE(Four().IsValid());
  EXPECT_TRUE(Make(CSize(1000, 1000), {CRect(1, 1, 499, 999), CRect(501, 1, 999, 999)}).IsValid());
  struct Bad {
    const char* why;
    CArea area;
  };
  const Bad bad[] = {
      {"overlap", Make(CSize(1000, 1000), {CRect(1, 1, 600, 999), CRect(501, 1, 999, 999)})},
      {"hole", Make(CSize(1000, 1000), {CRect(1, 1, 400, 999), CRect(501, 1, 999, 999)})},
      {"outside the border", Make(CSize(1000, 1000), {CRect(0, 1, 999, 999)})},
      {"no areas", Make(CSize(1000, 1000), {})},
      {"no size", Make(CSize(0, 0), {CRect(1, 1, 2, 2)})},
  };
  for (const Bad& b : bad) EXPECT_FALSE(b.area.IsValid()) << b.why;
  CArea small = one;
  small.SetMinSize(2000);
  EXPECT_FALSE(small.IsValid()) << "smaller than the minimum";
}

TEST(koUIArea, SidesAreCoveredOnTheBorderOrByFacingNeighbours) {
  CArea a = Four();
  EXPECT_TRUE(a.IsSideCovered(0, 0));   // on the border
  EXPECT_TRUE(a.IsSideCovered(0, 2));   // pane 1 faces it
  EXPECT_TRUE(a.IsSideCovered(0, 3));   // pane 3 faces it
  EXPECT_TRUE(a.IsSideCovered(3, 1));   // panes 0 and 1 face it together
  CArea gap = a;
  gap.SetRect(3, CRect(1, 501, 650, 999));
  EXPECT_FALSE(gap.IsSideCovered(3, 2)) << "nothing faces the moved edge";
}

TEST(koUIArea, LinesRoundTripAndScaleKeepsTheDividersInProportion) {
  CArea a = Four();
  CLine lines[64];
  int n = a.LayoutToLines(lines, 64);
  ASSERT_EQ(n, 4 + 2 + 1);  // frame, two vertical dividers, one horizontal
  EXPECT_EQ(lines[0].pt1, CPoint(1, 1));
  EXPECT_EQ(lines[0].pt2, CPoint(1, 999));
  EXPECT_EQ(lines[4].pt1, CPoint(300, 1));    // between panes 0 and 1
  EXPECT_EQ(lines[4].pt2, CPoint(300, 500));
  EXPECT_EQ(lines[5].pt1, CPoint(700, 1));    // the full-height divider
  EXPECT_EQ(lines[5].pt2, CPoint(700, 999));
  CArea back = a;
  for (int i = 0; i < a.GetCount(); ++i) back.SetRect(i, CRect());
  ASSERT_TRUE(back.LinesToLayout(lines, n));
  for (int i = 0; i < a.GetCount(); ++i) EXPECT_EQ(back.GetRect(i), a.GetRect(i)) << i;

  CArea half = a;
  ASSERT_TRUE(half.Scale(CSize(501, 401)));
  EXPECT_EQ(half.GetSize(), CSize(501, 401));
  EXPECT_TRUE(half.IsValid());
  EXPECT_EQ(half.GetRect(0), CRect(1, 1, 150, 200));
  EXPECT_EQ(half.GetRect(2), CRect(352, 1, 500, 400));
  // Lines that make too few areas are refused.
  CArea refused = a;
  EXPECT_FALSE(refused.LinesToLayout(lines, 4));
  EXPECT_EQ(refused.GetRect(1), a.GetRect(1));
}

TEST(koUIArea, SplitMergeAndMovingADivider) {
  CArea a;
  a.ResetSingle(CSize(1000, 1000));
  ASSERT_TRUE(a.CanSplit(0, 0));
  EXPECT_EQ(a.Split(0, 0), 1);
  EXPECT_EQ(a.GetRect(0), CRect(1, 1, 999, 499));
  EXPECT_EQ(a.GetRect(1), CRect(1, 501, 999, 999));
  EXPECT_TRUE(a.IsValid());
  EXPECT_EQ(a.Split(1, 1), 2);  // the lower half into left and right
  EXPECT_TRUE(a.IsValid());
  EXPECT_FALSE(a.CanMergedBy(0, 3)) << "two panes face pane 0 from below";
  // Pane 0 takes in both panes below it.
  EXPECT_EQ(a.Merge(0, 3), 0);
  EXPECT_EQ(a.GetCount(), 1);
  EXPECT_EQ(a.GetRect(0), CRect(1, 1, 999, 999));
  EXPECT_EQ(a.MergeRemoved(), (std::vector<int>{2, 1}));

  CArea b = Four();
  EXPECT_EQ(b.MergedBy(1, 0), 0) << "pane 0 takes pane 1 in from the left";
  EXPECT_EQ(b.GetRect(0), CRect(1, 1, 699, 499));
  EXPECT_TRUE(b.IsValid());
  EXPECT_EQ(b.Merge(0, 2), -1) << "the tall pane is taller than pane 0";

  CArea c = Four();
  int nearList[8], farList[8], nearCount = 0, farCount = 0;
  ASSERT_TRUE(c.AdjustTrackingPanes(0, 0, TRUE, CPoint(699, 1), CPoint(799, 1), nearList, &nearCount, farList,
                                    &farCount));
  EXPECT_EQ(nearCount, 2);  // panes 1 and 3 end at x 699
  EXPECT_EQ(farCount, 1);
  EXPECT_EQ(c.GetRect(1).right, 799);
  EXPECT_EQ(c.GetRect(3).right, 799);
  EXPECT_EQ(c.GetRect(2).left, 801);
  EXPECT_TRUE(c.IsValid());
  // Keeping the minimum size stops the move.
  c.SetMinSize(100);
  c.AdjustTrackingPanes(0, 0, TRUE, CPoint(799, 1), CPoint(990, 1), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(c.GetRect(2).Width(), 100);
  EXPECT_EQ(Four().CalcMinSize(), CSize(3 + 2 * 2 + 2, 2 + 2 + 2));
}

// A pane window that keeps the parameter it was made with.
class TestPane : public CWnd {
  DECLARE_DYNCREATE(TestPane)
 public:
  LPVOID created = nullptr;
  static inline int alive = 0;
  TestPane() { ++alive; }
  ~TestPane() override { --alive; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    if (msg == WM_CREATE) created = reinterpret_cast<LPCREATESTRUCT>(l)->lpCreateParams;
    if (msg == WM_PAINT) {
      CPaintDC dc(this);
      CRect r;
      GetClientRect(&r);
      dc.FillSolidRect(&r, RGB(255, 255, 240));
      return 0;
    }
    return CWnd::WindowProc(msg, w, l);
  }
  void PostNcDestroy() override { delete this; }
};
IMPLEMENT_DYNCREATE(TestPane, CWnd)

class NotedSplit : public CKOSplitWnd {
 public:
  std::vector<int> actions;
  std::vector<int> details;
  void OnAction(int code) override { actions.push_back(code); }
  void OnActionDetail(int o, int from, int to) override { details = {o, from, to}; }
};

class koUISplitWndTest : public hltest::UiFixture {};

TEST_F(koUISplitWndTest, PanesComeFromTheClassWithTheirParametersOnTheScaledAreas) {
  hltest::RecorderWnd host;
  ASSERT_TRUE(host.CreateTop(600, 500));
  NotedSplit split;
  ASSERT_TRUE(split.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 501, 401), &host, 9401));
  int values[4] = {10, 11, 12, 13};
  void* params[KOAREA_MAX] = {&values[0], &values[1], &values[2], &values[3]};
  ASSERT_TRUE(split.CreatePanes(Four(), params, RUNTIME_CLASS(TestPane)));
  ASSERT_EQ(split.GetPaneCount(), 4);
  EXPECT_EQ(TestPane::alive, 4);
  for (int i = 0; i < 4; ++i) {
    auto* pane = static_cast<TestPane*>(split.GetPane(i));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->created, &values[i]);
    EXPECT_EQ(pane->GetDlgCtrlID(), i + 1);
    EXPECT_EQ(split.GetPaneIndex(pane), i);
    CRect r;
    pane->GetWindowRect(&r);
    split.ScreenToClient(&r);
    EXPECT_EQ(r, split.GetArea().GetRect(i));
  }
  EXPECT_EQ(split.GetArea().GetRect(0), CRect(1, 1, 150, 200));
  EXPECT_EQ(split.GetPane(4), nullptr);
  EXPECT_EQ(split.GetPaneIndex(&host), -1);
  pump();
  EXPECT_TRUE(snapshot(host, hltest::SnapshotPath("koUI_splitwnd")));
  split.DestroyWindow();
  pump();
  EXPECT_EQ(TestPane::alive, 0);
}

TEST_F(koUISplitWndTest, DraggingADividerMovesThePanesOnBothSidesAndReports) {
  hltest::RecorderWnd host;
  ASSERT_TRUE(host.CreateTop(600, 500));
  NotedSplit split;
  ASSERT_TRUE(split.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 501, 401), &host, 9401));
  void* params[KOAREA_MAX] = {};
  ASSERT_TRUE(split.CreatePanes(Four(), params, RUNTIME_CLASS(TestPane)));
  pump();
  // The bar between the upper panes and the wide lower one lies at y 199..201.
  CRect lower = split.GetArea().GetRect(3);
  int barY = lower.top - 1;
  drag(split, CPoint(100, barY), CPoint(100, barY + 50));
  EXPECT_FALSE(split.IsTracking());
  EXPECT_EQ(split.GetArea().GetRect(3).top, lower.top + 50);
  EXPECT_EQ(split.GetArea().GetRect(0).bottom, lower.top + 50 - 2);
  CRect r;
  split.GetPane(0)->GetWindowRect(&r);
  split.ScreenToClient(&r);
  EXPECT_EQ(r, split.GetArea().GetRect(0));
  EXPECT_EQ(split.actions, (std::vector<int>{1}));
  EXPECT_EQ(split.details, (std::vector<int>{1, lower.top - 2, lower.top + 48}));
  EXPECT_TRUE(split.GetArea().IsValid());
  // A press elsewhere starts nothing.
  split.actions.clear();
  click(split, 50, 50);
  EXPECT_TRUE(split.actions.empty());
  // Resizing keeps the proportions of the last layout.
  split.MoveWindow(0, 0, 251, 201);
  pump();
  EXPECT_EQ(split.actions, (std::vector<int>{0}));
  EXPECT_EQ(split.GetArea().GetSize(), CSize(251, 201));
  EXPECT_TRUE(split.GetArea().IsValid());
  split.DestroyWindow();
}

TEST_F(koUISplitWndTest, SmallResizeStepsGoToTheFarAreasOnly) {
  hltest::RecorderWnd host;
  ASSERT_TRUE(host.CreateTop(600, 500));
  NotedSplit split;
  ASSERT_TRUE(split.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 501, 401), &host, 9401));
  void* params[KOAREA_MAX] = {};
  ASSERT_TRUE(split.CreatePanes(Four(), params, RUNTIME_CLASS(TestPane)));
  split.SetMaxResize(5);
  const CArea before = split.GetArea();
  split.MoveWindow(0, 0, 506, 397);  // +5, -4: one step
  pump();
  const CArea& after = split.GetArea();
  ASSERT_TRUE(after.IsValid());
  for (int i = 0; i < 4; ++i) {
    CRect b = before.GetRect(i), a = after.GetRect(i);
    EXPECT_EQ(a.left, b.left) << i;
    EXPECT_EQ(a.top, b.top) << i;
    EXPECT_EQ(a.right, b.right == 501 - 1 ? b.right + 5 : b.right) << i;  // the border is 1
    EXPECT_EQ(a.bottom, b.bottom == 401 - 1 ? b.bottom - 4 : b.bottom) << i;
  }
  CRect r;
  split.GetPane(2)->GetWindowRect(&r);
  split.ScreenToClient(&r);
  EXPECT_EQ(r, after.GetRect(2));
  // A bigger change scales the dividers.
  split.MoveWindow(0, 0, 1001, 801);
  pump();
  EXPECT_NEAR(split.GetArea().GetRect(0).right, 2 * before.GetRect(0).right, 1);
  EXPECT_EQ(split.actions, (std::vector<int>{0, 0}));
  split.DestroyWindow();
}

TEST_F(koUISplitWndTest, SplittingAndMergingMakeAndDestroyPaneWindows) {
  hltest::RecorderWnd host;
  ASSERT_TRUE(host.CreateTop(600, 500));
  NotedSplit split;
  ASSERT_TRUE(split.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 9171));
  CArea one;
  one.ResetSingle(CSize(400, 300));
  void* params[KOAREA_MAX] = {};
  ASSERT_TRUE(split.CreatePanes(one, params, RUNTIME_CLASS(TestPane)));
  CWnd* first = split.GetPane(0);
  int marker = 5;
  ASSERT_TRUE(split.Split(first, 0, &marker));
  ASSERT_EQ(split.GetPaneCount(), 2);
  EXPECT_EQ(split.GetPane(0), first);
  auto* added = static_cast<TestPane*>(split.GetPane(1));
  EXPECT_EQ(added->created, &marker);
  EXPECT_EQ(added->GetDlgCtrlID(), 2);
  EXPECT_TRUE(added->IsWindowVisible());
  ASSERT_TRUE(split.Split3(added, 1, nullptr));
  EXPECT_EQ(split.GetPaneCount(), 4);
  EXPECT_TRUE(split.GetArea().IsValid());
  EXPECT_EQ(TestPane::alive, 4);
  EXPECT_EQ(split.actions, (std::vector<int>{2, 2}));
  // The upper pane takes in the three below it.
  ASSERT_TRUE(split.Merge(0, 3));
  pump();
  EXPECT_EQ(split.GetPaneCount(), 1);
  EXPECT_EQ(TestPane::alive, 1);
  EXPECT_EQ(split.GetArea().GetRect(0), CRect(1, 1, 399, 299));
  EXPECT_EQ(split.GetNextPaneID(), 2u);
  EXPECT_FALSE(split.MergedBy(first, 1)) << "nothing above";
  split.DestroyWindow();
  pump();
  EXPECT_EQ(TestPane::alive, 0);
}

}  // namespace
