// The progress bar.
#include "ui/ctl_progress.h"

#include <algorithm>

#include "ui/ctl_internal.h"

namespace ko::ctl {
namespace {

struct ProgressState {
  int low = 0, high = 100, pos = 0, step = 10;
  COLORREF bar = CLR_DEFAULT, bk = CLR_DEFAULT;
  int state = PBST_NORMAL;
};

DWORD StyleOf(HWND h) { return DWORD(::GetWindowLong(h, GWL_STYLE)); }

void SetPos(HWND hwnd, ProgressState* s, int pos) {
  pos = std::clamp(pos, std::min(s->low, s->high), std::max(s->low, s->high));
  if (pos == s->pos) return;
  s->pos = pos;
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

COLORREF BarColor(ProgressState* s) {
  if (s->state == PBST_ERROR) return RGB(0xD0, 0x20, 0x20);
  if (s->state == PBST_PAUSED) return RGB(0xD8, 0xB0, 0x00);
  return s->bar == CLR_DEFAULT ? ::GetSysColor(COLOR_HIGHLIGHT) : s->bar;
}

void Paint(HWND hwnd, HDC hdc, ProgressState* s) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  FillSolid(hdc, rc, s->bk == CLR_DEFAULT ? ::GetSysColor(COLOR_BTNFACE) : s->bk);
  RECT in = rc;
  ::InflateRect(&in, -1, -1);
  int span = s->high - s->low;
  if (span <= 0 || in.right <= in.left || in.bottom <= in.top) return;
  bool vertical = (StyleOf(hwnd) & PBS_VERTICAL) != 0;
  int length = vertical ? in.bottom - in.top : in.right - in.left;
  int filled = int((long long)(s->pos - s->low) * length / span);
  COLORREF bar = BarColor(s);
  if (StyleOf(hwnd) & PBS_SMOOTH) {
    RECT f = vertical ? RECT{in.left, in.bottom - filled, in.right, in.bottom} : RECT{in.left, in.top, in.left + filled, in.bottom};
    FillSolid(hdc, f, bar);
    return;
  }
  // Blocks two thirds as long as the bar is thick, with a gap of two pixels.
  int thick = vertical ? in.right - in.left : in.bottom - in.top;
  int block = std::max(2, thick * 2 / 3);
  for (int at = 0; at < filled; at += block + 2) {
    int end = std::min(at + block, length);
    RECT b = vertical ? RECT{in.left, in.bottom - end, in.right, in.bottom - at} : RECT{in.left + at, in.top, in.left + end, in.bottom};
    FillSolid(hdc, b, bar);
  }
}

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ProgressState* s = State<ProgressState>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) SetState(hwnd, new ProgressState);
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_NCDESTROY:
      SetState(hwnd, nullptr);
      delete s;
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(hwnd, &ps);
      Paint(hwnd, hdc, s);
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      LRESULT old = MAKELONG(WORD(s->low), WORD(s->high));
      if (msg == PBM_SETRANGE) {
        s->low = WORD(LOWORD(lParam));
        s->high = WORD(HIWORD(lParam));
      } else {
        s->low = int(wParam);
        s->high = int(lParam);
      }
      s->pos = std::clamp(s->pos, std::min(s->low, s->high), std::max(s->low, s->high));
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case PBM_GETRANGE: {
      if (auto* r = reinterpret_cast<PBRANGE*>(lParam)) {
        r->iLow = s->low;
        r->iHigh = s->high;
      }
      return wParam ? s->low : s->high;
    }
    case PBM_SETPOS: {
      int old = s->pos;
      SetPos(hwnd, s, int(wParam));
      return old;
    }
    case PBM_DELTAPOS: {
      int old = s->pos;
      SetPos(hwnd, s, s->pos + int(wParam));
      return old;
    }
    case PBM_GETPOS:
      return s->pos;
    case PBM_SETSTEP: {
      int old = s->step;
      s->step = int(wParam);
      return old;
    }
    case PBM_GETSTEP:
      return s->step;
    case PBM_STEPIT: {
      // Past the end the bar starts over from the beginning.
      int old = s->pos;
      int next = s->pos + s->step;
      int lo = std::min(s->low, s->high), hi = std::max(s->low, s->high);
      if (next > hi) next = lo + (next - hi);
      else if (next < lo) next = hi - (lo - next);
      SetPos(hwnd, s, next);
      return old;
    }
    case PBM_SETBARCOLOR: {
      COLORREF old = s->bar;
      s->bar = COLORREF(lParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return LRESULT(old);
    }
    case PBM_GETBARCOLOR:
      return LRESULT(s->bar);
    case PBM_SETBKCOLOR: {
      COLORREF old = s->bk;
      s->bk = COLORREF(lParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return LRESULT(old);
    }
    case PBM_GETBKCOLOR:
      return LRESULT(s->bk);
    case PBM_SETSTATE: {
      if (wParam < PBST_NORMAL || wParam > PBST_PAUSED) return 0;
      int old = s->state;
      s->state = int(wParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case PBM_GETSTATE:
      return s->state;
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterProgressClass() { RegisterControlClass(PROGRESS_CLASS, ProgressProc, CS_HREDRAW | CS_VREDRAW); }

}  // namespace ko::ctl

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::Create(PROGRESS_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CProgressCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::CreateEx(dwExStyle, PROGRESS_CLASS, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
  PBRANGE r{};
  SendMessage(PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&r));
  nLower = r.iLow;
  nUpper = r.iHigh;
}
