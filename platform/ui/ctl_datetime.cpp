// The month calendar and the date-time picker.
#include "ui/ctl_datetime.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/cp950.h"
#include "base/clock.h"
#include "ui/ctl_internal.h"

#ifndef MCHT_CALENDARDAY
#define MCHT_CALENDARDAY (MCHT_CALENDAR | 0x0002)
#endif
#ifndef MCHT_CALENDARDATENEXT
#define MCHT_CALENDARDATENEXT (MCHT_CALENDARDATE | MCHT_NEXT)
#endif
#ifndef MCHT_CALENDARDATEPREV
#define MCHT_CALENDARDATEPREV (MCHT_CALENDARDATE | MCHT_PREV)
#endif

namespace ko::ctl {
namespace {

// ---- dates as day numbers ----

int DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  int era = (y >= 0 ? y : y - 399) / 400;
  int yoe = y - era * 400;
  int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int z, int* y, int* m, int* d) {
  z += 719468;
  int era = (z >= 0 ? z : z - 146096) / 146097;
  int doe = z - era * 146097;
  int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp + (mp < 10 ? 3 : -9);
  *y = yoe + era * 400 + (*m <= 2);
}

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && Leap(y) ? 29 : days[m - 1];
}
// 0 Sunday .. 6 Saturday, as SYSTEMTIME has it.
int WeekDay(int dayNumber) { return ((dayNumber % 7) + 11) % 7; }

int DayOf(const SYSTEMTIME& st) { return DaysFromCivil(st.wYear, st.wMonth, st.wDay); }

bool ValidDate(const SYSTEMTIME& st) {
  return st.wYear >= 1601 && st.wYear <= 30827 && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 &&
         st.wDay <= DaysInMonth(st.wYear, st.wMonth) && st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60;
}

SYSTEMTIME FromDay(int day, const SYSTEMTIME* timeOf = nullptr) {
  int y, m, d;
  CivilFromDays(day, &y, &m, &d);
  SYSTEMTIME st{};
  if (timeOf) st = *timeOf;
  st.wYear = WORD(y);
  st.wMonth = WORD(m);
  st.wDay = WORD(d);
  st.wDayOfWeek = WORD(WeekDay(day));
  st.wMilliseconds = 0;
  return st;
}

long long Ticks(const SYSTEMTIME& st) {
  return (long long)DayOf(st) * 86400 + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
}

int AddMonths(int day, int months) {
  int y, m, d;
  CivilFromDays(day, &y, &m, &d);
  int index = y * 12 + (m - 1) + months;
  y = index / 12;
  m = index % 12 + 1;
  return DaysFromCivil(y, m, std::min(d, DaysInMonth(y, m)));
}

SYSTEMTIME Today() {
  SYSTEMTIME st{};
  ::GetLocalTime(&st);
  return st;
}

