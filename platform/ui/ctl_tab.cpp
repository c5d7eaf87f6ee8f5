// The tab control.
#include "ui/ctl_tab.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/cp950.h"
#include "ui/ctl_internal.h"

namespace ko::ctl {
namespace {

constexpr int kBorder = 2;   // control border
constexpr int kPadding = 2;  // display area padding
constexpr int kSelectedOffset = 2;

struct TabItem {
  std::string text;
  int image = -1;
  LPARAM param = 0;
  DWORD state = 0;
};

struct TabState {
  std::vector<TabItem> items;
  int cur = -1;
  int focus = -1;
  HFONT font = nullptr;
  HIMAGELIST images = nullptr;
  int padX = 6;
  int padY = 3;
  int fixedWidth = 0;
  int fixedHeight = 0;
  int minWidth = -1;
  bool hasFocus = false;
};

DWORD StyleOf(HWND h) { return DWORD(::GetWindowLong(h, GWL_STYLE)); }

int TabHeight(TabState* s) {
  if (s->fixedHeight) return s->fixedHeight;
  int h = FontHeight(s->font);
  if (s->images) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(s->images, &cx, &cy);
    h = std::max(h, cy);
  }
  return h + 2 * s->padY + kSelectedOffset;
}

int ItemWidth(HWND hwnd, TabState* s, const TabItem& it) {
  if (s->fixedWidth && (StyleOf(hwnd) & TCS_FIXEDWIDTH)) return s->fixedWidth;
  int w = 2 * s->padX;
  RECT r{0, 0, 0, 0};
  if (!it.text.empty()) {
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, s->font ? s->font : DefaultFont());
    ::DrawText(dc, it.text.c_str(), int(it.text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    w += r.right;
  }
  if (s->images && it.image >= 0) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(s->images, &cx, &cy);
    w += cx + (it.text.empty() ? 0 : 3);
  }
  if (s->minWidth > 0) w = std::max(w, s->minWidth);
  return w;
}

// Every item's rectangle when it is not the selected one, measured in one pass.
std::vector<RECT> ItemRects(HWND hwnd, TabState* s) {
  std::vector<RECT> rects;
  rects.reserve(s->items.size());
  int h = TabHeight(s);
  bool bottom = (StyleOf(hwnd) & TCS_BOTTOM) != 0;
  RECT rc{};
  if (bottom) ::GetClientRect(hwnd, &rc);
  int x = kSelectedOffset;
  for (const TabItem& it : s->items) {
    int w = ItemWidth(hwnd, s, it);
    rects.push_back(bottom ? RECT{x, rc.bottom - h, x + w, rc.bottom - kSelectedOffset}
                           : RECT{x, kSelectedOffset, x + w, h});
    x += w;
  }
  return rects;
}

int HitItem(HWND hwnd, TabState* s, POINT pt) {
  std::vector<RECT> rects = ItemRects(hwnd, s);
  for (size_t i = 0; i < rects.size(); ++i)
    if (::PtInRect(&rects[i], pt)) return int(i);
  return -1;
}

LRESULT Notify(HWND hwnd, UINT code) {
  NMHDR hdr{};
  return NotifyParent(hwnd, code, &hdr);
}

// A user's change of tab: TCN_SELCHANGING may refuse it.
void UserSelect(HWND hwnd, TabState* s, int index) {
  if (index < 0 || index >= int(s->items.size()) || index == s->cur) return;
  if (Notify(hwnd, TCN_SELCHANGING)) return;
  s->cur = index;
  s->focus = index;
  ::InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, TCN_SELCHANGE);
}

