// The small common controls: up-down, track bar, progress bar, date-time
// picker and month calendar.
#include <gtest/gtest.h>

#include <algorithm>

#include "afx.h"
#include "dialog_support.h"
#include "testkit/testkit.h"

using namespace kotest;
using dlgtest::Host;
using dlgtest::Text;

namespace {

class SpinTest : public dlgtest::ResourceFixture {};

constexpr int kEdit = 801, kSpin = 802, kSlider = 803, kBar = 804, kDate = 805, kCal = 806;

struct SpinSet {
  CEdit edit;
  CSpinButtonCtrl spin;
};

void MakeSpin(CWnd& parent, SpinSet& s, DWORD extra = 0) {
  s.edit.CreateEx(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, CRect(10, 10, 110, 32),
                  &parent, kEdit);
  s.spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | extra,
                CRect(0, 0, 16, 22), &parent, kSpin);
  pump();
}

TEST_F(SpinTest, AutoBuddyIsPlacedAndShowsThePosition) {
  Host host;
  SpinSet s;
  MakeSpin(host, s);
  EXPECT_EQ(s.spin.GetBuddy(), &s.edit);
  CRect e, u;
  s.edit.GetWindowRect(&e);
  s.spin.GetWindowRect(&u);
  EXPECT_EQ(u.left, e.right);
  EXPECT_EQ(u.Height(), e.Height());
  EXPECT_EQ(e.Width() + u.Width(), 100);
  s.spin.SetRange32(0, 5000);
  s.spin.SetPos32(1500);
  EXPECT_EQ(Text(s.edit.m_hWnd), "1,500");
  // The position comes back from the buddy's text; a non-number is an error.
  s.edit.SetWindowText("42");
  EXPECT_EQ(LOWORD(s.spin.GetPos()), 42);
  EXPECT_EQ(HIWORD(s.spin.GetPos()), 0);
  s.edit.SetWindowText("abc");
  EXPECT_NE(HIWORD(s.spin.GetPos()), 0);
  BOOL error = FALSE;
  EXPECT_EQ(s.spin.GetPos32(&error), 42);
  EXPECT_TRUE(error);
  s.spin.SetBase(16);
  s.spin.SetPos32(255);
  EXPECT_EQ(Text(s.edit.m_hWnd), "0x00FF");
}

TEST_F(SpinTest, ArrowClickAsksThenScrolls) {
  Host host;
  SpinSet s;
  MakeSpin(host, s, UDS_NOTHOUSANDS);
  s.spin.SetRange(0, 2000);
  s.spin.SetPos(1999);
  CRect c;
  s.spin.GetClientRect(&c);
  MessageRecorder rec({host.m_hWnd});
  dlgtest::IgnoreNoise(rec);
  rec.ignore({WM_COMMAND, WM_PARENTNOTIFY, WM_SETFOCUS, WM_KILLFOCUS, WM_IME_SETCONTEXT, WM_IME_NOTIFY});
  click(s.spin.m_hWnd, c.Width() / 2, 2);
  EXPECT_SEQUENCE(rec, host.m_hWnd,
                  {{WM_NOTIFY},
                   {WM_VSCROLL, kWParam, MAKEWPARAM(SB_THUMBPOSITION, 2000)},
                   {WM_VSCROLL, kWParam, MAKEWPARAM(SB_ENDSCROLL, 2000)}});
  EXPECT_EQ(Text(s.edit.m_hWnd), "2000");
  EXPECT_EQ(::GetFocus(), s.edit.m_hWnd);
  // At the end of the range it stays; the parent may also refuse a step.
  click(s.spin.m_hWnd, c.Width() / 2, 2);
  EXPECT_EQ(LOWORD(s.spin.GetPos()), 2000);
  int asked = 0;
  host.onNotify = [&](NMHDR* h) -> LRESULT {
    if (h->code != UDN_DELTAPOS) return 0;
    auto* nm = reinterpret_cast<NMUPDOWN*>(h);
    EXPECT_EQ(nm->iPos, 2000);
    EXPECT_EQ(nm->iDelta, -1);
    ++asked;
    return TRUE;
  };
  click(s.spin.m_hWnd, c.Width() / 2, c.Height() - 2);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(LOWORD(s.spin.GetPos()), 2000);
  host.onNotify = nullptr;
  // The arrow keys of the buddy step too.
  ::SetFocus(s.edit.m_hWnd);
  key(VK_DOWN);
  key(VK_DOWN);
  EXPECT_EQ(Text(s.edit.m_hWnd), "1998");
}