const char* const kWeekShort[] = {"日", "一", "二", "三", "四", "五", "六"};
const char* const kWeekLong[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
const char* const kWeekAbbrev[] = {"週日", "週一", "週二", "週三", "週四", "週五", "週六"};
const char* const kMonths[] = {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"};

// ---- month calendar ----

constexpr COLORREF kDefault = CLR_DEFAULT;

struct CalState {
  HWND notify = nullptr;
  HWND picker = nullptr;  // the date-time picker this calendar drops down for
  int selStart = 0, selEnd = 0;
  int anchor = 0;
  int shown = 0;  // a day of the month shown (its first)
  int today = 0;
  bool todaySet = false;
  int firstDay = 6;  // 0 Monday .. 6 Sunday
  bool firstDayChanged = false;
  int maxSel = 7;
  DWORD rangeFlags = 0;
  int rangeMin = 0, rangeMax = 0;
  COLORREF colors[6] = {kDefault, kDefault, kDefault, kDefault, kDefault, kDefault};
  HFONT font = nullptr;
  bool tracking = false;
  bool focus = false;
};

DWORD StyleOf(HWND h) { return DWORD(::GetWindowLong(h, GWL_STYLE)); }

COLORREF CalColor(CalState* s, int index) {
  if (s->colors[index] != kDefault) return s->colors[index];
  switch (index) {
    case MCSC_BACKGROUND: return ::GetSysColor(COLOR_WINDOW);
    case MCSC_TEXT: return ::GetSysColor(COLOR_WINDOWTEXT);
    case MCSC_TITLEBK: return ::GetSysColor(COLOR_ACTIVECAPTION);
    case MCSC_TITLETEXT: return ::GetSysColor(COLOR_CAPTIONTEXT);
    case MCSC_MONTHBK: return ::GetSysColor(COLOR_WINDOW);
    default: return ::GetSysColor(COLOR_GRAYTEXT);
  }
}

int TodayOf(CalState* s) { return s->todaySet ? s->today : DayOf(Today()); }

int FirstOfMonth(int day) {
  int y, m, d;
  CivilFromDays(day, &y, &m, &d);
  return DaysFromCivil(y, m, 1);
}

HFONT CalFont(CalState* s) { return s->font ? s->font : DefaultFont(); }

struct CalLayout {
  RECT title, prev, next;
  RECT header;
  int x0, y0, cellW, cellH;
  RECT todayLine;
};

CalLayout LayoutOf(HWND hwnd, CalState* s) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  int fh = FontHeight(CalFont(s));
  CalLayout l{};
  int titleH = fh + 10;
  l.title = RECT{0, 0, rc.right, titleH};
  l.prev = RECT{2, 2, 2 + titleH - 4, titleH - 2};
  l.next = RECT{rc.right - 2 - (titleH - 4), 2, rc.right - 2, titleH - 2};
  l.cellH = fh + 4;
  l.cellW = std::max(TextWidth(CalFont(s), "30") + 8, int(rc.right) / 7);
  l.x0 = std::max(0, (int(rc.right) - 7 * l.cellW) / 2);
  l.header = RECT{l.x0, titleH + 2, l.x0 + 7 * l.cellW, titleH + 2 + l.cellH};
  l.y0 = l.header.bottom + 1;
  l.todayLine = RECT{l.x0, l.y0 + 6 * l.cellH + 2, l.x0 + 7 * l.cellW, l.y0 + 7 * l.cellH + 4};
  if (StyleOf(hwnd) & MCS_NOTODAY) l.todayLine = RECT{0, 0, 0, 0};
  return l;
}

// The first day in the grid: the month's first day backed up to the first
// day of the week.
int GridStart(CalState* s) {
  int first = FirstOfMonth(s->shown);
  int weekStart = (s->firstDay + 1) % 7;  // as SYSTEMTIME counts
  int back = (WeekDay(first) - weekStart + 7) % 7;
  return first - back;
}

RECT CellRect(const CalLayout& l, int index) {
  int row = index / 7, col = index % 7;
  return RECT{l.x0 + col * l.cellW, l.y0 + row * l.cellH, l.x0 + (col + 1) * l.cellW, l.y0 + (row + 1) * l.cellH};
}

bool InRange(CalState* s, int day) {
  if ((s->rangeFlags & GDTR_MIN) && day < s->rangeMin) return false;
  if ((s->rangeFlags & GDTR_MAX) && day > s->rangeMax) return false;
  return true;
}

int ClampRange(CalState* s, int day) {
  if ((s->rangeFlags & GDTR_MIN) && day < s->rangeMin) day = s->rangeMin;
  if ((s->rangeFlags & GDTR_MAX) && day > s->rangeMax) day = s->rangeMax;
  return day;
}

void CalNotify(HWND hwnd, CalState* s, UINT code) {
  NMSELCHANGE nm{};
  nm.stSelStart = FromDay(s->selStart);
  nm.stSelEnd = FromDay(s->selEnd);
  nm.nmhdr.hwndFrom = hwnd;
  nm.nmhdr.idFrom = UINT_PTR(::GetDlgCtrlID(hwnd));
  nm.nmhdr.code = code;
  HWND target = s->notify ? s->notify : ::GetParent(hwnd);
  if (target) ::SendMessage(target, WM_NOTIFY, nm.nmhdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void ShowMonthOf(HWND hwnd, CalState* s, int day) {
  int first = FirstOfMonth(day);
  if (first != FirstOfMonth(s->shown)) {
    s->shown = first;
    ::InvalidateRect(hwnd, nullptr, TRUE);
  }
}

// Selects [a, b] (one day unless multi-select) and reports a change.
void Select(HWND hwnd, CalState* s, int a, int b) {
  a = ClampRange(s, a);
  b = ClampRange(s, b);
  if (a > b) std::swap(a, b);
  if (!(StyleOf(hwnd) & MCS_MULTISELECT)) b = a;
  else if (b - a + 1 > s->maxSel) b = a + s->maxSel - 1;
  ShowMonthOf(hwnd, s, a);
  if (a == s->selStart && b == s->selEnd) return;
  s->selStart = a;
  s->selEnd = b;
  ::InvalidateRect(hwnd, nullptr, TRUE);
  CalNotify(hwnd, s, MCN_SELCHANGE);
}

void Navigate(HWND hwnd, CalState* s, int months) {
  int target = AddMonths(FirstOfMonth(s->shown), months);
  int last = AddMonths(target, 1) - 1;
  if ((s->rangeFlags & GDTR_MIN) && last < s->rangeMin) return;
  if ((s->rangeFlags & GDTR_MAX) && target > s->rangeMax) return;
  s->shown = target;
  ::InvalidateRect(hwnd, nullptr, TRUE);
  // The selection moves with the month.
  int a = ClampRange(s, AddMonths(s->selStart, months));
  int b = a + (s->selEnd - s->selStart);
  s->selStart = a;
  s->selEnd = b;
  CalNotify(hwnd, s, MCN_SELCHANGE);
}

UINT CalHitTest(HWND hwnd, CalState* s, POINT pt, int* day) {
  CalLayout l = LayoutOf(hwnd, s);
  *day = 0;
  if (::PtInRect(&l.prev, pt)) return MCHT_TITLEBTNPREV;
  if (::PtInRect(&l.next, pt)) return MCHT_TITLEBTNNEXT;
  if (::PtInRect(&l.title, pt)) return MCHT_TITLE;
  if (::PtInRect(&l.header, pt)) return MCHT_CALENDARDAY;
  int start = GridStart(s);
  int month = FirstOfMonth(s->shown);
  int next = AddMonths(month, 1);
  for (int i = 0; i < 42; ++i) {
    RECT r = CellRect(l, i);
    if (::PtInRect(&r, pt)) {
      *day = start + i;
      if (*day < month) return MCHT_CALENDARDATEPREV;
      if (*day >= next) return MCHT_CALENDARDATENEXT;
      return MCHT_CALENDARDATE;
    }
  }
  if (::PtInRect(&l.todayLine, pt)) {
    *day = TodayOf(s);
    return MCHT_TODAYLINK;
  }
  return MCHT_NOWHERE;
}

void CalPaint(HWND hwnd, HDC hdc, CalState* s) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  FillSolid(hdc, rc, CalColor(s, MCSC_BACKGROUND));
  CalLayout l = LayoutOf(hwnd, s);
  HFONT font = CalFont(s);
  FillSolid(hdc, l.title, CalColor(s, MCSC_TITLEBK));
  int y, m, d;
  CivilFromDays(s->shown, &y, &m, &d);
  char title[32];
  std::snprintf(title, sizeof(title), "%d年%d月", y, m);
  DrawTextIn(hdc, font, title, l.title, DT_CENTER | DT_VCENTER | DT_SINGLELINE, CalColor(s, MCSC_TITLETEXT));
  DrawArrow(hdc, l.prev, 2, false);
  DrawArrow(hdc, l.next, 3, false);
  int weekStart = (s->firstDay + 1) % 7;
  for (int c = 0; c < 7; ++c) {
    RECT r{l.x0 + c * l.cellW, l.header.top, l.x0 + (c + 1) * l.cellW, l.header.bottom};
    DrawTextIn(hdc, font, kWeekShort[(weekStart + c) % 7], r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, CalColor(s, MCSC_TITLEBK));
  }
  FillSolid(hdc, RECT{l.header.left, l.header.bottom, l.header.right, l.header.bottom + 1}, ::GetSysColor(COLOR_GRAYTEXT));
  int start = GridStart(s);
  int month = FirstOfMonth(s->shown);
  int next = AddMonths(month, 1);
  int today = TodayOf(s);
  for (int i = 0; i < 42; ++i) {
    int day = start + i;
    RECT r = CellRect(l, i);
    bool trailing = day < month || day >= next;
    bool selected = day >= s->selStart && day <= s->selEnd;
    COLORREF fg = trailing ? CalColor(s, MCSC_TRAILINGTEXT) : CalColor(s, MCSC_TEXT);
    if (!InRange(s, day)) fg = ::GetSysColor(COLOR_GRAYTEXT);
    if (selected && !trailing) {
      FillSolid(hdc, r, ::GetSysColor(COLOR_HIGHLIGHT));
      fg = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    int yy, mm, dd;
    CivilFromDays(day, &yy, &mm, &dd);
    DrawTextIn(hdc, font, std::to_string(dd), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, fg);
    if (day == today && !(StyleOf(hwnd) & MCS_NOTODAYCIRCLE)) FrameSolid(hdc, r, RGB(0xC0, 0, 0));
    if (selected && !trailing && s->focus && day == s->selStart) {
      RECT f = r;
      ::InflateRect(&f, -1, -1);
      ::DrawFocusRect(hdc, &f);
    }
  }
  if (!(StyleOf(hwnd) & MCS_NOTODAY)) {
    int ty, tm, td;
    CivilFromDays(today, &ty, &tm, &td);
    char line[48];
    std::snprintf(line, sizeof(line), "今天: %d/%d/%d", ty, tm, td);
    DrawTextIn(hdc, font, line, l.todayLine, DT_LEFT | DT_VCENTER | DT_SINGLELINE, CalColor(s, MCSC_TEXT));
  }
}

RECT MinReqRect(CalState* s) {
  int fh = FontHeight(CalFont(s));
  int cellW = TextWidth(CalFont(s), "30") + 8;
  int w = std::max(7 * cellW, TextWidth(CalFont(s), "2000年12月") + 2 * (fh + 10));
  int h = (fh + 10) + 2 + (fh + 4) + 1 + 7 * (fh + 4) + 6;
  return RECT{0, 0, w + 4, h};
}

}  // namespace

// The picker closes its drop-down calendar (ok: the calendar's day is taken).
void DateTimeCloseUp(HWND picker, bool ok);

namespace {

void CalKey(HWND hwnd, CalState* s, WPARAM vk) {
  int cur = s->selStart;
  switch (vk) {
    case VK_LEFT: Select(hwnd, s, cur - 1, cur - 1); break;
    case VK_RIGHT: Select(hwnd, s, cur + 1, cur + 1); break;
    case VK_UP: Select(hwnd, s, cur - 7, cur - 7); break;
    case VK_DOWN: Select(hwnd, s, cur + 7, cur + 7); break;
    case VK_PRIOR: Select(hwnd, s, AddMonths(cur, -1), AddMonths(cur, -1)); break;
    case VK_NEXT: Select(hwnd, s, AddMonths(cur, 1), AddMonths(cur, 1)); break;
    case VK_HOME: Select(hwnd, s, FirstOfMonth(cur), FirstOfMonth(cur)); break;
    case VK_END: Select(hwnd, s, AddMonths(FirstOfMonth(cur), 1) - 1, AddMonths(FirstOfMonth(cur), 1) - 1); break;
  }
}

LRESULT CALLBACK MonthCalProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  CalState* s = State<CalState>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) {
      s = new CalState;
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      s->notify = cs ? cs->hwndParent : nullptr;
      s->selStart = s->selEnd = s->anchor = DayOf(Today());
      s->shown = FirstOfMonth(s->selStart);
      SetState(hwnd, s);
    }
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_NCDESTROY:
      SetState(hwnd, nullptr);
      delete s;
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(hwnd, &ps);
      CalPaint(hwnd, hdc, s);
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s->focus = msg == WM_SETFOCUS;
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT rc;
      ::GetClientRect(hwnd, &rc);
      if (s->picker && !::PtInRect(&rc, pt)) {
        DateTimeCloseUp(s->picker, false);
        return 0;
      }
      if (!s->picker && ::GetFocus() != hwnd) ::SetFocus(hwnd);
      int day = 0;
      UINT hit = CalHitTest(hwnd, s, pt, &day);
      switch (hit) {
        case MCHT_TITLEBTNPREV: Navigate(hwnd, s, -1); return 0;
        case MCHT_TITLEBTNNEXT: Navigate(hwnd, s, 1); return 0;
        case MCHT_CALENDARDATE:
        case MCHT_CALENDARDATEPREV:
        case MCHT_CALENDARDATENEXT:
        case MCHT_TODAYLINK:
          if (!InRange(s, day)) return 0;
          s->anchor = day;
          Select(hwnd, s, day, day);
          s->tracking = true;
          if (!s->picker) ::SetCapture(hwnd);
          return 0;
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->tracking && (StyleOf(hwnd) & MCS_MULTISELECT)) {
        int day = 0;
        UINT hit = CalHitTest(hwnd, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &day);
        if ((hit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE && day) Select(hwnd, s, s->anchor, day);
      }
      return 0;
    case WM_LBUTTONUP:
      if (!s->tracking) return 0;
      s->tracking = false;
      if (!s->picker && ::GetCapture() == hwnd) ::ReleaseCapture();
      CalNotify(hwnd, s, MCN_SELECT);
      return 0;
    case WM_CAPTURECHANGED:
      if (s->picker && reinterpret_cast<HWND>(lParam) != hwnd && ::IsWindowVisible(hwnd)) {
        DateTimeCloseUp(s->picker, false);
        return 0;
      }
      s->tracking = false;
      return 0;
    case WM_KEYDOWN:
      CalKey(hwnd, s, wParam);
      return 0;
    case MCM_GETCURSEL: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!st || (StyleOf(hwnd) & MCS_MULTISELECT)) return FALSE;
      *st = FromDay(s->selStart);
      return TRUE;
    }
    case MCM_SETCURSEL: {
      auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
      if (!st || (StyleOf(hwnd) & MCS_MULTISELECT)) return FALSE;
      SYSTEMTIME d = *st;
      d.wHour = d.wMinute = d.wSecond = 0;
      if (!ValidDate(d) || !InRange(s, DayOf(d))) return FALSE;
      s->selStart = s->selEnd = s->anchor = DayOf(d);
      ShowMonthOf(hwnd, s, s->selStart);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case MCM_GETSELRANGE: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!st || !(StyleOf(hwnd) & MCS_MULTISELECT)) return FALSE;
      st[0] = FromDay(s->selStart);
      st[1] = FromDay(s->selEnd);
      return TRUE;
    }
    case MCM_SETSELRANGE: {
      auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
      if (!st || !(StyleOf(hwnd) & MCS_MULTISELECT)) return FALSE;
      SYSTEMTIME a = st[0], b = st[1];
      a.wHour = a.wMinute = a.wSecond = b.wHour = b.wMinute = b.wSecond = 0;
      if (!ValidDate(a) || !ValidDate(b)) return FALSE;
      int da = std::min(DayOf(a), DayOf(b)), db = std::max(DayOf(a), DayOf(b));
      if (db - da + 1 > s->maxSel) return FALSE;
      s->selStart = da;
      s->selEnd = db;
      ShowMonthOf(hwnd, s, da);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case MCM_GETMAXSELCOUNT:
      return s->maxSel;
    case MCM_SETMAXSELCOUNT:
      if (!(StyleOf(hwnd) & MCS_MULTISELECT) || int(wParam) < 1) return FALSE;
      s->maxSel = int(wParam);
      return TRUE;
    case MCM_GETMINREQRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return FALSE;
      *r = MinReqRect(s);
      return TRUE;
    }
    case MCM_SETCOLOR: {
      if (wParam > MCSC_TRAILINGTEXT) return LRESULT(-1);
      COLORREF old = CalColor(s, int(wParam));
      s->colors[wParam] = COLORREF(lParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return LRESULT(old);
    }
    case MCM_GETCOLOR:
      return wParam > MCSC_TRAILINGTEXT ? LRESULT(-1) : LRESULT(CalColor(s, int(wParam)));
    case MCM_SETTODAY: {
      auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
      s->todaySet = st != nullptr;
      if (st) s->today = DayOf(*st);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case MCM_GETTODAY: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!st) return FALSE;
      *st = FromDay(TodayOf(s));
      return TRUE;
    }
    case MCM_HITTEST: {
      auto* hti = reinterpret_cast<MCHITTESTINFO*>(lParam);
      if (!hti) return LRESULT(-1);
      int day = 0;
      hti->uHit = CalHitTest(hwnd, s, hti->pt, &day);
      if (day) hti->st = FromDay(day);
      return LRESULT(hti->uHit);
    }
    case MCM_SETFIRSTDAYOFWEEK: {
      LRESULT old = MAKELONG(s->firstDay, s->firstDayChanged ? 1 : 0);
      int day = int(lParam);
      if (day < 0) {
        s->firstDay = 6;
        s->firstDayChanged = false;
      } else {
        s->firstDay = std::min(day, 6);
        s->firstDayChanged = s->firstDay != 6;
      }
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case MCM_GETFIRSTDAYOFWEEK:
      return MAKELONG(s->firstDay, s->firstDayChanged ? 1 : 0);
    case MCM_SETRANGE: {
      auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
      s->rangeFlags = st ? DWORD(wParam) & (GDTR_MIN | GDTR_MAX) : 0;
      if (s->rangeFlags & GDTR_MIN) s->rangeMin = DayOf(st[0]);
      if (s->rangeFlags & GDTR_MAX) s->rangeMax = DayOf(st[1]);
      if (s->rangeFlags == (GDTR_MIN | GDTR_MAX) && s->rangeMin > s->rangeMax) return FALSE;
      s->selStart = ClampRange(s, s->selStart);
      s->selEnd = ClampRange(s, s->selEnd);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case MCM_GETRANGE: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (st) {
        st[0] = (s->rangeFlags & GDTR_MIN) ? FromDay(s->rangeMin) : SYSTEMTIME{};
        st[1] = (s->rangeFlags & GDTR_MAX) ? FromDay(s->rangeMax) : SYSTEMTIME{};
      }
      return LRESULT(s->rangeFlags);
    }
    case MCM_GETMONTHRANGE: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      int month = FirstOfMonth(s->shown);
      int last = AddMonths(month, 1) - 1;
      if (wParam == GMR_DAYSTATE) {
        int start = GridStart(s), end = start + 41;
        if (st) {
          st[0] = FromDay(start);
          st[1] = FromDay(end);
        }
        return 1 + (start < month ? 1 : 0) + (end > last ? 1 : 0);
      }
      if (st) {
        st[0] = FromDay(month);
        st[1] = FromDay(last);
      }
      return 1;
    }
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