void Paint(HWND hwnd, HDC hdc, TabState* s) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  HWND parent = ::GetParent(hwnd);
  HBRUSH br = parent ? CtlColor(hwnd, hdc, WM_CTLCOLORDLG) : ::GetSysColorBrush(COLOR_BTNFACE);
  ::FillRect(hdc, &rc, br);
  bool bottom = (StyleOf(hwnd) & TCS_BOTTOM) != 0;
  int h = TabHeight(s);
  RECT pane = rc;
  if (bottom) pane.bottom -= h - kSelectedOffset;
  else pane.top += h;
  ::DrawEdge(hdc, &pane, EDGE_RAISED, BF_RECT);
  HFONT font = s->font ? s->font : DefaultFont();
  bool owner = (StyleOf(hwnd) & TCS_OWNERDRAWFIXED) != 0;
  bool disabled = !::IsWindowEnabled(hwnd);
  const std::vector<RECT> rects = ItemRects(hwnd, s);
  for (int pass = 0; pass < 2; ++pass) {
    // The owner's drawing may change the items; only those laid out are drawn.
    for (int i = 0; i < int(std::min(rects.size(), s->items.size())); ++i) {
      bool sel = i == s->cur;
      if ((pass == 0) == sel) continue;  // the selected tab goes last, over its neighbours
      RECT r = rects[size_t(i)];
      if (sel) {
        ::InflateRect(&r, kSelectedOffset, 0);
        if (bottom) r.bottom += kSelectedOffset;
        else r.top -= kSelectedOffset;
      }
      RECT face = r;
      if (!bottom && sel) face.bottom += 1;
      ::FillRect(hdc, &face, ::GetSysColorBrush(COLOR_BTNFACE));
      RECT edge = r;
      if (!bottom) edge.bottom += sel ? 2 : 0;
      ::DrawEdge(hdc, &edge, EDGE_RAISED, bottom ? (BF_LEFT | BF_BOTTOM | BF_RIGHT) : (BF_LEFT | BF_TOP | BF_RIGHT));
      const TabItem& it = s->items[size_t(i)];
      if (owner) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_TAB;
        dis.CtlID = UINT(::GetDlgCtrlID(hwnd));
        dis.itemID = UINT(i);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = sel ? ODS_SELECTED : 0;
        dis.hwndItem = hwnd;
        dis.hDC = hdc;
        dis.rcItem = r;
        dis.itemData = ULONG_PTR(it.param);
        if (parent) ::SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        continue;
      }
      RECT tr = r;
      ::InflateRect(&tr, -s->padX + 2, 0);
      if (s->images && it.image >= 0) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(s->images, &cx, &cy);
        int iw = rects[size_t(i)].right - rects[size_t(i)].left;
        int x = r.left + (r.right - r.left - iw) / 2 + s->padX;
        ImageList_Draw(s->images, it.image, hdc, x, r.top + (r.bottom - r.top - cy) / 2, ILD_TRANSPARENT);
        tr.left = x + cx + 3;
        DrawTextIn(hdc, font, it.text, tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT,
                   ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
      } else {
        DrawTextIn(hdc, font, it.text, tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                   ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
      }
      if (sel && s->hasFocus && !(StyleOf(hwnd) & TCS_FOCUSNEVER)) {
        RECT f = r;
        ::InflateRect(&f, -3, -3);
        ::DrawFocusRect(hdc, &f);
      }
    }
  }
}

bool FillItem(TabItem& it, const TCITEM* ti) {
  if (!ti) return false;
  if (ti->mask & TCIF_TEXT) it.text = ti->pszText && ti->pszText != LPSTR_TEXTCALLBACK ? ti->pszText : "";
  if (ti->mask & TCIF_IMAGE) it.image = ti->iImage;
  if (ti->mask & TCIF_PARAM) it.param = ti->lParam;
  if (ti->mask & TCIF_STATE) it.state = (it.state & ~ti->dwStateMask) | (ti->dwState & ti->dwStateMask);
  return true;
}

