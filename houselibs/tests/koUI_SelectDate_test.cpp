// The date picker: keys, a double-click on a day, Cancel.
#include <gtest/gtest.h>

#include "afx.h"
#include "hl_ui_support.h"
#include "koUI/SelectDate.h"
#include "res/houselibs_res.h"

using namespace kotest;

namespace {

class koUISelectDateTest : public hltest::UiFixture {};

// The client point of a day in the calendar (found with its hit test).
POINT DayPoint(HWND cal, int year, int month, int day) {
  RECT rc;
  ::GetClientRect(cal, &rc);
  for (int y = 0; y < rc.bottom; y += 2) {
    for (int x = 0; x < rc.right; x += 2) {
      MCHITTESTINFO hit{};
      hit.cbSize = sizeof(hit);
      hit.pt = {x, y};
      CMonthCalCtrl* c = static_cast<CMonthCalCtrl*>(CWnd::FromHandle(cal));
      if (c->HitTest(&hit) == MCHT_CALENDARDATE && hit.st.wYear == year && hit.st.wMonth == month &&
          hit.st.wDay == day)
        return {x + 1, y + 1};
    }
  }
  return {-1, -1};
}

TEST_F(koUISelectDateTest, KeysMoveTheDayAndEnterTakesIt) {
  CTime date(2026, 12, 17, 15, 30, 0);
  bool ran = false;
  ScriptDialog(IDD_HL_SELECTDATE, [&](HWND d) {
    ran = true;
    EXPECT_EQ(hltest::Text(d), "選擇日期");
    HWND cal = ::GetDlgItem(d, IDC_HL_SELECTDATE_CAL);
    EXPECT_EQ(::GetFocus(), cal);
    key(VK_RIGHT);
    key(VK_RIGHT);
    key(VK_DOWN);  // a week on
    EXPECT_TRUE(snapshot(d, hltest::SnapshotPath("koUI_selectdate")));
    key(VK_RETURN);
  });
  ASSERT_TRUE(koSelectDate(date));
  EXPECT_TRUE(ran);
  EXPECT_EQ(date, CTime(2026, 12, 26, 0, 0, 0));
}

TEST_F(koUISelectDateTest, DoubleClickOnADayTakesItAndCancelKeepsTheDate) {
  hltest::RecorderWnd owner;
  ASSERT_TRUE(owner.CreateTop());
  CTime date(2026, 12, 17, 0, 0, 0);
  ScriptDialog(IDD_HL_SELECTDATE, [&](HWND d) {
    EXPECT_EQ(::GetParent(d) ? ::GetParent(d) : ::GetWindow(d, GW_OWNER), owner.m_hWnd);
    HWND cal = ::GetDlgItem(d, IDC_HL_SELECTDATE_CAL);
    POINT p = DayPoint(cal, 2026, 12, 3);
    ASSERT_GE(p.x, 0);
    click(cal, p.x, p.y);
    pump();
    EXPECT_TRUE(::IsWindow(d));  // one click only selects
    click(cal, p.x, p.y);
    pump();
  });
  ASSERT_TRUE(koSelectDate(date, &owner));
  EXPECT_EQ(date, CTime(2026, 12, 3, 0, 0, 0));

  ScriptDialog(IDD_HL_SELECTDATE, [&](HWND d) {
    key(VK_LEFT);
    HWND cancel = ::GetDlgItem(d, IDCANCEL);
    RECT r;
    ::GetClientRect(cancel, &r);
    click(cancel, r.right / 2, r.bottom / 2);
  });
  EXPECT_FALSE(koSelectDate(date, &owner));
  EXPECT_EQ(date, CTime(2026, 12, 3, 0, 0, 0));
}

}  // namespace
