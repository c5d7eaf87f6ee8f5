// The up-down control.
#include "ui/ctl_spin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/clock.h"
#include "ui/ctl_internal.h"

namespace ko::ctl {
namespace {

constexpr UINT_PTR kRepeatTimer = 0x5544;
constexpr UINT kInitialDelay = 500;
constexpr UINT kRepeatDelay = 50;
constexpr int kDefaultWidth = 16;
const char kBuddyOwner[] = "ko.updown.owner";
const char kBuddyProc[] = "ko.updown.proc";

struct UpDownState {
  HWND buddy = nullptr;
  int low = 100, high = 0;  // as Windows starts: the up arrow counts down
  int pos = 0;
  int base = 10;
  std::vector<UDACCEL> accel{{0, 1}, {2, 5}, {5, 20}};
  int pressed = 0;  // +1 up (or right), -1 down (or left)
  DWORD pressTime = 0;
  bool keyDown = false;
};

DWORD StyleOf(HWND h) { return DWORD(::GetWindowLong(h, GWL_STYLE)); }
bool Horizontal(HWND h) { return (StyleOf(h) & UDS_HORZ) != 0; }

bool BuddyIsEdit(UpDownState* s) {
  if (!s->buddy) return false;
  char cls[32] = {};
  ::GetClassName(s->buddy, cls, sizeof(cls));
  return CompareNoCase(cls, WC_EDIT) == 0;
}

std::string FormatPos(HWND hwnd, UpDownState* s) {
  char buf[32];
  if (s->base == 16) {
    std::snprintf(buf, sizeof(buf), "0x%04X", unsigned(s->pos));
    return buf;
  }
  std::snprintf(buf, sizeof(buf), "%d", std::abs(s->pos));
  std::string digits = buf;
  if (!(StyleOf(hwnd) & UDS_NOTHOUSANDS))
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(size_t(i), ",");
  return (s->pos < 0 ? "-" : "") + digits;
}

void SetBuddyInt(HWND hwnd, UpDownState* s) {
  if (!s->buddy || !(StyleOf(hwnd) & UDS_SETBUDDYINT)) return;
  ::SetWindowText(s->buddy, FormatPos(hwnd, s).c_str());
}

// Reads the position back from the buddy's text; false when it is no number.
bool GetBuddyInt(HWND hwnd, UpDownState* s) {
  if (!s->buddy || !(StyleOf(hwnd) & UDS_SETBUDDYINT)) return true;
  std::string text = WindowText(s->buddy), clean;
  for (char c : text)
    if (c != ',' && c != ' ') clean += c;
  if (clean.empty()) return false;
  char* end = nullptr;
  long v = s->base == 16 ? std::strtol(clean.c_str(), &end, 16) : std::strtol(clean.c_str(), &end, 10);
  if (!end || *end) return false;
  int lo = std::min(s->low, s->high), hi = std::max(s->low, s->high);
  if (v < lo || v > hi) return false;
  s->pos = int(v);
  return true;
}

int Clamp(UpDownState* s, int v) { return std::clamp(v, std::min(s->low, s->high), std::max(s->low, s->high)); }

int AccelInc(UpDownState* s) {
  DWORD secs = s->pressed ? (::GetTickCount() - s->pressTime) / 1000 : 0;
  int inc = 1;
  for (const UDACCEL& a : s->accel)
    if (secs >= a.nSec) inc = int(a.nInc);
  return inc;
}

// One step toward the upper (dir +1) or lower end.
void Step(HWND hwnd, UpDownState* s, int dir) {
  GetBuddyInt(hwnd, s);
  int delta = AccelInc(s) * dir * (s->high >= s->low ? 1 : -1);
  NMUPDOWN nm{};
  nm.iPos = s->pos;
  nm.iDelta = delta;
  if (!NotifyParent(hwnd, UDN_DELTAPOS, &nm.hdr)) {
    int lo = std::min(s->low, s->high), hi = std::max(s->low, s->high);
    int target = s->pos + nm.iDelta;
    if (StyleOf(hwnd) & UDS_WRAP) {
      if (target > hi) target = lo + (target - hi - 1) % (hi - lo + 1);
      else if (target < lo) target = hi - (lo - target - 1) % (hi - lo + 1);
    } else {
      target = Clamp(s, target);
    }
    if (target != s->pos) {
      s->pos = target;
      SetBuddyInt(hwnd, s);
    }
  }
  ::SendMessage(::GetParent(hwnd), Horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, WORD(s->pos)),
                reinterpret_cast<LPARAM>(hwnd));
}

void EndScroll(HWND hwnd, UpDownState* s) {
  ::SendMessage(::GetParent(hwnd), Horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, WORD(s->pos)),
                reinterpret_cast<LPARAM>(hwnd));
}