// ---- date-time picker ----

struct Field {
  std::string code;  // "" for literal text
  std::string text;  // the literal
  RECT rect{0, 0, 0, 0};
};

struct PickerState {
  SYSTEMTIME st{};
  bool valid = true;  // the check box (DTS_SHOWNONE)
  std::string format;  // DTM_SETFORMAT; empty: from the style
  std::vector<Field> fields;
  int sel = -1;  // selected field
  std::string typed;
  DWORD rangeFlags = 0;
  SYSTEMTIME rangeMin{}, rangeMax{};
  COLORREF mcColors[6] = {kDefault, kDefault, kDefault, kDefault, kDefault, kDefault};
  HFONT mcFont = nullptr;
  HFONT font = nullptr;
  HWND cal = nullptr;
  bool focus = false;
  int spinPressed = 0;
};

std::string FormatOf(HWND hwnd, PickerState* s) {
  if (!s->format.empty()) return s->format;
  DWORD style = StyleOf(hwnd);
  if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return "tt hh:mm:ss";
  if (style & DTS_LONGDATEFORMAT) return "yyyy'年'M'月'd'日'";
  return "yyyy/M/d";
}

std::vector<Field> Parse(const std::string& f) {
  std::vector<Field> out;
  auto literal = [&](const std::string& t) {
    if (!out.empty() && out.back().code.empty()) out.back().text += t;
    else out.push_back(Field{"", t, {}});
  };
  for (size_t i = 0; i < f.size();) {
    char c = f[i];
    if (c == '\'') {
      std::string t;
      ++i;
      while (i < f.size()) {
        if (f[i] == '\'') {
          if (i + 1 < f.size() && f[i + 1] == '\'') {
            t += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        t += f[i++];
      }
      literal(t);
      continue;
    }
    if (std::string("dhHmMstyg").find(c) != std::string::npos) {
      size_t j = i;
      while (j < f.size() && f[j] == c) ++j;
      std::string code = f.substr(i, j - i);
      if (c == 'y') code = code.size() <= 2 ? std::string(code.size(), 'y') : "yyyy";
      if (c == 'g') {
        i = j;
        continue;  // era names: none in this calendar
      }
      if (code.size() > 4) code = code.substr(0, 4);
      if (c != 'd' && c != 'M' && c != 'y' && code.size() > 2) code = code.substr(0, 2);
      out.push_back(Field{code, "", {}});
      i = j;
      continue;
    }
    // A UTF-8 character is literal text as a whole.
    size_t next = NextChar(f, i);
    literal(f.substr(i, next - i));
    i = next;
  }
  return out;
}

std::string Pad(int v, size_t width) {
  std::string t = std::to_string(v);
  while (t.size() < width) t = "0" + t;
  return t;
}

std::string FieldText(const std::string& code, const SYSTEMTIME& st) {
  char c = code[0];
  size_t n = code.size();
  switch (c) {
    case 'd':
      if (n <= 2) return Pad(st.wDay, n);
      return n == 3 ? kWeekAbbrev[WeekDay(DayOf(st))] : kWeekLong[WeekDay(DayOf(st))];
    case 'M':
      if (n <= 2) return Pad(st.wMonth, n);
      return kMonths[st.wMonth - 1];
    case 'y':
      if (n == 1) return std::to_string(st.wYear % 10);
      if (n == 2) return Pad(st.wYear % 100, 2);
      return Pad(st.wYear, 4);
    case 'h': {
      int h = st.wHour % 12;
      return Pad(h == 0 ? 12 : h, n);
    }
    case 'H': return Pad(st.wHour, n);
    case 'm': return Pad(st.wMinute, n);
    case 's': return Pad(st.wSecond, n);
    case 't': return n == 1 ? (st.wHour < 12 ? "上" : "下") : (st.wHour < 12 ? "上午" : "下午");
  }
  return {};
}

std::string PickerText(HWND hwnd, PickerState* s) {
  std::string t;
  for (const Field& f : Parse(FormatOf(hwnd, s))) t += f.code.empty() ? f.text : FieldText(f.code, s->st);
  return t;
}

HFONT PickerFont(PickerState* s) { return s->font ? s->font : DefaultFont(); }

int CheckWidth(HWND hwnd) { return (StyleOf(hwnd) & DTS_SHOWNONE) ? 17 : 0; }

RECT ButtonRect(HWND hwnd) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  int w = ::GetSystemMetrics(SM_CXVSCROLL);
  return RECT{rc.right - w, 0, rc.right, rc.bottom};
}

void LayoutFields(HWND hwnd, PickerState* s) {
  s->fields = Parse(FormatOf(hwnd, s));
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  int x = 2 + CheckWidth(hwnd);
  HFONT font = PickerFont(s);
  for (Field& f : s->fields) {
    int w = TextWidth(font, f.code.empty() ? f.text : FieldText(f.code, s->st));
    f.rect = RECT{x, 0, x + w, rc.bottom};
    x += w;
  }
  if (s->sel >= int(s->fields.size()) || (s->sel >= 0 && s->fields[size_t(s->sel)].code.empty())) s->sel = -1;
}

int FirstField(PickerState* s, int from, int dir) {
  for (int i = from; i >= 0 && i < int(s->fields.size()); i += dir)
    if (!s->fields[size_t(i)].code.empty()) return i;
  return -1;
}

SYSTEMTIME ClampToRange(PickerState* s, SYSTEMTIME st) {
  if ((s->rangeFlags & GDTR_MIN) && Ticks(st) < Ticks(s->rangeMin)) st = s->rangeMin;
  if ((s->rangeFlags & GDTR_MAX) && Ticks(st) > Ticks(s->rangeMax)) st = s->rangeMax;
  st.wDayOfWeek = WORD(WeekDay(DayOf(st)));
  st.wMilliseconds = 0;
  return st;
}

void NotifyChange(HWND hwnd, PickerState* s) {
  NMDATETIMECHANGE nm{};
  nm.dwFlags = s->valid ? GDT_VALID : GDT_NONE;
  nm.st = s->st;
  NotifyParent(hwnd, DTN_DATETIMECHANGE, &nm.nmhdr);
}

// A new value from the user: limited to the range, shown and reported.
void Change(HWND hwnd, PickerState* s, SYSTEMTIME st) {
  st = ClampToRange(s, st);
  if (Ticks(st) == Ticks(s->st)) return;
  s->st = st;
  LayoutFields(hwnd, s);
  ::InvalidateRect(hwnd, nullptr, TRUE);
  NotifyChange(hwnd, s);
}

// Steps the selected field by `delta`, wrapping within the field.
void StepField(HWND hwnd, PickerState* s, int delta) {
  if (s->sel < 0 || !s->valid) return;
  SYSTEMTIME st = s->st;
  char c = s->fields[size_t(s->sel)].code[0];
  size_t n = s->fields[size_t(s->sel)].code.size();
  auto wrap = [](int v, int lo, int hi) { return lo + ((v - lo) % (hi - lo + 1) + (hi - lo + 1)) % (hi - lo + 1); };
  switch (c) {
    case 'y': st.wYear = WORD(std::clamp(int(st.wYear) + delta, 1601, 9999)); break;
    case 'M': st.wMonth = WORD(wrap(st.wMonth + delta, 1, 12)); break;
    case 'd':
      if (n >= 3) {
        st = FromDay(DayOf(st) + delta, &st);
        break;
      }
      st.wDay = WORD(wrap(st.wDay + delta, 1, DaysInMonth(st.wYear, st.wMonth)));
      break;
    case 'h':
    case 'H': st.wHour = WORD(wrap(st.wHour + delta, 0, 23)); break;
    case 'm': st.wMinute = WORD(wrap(st.wMinute + delta, 0, 59)); break;
    case 's': st.wSecond = WORD(wrap(st.wSecond + delta, 0, 59)); break;
    case 't': st.wHour = WORD((st.wHour + 12) % 24); break;
  }
  st.wDay = WORD(std::min<int>(st.wDay, DaysInMonth(st.wYear, st.wMonth)));
  Change(hwnd, s, st);
}

void TypeDigit(HWND hwnd, PickerState* s, int digit) {
  if (s->sel < 0 || !s->valid) return;
  const std::string& code = s->fields[size_t(s->sel)].code;
  char c = code[0];
  if (c == 't' || ((c == 'd' || c == 'M') && code.size() >= 3)) return;
  size_t maxDigits = c == 'y' ? (code.size() <= 2 ? 2 : 4) : 2;
  if (s->typed.size() >= maxDigits) s->typed.clear();
  s->typed += char('0' + digit);
  int v = std::stoi(s->typed);
  SYSTEMTIME st = s->st;
  auto fits = [&](int lo, int hi) { return v >= lo && v <= hi; };
  switch (c) {
    case 'y':
      if (s->typed.size() < maxDigits) return;  // years take effect when complete
      st.wYear = WORD(maxDigits == 2 ? 2000 + v : std::clamp(v, 1601, 9999));
      break;
    case 'M':
      if (!fits(1, 12)) v = digit, s->typed = std::string(1, char('0' + digit));
      if (v < 1) return;
      st.wMonth = WORD(v);
      break;
    case 'd':
      if (!fits(1, DaysInMonth(st.wYear, st.wMonth))) v = digit, s->typed = std::string(1, char('0' + digit));
      if (v < 1) return;
      st.wDay = WORD(v);
      break;
    case 'h':
      if (!fits(1, 12)) v = digit, s->typed = std::string(1, char('0' + digit));
      if (v < 1) return;
      st.wHour = WORD((st.wHour >= 12 ? 12 : 0) + v % 12);
      break;
    case 'H':
      if (!fits(0, 23)) v = digit, s->typed = std::string(1, char('0' + digit));
      st.wHour = WORD(v);
      break;
    case 'm':
    case 's':
      if (!fits(0, 59)) v = digit, s->typed = std::string(1, char('0' + digit));
      if (c == 'm') st.wMinute = WORD(v);
      else st.wSecond = WORD(v);
      break;
  }
  st.wDay = WORD(std::min<int>(st.wDay, DaysInMonth(st.wYear, st.wMonth)));
  Change(hwnd, s, st);
}

void SelectField(HWND hwnd, PickerState* s, int index) {
  if (index == s->sel) return;
  s->sel = index;
  s->typed.clear();
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

void SetChecked(HWND hwnd, PickerState* s, bool on) {
  if (s->valid == on) return;
  s->valid = on;
  ::InvalidateRect(hwnd, nullptr, TRUE);
  NotifyChange(hwnd, s);
}

void PickerPaint(HWND hwnd, HDC hdc, PickerState* s) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  bool enabled = ::IsWindowEnabled(hwnd);
  HBRUSH bk = CtlColor(hwnd, hdc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  ::FillRect(hdc, &rc, bk ? bk : ::GetSysColorBrush(COLOR_WINDOW));
  if (StyleOf(hwnd) & DTS_SHOWNONE) {
    RECT box{2, (rc.bottom - 13) / 2, 15, (rc.bottom - 13) / 2 + 13};
    DrawCheckBox(hdc, box, s->valid ? 1 : 0, !enabled, false);
  }
  HFONT font = PickerFont(s);
  bool grey = !enabled || !s->valid;
  for (size_t i = 0; i < s->fields.size(); ++i) {
    const Field& f = s->fields[i];
    std::string text = f.code.empty() ? f.text : FieldText(f.code, s->st);
    COLORREF fg = grey ? ::GetSysColor(COLOR_GRAYTEXT) : ::GetSysColor(COLOR_WINDOWTEXT);
    if (int(i) == s->sel && s->focus && !grey && !s->cal) {
      FillSolid(hdc, f.rect, ::GetSysColor(COLOR_HIGHLIGHT));
      fg = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    DrawTextIn(hdc, font, text, f.rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, fg);
  }
  RECT b = ButtonRect(hwnd);
  if (StyleOf(hwnd) & DTS_UPDOWN) {
    RECT up{b.left, b.top, b.right, (b.top + b.bottom) / 2}, down{b.left, up.bottom, b.right, b.bottom};
    FillSolid(hdc, b, ::GetSysColor(COLOR_BTNFACE));
    DrawButtonFrame(hdc, up, s->spinPressed > 0, false);
    DrawButtonFrame(hdc, down, s->spinPressed < 0, false);
    DrawArrow(hdc, up, 0, !enabled);
    DrawArrow(hdc, down, 1, !enabled);
  } else {
    FillSolid(hdc, b, ::GetSysColor(COLOR_BTNFACE));
    DrawButtonFrame(hdc, b, s->cal != nullptr, false);
    DrawArrow(hdc, b, 1, !enabled);
  }
}

void DropDown(HWND hwnd, PickerState* s) {
  if (s->cal || (StyleOf(hwnd) & DTS_UPDOWN)) return;
  RECT wr;
  ::GetWindowRect(hwnd, &wr);
  HWND cal = ::CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, MONTHCAL_CLASS, "", WS_POPUP | WS_BORDER, wr.left,
                              wr.bottom, 10, 10, hwnd, nullptr, nullptr, nullptr);
  if (!cal) return;
  auto* cs = State<CalState>(cal);
  cs->picker = hwnd;
  cs->notify = hwnd;
  if (s->mcFont) ::SendMessage(cal, WM_SETFONT, reinterpret_cast<WPARAM>(s->mcFont), FALSE);
  for (int i = 0; i < 6; ++i)
    if (s->mcColors[i] != kDefault) ::SendMessage(cal, MCM_SETCOLOR, WPARAM(i), LPARAM(s->mcColors[i]));
  if (s->rangeFlags) {
    SYSTEMTIME range[2] = {s->rangeMin, s->rangeMax};
    ::SendMessage(cal, MCM_SETRANGE, s->rangeFlags, reinterpret_cast<LPARAM>(range));
  }
  ::SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&s->st));
  RECT need{};
  ::SendMessage(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
  RECT frame = need;
  ::AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW);
  int x = (StyleOf(hwnd) & DTS_RIGHTALIGN) ? wr.right - (frame.right - frame.left) : wr.left;
  ::SetWindowPos(cal, HWND_TOPMOST, x, wr.bottom, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
  s->cal = cal;
  ::InvalidateRect(hwnd, nullptr, TRUE);
  NMHDR hdr{};
  NotifyParent(hwnd, DTN_DROPDOWN, &hdr);
  if (s->cal && ::IsWindow(cal)) ::SetCapture(cal);
}

LRESULT CALLBACK PickerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PickerState* s = State<PickerState>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) {
      s = new PickerState;
      s->st = Today();
      s->st.wMilliseconds = 0;
      SetState(hwnd, s);
      ::SetWindowLong(hwnd, GWL_EXSTYLE, ::GetWindowLong(hwnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    }
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_CREATE:
      LayoutFields(hwnd, s);
      return 0;
    case WM_NCDESTROY:
      if (s->cal && ::IsWindow(s->cal)) ::DestroyWindow(s->cal);
      SetState(hwnd, nullptr);
      delete s;
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->cal ? DLGC_WANTALLKEYS : 0);
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(hwnd, &ps);
      PickerPaint(hwnd, hdc, s);
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SIZE:
    case WM_STYLECHANGED:
      LayoutFields(hwnd, s);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      LayoutFields(hwnd, s);
      if (LOWORD(lParam)) ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_GETTEXT: {
      // The text shown (an empty text without a date).
      std::string text = s->valid ? PickerText(hwnd, s) : "";
      if (!lParam || wParam == 0) return 0;
      return LRESULT(utf8_copy(reinterpret_cast<char*>(lParam), size_t(wParam), text));
    }
    case WM_GETTEXTLENGTH:
      return s->valid ? LRESULT(PickerText(hwnd, s).size()) : 0;
    case WM_ENABLE:
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
      s->focus = true;
      if (s->sel < 0) s->sel = FirstField(s, 0, 1);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      {
        NMHDR hdr{};
        NotifyParent(hwnd, NM_SETFOCUS, &hdr);
      }
      return 0;
    case WM_KILLFOCUS:
      s->focus = false;
      s->typed.clear();
      ::InvalidateRect(hwnd, nullptr, TRUE);
      {
        NMHDR hdr{};
        NotifyParent(hwnd, NM_KILLFOCUS, &hdr);
      }
      return 0;
    case WM_LBUTTONDOWN: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (::GetFocus() != hwnd) ::SetFocus(hwnd);
      RECT b = ButtonRect(hwnd);
      if ((StyleOf(hwnd) & DTS_SHOWNONE) && pt.x < CheckWidth(hwnd)) {
        SetChecked(hwnd, s, !s->valid);
        return 0;
      }
      if (::PtInRect(&b, pt)) {
        if (StyleOf(hwnd) & DTS_UPDOWN) {
          s->spinPressed = pt.y < (b.top + b.bottom) / 2 ? 1 : -1;
          ::InvalidateRect(hwnd, nullptr, TRUE);
          if (s->sel < 0) s->sel = FirstField(s, 0, 1);
          StepField(hwnd, s, s->spinPressed);
          ::SetCapture(hwnd);
        } else if (s->valid) {
          DropDown(hwnd, s);
        }
        return 0;
      }
      for (size_t i = 0; i < s->fields.size(); ++i)
        if (!s->fields[i].code.empty() && ::PtInRect(&s->fields[i].rect, pt)) SelectField(hwnd, s, int(i));
      return 0;
    }
    case WM_LBUTTONUP:
      if (s->spinPressed) {
        s->spinPressed = 0;
        if (::GetCapture() == hwnd) ::ReleaseCapture();
        ::InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_KEYDOWN: {
      if (s->cal) {
        switch (wParam) {
          case VK_RETURN: DateTimeCloseUp(hwnd, true); return 0;
          case VK_ESCAPE: DateTimeCloseUp(hwnd, false); return 0;
          default: ::SendMessage(s->cal, WM_KEYDOWN, wParam, lParam); return 0;
        }
      }
      switch (wParam) {
        case VK_LEFT: {
          int i = FirstField(s, s->sel - 1, -1);
          if (i >= 0) SelectField(hwnd, s, i);
          return 0;
        }
        case VK_RIGHT: {
          int i = FirstField(s, s->sel + 1, 1);
          if (i >= 0) SelectField(hwnd, s, i);
          return 0;
        }
        case VK_UP:
        case VK_DOWN:
          if (::GetKeyState(VK_MENU) < 0 && wParam == VK_DOWN) {
            DropDown(hwnd, s);
            return 0;
          }
          s->typed.clear();
          StepField(hwnd, s, wParam == VK_UP ? 1 : -1);
          return 0;
        case VK_F4:
          DropDown(hwnd, s);
          return 0;
        case VK_SPACE:
          if (StyleOf(hwnd) & DTS_SHOWNONE) SetChecked(hwnd, s, !s->valid);
          return 0;
      }
      return 0;
    }
    case WM_CHAR:
      if (wParam >= '0' && wParam <= '9') TypeDigit(hwnd, s, int(wParam - '0'));
      return 0;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      if (hdr && hdr->hwndFrom == s->cal && hdr->code == MCN_SELECT) DateTimeCloseUp(hwnd, true);
      return 0;
    }
    case DTM_GETSYSTEMTIME: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!st) return GDT_ERROR;
      if (!s->valid) return GDT_NONE;
      *st = s->st;
      st->wDayOfWeek = WORD(WeekDay(DayOf(s->st)));
      return GDT_VALID;
    }
    case DTM_SETSYSTEMTIME: {
      if (wParam == GDT_NONE) {
        if (!(StyleOf(hwnd) & DTS_SHOWNONE)) return FALSE;
        s->valid = false;
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
      }
      auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
      if (wParam != GDT_VALID || !st || !ValidDate(*st)) return FALSE;
      s->st = *st;
      s->st.wDayOfWeek = WORD(WeekDay(DayOf(*st)));
      s->st.wMilliseconds = 0;
      s->valid = true;
      LayoutFields(hwnd, s);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case DTM_SETRANGE: {
      auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
      DWORD flags = st ? DWORD(wParam) & (GDTR_MIN | GDTR_MAX) : 0;
      if ((flags & GDTR_MIN) && !ValidDate(st[0])) return FALSE;
      if ((flags & GDTR_MAX) && !ValidDate(st[1])) return FALSE;
      s->rangeFlags = flags;
      if (flags & GDTR_MIN) s->rangeMin = st[0];
      if (flags & GDTR_MAX) s->rangeMax = st[1];
      s->st = ClampToRange(s, s->st);
      LayoutFields(hwnd, s);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case DTM_GETRANGE: {
      auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (st) {
        st[0] = (s->rangeFlags & GDTR_MIN) ? s->rangeMin : SYSTEMTIME{};
        st[1] = (s->rangeFlags & GDTR_MAX) ? s->rangeMax : SYSTEMTIME{};
      }
      return LRESULT(s->rangeFlags);
    }
    case DTM_SETFORMAT: {
      auto* f = reinterpret_cast<LPCSTR>(lParam);
      s->format = f ? f : "";
      s->sel = -1;
      LayoutFields(hwnd, s);
      if (s->focus) s->sel = FirstField(s, 0, 1);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case DTM_SETMCCOLOR: {
      if (wParam > MCSC_TRAILINGTEXT) return LRESULT(-1);
      COLORREF old = s->mcColors[wParam];
      s->mcColors[wParam] = COLORREF(lParam);
      if (s->cal) ::SendMessage(s->cal, MCM_SETCOLOR, wParam, lParam);
      return LRESULT(old);
    }
    case DTM_GETMCCOLOR:
      return wParam > MCSC_TRAILINGTEXT ? LRESULT(-1) : LRESULT(s->mcColors[wParam]);
    case DTM_GETMONTHCAL:
      return reinterpret_cast<LRESULT>(s->cal);
    case DTM_SETMCFONT:
      s->mcFont = reinterpret_cast<HFONT>(wParam);
      if (s->cal) ::SendMessage(s->cal, WM_SETFONT, wParam, lParam);
      return 0;
    case DTM_GETMCFONT:
      return reinterpret_cast<LRESULT>(s->mcFont);
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void DateTimeCloseUp(HWND picker, bool ok) {
  auto* s = State<PickerState>(picker);
  if (!s || !s->cal) return;
  HWND cal = s->cal;
  s->cal = nullptr;
  if (::GetCapture() == cal) ::ReleaseCapture();
  if (ok) {
    SYSTEMTIME day{};
    if (::SendMessage(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&day))) {
      SYSTEMTIME st = s->st;
      st.wYear = day.wYear;
      st.wMonth = day.wMonth;
      st.wDay = day.wDay;
      Change(picker, s, st);
    }
  }
  ::DestroyWindow(cal);
  ::InvalidateRect(picker, nullptr, TRUE);
  NMHDR hdr{};
  NotifyParent(picker, DTN_CLOSEUP, &hdr);
}

void RegisterDateTimeClasses() {
  RegisterControlClass(MONTHCAL_CLASS, MonthCalProc, CS_HREDRAW | CS_VREDRAW);
  RegisterControlClass(DATETIMEPICK_CLASS, PickerProc, CS_HREDRAW | CS_VREDRAW);
}

}  // namespace ko::ctl

// ---- CDateTimeCtrl ----

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::Create(DATETIMEPICK_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const {
  SYSTEMTIME st{};
  DWORD r = GetTime(&st);
  if (r == GDT_VALID) timeDest = CTime(st);
  return r;
}

BOOL CDateTimeCtrl::GetTime(COleDateTime& timeDest) const {
  SYSTEMTIME st{};
  if (GetTime(&st) != GDT_VALID) {
    timeDest.SetStatus(COleDateTime::null);
    return FALSE;
  }
  timeDest = COleDateTime(st);
  return TRUE;
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew) {
  if (!pTimeNew) return BOOL(SendMessage(DTM_SETSYSTEMTIME, GDT_NONE, 0));
  SYSTEMTIME st{};
  if (!pTimeNew->GetAsSystemTime(st)) return FALSE;
  return BOOL(SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)));
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& timeNew) {
  SYSTEMTIME st{};
  if (timeNew.GetStatus() == COleDateTime::null) return BOOL(SendMessage(DTM_SETSYSTEMTIME, GDT_NONE, 0));
  if (timeNew.GetStatus() != COleDateTime::valid || !timeNew.GetAsSystemTime(st)) return FALSE;
  return BOOL(SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)));
}