TEST_F(SpinTest, DefaultRangeWrapAndAcceleration) {
  Host host;
  SpinSet s;
  MakeSpin(host, s);
  int lo = 0, hi = 0;
  s.spin.GetRange(lo, hi);
  EXPECT_EQ(lo, 100);  // as Windows starts: up counts down
  EXPECT_EQ(hi, 0);
  s.spin.SetPos(50);
  CRect c;
  s.spin.GetClientRect(&c);
  click(s.spin.m_hWnd, c.Width() / 2, 2);
  EXPECT_EQ(LOWORD(s.spin.GetPos()), 49);
  // Wrapping.
  SpinSet w;
  w.edit.CreateEx(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE, CRect(10, 50, 110, 72), &host, 811);
  w.spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_WRAP, CRect(0, 0, 16, 22),
                &host, 812);
  w.spin.SetRange(0, 3);
  w.spin.SetPos(3);
  w.spin.GetClientRect(&c);
  click(w.spin.m_hWnd, c.Width() / 2, 2);
  EXPECT_EQ(LOWORD(w.spin.GetPos()), 0);
  // Held down: repeats, five at a time after two seconds.
  s.spin.SetRange32(0, 100000);
  s.spin.SetPos32(0);
  std::vector<int> deltas;
  host.onNotify = [&](NMHDR* h) -> LRESULT {
    if (h->code == UDN_DELTAPOS) deltas.push_back(reinterpret_cast<NMUPDOWN*>(h)->iDelta);
    return 0;
  };
  s.spin.GetClientRect(&c);
  mouse_down(s.spin.m_hWnd, c.Width() / 2, 2);
  advance(3000);
  mouse_up(s.spin.m_hWnd, c.Width() / 2, 2);
  host.onNotify = nullptr;
  ASSERT_GT(deltas.size(), 20u);
  EXPECT_EQ(deltas.front(), 1);
  EXPECT_EQ(deltas.back(), 5);
  EXPECT_GT(s.spin.GetPos32(), 100);
  UDACCEL accel[3] = {};
  EXPECT_EQ(s.spin.GetAccel(3, accel), 3u);
  EXPECT_EQ(accel[1].nSec, 2u);
  EXPECT_EQ(accel[1].nInc, 5u);
}

// ---- track bar ----

struct ScrollLog : Host {
  std::vector<std::pair<int, int>> codes;  // (code, position)
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_HSCROLL || message == WM_VSCROLL) codes.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return Host::WindowProc(message, wParam, lParam);
  }
};

TEST_F(SpinTest, TrackBarKeysDragAndPaging) {
  ScrollLog host;
  CSliderCtrl slider;
  slider.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS, CRect(10, 10, 230, 40), &host, kSlider);
  pump();
  EXPECT_EQ(slider.GetRangeMin(), 0);
  EXPECT_EQ(slider.GetRangeMax(), 100);
  EXPECT_EQ(slider.GetPageSize(), 20);
  slider.SetRange(0, 10, TRUE);
  EXPECT_EQ(slider.GetPageSize(), 2);
  EXPECT_EQ(slider.GetNumTics(), 11u);
  slider.SetTicFreq(5);
  EXPECT_EQ(slider.GetNumTics(), 3u);
  ::SetFocus(slider.m_hWnd);
  key(VK_RIGHT);
  key(VK_NEXT);
  key(VK_END);
  EXPECT_EQ(slider.GetPos(), 10);
  using P = std::pair<int, int>;
  EXPECT_EQ(host.codes, (std::vector<P>{{TB_LINEDOWN, 0}, {TB_ENDTRACK, 0}, {TB_PAGEDOWN, 0}, {TB_ENDTRACK, 0},
                                        {TB_BOTTOM, 0}, {TB_ENDTRACK, 0}}));
  key(VK_HOME);
  EXPECT_EQ(slider.GetPos(), 0);
  // Dragging the thumb tracks, then sets the position.
  host.codes.clear();
  CRect thumb, channel;
  slider.GetThumbRect(&thumb);
  slider.GetChannelRect(&channel);
  int x7 = channel.left + channel.Width() * 7 / 10;
  drag(slider.m_hWnd, thumb.CenterPoint(), CPoint(x7, thumb.CenterPoint().y));
  EXPECT_EQ(slider.GetPos(), 7);
  ASSERT_GE(host.codes.size(), 3u);
  EXPECT_EQ(host.codes[0].first, TB_THUMBTRACK);
  EXPECT_EQ(host.codes[host.codes.size() - 2], P(TB_THUMBPOSITION, 7));
  EXPECT_EQ(host.codes.back().first, TB_ENDTRACK);
  // A click on the channel pages toward it.
  host.codes.clear();
  click(slider.m_hWnd, channel.left + 2, thumb.CenterPoint().y);
  EXPECT_EQ(slider.GetPos(), 5);
  EXPECT_EQ(host.codes, (std::vector<P>{{TB_PAGEUP, 0}, {TB_ENDTRACK, 0}}));
}

