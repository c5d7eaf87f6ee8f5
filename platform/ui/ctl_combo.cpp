// The combo box.
#include "ui/ctl_combo.h"

#include <algorithm>
#include <cstring>

#include "base/cp950.h"
#include "ui/ctl_internal.h"

namespace ko::ctl {
namespace {

struct ComboState {
  HWND edit = nullptr;
  HWND list = nullptr;
  HFONT font = nullptr;
  bool dropped = false;
  bool focus = false;
  bool buttonDown = false;
  bool extendedUI = false;
  int droppedHeight = 100;
  int droppedWidth = 0;
  int fieldHeight = 0;  // text area height (CB_SETITEMHEIGHT -1)
  bool fieldHeightSet = false;
  bool sizing = false;
  bool killFocusSent = true;
  bool listScroll = false;  // the combo's WS_VSCROLL, which belongs to its list
};

DWORD StyleOf(HWND h) { return DWORD(::GetWindowLong(h, GWL_STYLE)); }
DWORD Kind(HWND h) { return StyleOf(h) & 3; }
bool OwnerDraw(HWND h) { return (StyleOf(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }

int ButtonWidth() { return ::GetSystemMetrics(SM_CXVSCROLL); }

int FieldHeight(HWND hwnd, ComboState* s) {
  if (s->fieldHeightSet) return s->fieldHeight;
  int h = FontHeight(s->font) + 2;
  if (OwnerDraw(hwnd)) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = UINT(::GetDlgCtrlID(hwnd));
    mis.itemID = UINT(-1);
    mis.itemHeight = UINT(h);
    if (HWND parent = ::GetParent(hwnd)) ::SendMessage(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    h = int(mis.itemHeight);
  }
  s->fieldHeight = h;
  s->fieldHeightSet = true;
  return h;
}

// The whole control's height when closed: the text area in a 3-pixel frame.
int ClosedHeight(HWND hwnd, ComboState* s) { return FieldHeight(hwnd, s) + 6; }

RECT TextRect(HWND hwnd, ComboState* s) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  RECT r{rc.left + 3, rc.top + 3, rc.right - 3, rc.top + 3 + FieldHeight(hwnd, s)};
  if (Kind(hwnd) != CBS_SIMPLE) r.right -= ButtonWidth();
  return r;
}

RECT ButtonRect(HWND hwnd, ComboState* s) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  return RECT{rc.right - 2 - ButtonWidth(), rc.top + 2, rc.right - 2, rc.top + ClosedHeight(hwnd, s) - 2};
}

void Place(HWND hwnd, ComboState* s) {
  RECT tr = TextRect(hwnd, s);
  if (s->edit) ::SetWindowPos(s->edit, nullptr, tr.left, tr.top, tr.right - tr.left, tr.bottom - tr.top,
                              SWP_NOZORDER | SWP_NOACTIVATE);
  if (Kind(hwnd) == CBS_SIMPLE && s->list) {
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    int top = ClosedHeight(hwnd, s);
    ::SetWindowPos(s->list, nullptr, 0, top, rc.right, std::max(0, int(rc.bottom) - top), SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

int CurSel(ComboState* s) { return int(::SendMessage(s->list, LB_GETCURSEL, 0, 0)); }

std::string ItemText(ComboState* s, int i) {
  LRESULT len = ::SendMessage(s->list, LB_GETTEXTLEN, WPARAM(i), 0);
  if (len < 0) return std::string();
  std::string buf(size_t(len) + 1, '\0');
  ::SendMessage(s->list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf.data()));
  buf.resize(std::strlen(buf.c_str()));
  return buf;
}

// The text area follows the selection.
void ShowSelection(HWND hwnd, ComboState* s) {
  int sel = CurSel(s);
  if (s->edit) {
    std::string text = sel >= 0 ? ItemText(s, sel) : std::string();
    ::SendMessage(s->edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessage(s->edit, EM_SETSEL, 0, -1);
  } else {
    RECT tr = TextRect(hwnd, s);
    ::InvalidateRect(hwnd, &tr, TRUE);
  }
}

void Notify(HWND hwnd, UINT code) { NotifyCommand(hwnd, code); }

void DropDown(HWND hwnd, ComboState* s) {
  if (s->dropped || Kind(hwnd) == CBS_SIMPLE) return;
  Notify(hwnd, CBN_DROPDOWN);
  if (!::IsWindow(hwnd)) return;
  if (s->edit) {
    std::string text = WindowText(s->edit);
    LRESULT i = text.empty() ? LB_ERR : ::SendMessage(s->list, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessage(s->list, LB_SETCURSEL, WPARAM(i), 0);
  }
  RECT wr;
  ::GetWindowRect(hwnd, &wr);
  int width = std::max<int>(int(wr.right - wr.left), s->droppedWidth);
  int count = int(::SendMessage(s->list, LB_GETCOUNT, 0, 0));
  int itemH = std::max(1, int(::SendMessage(s->list, LB_GETITEMHEIGHT, 0, 0)));
  int height = std::max(itemH + 2, s->droppedHeight);
  if (!(StyleOf(hwnd) & CBS_NOINTEGRALHEIGHT)) {
    int items = std::max(1, (height - 2) / itemH);
    if (count > 0) items = std::min(items, count);
    height = items * itemH + 2;
  }
  int top = wr.bottom;
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  ::GetMonitorInfo(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi);
  if (top + height > mi.rcWork.bottom && wr.top - height >= mi.rcWork.top) top = wr.top - height;
  s->dropped = true;
  ListTrack(s->list, true);
  ::SetWindowPos(s->list, HWND_TOPMOST, wr.left, top, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  int sel = CurSel(s);
  if (sel >= 0) ::SendMessage(s->list, LB_SETTOPINDEX, WPARAM(sel), 0);
  ::SetCapture(s->list);
  RECT br = ButtonRect(hwnd, s);
  ::InvalidateRect(hwnd, &br, TRUE);
}

void RollUp(HWND hwnd, ComboState* s, bool ok) {
  Notify(hwnd, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (!::IsWindow(hwnd) || !s->dropped) return;
  s->dropped = false;
  s->buttonDown = false;
  ListTrack(s->list, false);
  ::ShowWindow(s->list, SW_HIDE);
  if (::GetCapture() == s->list) ::ReleaseCapture();
  ::InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, CBN_CLOSEUP);
}

void Paint(HWND hwnd, HDC hdc, ComboState* s) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  bool disabled = !::IsWindowEnabled(hwnd);
  HBRUSH br = CtlColor(hwnd, hdc, disabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  COLORREF textColor = disabled ? ::GetSysColor(COLOR_GRAYTEXT) : ::GetTextColor(hdc);
  RECT field{rc.left, rc.top, rc.right, rc.top + ClosedHeight(hwnd, s)};
  ::FillRect(hdc, &field, br);
  RECT edge = field;
  ::DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT);
  if (Kind(hwnd) != CBS_SIMPLE) {
    RECT b = ButtonRect(hwnd, s);
    DrawButtonFrame(hdc, b, s->buttonDown, false);
    if (s->buttonDown) ::OffsetRect(&b, 1, 1);
    DrawArrow(hdc, b, 1, disabled);
  }
  if (s->edit) return;
  RECT tr = TextRect(hwnd, s);
  int sel = CurSel(s);
  bool highlight = s->focus && !s->dropped;
  if (OwnerDraw(hwnd)) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = UINT(::GetDlgCtrlID(hwnd));
    dis.itemID = UINT(sel);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) | (disabled ? ODS_DISABLED : 0);
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    dis.rcItem = tr;
    dis.itemData = sel >= 0 ? ULONG_PTR(::SendMessage(s->list, LB_GETITEMDATA, WPARAM(sel), 0)) : 0;
    if (HWND parent = ::GetParent(hwnd)) ::SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  COLORREF fg = textColor;
  if (highlight) {
    FillSolid(hdc, tr, ::GetSysColor(COLOR_HIGHLIGHT));
    fg = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  if (sel >= 0) {
    RECT t = tr;
    t.left += 2;
    DrawTextIn(hdc, s->font, ItemText(s, sel), t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT, fg);
  }
  if (highlight) ::DrawFocusRect(hdc, &tr);
}

void SelectFromKeys(HWND hwnd, ComboState* s, WPARAM vk) {
  // The list moves its selection and reports back (LBN_SELCHANGE).
  ::SendMessage(s->list, WM_KEYDOWN, vk, 0);
  (void)hwnd;
}

bool HandleKey(HWND hwnd, ComboState* s, WPARAM vk) {
  bool alt = ::GetKeyState(VK_MENU) < 0;
  if (vk == VK_F4 || ((vk == VK_DOWN || vk == VK_UP) && (alt || (s->extendedUI && !s->dropped)))) {
    if (Kind(hwnd) == CBS_SIMPLE) return false;
    if (s->dropped) RollUp(hwnd, s, true);
    else DropDown(hwnd, s);
    return true;
  }
  if (s->dropped) {
    switch (vk) {
      case VK_RETURN:
        RollUp(hwnd, s, true);
        return true;
      case VK_ESCAPE:
        RollUp(hwnd, s, false);
        return true;
    }
  }
  switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      SelectFromKeys(hwnd, s, vk);
      return true;
    case VK_HOME:
    case VK_END:
      if (s->edit && !s->dropped) return false;
      SelectFromKeys(hwnd, s, vk);
      return true;
  }
  return false;
}

LRESULT CALLBACK ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ComboState* s = State<ComboState>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) {
      auto* state = new ComboState;
      SetState(hwnd, state);
      DWORD style = StyleOf(hwnd);
      state->listScroll = (style & WS_VSCROLL) != 0;
      if (style & (WS_VSCROLL | WS_HSCROLL)) ::SetWindowLong(hwnd, GWL_STYLE, LONG(style & ~DWORD(WS_VSCROLL | WS_HSCROLL)));
    }
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      DWORD style = StyleOf(hwnd);
      DWORD lbStyle = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | (s->listScroll ? WS_VSCROLL : 0);
      if (style & CBS_SORT) lbStyle |= LBS_SORT;
      if (style & CBS_OWNERDRAWFIXED) lbStyle |= LBS_OWNERDRAWFIXED;
      if (style & CBS_OWNERDRAWVARIABLE) lbStyle |= LBS_OWNERDRAWVARIABLE;
      if ((style & CBS_HASSTRINGS) || !OwnerDraw(hwnd)) lbStyle |= LBS_HASSTRINGS;
      if (style & CBS_DISABLENOSCROLL) lbStyle |= LBS_DISABLENOSCROLL;
      HINSTANCE inst = reinterpret_cast<HINSTANCE>(::GetWindowLongPtr(hwnd, GWLP_HINSTANCE));
      if (Kind(hwnd) == CBS_SIMPLE) {
        s->list = ::CreateWindowEx(WS_EX_CLIENTEDGE, "ComboLBox", "", lbStyle | WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwnd,
                                   reinterpret_cast<HMENU>(1000), inst, hwnd);
        ListTrack(s->list, true);
      } else {
        s->droppedHeight = cs ? std::max(0, cs->cy) : 100;
        s->list = ::CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "", lbStyle | WS_POPUP | WS_BORDER, 0,
                                   0, 10, 10, hwnd, nullptr, inst, hwnd);
      }
      if (Kind(hwnd) != CBS_DROPDOWNLIST) {
        DWORD es = WS_CHILD | WS_VISIBLE | ES_LEFT | ES_NOHIDESEL;
        if (style & CBS_AUTOHSCROLL) es |= ES_AUTOHSCROLL;
        if (style & CBS_UPPERCASE) es |= ES_UPPERCASE;
        if (style & CBS_LOWERCASE) es |= ES_LOWERCASE;
        s->edit = ::CreateWindowEx(0, WC_EDIT, "", es, 0, 0, 10, 10, hwnd, reinterpret_cast<HMENU>(IDC_COMBO_EDIT), inst,
                                   nullptr);
      }
      if (!s->list || (Kind(hwnd) != CBS_DROPDOWNLIST && !s->edit)) return -1;
      if (Kind(hwnd) != CBS_SIMPLE && cs) {
        s->sizing = true;
        ::SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, ClosedHeight(hwnd, s), SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        s->sizing = false;
      }
      Place(hwnd, s);
      return 0;
    }
    case WM_NCDESTROY:
      if (s->list && ::IsWindow(s->list)) ::DestroyWindow(s->list);
      SetState(hwnd, nullptr);
      delete s;
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SIZE:
      if (Kind(hwnd) != CBS_SIMPLE && !s->sizing) {
        RECT wr;
        ::GetWindowRect(hwnd, &wr);
        int h = wr.bottom - wr.top, want = ClosedHeight(hwnd, s);
        if (h != want) {
          // A taller size sets the height of the dropped list.
          if (h > want) s->droppedHeight = h - want;
          s->sizing = true;
          ::SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, want, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
          s->sizing = false;
        }
      }
      Place(hwnd, s);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE: {
      LRESULT r = DLGC_WANTARROWS | DLGC_WANTCHARS;
      auto* m = reinterpret_cast<MSG*>(lParam);
      if (m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE) && s->dropped)
        r |= DLGC_WANTMESSAGE;
      return r;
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
      if (s->edit) ::EnableWindow(s->edit, BOOL(wParam));
      ::EnableWindow(s->list, BOOL(wParam));
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (s->edit) ::SendMessage(s->edit, WM_SETFONT, wParam, 0);
      ::SendMessage(s->list, WM_SETFONT, wParam, 0);
      if (!OwnerDraw(hwnd)) s->fieldHeightSet = false;
      if (Kind(hwnd) != CBS_SIMPLE) {
        RECT wr;
        ::GetWindowRect(hwnd, &wr);
        s->sizing = true;
        ::SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, ClosedHeight(hwnd, s), SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        s->sizing = false;
      }
      Place(hwnd, s);
      if (LOWORD(lParam)) ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETFOCUS:
      if (s->edit) {
        ::SetFocus(s->edit);
        return 0;
      }
      s->focus = true;
      ::InvalidateRect(hwnd, nullptr, TRUE);
      if (s->killFocusSent) {
        s->killFocusSent = false;
        Notify(hwnd, CBN_SETFOCUS);
      }
      return 0;
    case WM_KILLFOCUS: {
      HWND to = reinterpret_cast<HWND>(wParam);
      if (s->edit && to == s->edit) return 0;
      s->focus = false;
      if (s->dropped) RollUp(hwnd, s, false);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      if (!s->killFocusSent) {
        s->killFocusSent = true;
        Notify(hwnd, CBN_KILLFOCUS);
      }
      return 0;
    }
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lParam);
      UINT code = HIWORD(wParam);
      if (from && from == s->edit) {
        switch (code) {
          case EN_SETFOCUS:
            s->focus = true;
            if (s->killFocusSent) {
              s->killFocusSent = false;
              Notify(hwnd, CBN_SETFOCUS);
            }
            break;
          case EN_KILLFOCUS: {
            HWND to = ::GetFocus();
            if (to == hwnd || to == s->list) break;
            s->focus = false;
            if (s->dropped) RollUp(hwnd, s, false);
            if (!s->killFocusSent) {
              s->killFocusSent = true;
              Notify(hwnd, CBN_KILLFOCUS);
            }
            break;
          }
          case EN_UPDATE:
            Notify(hwnd, CBN_EDITUPDATE);
            break;
          case EN_CHANGE:
            Notify(hwnd, CBN_EDITCHANGE);
            break;
          case EN_MAXTEXT:
            Notify(hwnd, CBN_ERRSPACE);
            break;
        }
        return 0;
      }
      if (from && from == s->list) {
        if (code == LBN_SELCHANGE) {
          if (Kind(hwnd) == CBS_SIMPLE) Notify(hwnd, CBN_SELENDOK);
          ShowSelection(hwnd, s);
          Notify(hwnd, CBN_SELCHANGE);
        } else if (code == LBN_DBLCLK) {
          Notify(hwnd, CBN_DBLCLK);
        }
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (::GetFocus() != hwnd && ::GetFocus() != s->edit) ::SetFocus(hwnd);
      if (Kind(hwnd) == CBS_SIMPLE) return 0;
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT br = ButtonRect(hwnd, s);
      if (Kind(hwnd) == CBS_DROPDOWNLIST || ::PtInRect(&br, pt)) {
        if (s->dropped) {
          RollUp(hwnd, s, false);
        } else {
          s->buttonDown = true;
          DropDown(hwnd, s);
        }
      }
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (HandleKey(hwnd, s, wParam)) return 0;
      return msg == WM_SYSKEYDOWN ? ::DefWindowProc(hwnd, msg, wParam, lParam) : 0;
    case WM_CHAR:
      if (s->edit) return ::SendMessage(s->edit, WM_CHAR, wParam, lParam);
      ::SendMessage(s->list, WM_CHAR, wParam, lParam);
      return 0;
    case WM_MOUSEWHEEL:
      if (!s->dropped) {
        ::SendMessage(s->list, WM_KEYDOWN, short(HIWORD(wParam)) > 0 ? VK_UP : VK_DOWN, 0);
        return 0;
      }
      return ::SendMessage(s->list, msg, wParam, lParam);
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      if (s->edit) return ::SendMessage(s->edit, WM_SETTEXT, 0, lParam);
      LRESULT i = (text && *text) ? ::SendMessage(s->list, LB_FINDSTRINGEXACT, WPARAM(-1), lParam) : LB_ERR;
      if (i == LB_ERR && text && *text) return CB_ERR;
      ::SendMessage(s->list, LB_SETCURSEL, WPARAM(i), 0);
      ShowSelection(hwnd, s);
      return TRUE;
    }
    case WM_GETTEXT: {
      if (s->edit) return ::SendMessage(s->edit, WM_GETTEXT, wParam, lParam);
      char* buf = reinterpret_cast<char*>(lParam);
      if (!buf || wParam == 0) return 0;
      int sel = CurSel(s);
      std::string t = sel >= 0 ? ItemText(s, sel) : std::string();
      return LRESULT(utf8_copy(buf, size_t(wParam), t));
    }
    case WM_GETTEXTLENGTH: {
      if (s->edit) return ::SendMessage(s->edit, WM_GETTEXTLENGTH, 0, 0);
      int sel = CurSel(s);
      return sel >= 0 ? ::SendMessage(s->list, LB_GETTEXTLEN, WPARAM(sel), 0) : 0;
    }
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
      return s->edit ? ::SendMessage(s->edit, msg, wParam, lParam) : 0;
    // ---- CB_ messages ----
    case CB_ADDSTRING:
      return ::SendMessage(s->list, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING:
      return ::SendMessage(s->list, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
      LRESULT r = ::SendMessage(s->list, LB_DELETESTRING, wParam, 0);
      if (!s->edit) ::InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case CB_RESETCONTENT:
      ::SendMessage(s->list, LB_RESETCONTENT, 0, 0);
      if (s->edit) ::SendMessage(s->edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
      else ::InvalidateRect(hwnd, nullptr, TRUE);
      return CB_OKAY;
    case CB_GETCOUNT:
      return ::SendMessage(s->list, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
      return ::SendMessage(s->list, LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: {
      LRESULT r = ::SendMessage(s->list, LB_SETCURSEL, wParam, 0);
      ShowSelection(hwnd, s);
      return r;
    }
    case CB_SELECTSTRING: {
      LRESULT r = ::SendMessage(s->list, LB_SELECTSTRING, wParam, lParam);
      if (r != LB_ERR) ShowSelection(hwnd, s);
      return r;
    }
    case CB_FINDSTRING:
      return ::SendMessage(s->list, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
      return ::SendMessage(s->list, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETLBTEXT:
      return ::SendMessage(s->list, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return ::SendMessage(s->list, LB_GETTEXTLEN, wParam, 0);
    case CB_GETITEMDATA:
      return ::SendMessage(s->list, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA:
      return ::SendMessage(s->list, LB_SETITEMDATA, wParam, lParam);
    case CB_GETTOPINDEX:
      return ::SendMessage(s->list, LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX:
      return ::SendMessage(s->list, LB_SETTOPINDEX, wParam, 0);
    case CB_GETHORIZONTALEXTENT:
      return ::SendMessage(s->list, LB_GETHORIZONTALEXTENT, 0, 0);
    case CB_SETHORIZONTALEXTENT:
      return ::SendMessage(s->list, LB_SETHORIZONTALEXTENT, wParam, 0);
    case CB_INITSTORAGE:
      return ::SendMessage(s->list, LB_INITSTORAGE, wParam, lParam);
    case CB_SHOWDROPDOWN:
      if (wParam) DropDown(hwnd, s);
      else if (s->dropped) RollUp(hwnd, s, false);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s->dropped;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return CB_ERR;
      ::GetWindowRect(hwnd, r);
      if (Kind(hwnd) != CBS_SIMPLE) r->bottom = r->top + ClosedHeight(hwnd, s) + s->droppedHeight;
      if (s->droppedWidth > r->right - r->left) r->right = r->left + s->droppedWidth;
      return CB_OKAY;
    }
    case CB_SETITEMHEIGHT: {
      int h = int(lParam);
      if (h <= 0 || h > 255) return CB_ERR;
      if (int(wParam) == -1) {
        s->fieldHeight = h;
        s->fieldHeightSet = true;
        if (Kind(hwnd) != CBS_SIMPLE) {
          RECT wr;
          ::GetWindowRect(hwnd, &wr);
          s->sizing = true;
          ::SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, ClosedHeight(hwnd, s), SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
          s->sizing = false;
        }
        Place(hwnd, s);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return CB_OKAY;
      }
      return ::SendMessage(s->list, LB_SETITEMHEIGHT, wParam, MAKELONG(h, 0));
    }
    case CB_GETITEMHEIGHT:
      if (int(wParam) == -1) return FieldHeight(hwnd, s);
      return ::SendMessage(s->list, LB_GETITEMHEIGHT, wParam, 0);
    case CB_SETEXTENDEDUI:
      s->extendedUI = wParam != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return s->extendedUI;
    case CB_SETDROPPEDWIDTH:
      s->droppedWidth = int(wParam);
      return s->droppedWidth;
    case CB_GETDROPPEDWIDTH: {
      RECT wr;
      ::GetWindowRect(hwnd, &wr);
      return std::max<int>(s->droppedWidth, int(wr.right - wr.left));
    }
    case CB_LIMITTEXT:
      if (s->edit) ::SendMessage(s->edit, EM_LIMITTEXT, wParam, 0);
      return s->edit ? TRUE : CB_ERR;
    case CB_GETEDITSEL:
      if (!s->edit) return CB_ERR;
      return ::SendMessage(s->edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
      if (!s->edit) return CB_ERR;
      ::SendMessage(s->edit, EM_SETSEL, WPARAM(short(LOWORD(lParam))), short(HIWORD(lParam)));
      return TRUE;
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void ComboRollUp(HWND combo, bool ok) {
  ComboState* s = State<ComboState>(combo);
  if (!s || Kind(combo) == CBS_SIMPLE) return;
  if (s->dropped) RollUp(combo, s, ok);
}

void RegisterComboBoxClass() {
  RegisterControlClass(WC_COMBOBOX, ComboProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace ko::ctl

// ---- CComboBox ----

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::Create(WC_COMBOBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  int len = GetLBTextLen(nIndex);
  if (len < 0) {
    rString.Empty();
    return;
  }
  std::string buf(size_t(len) + 1, '\0');
  GetLBText(nIndex, buf.data());
  buf.resize(size_t(len));
  rString = CString(buf);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  // Classes that make the combo owner-drawn draw it; this draws the text.
  CString text;
  if ((GetStyle() & CBS_HASSTRINGS) && int(lpDIS->itemID) >= 0) GetLBText(int(lpDIS->itemID), text);
  ko::ctl::DrawPlainItem(*lpDIS, reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)), text.str());
}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT lpCIS) {
  if (lpCIS->itemData1 < lpCIS->itemData2) return -1;
  return lpCIS->itemData1 > lpCIS->itemData2 ? 1 : 0;
}

void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_DRAWITEM:
      DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      break;
    case WM_MEASUREITEM:
      MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      break;
    case WM_COMPAREITEM:
      if (pResult) *pResult = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      break;
    case WM_DELETEITEM:
      DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
      break;
    default:
      return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  }
  return TRUE;
}