BOOL CDateTimeCtrl::SetTime(LPSYSTEMTIME pTimeNew) {
  return BOOL(SendMessage(DTM_SETSYSTEMTIME, pTimeNew ? GDT_VALID : GDT_NONE, reinterpret_cast<LPARAM>(pTimeNew)));
}

DWORD CDateTimeCtrl::GetRange(CTime* pMinTime, CTime* pMaxTime) const {
  SYSTEMTIME st[2] = {};
  DWORD flags = DWORD(SendMessage(DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(st)));
  if (pMinTime) *pMinTime = (flags & GDTR_MIN) ? CTime(st[0]) : CTime();
  if (pMaxTime) *pMaxTime = (flags & GDTR_MAX) ? CTime(st[1]) : CTime();
  return flags;
}

DWORD CDateTimeCtrl::GetRange(COleDateTime* pMinTime, COleDateTime* pMaxTime) const {
  SYSTEMTIME st[2] = {};
  DWORD flags = DWORD(SendMessage(DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(st)));
  if (pMinTime) {
    *pMinTime = COleDateTime(st[0]);
    if (!(flags & GDTR_MIN)) pMinTime->SetStatus(COleDateTime::null);
  }
  if (pMaxTime) {
    *pMaxTime = COleDateTime(st[1]);
    if (!(flags & GDTR_MAX)) pMaxTime->SetStatus(COleDateTime::null);
  }
  return flags;
}

