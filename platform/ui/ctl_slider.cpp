// The track bar.
#include "ui/ctl_slider.h"

#include <algorithm>
#include <set>

#include "ui/ctl_internal.h"

namespace ko::ctl {
namespace {

constexpr UINT_PTR kPageTimer = 0x5442;
constexpr int kThumbWidth = 11;
constexpr int kTickLength = 3;

struct TrackState {
  int min = 0, max = 100, pos = 0;
  int line = 1, page = 20;
  bool pageSet = false;
  int freq = 1;
  std::set<int> tics;  // manual tick marks
  int selStart = 0, selEnd = 0;
  bool focus = false;
  bool dragging = false;
  int dragOffset = 0;
  int paging = 0;  // -1 page up, +1 page down while the button is held
  POINT pagePt{0, 0};
  bool keyDown = false;
};

DWORD StyleOf(HWND h) { return DWORD(::GetWindowLong(h, GWL_STYLE)); }
bool Vertical(HWND h) { return (StyleOf(h) & TBS_VERT) != 0; }

void Notify(HWND hwnd, TrackState* s, int code) {
  WPARAM w = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? MAKEWPARAM(code, WORD(s->pos)) : WPARAM(code);
  ::SendMessage(::GetParent(hwnd), Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, w, reinterpret_cast<LPARAM>(hwnd));
}

// The channel: the line the thumb's centre runs along.
RECT Channel(HWND hwnd) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  DWORD style = StyleOf(hwnd);
  int margin = kThumbWidth / 2 + 4;
  if (Vertical(hwnd)) {
    int x = (style & TBS_BOTH) ? rc.right / 2 : (style & TBS_LEFT) ? rc.right - 10 : 10;
    return RECT{x - 2, margin, x + 2, std::max<LONG>(margin + 1, rc.bottom - margin)};
  }
  int y = (style & TBS_BOTH) ? rc.bottom / 2 : (style & TBS_TOP) ? rc.bottom - 10 : 10;
  return RECT{margin, y - 2, std::max<LONG>(margin + 1, rc.right - margin), y + 2};
}

int PosToPixel(HWND hwnd, TrackState* s, int pos) {
  RECT ch = Channel(hwnd);
  int span = std::max(1, s->max - s->min);
  if (Vertical(hwnd)) return ch.top + int((long long)(pos - s->min) * (ch.bottom - ch.top) / span);
  return ch.left + int((long long)(pos - s->min) * (ch.right - ch.left) / span);
}

int PixelToPos(HWND hwnd, TrackState* s, int px) {
  RECT ch = Channel(hwnd);
  int len = Vertical(hwnd) ? ch.bottom - ch.top : ch.right - ch.left;
  int at = px - (Vertical(hwnd) ? ch.top : ch.left);
  int span = s->max - s->min;
  long long v = len > 0 ? ((long long)at * span + len / 2) / len : 0;
  return std::clamp(int(s->min + v), s->min, s->max);
}

RECT Thumb(HWND hwnd, TrackState* s) {
  RECT ch = Channel(hwnd);
  int c = PosToPixel(hwnd, s, s->pos);
  if (Vertical(hwnd)) {
    int mid = (ch.left + ch.right) / 2;
    return RECT{mid - 8, c - kThumbWidth / 2, mid + 8, c + kThumbWidth / 2 + 1};
  }
  int mid = (ch.top + ch.bottom) / 2;
  return RECT{c - kThumbWidth / 2, mid - 8, c + kThumbWidth / 2 + 1, mid + 8};
}

void SetPos(HWND hwnd, TrackState* s, int pos) {
  pos = std::clamp(pos, s->min, s->max);
  if (pos == s->pos) return;
  s->pos = pos;
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

void Move(HWND hwnd, TrackState* s, int code) {
  switch (code) {
    case TB_LINEUP: SetPos(hwnd, s, s->pos - s->line); break;
    case TB_LINEDOWN: SetPos(hwnd, s, s->pos + s->line); break;
    case TB_PAGEUP: SetPos(hwnd, s, s->pos - s->page); break;
    case TB_PAGEDOWN: SetPos(hwnd, s, s->pos + s->page); break;
    case TB_TOP: SetPos(hwnd, s, s->min); break;
    case TB_BOTTOM: SetPos(hwnd, s, s->max); break;
  }
  Notify(hwnd, s, code);
}

std::vector<int> TickPositions(HWND hwnd, TrackState* s) {
  std::vector<int> ticks;
  if (StyleOf(hwnd) & TBS_NOTICKS) return ticks;
  ticks.push_back(s->min);
  for (int t : s->tics)
    if (t > s->min && t < s->max) ticks.push_back(t);
  ticks.push_back(s->max);
  return ticks;
}

void RecomputeAutoTicks(HWND hwnd, TrackState* s) {
  if (!(StyleOf(hwnd) & TBS_AUTOTICKS)) return;
  s->tics.clear();
  for (int t = s->min + s->freq; s->freq > 0 && t < s->max; t += s->freq) s->tics.insert(t);
}

void Paint(HWND hwnd, HDC hdc, TrackState* s) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  HBRUSH bk = CtlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
  ::FillRect(hdc, &rc, bk ? bk : ::GetSysColorBrush(COLOR_BTNFACE));
  DWORD style = StyleOf(hwnd);
  RECT ch = Channel(hwnd);
  FillSolid(hdc, ch, ::GetSysColor(COLOR_WINDOW));
  FrameSolid(hdc, ch, ::GetSysColor(COLOR_BTNSHADOW));
  if ((style & TBS_ENABLESELRANGE) && s->selEnd > s->selStart) {
    RECT sel = ch;
    if (Vertical(hwnd)) {
      sel.top = PosToPixel(hwnd, s, s->selStart);
      sel.bottom = PosToPixel(hwnd, s, s->selEnd);
    } else {
      sel.left = PosToPixel(hwnd, s, s->selStart);
      sel.right = PosToPixel(hwnd, s, s->selEnd);
    }
    ::InflateRect(&sel, 0, 0);
    FillSolid(hdc, sel, ::GetSysColor(COLOR_HIGHLIGHT));
  }
  COLORREF tick = ::GetSysColor(COLOR_BTNTEXT);
  for (int t : TickPositions(hwnd, s)) {
    int p = PosToPixel(hwnd, s, t);
    if (Vertical(hwnd)) {
      if (!(style & TBS_LEFT) || (style & TBS_BOTH)) FillSolid(hdc, RECT{ch.right + 8, p, ch.right + 8 + kTickLength, p + 1}, tick);
      if ((style & TBS_LEFT) || (style & TBS_BOTH)) FillSolid(hdc, RECT{ch.left - 8 - kTickLength, p, ch.left - 8, p + 1}, tick);
    } else {
      if (!(style & TBS_TOP) || (style & TBS_BOTH)) FillSolid(hdc, RECT{p, ch.bottom + 8, p + 1, ch.bottom + 8 + kTickLength}, tick);
      if ((style & TBS_TOP) || (style & TBS_BOTH)) FillSolid(hdc, RECT{p, ch.top - 8 - kTickLength, p + 1, ch.top - 8}, tick);
    }
  }
  if (!(style & TBS_NOTHUMB)) {
    RECT th = Thumb(hwnd, s);
    FillSolid(hdc, th, ::GetSysColor(COLOR_BTNFACE));
    DrawButtonFrame(hdc, th, s->dragging, false);
  }
  if (s->focus) {
    RECT f = rc;
    ::DrawFocusRect(hdc, &f);
  }
}

LRESULT CALLBACK TrackProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TrackState* s = State<TrackState>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) SetState(hwnd, new TrackState);
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_CREATE:
      RecomputeAutoTicks(hwnd, s);
      return 0;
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
      Paint(hwnd, hdc, s);
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s->focus = msg == WM_SETFOCUS;
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (::GetFocus() != hwnd) ::SetFocus(hwnd);
      RECT th = Thumb(hwnd, s);
      ::SetCapture(hwnd);
      if (::PtInRect(&th, pt) && !(StyleOf(hwnd) & TBS_NOTHUMB)) {
        s->dragging = true;
        s->dragOffset = (Vertical(hwnd) ? pt.y : pt.x) - PosToPixel(hwnd, s, s->pos);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      }
      int click = Vertical(hwnd) ? pt.y : pt.x;
      s->paging = click < PosToPixel(hwnd, s, s->pos) ? -1 : 1;
      s->pagePt = pt;
      Move(hwnd, s, s->paging < 0 ? TB_PAGEUP : TB_PAGEDOWN);
      ::SetTimer(hwnd, kPageTimer, 500, nullptr);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kPageTimer) {
        if (!s->paging) {
          ::KillTimer(hwnd, kPageTimer);
          return 0;
        }
        ::SetTimer(hwnd, kPageTimer, 100, nullptr);
        int click = Vertical(hwnd) ? s->pagePt.y : s->pagePt.x;
        int at = PosToPixel(hwnd, s, s->pos);
        // Paging stops when the thumb reaches the pointer.
        if ((s->paging < 0 && click < at - kThumbWidth / 2) || (s->paging > 0 && click > at + kThumbWidth / 2))
          Move(hwnd, s, s->paging < 0 ? TB_PAGEUP : TB_PAGEDOWN);
        return 0;
      }
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_MOUSEMOVE:
      if (s->dragging) {
        int px = (Vertical(hwnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam)) - s->dragOffset;
        int pos = PixelToPos(hwnd, s, px);
        if (pos != s->pos) {
          SetPos(hwnd, s, pos);
          Notify(hwnd, s, TB_THUMBTRACK);
        }
      } else if (s->paging) {
        s->pagePt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
      bool was = s->dragging || s->paging;
      bool dragged = s->dragging;
      s->dragging = false;
      s->paging = 0;
      ::KillTimer(hwnd, kPageTimer);
      if (msg == WM_LBUTTONUP && ::GetCapture() == hwnd) ::ReleaseCapture();
      if (!was) return 0;
      ::InvalidateRect(hwnd, nullptr, TRUE);
      if (dragged) Notify(hwnd, s, TB_THUMBPOSITION);
      Notify(hwnd, s, TB_ENDTRACK);
      return 0;
    }
    case WM_KEYDOWN: {
      int code = -1;
      switch (wParam) {
        case VK_LEFT:
        case VK_UP: code = TB_LINEUP; break;
        case VK_RIGHT:
        case VK_DOWN: code = TB_LINEDOWN; break;
        case VK_PRIOR: code = TB_PAGEUP; break;
        case VK_NEXT: code = TB_PAGEDOWN; break;
        case VK_HOME: code = TB_TOP; break;
        case VK_END: code = TB_BOTTOM; break;
      }
      if (code < 0) return ::DefWindowProc(hwnd, msg, wParam, lParam);
      s->keyDown = true;
      Move(hwnd, s, code);
      return 0;
    }
    case WM_KEYUP:
      if (s->keyDown) {
        s->keyDown = false;
        Notify(hwnd, s, TB_ENDTRACK);
        return 0;
      }
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case TBM_GETPOS:
      return s->pos;
    case TBM_SETPOS:
      SetPos(hwnd, s, int(lParam));
      return 0;
    case TBM_GETRANGEMIN:
      return s->min;
    case TBM_GETRANGEMAX:
      return s->max;
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
      if (msg == TBM_SETRANGE) {
        s->min = short(LOWORD(lParam));
        s->max = short(HIWORD(lParam));
      } else if (msg == TBM_SETRANGEMIN) {
        s->min = int(lParam);
      } else {
        s->max = int(lParam);
      }
      if (s->max < s->min) std::swap(s->min, s->max);
      if (!s->pageSet) s->page = std::max(1, (s->max - s->min) / 5);
      s->pos = std::clamp(s->pos, s->min, s->max);
      RecomputeAutoTicks(hwnd, s);
      if (wParam) ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_SETLINESIZE: {
      int old = s->line;
      s->line = int(lParam);
      return old;
    }
    case TBM_GETLINESIZE:
      return s->line;
    case TBM_SETPAGESIZE: {
      int old = s->page;
      s->page = int(lParam);
      s->pageSet = true;
      return old;
    }
    case TBM_GETPAGESIZE:
      return s->page;
    case TBM_SETTICFREQ:
      s->freq = std::max(1, int(wParam));
      RecomputeAutoTicks(hwnd, s);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_SETTIC:
      if (int(lParam) < s->min || int(lParam) > s->max) return FALSE;
      s->tics.insert(int(lParam));
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TBM_CLEARTICS:
      s->tics.clear();
      if (wParam) ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_GETNUMTICS:
      if (StyleOf(hwnd) & TBS_NOTICKS) return 0;
      return LRESULT(s->tics.size() + 2);
    case TBM_GETTIC: {
      if (wParam >= s->tics.size()) return -1;
      auto it = s->tics.begin();
      std::advance(it, long(wParam));
      return *it;
    }
    case TBM_SETSEL:
      s->selStart = short(LOWORD(lParam));
      s->selEnd = short(HIWORD(lParam));
      if (wParam) ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_SETSELSTART:
      s->selStart = int(lParam);
      if (wParam) ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_SETSELEND:
      s->selEnd = int(lParam);
      if (wParam) ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_GETSELSTART:
      return s->selStart;
    case TBM_GETSELEND:
      return s->selEnd;
    case TBM_CLEARSEL:
      s->selStart = s->selEnd = 0;
      if (wParam) ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_GETTHUMBRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = Thumb(hwnd, s);
      return 0;
    case TBM_GETCHANNELRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = Channel(hwnd);
      return 0;
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterTrackBarClass() { RegisterControlClass(TRACKBAR_CLASS, TrackProc, CS_HREDRAW | CS_VREDRAW); }

}  // namespace ko::ctl

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::Create(TRACKBAR_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