LRESULT CALLBACK TabProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TabState* s = State<TabState>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) SetState(hwnd, new TabState);
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_NCDESTROY:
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
    case WM_ENABLE:
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s->hasFocus = msg == WM_SETFOCUS;
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if ((StyleOf(hwnd) & TCS_FOCUSONBUTTONDOWN) && !(StyleOf(hwnd) & TCS_FOCUSNEVER)) ::SetFocus(hwnd);
      UserSelect(hwnd, s, HitItem(hwnd, s, pt));
      return 0;
    }
    case WM_LBUTTONUP:
      Notify(hwnd, NM_CLICK);
      return 0;
    case WM_RBUTTONUP:
      if (!Notify(hwnd, NM_RCLICK)) return ::DefWindowProc(hwnd, msg, wParam, lParam);
      return 0;
    case WM_KEYDOWN: {
      NMTCKEYDOWN kd{};
      kd.wVKey = WORD(wParam);
      kd.flags = UINT(HIWORD(lParam));
      NotifyParent(hwnd, TCN_KEYDOWN, &kd.hdr);
      if (wParam == VK_LEFT) UserSelect(hwnd, s, s->cur - 1);
      else if (wParam == VK_RIGHT) UserSelect(hwnd, s, s->cur + 1);
      else if (wParam == VK_HOME) UserSelect(hwnd, s, 0);
      else if (wParam == VK_END) UserSelect(hwnd, s, int(s->items.size()) - 1);
      return 0;
    }
    case TCM_INSERTITEM: {
      TabItem it;
      if (!FillItem(it, reinterpret_cast<const TCITEM*>(lParam))) return -1;
      int index = std::clamp(int(wParam), 0, int(s->items.size()));
      s->items.insert(s->items.begin() + index, it);
      if (s->cur >= index) ++s->cur;
      if (s->focus >= index) ++s->focus;
      if (s->cur < 0) s->cur = s->focus = 0;
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return index;
    }
    case TCM_DELETEITEM: {
      int i = int(wParam);
      if (i < 0 || i >= int(s->items.size())) return FALSE;
      s->items.erase(s->items.begin() + i);
      if (s->cur == i) s->cur = -1;
      else if (s->cur > i) --s->cur;
      if (s->focus == i) s->focus = s->cur;
      else if (s->focus > i) --s->focus;
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      s->items.clear();
      s->cur = s->focus = -1;
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEMCOUNT:
      return LRESULT(s->items.size());
    case TCM_GETITEM: {
      auto* ti = reinterpret_cast<TCITEM*>(lParam);
      int i = int(wParam);
      if (!ti || i < 0 || i >= int(s->items.size())) return FALSE;
      const TabItem& it = s->items[size_t(i)];
      if ((ti->mask & TCIF_TEXT) && ti->pszText && ti->cchTextMax > 0) {
        utf8_copy(ti->pszText, size_t(ti->cchTextMax), it.text);
      }
      if (ti->mask & TCIF_IMAGE) ti->iImage = it.image;
      if (ti->mask & TCIF_PARAM) ti->lParam = it.param;
      if (ti->mask & TCIF_STATE) ti->dwState = it.state & ti->dwStateMask;
      return TRUE;
    }
    case TCM_SETITEM: {
      int i = int(wParam);
      if (i < 0 || i >= int(s->items.size())) return FALSE;
      FillItem(s->items[size_t(i)], reinterpret_cast<const TCITEM*>(lParam));
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TCM_GETITEMRECT: {
      int i = int(wParam);
      if (i < 0 || i >= int(s->items.size()) || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = ItemRects(hwnd, s)[size_t(i)];
      return TRUE;
    }
    case TCM_GETCURSEL:
      return s->cur;
    case TCM_SETCURSEL: {
      int old = s->cur;
      int i = int(wParam);
      if (i < -1 || i >= int(s->items.size())) return -1;
      s->cur = i;
      s->focus = i;
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case TCM_GETCURFOCUS:
      return s->focus;
    case TCM_SETCURFOCUS:
      UserSelect(hwnd, s, int(wParam));
      return 0;
    case TCM_HITTEST: {
      auto* hti = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!hti) return -1;
      int i = HitItem(hwnd, s, hti->pt);
      hti->flags = i >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
      return i;
    }
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = s->images;
      s->images = reinterpret_cast<HIMAGELIST>(lParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s->images);
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      int h = TabHeight(s);
      bool bottom = (StyleOf(hwnd) & TCS_BOTTOM) != 0;
      if (wParam) {
        if (bottom) r->bottom += h;
        else r->top -= h;
        ::InflateRect(r, kPadding + kBorder, kPadding + kBorder);
      } else {
        ::InflateRect(r, -(kPadding + kBorder), -(kPadding + kBorder));
        if (bottom) r->bottom -= h;
        else r->top += h;
      }
      return 0;
    }
    case TCM_SETITEMSIZE: {
      LRESULT old = MAKELONG(s->fixedWidth, TabHeight(s));
      s->fixedWidth = LOWORD(lParam);
      if (HIWORD(lParam)) s->fixedHeight = HIWORD(lParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case TCM_SETPADDING:
      s->padX = LOWORD(lParam);
      s->padY = HIWORD(lParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TCM_GETROWCOUNT:
      return 1;
    case TCM_SETMINTABWIDTH: {
      int old = s->minWidth;
      s->minWidth = int(lParam);
      return old;
    }
    case TCM_HIGHLIGHTITEM: {
      int i = int(wParam);
      if (i < 0 || i >= int(s->items.size())) return FALSE;
      DWORD& st = s->items[size_t(i)].state;
      st = LOWORD(lParam) ? (st | TCIS_HIGHLIGHTED) : (st & ~DWORD(TCIS_HIGHLIGHTED));
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TCM_DESELECTALL:
      for (TabItem& it : s->items) it.state &= ~DWORD(TCIS_BUTTONPRESSED);
      return 0;
    case TCM_SETITEMEXTRA:
      return TRUE;
    case TCM_REMOVEIMAGE: {
      int gone = int(wParam);
      if (s->images) ImageList_Remove(s->images, gone);
      for (TabItem& it : s->items) {
        if (it.image == gone) it.image = -1;
        else if (it.image > gone) --it.image;
      }
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterTabClass() { RegisterControlClass(WC_TABCONTROL, TabProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW); }

}  // namespace ko::ctl

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::Create(WC_TABCONTROL, nullptr, dwStyle, rect, pParentWnd, nID);
}

CImageList* CTabCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessage(m_hWnd, TCM_GETIMAGELIST, 0, 0)));
}

CImageList* CTabCtrl::SetImageList(CImageList* pImageList) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      ::SendMessage(m_hWnd, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList->GetSafeHandle()))));
}