BOOL CDateTimeCtrl::SetRange(const CTime* pMinTime, const CTime* pMaxTime) {
  SYSTEMTIME st[2] = {};
  WPARAM flags = 0;
  if (pMinTime && pMinTime->GetAsSystemTime(st[0])) flags |= GDTR_MIN;
  if (pMaxTime && pMaxTime->GetAsSystemTime(st[1])) flags |= GDTR_MAX;
  return BOOL(SendMessage(DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(st)));
}

BOOL CDateTimeCtrl::SetRange(const COleDateTime* pMinTime, const COleDateTime* pMaxTime) {
  SYSTEMTIME st[2] = {};
  WPARAM flags = 0;
  if (pMinTime && pMinTime->GetStatus() == COleDateTime::valid && pMinTime->GetAsSystemTime(st[0])) flags |= GDTR_MIN;
  if (pMaxTime && pMaxTime->GetStatus() == COleDateTime::valid && pMaxTime->GetAsSystemTime(st[1])) flags |= GDTR_MAX;
  return BOOL(SendMessage(DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(st)));
}

CMonthCalCtrl* CDateTimeCtrl::GetMonthCalCtrl() const {
  HWND h = reinterpret_cast<HWND>(SendMessage(DTM_GETMONTHCAL));
  return h ? static_cast<CMonthCalCtrl*>(CWnd::FromHandle(h)) : nullptr;
}