TEST_F(SpinTest, ProgressBarRangeStepsAndPixels) {
  Host host;
  CProgressCtrl bar;
  bar.Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, CRect(10, 10, 210, 30), &host, kBar);
  int lo = -1, hi = -1;
  bar.GetRange(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 100);
  bar.SetRange32(0, 200);
  EXPECT_EQ(bar.SetPos(100), 0);
  EXPECT_EQ(bar.GetPos(), 100);
  EXPECT_EQ(bar.OffsetPos(50), 100);
  EXPECT_EQ(bar.GetPos(), 150);
  bar.SetStep(40);
  bar.StepIt();
  EXPECT_EQ(bar.GetPos(), 190);
  bar.StepIt();  // past the end: starts over
  EXPECT_EQ(bar.GetPos(), 30);
  bar.SetPos(500);
  EXPECT_EQ(bar.GetPos(), 200);
  bar.SetPos(100);
  bar.SetBarColor(RGB(255, 0, 0));
  bar.SetBkColor(RGB(255, 255, 255));
  pump();
  EXPECT_EQ(pixel(bar.m_hWnd, 50, 10) & 0xFFFFFF, RGB(255, 0, 0));
  EXPECT_EQ(pixel(bar.m_hWnd, 150, 10) & 0xFFFFFF, RGB(255, 255, 255));
  bar.SetState(PBST_ERROR);
  EXPECT_EQ(bar.GetState(), PBST_ERROR);
}

// ---- date-time picker and month calendar ----

struct DateLog : Host {
  std::vector<UINT> codes;
  std::vector<SYSTEMTIME> changes;
  std::vector<DWORD> flags;
  DateLog() {
    onNotify = [this](NMHDR* h) -> LRESULT {
      if (h->code == DTN_DATETIMECHANGE) {
        auto* nm = reinterpret_cast<NMDATETIMECHANGE*>(h);
        changes.push_back(nm->st);
        flags.push_back(nm->dwFlags);
      }
      if (h->code != NM_SETFOCUS && h->code != NM_KILLFOCUS) codes.push_back(h->code);
      return 0;
    };
  }
};

std::string Ymd(const SYSTEMTIME& st) {
  return std::to_string(st.wYear) + "-" + std::to_string(st.wMonth) + "-" + std::to_string(st.wDay);
}

TEST_F(SpinTest, DateTimeFormatsAndFieldEditing) {
  DateLog host;
  CDateTimeCtrl date;
  date.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_SHORTDATEFORMAT, CRect(10, 10, 210, 34), &host, kDate);
  SYSTEMTIME st{2024, 1, 0, 31, 9, 30, 5, 0};
  ASSERT_TRUE(date.SetTime(&st));
  EXPECT_EQ(Text(date.m_hWnd), "2024/1/31");
  EXPECT_TRUE(host.changes.empty());  // setting is no change by the user
  date.SetFormat("yyyy'-'MM'-'dd HH:mm");
  EXPECT_EQ(Text(date.m_hWnd), "2024-01-31 09:30");
  date.SetFormat("tt hh:mm:ss dddd");
  EXPECT_EQ(Text(date.m_hWnd), "上午 09:30:05 星期三");
  date.SetFormat(nullptr);
  // Focus selects the year; Right goes to the month, Up steps it (the day
  // is kept within the month: 31 January -> 29 February).
  ::SetFocus(date.m_hWnd);
  key(VK_RIGHT);
  key(VK_UP);
  ASSERT_EQ(host.changes.size(), 1u);
  EXPECT_EQ(Ymd(host.changes[0]), "2024-2-29");
  EXPECT_EQ(host.flags[0], DWORD(GDT_VALID));
  // Typed digits set the month.
  type_text("12");
  CTime t;
  ASSERT_EQ(date.GetTime(t), DWORD(GDT_VALID));
  EXPECT_EQ(t.GetMonth(), 12);
  // The range holds the value in.
  CTime lo(2024, 12, 10, 0, 0, 0), hi(2024, 12, 20, 23, 59, 59);
  date.SetRange(&lo, &hi);
  date.GetTime(t);
  EXPECT_EQ(t.GetDay(), 20);
  key(VK_RIGHT);  // the day
  key(VK_UP);
  date.GetTime(t);
  EXPECT_EQ(t.GetDay(), 20);
  key(VK_DOWN);
  date.GetTime(t);
  EXPECT_EQ(t.GetDay(), 19);
  // The long format.
  CDateTimeCtrl longDate;
  longDate.Create(WS_CHILD | WS_VISIBLE | DTS_LONGDATEFORMAT, CRect(10, 40, 210, 64), &host, kDate + 10);
  longDate.SetTime(&st);
  EXPECT_EQ(Text(longDate.m_hWnd), "2024年1月31日");
}