CSize CTabCtrl::SetItemSize(CSize size) {
  DWORD r = DWORD(::SendMessage(m_hWnd, TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy)));
  return CSize(LOWORD(r), HIWORD(r));
}

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam) {
  TCITEM ti{};
  ti.mask = nMask;
  ti.pszText = const_cast<LPSTR>(lpszItem);
  ti.iImage = nImage;
  ti.lParam = lParam;
  return InsertItem(nItem, &ti);
}

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam, DWORD dwState,
                          DWORD dwStateMask) {
  TCITEM ti{};
  ti.mask = nMask;
  ti.pszText = const_cast<LPSTR>(lpszItem);
  ti.iImage = nImage;
  ti.lParam = lParam;
  ti.dwState = dwState;
  ti.dwStateMask = dwStateMask;
  return InsertItem(nItem, &ti);
}

void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  // A class that makes the tabs owner-drawn draws them; this draws the text.
  char text[256] = {};
  TCITEM ti{};
  ti.mask = TCIF_TEXT;
  ti.pszText = text;
  ti.cchTextMax = sizeof(text);
  GetItem(int(lpDIS->itemID), &ti);
  ko::ctl::DrawTextIn(lpDIS->hDC, reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)), text,
                      lpDIS->rcItem, DT_SINGLELINE | DT_VCENTER | DT_CENTER, ::GetSysColor(COLOR_BTNTEXT));
}

BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  return TRUE;
}