CFont* CDateTimeCtrl::GetMonthCalFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(DTM_GETMCFONT)));
}

// ---- CMonthCalCtrl ----

IMPLEMENT_DYNAMIC(CMonthCalCtrl, CWnd)

BOOL CMonthCalCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::Create(MONTHCAL_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CMonthCalCtrl::Create(DWORD dwStyle, const POINT& pt, CWnd* pParentWnd, UINT nID) {
  RECT r{pt.x, pt.y, pt.x + 1, pt.y + 1};
  if (!Create(dwStyle, r, pParentWnd, nID)) return FALSE;
  return SizeMinReq(TRUE);
}

BOOL CMonthCalCtrl::SizeMinReq(BOOL bRepaint) {
  RECT r{};
  if (!GetMinReqRect(&r)) return FALSE;
  ::AdjustWindowRectEx(&r, GetStyle(), FALSE, GetExStyle());
  DWORD flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW);
  return SetWindowPos(nullptr, 0, 0, r.right - r.left, r.bottom - r.top, flags);
}

namespace {
bool ToSystemTime(const CTime& t, SYSTEMTIME& st) { return t.GetAsSystemTime(st); }
bool ToSystemTime(const COleDateTime& t, SYSTEMTIME& st) {
  return t.GetStatus() == COleDateTime::valid && t.GetAsSystemTime(st);
}
}  // namespace