TEST_F(SpinTest, DateTimeCheckBoxAndDropDownCalendar) {
  DateLog host;
  CDateTimeCtrl date;
  date.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_SHOWNONE, CRect(10, 10, 210, 34), &host, kDate);
  SYSTEMTIME st{2024, 3, 0, 15, 0, 0, 0, 0};
  date.SetTime(&st);
  ASSERT_TRUE(date.SetTime(static_cast<const CTime*>(nullptr)));
  SYSTEMTIME out{};
  EXPECT_EQ(date.GetTime(&out), DWORD(GDT_NONE));
  EXPECT_EQ(Text(date.m_hWnd), "");
  CRect c;
  date.GetClientRect(&c);
  click(date.m_hWnd, 8, c.Height() / 2);
  EXPECT_EQ(date.GetTime(&out), DWORD(GDT_VALID));
  ASSERT_EQ(host.flags.size(), 1u);
  EXPECT_EQ(host.flags[0], DWORD(GDT_VALID));
  // The button drops a calendar; a day picked there becomes the date.
  host.codes.clear();
  click(date.m_hWnd, c.right - 4, c.Height() / 2);
  CMonthCalCtrl* cal = date.GetMonthCalCtrl();
  ASSERT_NE(cal, nullptr);
  EXPECT_TRUE(cal->IsWindowVisible());
  SYSTEMTIME shown{};
  ASSERT_TRUE(cal->GetCurSel(&shown));
  EXPECT_EQ(Ymd(shown), "2024-3-15");
  // Find the cell of the 20th.
  CRect cr;
  cal->GetClientRect(&cr);
  POINT at{-1, -1};
  for (int y = 0; y < cr.bottom && at.x < 0; y += 2)
    for (int x = 0; x < cr.right; x += 2) {
      MCHITTESTINFO hti{};
      hti.cbSize = sizeof(hti);
      hti.pt = POINT{x, y};
      if (cal->HitTest(&hti) == MCHT_CALENDARDATE && hti.st.wDay == 20) {
        at = hti.pt;
        break;
      }
    }
  ASSERT_GE(at.x, 0);
  click(cal->m_hWnd, at.x, at.y);
  EXPECT_EQ(date.GetMonthCalCtrl(), nullptr);
  date.GetTime(&out);
  EXPECT_EQ(Ymd(out), "2024-3-20");
  EXPECT_EQ(host.codes, (std::vector<UINT>{DTN_DROPDOWN, DTN_DATETIMECHANGE, DTN_CLOSEUP}));
  // Escape closes without a change.
  host.codes.clear();
  click(date.m_hWnd, c.right - 4, c.Height() / 2);
  ASSERT_NE(date.GetMonthCalCtrl(), nullptr);
  key(VK_RIGHT);
  key(VK_ESCAPE);
  EXPECT_EQ(date.GetMonthCalCtrl(), nullptr);
  date.GetTime(&out);
  EXPECT_EQ(Ymd(out), "2024-3-20");
  EXPECT_EQ(host.codes, (std::vector<UINT>{DTN_DROPDOWN, DTN_CLOSEUP}));
}

