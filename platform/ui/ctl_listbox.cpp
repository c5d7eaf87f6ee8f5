// The list box and the drop-down list of combo boxes ("ComboLBox").
#include "ui/ctl_listbox.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/ctl_internal.h"
#include "ui/ctl_scroll.h"

namespace ko::ctl {
namespace {

struct Item {
  std::string text;
  ULONG_PTR data = 0;
  bool selected = false;
  int height = 0;
};

struct ListState {
  std::vector<Item> items;
  int selected = -1;   // single selection
  int caret = -1;      // focus item
  int anchor = -1;
  int top = 0;
  int itemHeight = 0;
  int horizontalExtent = 0;
  HFONT font = nullptr;
  bool focus = false;
  bool captured = false;
  bool measured = false;
  std::vector<int> tabStops;
  // Combo box lists report to the combo and draw for its parent.
  HWND combo = nullptr;
  bool tracking = false;  // the mouse selects as it moves (dropped combo list)
  bool vscroll = false;   // made with WS_VSCROLL: the bar comes and goes with the items
};

DWORD StyleOf(HWND h) { return DWORD(::GetWindowLong(h, GWL_STYLE)); }
bool OwnerDraw(HWND h) { return (StyleOf(h) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool HasStrings(HWND h) { return !OwnerDraw(h) || (StyleOf(h) & LBS_HASSTRINGS); }
bool Multi(HWND h) { return (StyleOf(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool Variable(HWND h) { return (StyleOf(h) & LBS_OWNERDRAWVARIABLE) != 0; }

HWND Target(HWND hwnd, ListState* s) { return s->combo ? s->combo : ::GetParent(hwnd); }
HWND DrawTarget(HWND hwnd, ListState* s) { return s->combo ? ::GetParent(s->combo) : ::GetParent(hwnd); }
UINT CtlType(ListState* s) { return s->combo ? ODT_COMBOBOX : ODT_LISTBOX; }
UINT CtlId(HWND hwnd, ListState* s) { return UINT(::GetDlgCtrlID(s->combo ? s->combo : hwnd)); }
HWND ItemWindow(HWND hwnd, ListState* s) { return s->combo ? s->combo : hwnd; }

void Notify(HWND hwnd, ListState* s, UINT code) {
  if (!s->combo && !(StyleOf(hwnd) & LBS_NOTIFY) && code != LBN_SETFOCUS && code != LBN_KILLFOCUS) return;
  HWND target = Target(hwnd, s);
  if (target) ::SendMessage(target, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

int ItemHeightOf(HWND hwnd, ListState* s, int i) {
  if (Variable(hwnd) && i >= 0 && i < int(s->items.size()) && s->items[size_t(i)].height > 0)
    return s->items[size_t(i)].height;
  return s->itemHeight > 0 ? s->itemHeight : 1;
}

void MeasureFixed(HWND hwnd, ListState* s) {
  s->itemHeight = FontHeight(s->font);
  if (OwnerDraw(hwnd) && !Variable(hwnd)) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = CtlType(s);
    mis.CtlID = CtlId(hwnd, s);
    mis.itemID = 0;
    mis.itemHeight = UINT(s->itemHeight);
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    mis.itemWidth = UINT(rc.right);
    if (HWND t = DrawTarget(hwnd, s)) ::SendMessage(t, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    s->itemHeight = std::max<int>(1, int(mis.itemHeight));
  }
  s->measured = true;
}

void MeasureVariable(HWND hwnd, ListState* s, int i) {
  if (!Variable(hwnd)) return;
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = CtlType(s);
  mis.CtlID = CtlId(hwnd, s);
  mis.itemID = UINT(i);
  mis.itemHeight = UINT(FontHeight(s->font));
  mis.itemData = s->items[size_t(i)].data;
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  mis.itemWidth = UINT(rc.right);
  if (HWND t = DrawTarget(hwnd, s)) ::SendMessage(t, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  s->items[size_t(i)].height = std::max<int>(1, int(mis.itemHeight));
}

int PageCount(HWND hwnd, ListState* s) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  if (!Variable(hwnd)) return std::max(1, int(rc.bottom) / std::max(1, s->itemHeight));
  int h = 0, n = 0;
  for (int i = s->top; i < int(s->items.size()); ++i) {
    h += ItemHeightOf(hwnd, s, i);
    if (h > rc.bottom) break;
    ++n;
  }
  return std::max(1, n);
}

void UpdateScroll(HWND hwnd, ListState* s) {
  if (!s->vscroll) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((StyleOf(hwnd) & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
  si.nMin = 0;
  si.nMax = std::max(0, int(s->items.size()) - 1);
  si.nPage = UINT(PageCount(hwnd, s));
  si.nPos = s->top;
  ::SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

void SetTop(HWND hwnd, ListState* s, int top) {
  int count = int(s->items.size());
  int maxTop = std::max(0, count - PageCount(hwnd, s));
  if (Variable(hwnd)) maxTop = std::max(0, count - 1);
  top = std::clamp(top, 0, maxTop);
  if (top != s->top) {
    s->top = top;
    ::InvalidateRect(hwnd, nullptr, TRUE);
  }
  UpdateScroll(hwnd, s);
}

RECT ItemRect(HWND hwnd, ListState* s, int i) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  int y = 0;
  if (!Variable(hwnd)) {
    y = (i - s->top) * s->itemHeight;
  } else if (i >= s->top) {
    for (int k = s->top; k < i; ++k) y += ItemHeightOf(hwnd, s, k);
  } else {
    for (int k = i; k < s->top; ++k) y -= ItemHeightOf(hwnd, s, k);
  }
  return RECT{0, y, rc.right, y + ItemHeightOf(hwnd, s, i)};
}

int ItemFromPoint(HWND hwnd, ListState* s, POINT pt, bool* outside) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  int count = int(s->items.size());
  *outside = !::PtInRect(&rc, pt);
  if (count == 0) {
    *outside = true;
    return 0;
  }
  if (pt.y < 0) return std::max(0, s->top - 1);
  int y = 0;
  for (int i = s->top; i < count; ++i) {
    int h = ItemHeightOf(hwnd, s, i);
    if (pt.y < y + h) return i;
    y += h;
  }
  *outside = true;
  return count - 1;
}

void EnsureVisible(HWND hwnd, ListState* s, int i) {
  if (i < 0) return;
  if (i < s->top) {
    SetTop(hwnd, s, i);
    return;
  }
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  while (i > s->top && ItemRect(hwnd, s, i).bottom > rc.bottom) SetTop(hwnd, s, s->top + 1);
}

bool IsSelected(HWND hwnd, ListState* s, int i) {
  if (i < 0 || i >= int(s->items.size())) return false;
  return Multi(hwnd) ? s->items[size_t(i)].selected : s->selected == i;
}

void InvalidateItem(HWND hwnd, ListState* s, int i) {
  if (i < 0 || i >= int(s->items.size())) return;
  RECT r = ItemRect(hwnd, s, i);
  ::InvalidateRect(hwnd, &r, TRUE);
}

// Single selection: selects an item (-1: none). Returns true when it changed.
bool SelectSingle(HWND hwnd, ListState* s, int i) {
  if (i >= int(s->items.size())) i = -1;
  if (s->selected == i && s->caret == i) return false;
  bool changed = s->selected != i;
  InvalidateItem(hwnd, s, s->selected);
  InvalidateItem(hwnd, s, s->caret);
  s->selected = i;
  if (i >= 0) s->caret = i;
  InvalidateItem(hwnd, s, i);
  return changed;
}

void SetMultiSel(HWND hwnd, ListState* s, int i, bool on) {
  if (i < 0 || i >= int(s->items.size())) return;
  if (s->items[size_t(i)].selected != on) {
    s->items[size_t(i)].selected = on;
    InvalidateItem(hwnd, s, i);
  }
}

void SetCaret(HWND hwnd, ListState* s, int i) {
  if (i == s->caret) return;
  InvalidateItem(hwnd, s, s->caret);
  s->caret = i;
  InvalidateItem(hwnd, s, i);
}

int CompareItems(HWND hwnd, ListState* s, const Item& a, int ia, const Item& b, int ib) {
  if (HasStrings(hwnd)) return CompareNoCase(a.text, b.text);
  COMPAREITEMSTRUCT cis{};
  cis.CtlType = CtlType(s);
  cis.CtlID = CtlId(hwnd, s);
  cis.hwndItem = ItemWindow(hwnd, s);
  cis.itemID1 = UINT(ia);
  cis.itemData1 = a.data;
  cis.itemID2 = UINT(ib);
  cis.itemData2 = b.data;
  HWND t = DrawTarget(hwnd, s);
  return t ? int(::SendMessage(t, WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis))) : 0;
}

LRESULT Insert(HWND hwnd, ListState* s, int index, LPARAM lParam, bool sorted) {
  Item item;
  if (HasStrings(hwnd)) {
    const char* t = reinterpret_cast<const char*>(lParam);
    item.text = t ? t : "";
  } else {
    item.data = ULONG_PTR(lParam);
  }
  int count = int(s->items.size());
  if (sorted) {
    index = 0;
    while (index < count && CompareItems(hwnd, s, s->items[size_t(index)], index, item, -1) <= 0) ++index;
  } else if (index < 0 || index > count) {
    index = count;
  }
  s->items.insert(s->items.begin() + index, item);
  if (!Multi(hwnd) && s->selected >= index) ++s->selected;
  if (s->caret >= index) ++s->caret;
  if (s->anchor >= index) ++s->anchor;
  MeasureVariable(hwnd, s, index);
  ::InvalidateRect(hwnd, nullptr, TRUE);
  UpdateScroll(hwnd, s);
  return index;
}

void SendDelete(HWND hwnd, ListState* s, int i) {
  const Item& item = s->items[size_t(i)];
  if (!OwnerDraw(hwnd) && !item.data) return;
  DELETEITEMSTRUCT dis{};
  dis.CtlType = CtlType(s);
  dis.CtlID = CtlId(hwnd, s);
  dis.itemID = UINT(i);
  dis.hwndItem = ItemWindow(hwnd, s);
  dis.itemData = item.data;
  if (HWND t = DrawTarget(hwnd, s)) ::SendMessage(t, WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

LRESULT Delete(HWND hwnd, ListState* s, int i) {
  if (i < 0 || i >= int(s->items.size())) return LB_ERR;
  SendDelete(hwnd, s, i);
  s->items.erase(s->items.begin() + i);
  auto fix = [i](int& v) {
    if (v == i) v = -1;
    else if (v > i) --v;
  };
  fix(s->selected);
  fix(s->caret);
  fix(s->anchor);
  if (s->top >= int(s->items.size())) s->top = std::max(0, int(s->items.size()) - 1);
  ::InvalidateRect(hwnd, nullptr, TRUE);
  UpdateScroll(hwnd, s);
  return LRESULT(s->items.size());
}

void Reset(HWND hwnd, ListState* s) {
  for (int i = int(s->items.size()) - 1; i >= 0; --i) SendDelete(hwnd, s, i);
  s->items.clear();
  s->selected = s->caret = s->anchor = -1;
  s->top = 0;
  ::InvalidateRect(hwnd, nullptr, TRUE);
  UpdateScroll(hwnd, s);
}

LRESULT Find(HWND hwnd, ListState* s, int after, const char* text, bool exact) {
  int count = int(s->items.size());
  if (count == 0 || !text) return LB_ERR;
  int start = (after < 0 || after >= count) ? 0 : after + 1;
  std::string want = text;
  for (int k = 0; k < count; ++k) {
    int i = (start + k) % count;
    const Item& item = s->items[size_t(i)];
    if (!HasStrings(hwnd)) {
      if (item.data == ULONG_PTR(reinterpret_cast<LPARAM>(text))) return i;
      continue;
    }
    if (exact ? CompareNoCase(item.text, want) == 0 : StartsWithNoCase(item.text, want)) return i;
  }
  return LB_ERR;
}

void Paint(HWND hwnd, HDC hdc, ListState* s) {
  HBRUSH br = CtlColor(s->combo ? s->combo : hwnd, hdc, WM_CTLCOLORLISTBOX);
  COLORREF textColor = ::GetTextColor(hdc);
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  ::FillRect(hdc, &rc, br);
  bool disabled = !::IsWindowEnabled(hwnd);
  HWND drawTarget = DrawTarget(hwnd, s);
  for (int i = s->top; i < int(s->items.size()); ++i) {
    RECT r = ItemRect(hwnd, s, i);
    if (r.top >= rc.bottom) break;
    bool sel = IsSelected(hwnd, s, i);
    bool focusItem = s->focus && i == s->caret && !s->combo;
    if (OwnerDraw(hwnd)) {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = CtlType(s);
      dis.CtlID = CtlId(hwnd, s);
      dis.itemID = UINT(i);
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = (sel ? ODS_SELECTED : 0) | (focusItem ? ODS_FOCUS : 0) | (disabled ? ODS_DISABLED : 0);
      dis.hwndItem = ItemWindow(hwnd, s);
      dis.hDC = hdc;
      dis.rcItem = r;
      dis.itemData = s->items[size_t(i)].data;
      if (drawTarget) ::SendMessage(drawTarget, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    COLORREF fg = disabled ? ::GetSysColor(COLOR_GRAYTEXT) : textColor;
    if (sel) {
      FillSolid(hdc, r, ::GetSysColor(COLOR_HIGHLIGHT));
      fg = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    RECT tr = r;
    tr.left += 2;
    tr.left -= 0;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | ((StyleOf(hwnd) & LBS_USETABSTOPS) ? DT_EXPANDTABS : 0);
    DrawTextIn(hdc, s->font, s->items[size_t(i)].text, tr, format, fg);
    if (focusItem) ::DrawFocusRect(hdc, &r);
  }
}

void AdjustIntegralHeight(HWND hwnd, ListState* s) {
  DWORD style = StyleOf(hwnd);
  if ((style & LBS_NOINTEGRALHEIGHT) || Variable(hwnd) || s->combo) return;
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  int h = std::max(1, s->itemHeight);
  int remainder = rc.bottom % h;
  if (remainder && rc.bottom > h) {
    RECT wr;
    ::GetWindowRect(hwnd, &wr);
    ::SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top - remainder,
                   SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
  }
}

// Mouse selection with the keys held (extended selection).
void ClickSelect(HWND hwnd, ListState* s, int i, UINT keys) {
  DWORD style = StyleOf(hwnd);
  if (style & LBS_NOSEL) return;
  if (!Multi(hwnd)) {
    SelectSingle(hwnd, s, i);
    return;
  }
  if (style & LBS_MULTIPLESEL) {
    SetMultiSel(hwnd, s, i, !s->items[size_t(i)].selected);
    SetCaret(hwnd, s, i);
    s->anchor = i;
    return;
  }
  bool shift = (keys & MK_SHIFT) != 0, control = (keys & MK_CONTROL) != 0;
  if (shift && s->anchor >= 0) {
    if (!control)
      for (size_t k = 0; k < s->items.size(); ++k) SetMultiSel(hwnd, s, int(k), false);
    int a = std::min(s->anchor, i), b = std::max(s->anchor, i);
    for (int k = a; k <= b; ++k) SetMultiSel(hwnd, s, k, true);
  } else if (control) {
    SetMultiSel(hwnd, s, i, !s->items[size_t(i)].selected);
    s->anchor = i;
  } else {
    for (size_t k = 0; k < s->items.size(); ++k) SetMultiSel(hwnd, s, int(k), int(k) == i);
    s->anchor = i;
  }
  SetCaret(hwnd, s, i);
}

void KeyMove(HWND hwnd, ListState* s, WPARAM vk) {
  int count = int(s->items.size());
  if (count == 0) return;
  int cur = s->caret >= 0 ? s->caret : (s->selected >= 0 ? s->selected : -1);
  int page = PageCount(hwnd, s);
  int next = cur;
  switch (vk) {
    case VK_UP:
    case VK_LEFT: next = cur <= 0 ? 0 : cur - 1; break;
    case VK_DOWN:
    case VK_RIGHT: next = cur < 0 ? 0 : std::min(count - 1, cur + 1); break;
    case VK_PRIOR: next = std::max(0, cur - page + 1); break;
    case VK_NEXT: next = std::min(count - 1, std::max(0, cur) + page - 1); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    default: return;
  }
  bool shift = ::GetKeyState(VK_SHIFT) < 0;
  if (!Multi(hwnd)) {
    bool changed = SelectSingle(hwnd, s, next);
    EnsureVisible(hwnd, s, next);
    if (changed || cur != next) Notify(hwnd, s, LBN_SELCHANGE);
    return;
  }
  if (StyleOf(hwnd) & LBS_EXTENDEDSEL) {
    ClickSelect(hwnd, s, next, shift ? MK_SHIFT : 0);
  } else {
    SetCaret(hwnd, s, next);
  }
  EnsureVisible(hwnd, s, next);
  Notify(hwnd, s, LBN_SELCHANGE);
}

LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ListState* s = State<ListState>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) {
      s = new ListState;
      SetState(hwnd, s);
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      char cls[16] = {};
      ::GetClassName(hwnd, cls, sizeof(cls));
      if (AsciiLower(cls) == "combolbox" && cs) s->combo = reinterpret_cast<HWND>(cs->lpCreateParams);
      s->vscroll = (StyleOf(hwnd) & WS_VSCROLL) != 0;
    }
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_CREATE:
      MeasureFixed(hwnd, s);
      AdjustIntegralHeight(hwnd, s);
      UpdateScroll(hwnd, s);
      return 0;
    case WM_NCDESTROY:
      Reset(hwnd, s);
      SetState(hwnd, nullptr);
      delete s;
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(hwnd, &ps);
      Paint(hwnd, hdc, s);
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SIZE:
      UpdateScroll(hwnd, s);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (!OwnerDraw(hwnd)) MeasureFixed(hwnd, s);
      AdjustIntegralHeight(hwnd, s);
      UpdateScroll(hwnd, s);
      if (LOWORD(lParam)) ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETFOCUS:
      s->focus = true;
      if (s->caret < 0 && !s->items.empty() && !s->combo) s->caret = std::max(0, s->selected);
      InvalidateItem(hwnd, s, s->caret);
      Notify(hwnd, s, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focus = false;
      InvalidateItem(hwnd, s, s->caret);
      Notify(hwnd, s, LBN_KILLFOCUS);
      return 0;
    case WM_MOUSEACTIVATE:
      if (s->combo) return MA_NOACTIVATE;
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      bool outside = false;
      int i = ItemFromPoint(hwnd, s, pt, &outside);
      if (s->combo) {
        RECT rc;
        ::GetClientRect(hwnd, &rc);
        if (!::PtInRect(&rc, pt)) {
          ComboRollUp(s->combo, false);
          return 0;
        }
        s->tracking = true;
        if (!outside && SelectSingle(hwnd, s, i)) ::SendMessage(s->combo, WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hwnd));
        return 0;
      }
      if (::GetFocus() != hwnd) ::SetFocus(hwnd);
      if (!outside && !s->items.empty()) {
        ClickSelect(hwnd, s, i, UINT(wParam));
        s->captured = true;
        ::SetCapture(hwnd);
        if (msg == WM_LBUTTONDBLCLK) Notify(hwnd, s, LBN_DBLCLK);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      bool outside = false;
      if (s->combo) {
        if (!s->tracking) return 0;
        int i = ItemFromPoint(hwnd, s, pt, &outside);
        if (!outside && SelectSingle(hwnd, s, i)) ::SendMessage(s->combo, WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hwnd));
        return 0;
      }
      if (s->captured && !Multi(hwnd)) {
        int i = ItemFromPoint(hwnd, s, pt, &outside);
        if (!s->items.empty()) {
          SelectSingle(hwnd, s, i);
          EnsureVisible(hwnd, s, i);
        }
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      if (s->combo) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT rc;
        ::GetClientRect(hwnd, &rc);
        if (::PtInRect(&rc, pt) && s->tracking) ComboRollUp(s->combo, true);
        return 0;
      }
      if (s->captured) {
        s->captured = false;
        if (::GetCapture() == hwnd) ::ReleaseCapture();
        if (!s->items.empty()) Notify(hwnd, s, LBN_SELCHANGE);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      s->captured = false;
      return 0;
    case WM_MOUSEWHEEL:
      SetTop(hwnd, s, s->top - short(HIWORD(wParam)) / WHEEL_DELTA * 3);
      return 0;
    case WM_VSCROLL: {
      switch (LOWORD(wParam)) {
        case SB_LINEUP: SetTop(hwnd, s, s->top - 1); break;
        case SB_LINEDOWN: SetTop(hwnd, s, s->top + 1); break;
        case SB_PAGEUP: SetTop(hwnd, s, s->top - PageCount(hwnd, s)); break;
        case SB_PAGEDOWN: SetTop(hwnd, s, s->top + PageCount(hwnd, s)); break;
        case SB_TOP: SetTop(hwnd, s, 0); break;
        case SB_BOTTOM: SetTop(hwnd, s, int(s->items.size())); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: SetTop(hwnd, s, int(HIWORD(wParam))); break;
      }
      return 0;
    }
    case WM_KEYDOWN: {
      if ((StyleOf(hwnd) & LBS_WANTKEYBOARDINPUT) && !s->combo) {
        HWND parent = ::GetParent(hwnd);
        LRESULT r = ::SendMessage(parent, WM_VKEYTOITEM, MAKEWPARAM(WORD(wParam), WORD(s->caret)), reinterpret_cast<LPARAM>(hwnd));
        if (r == -2) return 0;
        if (r >= 0) {
          SelectSingle(hwnd, s, int(r));
          return 0;
        }
      }
      if (wParam == VK_SPACE && Multi(hwnd) && s->caret >= 0) {
        ClickSelect(hwnd, s, s->caret, (StyleOf(hwnd) & LBS_EXTENDEDSEL) ? MK_CONTROL : 0);
        Notify(hwnd, s, LBN_SELCHANGE);
        return 0;
      }
      KeyMove(hwnd, s, wParam);
      return 0;
    }
    case WM_CHAR: {
      if (!HasStrings(hwnd) || wParam < 0x20) return 0;
      std::string prefix;
      AppendUtf8(prefix, uint32_t(wParam));
      LRESULT i = Find(hwnd, s, s->caret, prefix.c_str(), false);
      if (i >= 0) {
        if (!Multi(hwnd)) {
          bool changed = SelectSingle(hwnd, s, int(i));
          EnsureVisible(hwnd, s, int(i));
          if (changed) Notify(hwnd, s, LBN_SELCHANGE);
        } else {
          SetCaret(hwnd, s, int(i));
          EnsureVisible(hwnd, s, int(i));
        }
      }
      return 0;
    }
    // ---- LB_ messages ----
    case LB_ADDSTRING:
      return Insert(hwnd, s, -1, lParam, (StyleOf(hwnd) & LBS_SORT) != 0);
    case LB_INSERTSTRING:
      return Insert(hwnd, s, int(wParam), lParam, false);
    case LB_DELETESTRING:
      return Delete(hwnd, s, int(wParam));
    case LB_RESETCONTENT:
      Reset(hwnd, s);
      return 0;
    case LB_GETCOUNT:
      return LRESULT(s->items.size());
    case LB_GETTEXT: {
      int i = int(wParam);
      if (i < 0 || i >= int(s->items.size())) return LB_ERR;
      char* buf = reinterpret_cast<char*>(lParam);
      if (!HasStrings(hwnd)) {
        if (buf) std::memcpy(buf, &s->items[size_t(i)].data, sizeof(ULONG_PTR));
        return sizeof(ULONG_PTR);
      }
      const std::string& t = s->items[size_t(i)].text;
      if (buf) std::memcpy(buf, t.c_str(), t.size() + 1);
      return LRESULT(t.size());
    }
    case LB_GETTEXTLEN: {
      int i = int(wParam);
      if (i < 0 || i >= int(s->items.size())) return LB_ERR;
      return HasStrings(hwnd) ? LRESULT(s->items[size_t(i)].text.size()) : LRESULT(sizeof(ULONG_PTR));
    }
    case LB_GETITEMDATA: {
      int i = int(wParam);
      if (i < 0 || i >= int(s->items.size())) return LB_ERR;
      return LRESULT(s->items[size_t(i)].data);
    }
    case LB_SETITEMDATA: {
      int i = int(wParam);
      if (i < 0 || i >= int(s->items.size())) return LB_ERR;
      s->items[size_t(i)].data = ULONG_PTR(lParam);
      return TRUE;
    }
    case LB_SETCURSEL: {
      if (Multi(hwnd)) return LB_ERR;
      int i = int(wParam);
      if (i < -1 || i >= int(s->items.size())) {
        SelectSingle(hwnd, s, -1);
        return LB_ERR;
      }
      SelectSingle(hwnd, s, i);
      EnsureVisible(hwnd, s, i);
      return i;
    }
    case LB_GETCURSEL:
      if (Multi(hwnd)) return s->caret >= 0 ? s->caret : LB_ERR;
      return s->selected >= 0 ? s->selected : LB_ERR;
    case LB_SETSEL: {
      if (!Multi(hwnd)) return LB_ERR;
      int i = int(lParam);
      if (i == -1) {
        for (size_t k = 0; k < s->items.size(); ++k) SetMultiSel(hwnd, s, int(k), wParam != 0);
        return 0;
      }
      if (i < 0 || i >= int(s->items.size())) return LB_ERR;
      SetMultiSel(hwnd, s, i, wParam != 0);
      if (wParam) SetCaret(hwnd, s, i);
      return 0;
    }
    case LB_GETSEL:
      if (int(wParam) < 0 || int(wParam) >= int(s->items.size())) return LB_ERR;
      return IsSelected(hwnd, s, int(wParam)) ? 1 : 0;
    case LB_GETSELCOUNT: {
      if (!Multi(hwnd)) return LB_ERR;
      return std::count_if(s->items.begin(), s->items.end(), [](const Item& it) { return it.selected; });
    }
    case LB_GETSELITEMS: {
      if (!Multi(hwnd)) return LB_ERR;
      int* out = reinterpret_cast<int*>(lParam);
      int n = 0;
      for (size_t k = 0; k < s->items.size() && n < int(wParam); ++k)
        if (s->items[k].selected) out[n++] = int(k);
      return n;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
      if (!Multi(hwnd)) return LB_ERR;
      int a, b;
      bool on;
      if (msg == LB_SELITEMRANGE) {
        a = LOWORD(lParam);
        b = HIWORD(lParam);
        on = wParam != 0;
      } else {
        a = int(wParam);
        b = int(lParam);
        on = a <= b;
        if (!on) std::swap(a, b);
      }
      for (int k = std::max(0, a); k <= b && k < int(s->items.size()); ++k) SetMultiSel(hwnd, s, k, on);
      return 0;
    }
    case LB_SELECTSTRING: {
      LRESULT i = Find(hwnd, s, int(wParam), reinterpret_cast<const char*>(lParam), false);
      if (i < 0) return LB_ERR;
      if (Multi(hwnd)) SetMultiSel(hwnd, s, int(i), true);
      else SelectSingle(hwnd, s, int(i));
      EnsureVisible(hwnd, s, int(i));
      return i;
    }
    case LB_FINDSTRING:
      return Find(hwnd, s, int(wParam), reinterpret_cast<const char*>(lParam), false);
    case LB_FINDSTRINGEXACT:
      return Find(hwnd, s, int(wParam), reinterpret_cast<const char*>(lParam), true);
    case LB_GETTOPINDEX:
      return s->top;
    case LB_SETTOPINDEX:
      if (int(wParam) < 0 || int(wParam) >= int(std::max<size_t>(1, s->items.size()))) return LB_ERR;
      SetTop(hwnd, s, int(wParam));
      return 0;
    case LB_GETITEMRECT: {
      int i = int(wParam);
      if (i < 0 || (i >= int(s->items.size()) && !(i == 0 && s->items.empty()))) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, s, i);
      return 0;
    }
    case LB_ITEMFROMPOINT: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      bool outside = false;
      int i = ItemFromPoint(hwnd, s, pt, &outside);
      return MAKELONG(WORD(i), outside ? 1 : 0);
    }
    case LB_SETITEMHEIGHT: {
      int h = std::min(255, int(LOWORD(lParam)));
      if (h <= 0) return LB_ERR;
      if (Variable(hwnd)) {
        int i = int(wParam);
        if (i < 0 || i >= int(s->items.size())) return LB_ERR;
        s->items[size_t(i)].height = h;
      } else {
        s->itemHeight = h;
      }
      UpdateScroll(hwnd, s);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case LB_GETITEMHEIGHT:
      return ItemHeightOf(hwnd, s, int(wParam));
    case LB_SETCARETINDEX:
      if (int(wParam) < 0 || int(wParam) >= int(s->items.size())) return LB_ERR;
      if (!Multi(hwnd)) SelectSingle(hwnd, s, int(wParam));
      else SetCaret(hwnd, s, int(wParam));
      EnsureVisible(hwnd, s, int(wParam));
      return 0;
    case LB_GETCARETINDEX:
      return s->caret;
    case LB_SETANCHORINDEX:
      s->anchor = int(wParam);
      return 0;
    case LB_GETANCHORINDEX:
      return s->anchor;
    case LB_SETHORIZONTALEXTENT:
      s->horizontalExtent = int(wParam);
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return s->horizontalExtent;
    case LB_SETTABSTOPS:
      s->tabStops.assign(reinterpret_cast<const int*>(lParam), reinterpret_cast<const int*>(lParam) + (lParam ? wParam : 0));
      return TRUE;
    case LB_SETCOLUMNWIDTH:
      return 0;
    case LB_INITSTORAGE:
      s->items.reserve(s->items.size() + size_t(wParam));
      return LRESULT(s->items.capacity());
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterListBoxClass() {
  RegisterControlClass(WC_LISTBOX, ListProc, CS_DBLCLKS | CS_PARENTDC);
  RegisterControlClass("ComboLBox", ListProc, CS_DBLCLKS | CS_SAVEBITS);
}

void ListTrack(HWND list, bool on) {
  if (ListState* s = State<ListState>(list)) s->tracking = on;
}

}  // namespace ko::ctl

// ---- CListBox ----

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::Create(WC_LISTBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
  DWORD r = DWORD(::SendMessage(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
  bOutside = BOOL(HIWORD(r));
  return LOWORD(r);
}

void CListBox::GetText(int nIndex, CString& rString) const {
  int len = GetTextLen(nIndex);
  if (len < 0) {
    rString.Empty();
    return;
  }
  std::string buf(size_t(len) + 1, '\0');
  GetText(nIndex, buf.data());
  buf.resize(size_t(len));
  rString = CString(buf);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  // Classes that make the list owner-drawn draw it; this draws the text.
  CString text;
  if (GetStyle() & LBS_HASSTRINGS) GetText(int(lpDIS->itemID), text);
  ko::ctl::DrawPlainItem(*lpDIS, reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)), text.str());
}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

int CListBox::CompareItem(LPCOMPAREITEMSTRUCT lpCIS) {
  // Without strings the item data are ordered as numbers.
  if (lpCIS->itemData1 < lpCIS->itemData2) return -1;
  return lpCIS->itemData1 > lpCIS->itemData2 ? 1 : 0;
}

void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

int CListBox::VKeyToItem(UINT, UINT) { return -1; }

int CListBox::CharToItem(UINT, UINT) { return -1; }

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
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
    case WM_VKEYTOITEM:
      if (pResult) *pResult = VKeyToItem(LOWORD(wParam), HIWORD(wParam));
      break;
    case WM_CHARTOITEM:
      if (pResult) *pResult = CharToItem(LOWORD(wParam), HIWORD(wParam));
      break;
    default:
      return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  }
  return TRUE;
}

// ---- CCheckListBox ----

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

BEGIN_MESSAGE_MAP(CCheckListBox, CListBox)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
ON_MESSAGE(LB_ADDSTRING, &CCheckListBox::OnLBAddString)
ON_MESSAGE(LB_INSERTSTRING, &CCheckListBox::OnLBInsertString)
ON_MESSAGE(LB_GETITEMDATA, &CCheckListBox::OnLBGetItemData)
ON_MESSAGE(LB_SETITEMDATA, &CCheckListBox::OnLBSetItemData)
END_MESSAGE_MAP()

namespace {
constexpr int kCheckSize = 13;
}

BOOL CCheckListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!(dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) dwStyle |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
  return CListBox::Create(dwStyle, rect, pParentWnd, nID);
}

CCheckListBox::~CCheckListBox() {
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

void CCheckListBox::PreSubclassWindow() { CListBox::PreSubclassWindow(); }

CCheckListBox::CheckData* CCheckListBox::DataOf(int nIndex) {
  LRESULT r = DefWindowProc(LB_GETITEMDATA, WPARAM(nIndex), 0);
  if (r == LB_ERR) return nullptr;
  return reinterpret_cast<CheckData*>(r);
}

CCheckListBox::CheckData* CCheckListBox::EnsureData(int nIndex) {
  if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
  CheckData* d = DataOf(nIndex);
  if (!d) {
    d = new CheckData;
    DefWindowProc(LB_SETITEMDATA, WPARAM(nIndex), reinterpret_cast<LPARAM>(d));
  }
  return d;
}

LRESULT CCheckListBox::OnLBAddString(WPARAM wParam, LPARAM lParam) {
  CheckData* d = nullptr;
  if (!(GetStyle() & LBS_HASSTRINGS)) {
    d = new CheckData;
    d->data = DWORD_PTR(lParam);
    lParam = reinterpret_cast<LPARAM>(d);
  }
  LRESULT r = DefWindowProc(LB_ADDSTRING, wParam, lParam);
  if (r == LB_ERR) delete d;
  return r;
}

LRESULT CCheckListBox::OnLBInsertString(WPARAM wParam, LPARAM lParam) {
  CheckData* d = nullptr;
  if (!(GetStyle() & LBS_HASSTRINGS)) {
    d = new CheckData;
    d->data = DWORD_PTR(lParam);
    lParam = reinterpret_cast<LPARAM>(d);
  }
  LRESULT r = DefWindowProc(LB_INSERTSTRING, wParam, lParam);
  if (r == LB_ERR) delete d;
  return r;
}

LRESULT CCheckListBox::OnLBGetItemData(WPARAM wParam, LPARAM) {
  LRESULT r = DefWindowProc(LB_GETITEMDATA, wParam, 0);
  if (r == LB_ERR) return r;
  auto* d = reinterpret_cast<CheckData*>(r);
  return d ? LRESULT(d->data) : 0;
}

LRESULT CCheckListBox::OnLBSetItemData(WPARAM wParam, LPARAM lParam) {
  CheckData* d = EnsureData(int(wParam));
  if (!d) return LB_ERR;
  d->data = DWORD_PTR(lParam);
  return TRUE;
}

void CCheckListBox::SetCheck(int nIndex, int nCheck) {
  if (CheckData* d = EnsureData(nIndex)) {
    d->check = nCheck;
    CRect r;
    GetItemRect(nIndex, &r);
    InvalidateRect(&r, TRUE);
  }
}

int CCheckListBox::GetCheck(int nIndex) {
  CheckData* d = DataOf(nIndex);
  return d ? d->check : 0;
}

void CCheckListBox::Enable(int nIndex, BOOL bEnabled) {
  if (CheckData* d = EnsureData(nIndex)) {
    d->enabled = bEnabled;
    CRect r;
    GetItemRect(nIndex, &r);
    InvalidateRect(&r, TRUE);
  }
}

BOOL CCheckListBox::IsEnabled(int nIndex) {
  CheckData* d = DataOf(nIndex);
  return d ? d->enabled : TRUE;
}

CRect CCheckListBox::OnGetCheckPosition(CRect, CRect rectCheckBox) { return rectCheckBox; }

CRect CCheckListBox::CheckRect(int nIndex) {
  CRect item;
  GetItemRect(nIndex, &item);
  int top = item.top + (item.Height() - kCheckSize) / 2;
  CRect box(item.left + 1, top, item.left + 1 + kCheckSize, top + kCheckSize);
  return OnGetCheckPosition(item, box);
}

void CCheckListBox::SetAndNotify(int nIndex) {
  if (!IsEnabled(nIndex)) return;
  int check = GetCheck(nIndex);
  if (m_nStyle == BS_AUTO3STATE || m_nStyle == BS_3STATE) check = (check + 1) % 3;
  else check = check ? 0 : 1;
  SetCheck(nIndex, check);
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

void CCheckListBox::OnLButtonDown(UINT nFlags, CPoint point) {
  BOOL outside = TRUE;
  int i = int(ItemFromPoint(point, outside));
  if (!outside && CheckRect(i).PtInRect(point)) {
    SetFocus();
    SetAndNotify(i);
    if (!(GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) && GetCurSel() != i) {
      SetCurSel(i);
      if (CWnd* parent = GetParent())
        if (GetStyle() & LBS_NOTIFY)
          parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
    }
    return;
  }
  CListBox::OnLButtonDown(nFlags, point);
}

void CCheckListBox::OnLButtonDblClk(UINT nFlags, CPoint point) {
  BOOL outside = TRUE;
  int i = int(ItemFromPoint(point, outside));
  if (!outside && CheckRect(i).PtInRect(point)) {
    SetAndNotify(i);
    return;
  }
  CListBox::OnLButtonDblClk(nFlags, point);
}

void CCheckListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_SPACE) {
    int i = GetCaretIndex();
    if (i >= 0) {
      SetAndNotify(i);
      return;
    }
  }
  CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) { CListBox::DrawItem(lpDIS); }

void CCheckListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  lpMIS->itemHeight = std::max<UINT>(lpMIS->itemHeight, kCheckSize + 2);
}

void CCheckListBox::DeleteItem(LPDELETEITEMSTRUCT lpDIS) { CListBox::DeleteItem(lpDIS); }

BOOL CCheckListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
      if (int(dis->itemID) < 0 || int(dis->itemID) >= GetCount()) return TRUE;
      CheckData* d = reinterpret_cast<CheckData*>(dis->itemData);
      CRect item(dis->rcItem);
      int top = item.top + (item.Height() - kCheckSize) / 2;
      CRect box = OnGetCheckPosition(item, CRect(item.left + 1, top, item.left + 1 + kCheckSize, top + kCheckSize));
      ko::ctl::FillSolid(dis->hDC, RECT{item.left, item.top, box.right + 2, item.bottom}, ::GetSysColor(COLOR_WINDOW));
      ko::ctl::DrawCheckBox(dis->hDC, box, d ? d->check : 0, d && !d->enabled, false);
      DRAWITEMSTRUCT rest = *dis;
      rest.rcItem.left = box.right + 2;
      // The user data, not the check record, goes to the item drawing.
      rest.itemData = d ? d->data : 0;
      DrawItem(&rest);
      return TRUE;
    }
    case WM_MEASUREITEM:
      MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      return TRUE;
    case WM_DELETEITEM: {
      auto* dis = reinterpret_cast<LPDELETEITEMSTRUCT>(lParam);
      DELETEITEMSTRUCT user = *dis;
      CheckData* d = reinterpret_cast<CheckData*>(dis->itemData);
      user.itemData = d ? d->data : 0;
      DeleteItem(&user);
      delete d;
      return TRUE;
    }
    default:
      return CListBox::OnChildNotify(message, wParam, lParam, pResult);
  }
}
