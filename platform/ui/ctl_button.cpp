// The button control.
#include "ui/ctl_button.h"

#include <algorithm>

#include "ui/ctl_internal.h"
#include "ui/dialog.h"

namespace ko::ctl {
namespace {

struct ButtonState {
  UINT state = 0;        // BST_CHECKED / BST_INDETERMINATE, BST_PUSHED, BST_FOCUS
  bool pressed = false;  // a mouse or space press is under way
  bool clicking = false; // BM_CLICK: the release counts wherever it is
  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
};

UINT TypeOf(HWND hwnd) { return UINT(::GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

UINT MaxCheck(UINT type) {
  switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return BST_CHECKED;
    case BS_3STATE:
    case BS_AUTO3STATE:
      return BST_INDETERMINATE;
    default:
      return BST_UNCHECKED;
  }
}

bool IsCheckType(UINT t) {
  return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE || t == BS_RADIOBUTTON ||
         t == BS_AUTORADIOBUTTON;
}

void UncheckOtherAutoRadios(HWND hwnd) {
  if (!(::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) return;
  HWND parent = ::GetParent(hwnd);
  HWND start = hwnd, sibling = hwnd;
  do {
    if (!sibling) break;
    if (sibling != hwnd && TypeOf(sibling) == BS_AUTORADIOBUTTON) ::SendMessage(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    sibling = ::GetNextDlgGroupItem(parent, sibling, FALSE);
  } while (sibling != start);
}

UINT TextFormat(DWORD style, UINT type) {
  UINT f = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  DWORD h = style & BS_CENTER;
  if (h == BS_LEFT) f |= DT_LEFT;
  else if (h == BS_RIGHT) f |= DT_RIGHT;
  else if (h == BS_CENTER || (!IsCheckType(type) && type != BS_GROUPBOX)) f |= DT_CENTER;
  DWORD v = style & BS_VCENTER;
  if (!(style & BS_MULTILINE)) {
    if (v == BS_TOP) f |= DT_TOP;
    else if (v == BS_BOTTOM) f |= DT_BOTTOM;
    else f |= DT_VCENTER;
  }
  return f;
}

void DrawImage(HDC hdc, ButtonState* s, const RECT& area, bool disabled) {
  if (!s->image) return;
  int w = 0, h = 0;
  if (s->imageType == IMAGE_ICON) {
    ICONINFO ii{};
    if (::GetIconInfo(static_cast<HICON>(s->image), &ii)) {
      BITMAP bm{};
      ::GetObject(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof(bm), &bm);
      w = bm.bmWidth;
      h = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
      if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
      if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
    }
    int x = area.left + (area.right - area.left - w) / 2, y = area.top + (area.bottom - area.top - h) / 2;
    ::DrawIconEx(hdc, x, y, static_cast<HICON>(s->image), 0, 0, 0, nullptr, DI_NORMAL);
  } else {
    BITMAP bm{};
    ::GetObject(s->image, sizeof(bm), &bm);
    w = bm.bmWidth;
    h = bm.bmHeight;
    int x = area.left + (area.right - area.left - w) / 2, y = area.top + (area.bottom - area.top - h) / 2;
    HDC mem = ::CreateCompatibleDC(hdc);
    HGDIOBJ old = ::SelectObject(mem, s->image);
    ::BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
  }
  (void)disabled;
}

void PaintOwnerDraw(HWND hwnd, HDC hdc, ButtonState* s, UINT action) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = UINT(::GetDlgCtrlID(hwnd));
  dis.itemID = 0;
  dis.itemAction = action;
  dis.itemState = ((s->state & BST_PUSHED) ? ODS_SELECTED : 0) | ((s->state & BST_FOCUS) ? ODS_FOCUS : 0) |
                  (::IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
  dis.hwndItem = hwnd;
  dis.hDC = hdc;
  ::GetClientRect(hwnd, &dis.rcItem);
  // The parent's colours are set up in the DC first, as the system does.
  CtlColor(hwnd, hdc, WM_CTLCOLORBTN);
  HWND parent = ::GetParent(hwnd);
  if (parent) ::SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void Paint(HWND hwnd, HDC hdc, ButtonState* s) {
  DWORD style = DWORD(::GetWindowLong(hwnd, GWL_STYLE));
  UINT type = style & BS_TYPEMASK;
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;
  bool disabled = !::IsWindowEnabled(hwnd);
  HFONT font = s->font ? s->font : DefaultFont();
  std::string text = WindowText(hwnd);
  bool hasImage = (style & (BS_BITMAP | BS_ICON)) && s->image;

  if (type == BS_OWNERDRAW) {
    PaintOwnerDraw(hwnd, hdc, s, ODA_DRAWENTIRE);
    return;
  }
  if (type == BS_GROUPBOX) {
    HBRUSH br = CtlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
    COLORREF textColor = ::GetTextColor(hdc);
    HGDIOBJ old = ::SelectObject(hdc, font);
    TEXTMETRIC tm{};
    ::GetTextMetrics(hdc, &tm);
    ::SelectObject(hdc, old);
    RECT frame = rc;
    frame.top += tm.tmHeight / 2;
    ::DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
    if (!text.empty()) {
      RECT tr{rc.left + 8, rc.top, rc.right - 8, rc.top + tm.tmHeight};
      RECT calc = tr;
      old = ::SelectObject(hdc, font);
      ::DrawText(hdc, text.c_str(), int(text.size()), &calc, DT_SINGLELINE | DT_CALCRECT);
      ::SelectObject(hdc, old);
      RECT bg{tr.left - 2, tr.top, std::min(tr.right, calc.right + 2), tr.bottom};
      ::FillRect(hdc, &bg, br);
      DrawTextIn(hdc, font, text, tr, DT_SINGLELINE | DT_LEFT | DT_TOP,
                 disabled ? ::GetSysColor(COLOR_GRAYTEXT) : textColor);
    }
    return;
  }
  if (IsCheckType(type) && !(style & BS_PUSHLIKE)) {
    HBRUSH br = CtlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
    COLORREF textColor = ::GetTextColor(hdc);
    ::FillRect(hdc, &rc, br);
    int box = 13;
    bool right = (style & BS_LEFTTEXT) != 0;
    int top = rc.top + (rc.bottom - rc.top - box) / 2;
    RECT boxRect = right ? RECT{rc.right - box, top, rc.right, top + box} : RECT{rc.left, top, rc.left + box, top + box};
    bool pushed = (s->state & BST_PUSHED) != 0;
    if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
      DrawRadio(hdc, boxRect, (s->state & BST_CHECKED) != 0, disabled, pushed);
    else
      DrawCheckBox(hdc, boxRect, int(s->state & 3), disabled, pushed);
    RECT tr = rc;
    if (right) tr.right -= box + 4;
    else tr.left += box + 4;
    if (hasImage) {
      DrawImage(hdc, s, tr, disabled);
    } else if (!text.empty()) {
      UINT f = TextFormat(style, type);
      DrawTextIn(hdc, font, text, tr, f, disabled ? ::GetSysColor(COLOR_GRAYTEXT) : textColor);
      if (s->state & BST_FOCUS) {
        RECT calc = tr;
        HGDIOBJ old = ::SelectObject(hdc, font);
        ::DrawText(hdc, text.c_str(), int(text.size()), &calc, f | DT_CALCRECT);
        ::SelectObject(hdc, old);
        int h = calc.bottom - calc.top;
        RECT focus{tr.left - 1, tr.top + (tr.bottom - tr.top - h) / 2 - 1, std::min(tr.right, calc.right + 1),
                   tr.top + (tr.bottom - tr.top - h) / 2 + h + 1};
        ::DrawFocusRect(hdc, &focus);
      }
    }
    return;
  }
  // Push buttons (and push-like check boxes and radio buttons).
  CtlColor(hwnd, hdc, WM_CTLCOLORBTN);
  bool pushed = (s->state & BST_PUSHED) || ((style & BS_PUSHLIKE) && (s->state & 3));
  bool isDefault = type == BS_DEFPUSHBUTTON;
  DrawButtonFrame(hdc, rc, pushed, isDefault);
  RECT inner = rc;
  ::InflateRect(&inner, -3, -3);
  if (pushed) ::OffsetRect(&inner, 1, 1);
  if (hasImage) {
    DrawImage(hdc, s, inner, disabled);
  } else if (!text.empty()) {
    DrawTextIn(hdc, font, text, inner, TextFormat(style, type),
               disabled ? ::GetSysColor(COLOR_GRAYTEXT) : ::GetSysColor(COLOR_BTNTEXT));
  }
  if (s->state & BST_FOCUS) {
    RECT focus = rc;
    ::InflateRect(&focus, -4, -4);
    if (focus.right > focus.left && focus.bottom > focus.top) ::DrawFocusRect(hdc, &focus);
  }
}

void Redraw(HWND hwnd) { ::InvalidateRect(hwnd, nullptr, FALSE); }

void Release(HWND hwnd, ButtonState* s, bool keyboard, POINT pt) {
  if (!s->pressed) return;
  s->pressed = false;
  bool clicking = s->clicking;
  s->clicking = false;
  if (!(s->state & BST_PUSHED)) {
    ::ReleaseCapture();
    return;
  }
  ::SendMessage(hwnd, BM_SETSTATE, FALSE, 0);
  bool inside = keyboard || clicking;
  if (!inside) {
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    inside = ::PtInRect(&rc, pt) != 0;
  }
  if (inside) {
    switch (TypeOf(hwnd)) {
      case BS_AUTOCHECKBOX:
        ::SendMessage(hwnd, BM_SETCHECK, (s->state & BST_CHECKED) ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
      case BS_AUTORADIOBUTTON:
        ::SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        break;
      case BS_AUTO3STATE:
        ::SendMessage(hwnd, BM_SETCHECK, (s->state & BST_INDETERMINATE) ? 0 : ((s->state & 3) + 1), 0);
        break;
    }
    ::ReleaseCapture();
    NotifyCommand(hwnd, BN_CLICKED);
  } else {
    ::ReleaseCapture();
  }
}

void Press(HWND hwnd, ButtonState* s, bool focus) {
  ::SetCapture(hwnd);
  if (focus) ::SetFocus(hwnd);
  s->pressed = true;
  ::SendMessage(hwnd, BM_SETSTATE, TRUE, 0);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ButtonState* s = State<ButtonState>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) {
      SetState(hwnd, new ButtonState);
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    }
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
  DWORD style = DWORD(::GetWindowLong(hwnd, GWL_STYLE));
  UINT type = style & BS_TYPEMASK;
  switch (msg) {
    case WM_NCDESTROY:
      SetState(hwnd, nullptr);
      delete s;
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCHITTEST:
      if (type == BS_GROUPBOX) return HTTRANSPARENT;
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
      switch (type) {
        case BS_USERBUTTON:
        case BS_PUSHBUTTON:
          return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
          return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
          return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
          return DLGC_STATIC;
        default:
          return DLGC_BUTTON;
      }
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
      Redraw(hwnd);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Redraw(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
      LRESULT r = ::DefWindowProc(hwnd, msg, wParam, lParam);
      if (type == BS_GROUPBOX) {
        // The frame's old label may lie over the parent's other children.
        RECT rc;
        ::GetWindowRect(hwnd, &rc);
        HWND parent = ::GetParent(hwnd);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
        ::InvalidateRect(parent, &rc, TRUE);
      }
      Redraw(hwnd);
      return r;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !s->pressed) Press(hwnd, s, false);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE) Release(hwnd, s, true, POINT{0, 0});
      return 0;
    case WM_LBUTTONDBLCLK:
      if ((style & BS_NOTIFY) || type == BS_RADIOBUTTON || type == BS_USERBUTTON || type == BS_OWNERDRAW) {
        NotifyCommand(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      Press(hwnd, s, true);
      return 0;
    case WM_LBUTTONUP:
      Release(hwnd, s, false, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEMOVE:
      if (s->pressed && ::GetCapture() == hwnd) {
        RECT rc;
        ::GetClientRect(hwnd, &rc);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        bool inside = ::PtInRect(&rc, pt) != 0;
        if (inside != ((s->state & BST_PUSHED) != 0)) ::SendMessage(hwnd, BM_SETSTATE, inside, 0);
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) == hwnd) return 0;
      if (s->pressed) {
        s->pressed = false;
        if (s->state & BST_PUSHED) ::SendMessage(hwnd, BM_SETSTATE, FALSE, 0);
      }
      return 0;
    case WM_SETFOCUS:
      s->state |= BST_FOCUS;
      Redraw(hwnd);
      if (style & BS_NOTIFY) NotifyCommand(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->state &= ~UINT(BST_FOCUS);
      if (s->pressed && ::GetCapture() == hwnd) ::ReleaseCapture();
      Redraw(hwnd);
      if (style & BS_NOTIFY) NotifyCommand(hwnd, BN_KILLFOCUS);
      return 0;
    case BM_GETCHECK:
      return s->state & 3;
    case BM_SETCHECK: {
      UINT check = std::min(UINT(wParam), MaxCheck(type));
      if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
        DWORD fresh = check ? (style | WS_TABSTOP) : (style & ~DWORD(WS_TABSTOP));
        if (fresh != style) ::SetWindowLong(hwnd, GWL_STYLE, LONG(fresh));
      }
      if ((s->state & 3) != check) {
        s->state = (s->state & ~3u) | check;
        Redraw(hwnd);
      }
      if (type == BS_AUTORADIOBUTTON && check == BST_CHECKED) UncheckOtherAutoRadios(hwnd);
      return 0;
    }
    case BM_GETSTATE:
      return s->state;
    case BM_SETSTATE: {
      UINT before = s->state;
      if (wParam) s->state |= BST_PUSHED;
      else s->state &= ~UINT(BST_PUSHED);
      if (before != s->state) {
        if (type == BS_USERBUTTON) NotifyCommand(hwnd, (s->state & BST_PUSHED) ? BN_HILITE : BN_UNHILITE);
        Redraw(hwnd);
      }
      return 0;
    }
    case BM_SETSTYLE: {
      DWORD fresh = (style & ~DWORD(BS_TYPEMASK)) | (DWORD(wParam) & BS_TYPEMASK);
      if (fresh != style) ::SetWindowLong(hwnd, GWL_STYLE, LONG(fresh));
      if (lParam) Redraw(hwnd);
      return 0;
    }
    case BM_CLICK:
      if (!::IsWindowEnabled(hwnd)) return 0;
      ::SendMessage(hwnd, WM_LBUTTONDOWN, 0, 0);
      s->clicking = true;
      ::SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
      s->clicking = false;
      return 0;
    case BM_GETIMAGE:
      return UINT(wParam) == s->imageType ? reinterpret_cast<LRESULT>(s->image) : 0;
    case BM_SETIMAGE: {
      HANDLE old = s->image;
      s->image = reinterpret_cast<HANDLE>(lParam);
      s->imageType = UINT(wParam);
      Redraw(hwnd);
      return reinterpret_cast<LRESULT>(old);
    }
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterButtonClass() {
  RegisterControlClass(WC_BUTTON, ButtonProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC);
}

}  // namespace ko::ctl

void CheckDlgButton(HWND dialog, int id, UINT check) { ::SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dialog, int id) { return UINT(::SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0)); }

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id)
    ::SendDlgItemMessage(dialog, id, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::Create(WC_BUTTON, lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  // A class that makes the button owner-drawn draws it; this one draws a plain face.
  RECT r = lpDrawItemStruct->rcItem;
  ko::ctl::DrawButtonFrame(lpDrawItemStruct->hDC, r, (lpDrawItemStruct->itemState & ODS_SELECTED) != 0, false);
  std::string text = ko::ctl::WindowText(m_hWnd);
  ko::ctl::DrawTextIn(lpDrawItemStruct->hDC, reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)), text, r,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE, ::GetSysColor(COLOR_BTNTEXT));
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  return TRUE;
}