TEST_F(SpinTest, MonthCalendarSelectionAndNavigation) {
  DateLog host;
  CMonthCalCtrl cal;
  ASSERT_TRUE(cal.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CPoint(10, 10), &host, kCal));
  CRect need, client;
  cal.GetMinReqRect(&need);
  cal.GetClientRect(&client);
  EXPECT_EQ(client.Size(), need.Size());
  SYSTEMTIME st{2024, 2, 0, 10, 0, 0, 0, 0};
  ASSERT_TRUE(cal.SetCurSel(&st));
  EXPECT_EQ(cal.GetFirstDayOfWeek(), 6);  // Sunday
  SYSTEMTIME a{}, b{};
  EXPECT_EQ(cal.GetMonthRange(&a, &b, GMR_VISIBLE), 1);
  EXPECT_EQ(Ymd(a), "2024-2-1");
  EXPECT_EQ(Ymd(b), "2024-2-29");
  // A click on a day: the selection changes, then it is selected.
  POINT at{-1, -1};
  for (int y = 0; y < client.bottom && at.x < 0; y += 2)
    for (int x = 0; x < client.right; x += 2) {
      MCHITTESTINFO hti{};
      hti.cbSize = sizeof(hti);
      hti.pt = POINT{x, y};
      if (cal.HitTest(&hti) == MCHT_CALENDARDATE && hti.st.wDay == 14) {
        at = hti.pt;
        break;
      }
    }
  ASSERT_GE(at.x, 0);
  host.codes.clear();
  click(cal.m_hWnd, at.x, at.y);
  EXPECT_EQ(host.codes, (std::vector<UINT>{MCN_SELCHANGE, MCN_SELECT}));
  SYSTEMTIME sel{};
  cal.GetCurSel(&sel);
  EXPECT_EQ(Ymd(sel), "2024-2-14");
  EXPECT_EQ(sel.wDayOfWeek, 3);
  // The next-month button moves the month and the selection.
  MCHITTESTINFO hti{};
  hti.cbSize = sizeof(hti);
  POINT next{-1, -1};
  for (int x = client.right - 1; x > client.right / 2 && next.x < 0; --x) {
    hti.pt = POINT{x, 8};
    if (cal.HitTest(&hti) == MCHT_TITLEBTNNEXT) next = hti.pt;
  }
  ASSERT_GE(next.x, 0);
  host.codes.clear();
  click(cal.m_hWnd, next.x, next.y);
  EXPECT_EQ(host.codes, std::vector<UINT>{MCN_SELCHANGE});
  cal.GetCurSel(&sel);
  EXPECT_EQ(Ymd(sel), "2024-3-14");
  // Keys move by days and weeks.
  ::SetFocus(cal.m_hWnd);
  key(VK_RIGHT);
  key(VK_DOWN);
  cal.GetCurSel(&sel);
  EXPECT_EQ(Ymd(sel), "2024-3-22");
  // A range outside which days cannot be chosen.
  CTime lo(2024, 3, 1, 0, 0, 0), hi(2024, 3, 25, 0, 0, 0);
  cal.SetRange(&lo, &hi);
  key(VK_DOWN);
  cal.GetCurSel(&sel);
  EXPECT_EQ(Ymd(sel), "2024-3-25");
}

TEST_F(SpinTest, MonthCalendarMultipleSelection) {
  Host host;
  CMonthCalCtrl cal;
  ASSERT_TRUE(cal.Create(WS_CHILD | WS_VISIBLE | MCS_MULTISELECT, CPoint(10, 10), &host, kCal));
  EXPECT_EQ(cal.GetMaxSelCount(), 7);
  SYSTEMTIME a{2024, 5, 0, 1, 0, 0, 0, 0}, b{2024, 5, 0, 5, 0, 0, 0, 0};
  ASSERT_TRUE(cal.SetSelRange(&a, &b));
  SYSTEMTIME x{}, y{};
  ASSERT_TRUE(cal.GetSelRange(&x, &y));
  EXPECT_EQ(Ymd(x), "2024-5-1");
  EXPECT_EQ(Ymd(y), "2024-5-5");
  SYSTEMTIME tooFar{2024, 5, 0, 20, 0, 0, 0, 0};
  EXPECT_FALSE(cal.SetSelRange(&a, &tooFar));
  SYSTEMTIME one{};
  EXPECT_FALSE(cal.GetCurSel(&one));  // single-day calls fail with multiple selection
}

}  // namespace