// The halves: up (or right) and down (or left).
RECT Half(HWND hwnd, int dir) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  if (Horizontal(hwnd)) {
    int mid = rc.right / 2;
    return dir > 0 ? RECT{mid, 0, rc.right, rc.bottom} : RECT{0, 0, mid, rc.bottom};
  }
  int mid = rc.bottom / 2;
  return dir > 0 ? RECT{0, 0, rc.right, mid} : RECT{0, mid, rc.right, rc.bottom};
}

LRESULT CALLBACK BuddyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto orig = reinterpret_cast<WNDPROC>(::GetProp(hwnd, kBuddyProc));
  HWND owner = reinterpret_cast<HWND>(::GetProp(hwnd, kBuddyOwner));
  if (owner && (msg == WM_KEYDOWN || msg == WM_KEYUP) && (wParam == VK_UP || wParam == VK_DOWN) &&
      (StyleOf(owner) & UDS_ARROWKEYS)) {
    ::SendMessage(owner, msg, wParam, lParam);
    return 0;
  }
  if (msg == WM_NCDESTROY) {
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWLP_WNDPROC)) == BuddyProc)
      ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(orig));
    ::RemoveProp(hwnd, kBuddyProc);
    ::RemoveProp(hwnd, kBuddyOwner);
    if (owner) {
      if (auto* s = State<UpDownState>(owner); s && s->buddy == hwnd) s->buddy = nullptr;
    }
  }
  return orig ? ::CallWindowProc(orig, hwnd, msg, wParam, lParam) : ::DefWindowProc(hwnd, msg, wParam, lParam);
}

void ReleaseBuddy(UpDownState* s) {
  if (!s->buddy) return;
  ::RemoveProp(s->buddy, kBuddyOwner);  // the hook passes everything on from now
  s->buddy = nullptr;
}