BOOL CMonthCalCtrl::GetCurSel(COleDateTime& refDateTime) const {
  SYSTEMTIME st{};
  if (!GetCurSel(&st)) return FALSE;
  refDateTime.SetDate(st.wYear, st.wMonth, st.wDay);
  return TRUE;
}

BOOL CMonthCalCtrl::GetCurSel(CTime& refDateTime) const {
  SYSTEMTIME st{};
  if (!GetCurSel(&st)) return FALSE;
  refDateTime = CTime(st.wYear, st.wMonth, st.wDay, 0, 0, 0);
  return TRUE;
}

BOOL CMonthCalCtrl::SetCurSel(const COleDateTime& refDateTime) {
  SYSTEMTIME st{};
  return ToSystemTime(refDateTime, st) && SetCurSel(&st);
}

BOOL CMonthCalCtrl::SetCurSel(const CTime& refDateTime) {
  SYSTEMTIME st{};
  return ToSystemTime(refDateTime, st) && SetCurSel(&st);
}

BOOL CMonthCalCtrl::GetToday(COleDateTime& refDateTime) const {
  SYSTEMTIME st{};
  if (!GetToday(&st)) return FALSE;
  refDateTime.SetDate(st.wYear, st.wMonth, st.wDay);
  return TRUE;
}

BOOL CMonthCalCtrl::GetToday(CTime& refDateTime) const {
  SYSTEMTIME st{};
  if (!GetToday(&st)) return FALSE;
  refDateTime = CTime(st.wYear, st.wMonth, st.wDay, 0, 0, 0);
  return TRUE;
}

void CMonthCalCtrl::SetToday(const COleDateTime& refDateTime) {
  SYSTEMTIME st{};
  if (ToSystemTime(refDateTime, st)) SetToday(&st);
}

void CMonthCalCtrl::SetToday(const CTime* pDateTime) {
  SYSTEMTIME st{};
  if (pDateTime && ToSystemTime(*pDateTime, st)) SetToday(&st);
  else SetToday(static_cast<LPSYSTEMTIME>(nullptr));
}

int CMonthCalCtrl::GetFirstDayOfWeek(BOOL* pbLocal) const {
  DWORD v = DWORD(SendMessage(MCM_GETFIRSTDAYOFWEEK));
  if (pbLocal) *pbLocal = HIWORD(v) ? FALSE : TRUE;
  return LOWORD(v);
}

BOOL CMonthCalCtrl::SetFirstDayOfWeek(int iDay, int* lpnOld) {
  DWORD v = DWORD(SendMessage(MCM_SETFIRSTDAYOFWEEK, 0, LPARAM(iDay)));
  if (lpnOld) *lpnOld = LOWORD(v);
  return HIWORD(v) ? TRUE : FALSE;
}

BOOL CMonthCalCtrl::GetSelRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const {
  SYSTEMTIME st[2] = {};
  if (!SendMessage(MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(st))) return FALSE;
  if (pMinRange) *pMinRange = st[0];
  if (pMaxRange) *pMaxRange = st[1];
  return TRUE;
}

BOOL CMonthCalCtrl::GetSelRange(COleDateTime& refMinRange, COleDateTime& refMaxRange) const {
  SYSTEMTIME a{}, b{};
  if (!GetSelRange(&a, &b)) return FALSE;
  refMinRange.SetDate(a.wYear, a.wMonth, a.wDay);
  refMaxRange.SetDate(b.wYear, b.wMonth, b.wDay);
  return TRUE;
}

BOOL CMonthCalCtrl::GetSelRange(CTime& refMinRange, CTime& refMaxRange) const {
  SYSTEMTIME a{}, b{};
  if (!GetSelRange(&a, &b)) return FALSE;
  refMinRange = CTime(a.wYear, a.wMonth, a.wDay, 0, 0, 0);
  refMaxRange = CTime(b.wYear, b.wMonth, b.wDay, 0, 0, 0);
  return TRUE;
}

BOOL CMonthCalCtrl::SetSelRange(const LPSYSTEMTIME pMinRange, const LPSYSTEMTIME pMaxRange) {
  if (!pMinRange || !pMaxRange) return FALSE;
  SYSTEMTIME st[2] = {*pMinRange, *pMaxRange};
  return BOOL(SendMessage(MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(st)));
}

BOOL CMonthCalCtrl::SetSelRange(const COleDateTime& pMinRange, const COleDateTime& pMaxRange) {
  SYSTEMTIME a{}, b{};
  return ToSystemTime(pMinRange, a) && ToSystemTime(pMaxRange, b) && SetSelRange(&a, &b);
}

BOOL CMonthCalCtrl::SetSelRange(const CTime& pMinRange, const CTime& pMaxRange) {
  SYSTEMTIME a{}, b{};
  return ToSystemTime(pMinRange, a) && ToSystemTime(pMaxRange, b) && SetSelRange(&a, &b);
}

DWORD CMonthCalCtrl::GetRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const {
  SYSTEMTIME st[2] = {};
  DWORD flags = DWORD(SendMessage(MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(st)));
  if (pMinRange) *pMinRange = st[0];
  if (pMaxRange) *pMaxRange = st[1];
  return flags;
}

DWORD CMonthCalCtrl::GetRange(COleDateTime* pMinRange, COleDateTime* pMaxRange) const {
  SYSTEMTIME a{}, b{};
  DWORD flags = GetRange(&a, &b);
  if (pMinRange) {
    if (flags & GDTR_MIN) pMinRange->SetDate(a.wYear, a.wMonth, a.wDay);
    else pMinRange->SetStatus(COleDateTime::null);
  }
  if (pMaxRange) {
    if (flags & GDTR_MAX) pMaxRange->SetDate(b.wYear, b.wMonth, b.wDay);
    else pMaxRange->SetStatus(COleDateTime::null);
  }
  return flags;
}

DWORD CMonthCalCtrl::GetRange(CTime* pMinRange, CTime* pMaxRange) const {
  SYSTEMTIME a{}, b{};
  DWORD flags = GetRange(&a, &b);
  if (pMinRange) *pMinRange = (flags & GDTR_MIN) ? CTime(a.wYear, a.wMonth, a.wDay, 0, 0, 0) : CTime();
  if (pMaxRange) *pMaxRange = (flags & GDTR_MAX) ? CTime(b.wYear, b.wMonth, b.wDay, 0, 0, 0) : CTime();
  return flags;
}

BOOL CMonthCalCtrl::SetRange(const LPSYSTEMTIME pMinRange, const LPSYSTEMTIME pMaxRange) {
  SYSTEMTIME st[2] = {};
  WPARAM flags = 0;
  if (pMinRange) {
    st[0] = *pMinRange;
    flags |= GDTR_MIN;
  }
  if (pMaxRange) {
    st[1] = *pMaxRange;
    flags |= GDTR_MAX;
  }
  return BOOL(SendMessage(MCM_SETRANGE, flags, reinterpret_cast<LPARAM>(st)));
}

BOOL CMonthCalCtrl::SetRange(const COleDateTime* pMinRange, const COleDateTime* pMaxRange) {
  SYSTEMTIME a{}, b{};
  bool hasA = pMinRange && ToSystemTime(*pMinRange, a);
  bool hasB = pMaxRange && ToSystemTime(*pMaxRange, b);
  return SetRange(hasA ? &a : nullptr, hasB ? &b : nullptr);
}

BOOL CMonthCalCtrl::SetRange(const CTime* pMinRange, const CTime* pMaxRange) {
  SYSTEMTIME a{}, b{};
  bool hasA = pMinRange && ToSystemTime(*pMinRange, a);
  bool hasB = pMaxRange && ToSystemTime(*pMaxRange, b);
  return SetRange(hasA ? &a : nullptr, hasB ? &b : nullptr);
}

int CMonthCalCtrl::GetMonthRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange, DWORD dwFlags) const {
  SYSTEMTIME st[2] = {};
  int n = int(SendMessage(MCM_GETMONTHRANGE, dwFlags, reinterpret_cast<LPARAM>(st)));
  if (pMinRange) *pMinRange = st[0];
  if (pMaxRange) *pMaxRange = st[1];
  return n;
}

int CMonthCalCtrl::GetMonthRange(COleDateTime& refMinRange, COleDateTime& refMaxRange, DWORD dwFlags) const {
  SYSTEMTIME a{}, b{};
  int n = GetMonthRange(&a, &b, dwFlags);
  refMinRange.SetDate(a.wYear, a.wMonth, a.wDay);
  refMaxRange.SetDate(b.wYear, b.wMonth, b.wDay);
  return n;
}