// Takes a buddy: hooks its arrow keys and, with UDS_ALIGNLEFT/RIGHT, moves
// beside it and narrows it by this control's width.
void SetBuddy(HWND hwnd, UpDownState* s, HWND buddy) {
  ReleaseBuddy(s);
  s->buddy = buddy;
  if (!buddy) return;
  if (!::GetProp(buddy, kBuddyProc)) {
    ::SetProp(buddy, kBuddyProc, reinterpret_cast<HANDLE>(::GetWindowLongPtr(buddy, GWLP_WNDPROC)));
    ::SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyProc));
  }
  ::SetProp(buddy, kBuddyOwner, reinterpret_cast<HANDLE>(hwnd));
  DWORD style = StyleOf(hwnd);
  if (style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) {
    HWND parent = ::GetParent(hwnd);
    RECT b, me;
    ::GetWindowRect(buddy, &b);
    ::GetWindowRect(hwnd, &me);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&b), 2);
    int width = me.right - me.left > 0 ? int(me.right - me.left) : kDefaultWidth;
    int x;
    if (style & UDS_ALIGNLEFT) {
      x = b.left;
      b.left += width;
    } else {
      x = b.right - width;
      b.right -= width;
    }
    ::SetWindowPos(buddy, nullptr, b.left, b.top, b.right - b.left, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(hwnd, nullptr, x, b.top, width, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetBuddyInt(hwnd, s);
}

void Paint(HWND hwnd, HDC hdc, UpDownState* s) {
  bool disabled = !::IsWindowEnabled(hwnd);
  bool horz = Horizontal(hwnd);
  for (int dir : {1, -1}) {
    RECT r = Half(hwnd, dir);
    FillSolid(hdc, r, ::GetSysColor(COLOR_BTNFACE));
    DrawButtonFrame(hdc, r, s->pressed == dir, false);
    RECT a = r;
    if (s->pressed == dir) ::OffsetRect(&a, 1, 1);
    DrawArrow(hdc, a, horz ? (dir > 0 ? 3 : 2) : (dir > 0 ? 0 : 1), disabled);
  }
}

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  UpDownState* s = State<UpDownState>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) SetState(hwnd, new UpDownState);
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_CREATE:
      if (StyleOf(hwnd) & UDS_AUTOBUDDY) SetBuddy(hwnd, s, ::GetWindow(hwnd, GW_HWNDPREV));
      return 0;
    case WM_NCDESTROY:
      ReleaseBuddy(s);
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
    case WM_ENABLE:
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN: {
      if (!::IsWindowEnabled(hwnd)) return 0;
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT up = Half(hwnd, 1);
      s->pressed = ::PtInRect(&up, pt) ? 1 : -1;
      s->pressTime = ::GetTickCount();
      if (BuddyIsEdit(s)) ::SetFocus(s->buddy);
      ::SetCapture(hwnd);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      Step(hwnd, s, s->pressed);
      ::SetTimer(hwnd, kRepeatTimer, kInitialDelay, nullptr);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kRepeatTimer) {
        if (!s->pressed) {
          ::KillTimer(hwnd, kRepeatTimer);
          return 0;
        }
        ::SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(hwnd, &pt);
        RECT half = Half(hwnd, s->pressed);
        if (::PtInRect(&half, pt)) Step(hwnd, s, s->pressed);
        return 0;
      }
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
      if (!s->pressed) return 0;
      s->pressed = 0;
      ::KillTimer(hwnd, kRepeatTimer);
      if (msg == WM_LBUTTONUP && ::GetCapture() == hwnd) ::ReleaseCapture();
      ::InvalidateRect(hwnd, nullptr, TRUE);
      if (BuddyIsEdit(s)) ::SendMessage(s->buddy, EM_SETSEL, 0, -1);
      EndScroll(hwnd, s);
      return 0;
    }
    case WM_KEYDOWN:
      if ((StyleOf(hwnd) & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN)) {
        if (!s->keyDown) s->pressTime = ::GetTickCount();
        s->keyDown = true;
        Step(hwnd, s, wParam == VK_UP ? 1 : -1);
        if (BuddyIsEdit(s)) ::SendMessage(s->buddy, EM_SETSEL, 0, -1);
        return 0;
      }
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KEYUP:
      if ((StyleOf(hwnd) & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN) && s->keyDown) {
        s->keyDown = false;
        EndScroll(hwnd, s);
        return 0;
      }
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case UDM_SETRANGE:
      s->high = short(LOWORD(lParam));
      s->low = short(HIWORD(lParam));
      return 0;
    case UDM_GETRANGE:
      return MAKELONG(WORD(s->high), WORD(s->low));
    case UDM_SETRANGE32:
      s->low = int(wParam);
      s->high = int(lParam);
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = s->low;
      if (lParam) *reinterpret_cast<int*>(lParam) = s->high;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = s->pos;
      int v = msg == UDM_SETPOS ? short(LOWORD(lParam)) : int(lParam);
      s->pos = Clamp(s, v);
      SetBuddyInt(hwnd, s);
      return msg == UDM_SETPOS ? LRESULT(WORD(old)) : LRESULT(old);
    }
    case UDM_GETPOS: {
      bool ok = GetBuddyInt(hwnd, s);
      return MAKELONG(WORD(s->pos), ok ? 0 : 1);
    }
    case UDM_GETPOS32: {
      bool ok = GetBuddyInt(hwnd, s);
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
      return s->pos;
    }
    case UDM_SETBUDDY: {
      HWND old = s->buddy;
      SetBuddy(hwnd, s, reinterpret_cast<HWND>(wParam));
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(s->buddy);
    case UDM_SETBASE: {
      if (wParam != 10 && wParam != 16) return 0;
      int old = s->base;
      s->base = int(wParam);
      SetBuddyInt(hwnd, s);
      return old;
    }
    case UDM_GETBASE:
      return s->base;
    case UDM_SETACCEL: {
      auto* a = reinterpret_cast<const UDACCEL*>(lParam);
      if (!a || wParam == 0) return FALSE;
      s->accel.assign(a, a + wParam);
      return TRUE;
    }
    case UDM_GETACCEL: {
      auto* a = reinterpret_cast<UDACCEL*>(lParam);
      size_t n = std::min<size_t>(wParam, s->accel.size());
      if (a) std::copy(s->accel.begin(), s->accel.begin() + long(n), a);
      return LRESULT(s->accel.size());
    }
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterUpDownClass() { RegisterControlClass(UPDOWN_CLASS, UpDownProc, CS_HREDRAW | CS_VREDRAW); }

}  // namespace ko::ctl

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::Create(UPDOWN_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
  return CWnd::FromHandle(reinterpret_cast<HWND>(
      SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->GetSafeHwnd() : nullptr))));
}

CWnd* CSpinButtonCtrl::GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  DWORD r = GetRange();
  lower = short(HIWORD(r));
  upper = short(LOWORD(r));
}
