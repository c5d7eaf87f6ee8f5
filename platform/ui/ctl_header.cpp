// The header control.
#include "ui/ctl_header.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/cp950.h"
#include "ui/ctl_internal.h"

namespace ko::ctl {
namespace {

constexpr int kDivider = 4;  // pixels each side of a divider that grab it

struct HeaderItem {
  std::string text;
  int width = 0;
  int fmt = HDF_LEFT | HDF_STRING;
  LPARAM param = 0;
  int image = -1;
};

struct HeaderState {
  std::vector<HeaderItem> items;
  std::vector<int> order;  // display order: indexes of items
  HFONT font = nullptr;
  HIMAGELIST images = nullptr;
  int scroll = 0;  // horizontal offset set by the owner's layout
  int pressed = -1;
  int tracking = -1;
  int trackStart = 0;
  int trackWidth = 0;
};

DWORD StyleOf(HWND h) { return DWORD(::GetWindowLong(h, GWL_STYLE)); }

RECT ItemRect(HWND hwnd, HeaderState* s, int index) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  int x = 0;
  for (int i : s->order) {
    if (i == index) return RECT{x, 0, x + s->items[size_t(i)].width, rc.bottom};
    x += s->items[size_t(i)].width;
  }
  return RECT{0, 0, 0, 0};
}

int Hit(HWND hwnd, HeaderState* s, POINT pt, UINT* flags) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  int x = 0;
  for (size_t k = 0; k < s->order.size(); ++k) {
    int i = s->order[k];
    int right = x + s->items[size_t(i)].width;
    if (std::abs(pt.x - right) <= kDivider && pt.y >= 0 && pt.y < rc.bottom) {
      *flags = HHT_ONDIVIDER;
      return i;
    }
    if (pt.x >= x && pt.x < right && pt.y >= 0 && pt.y < rc.bottom) {
      *flags = HHT_ONHEADER;
      return i;
    }
    x = right;
  }
  *flags = HHT_NOWHERE;
  return -1;
}

LRESULT NotifyHeader(HWND hwnd, UINT code, int item, HDITEM* hdi) {
  NMHEADER nm{};
  nm.iItem = item;
  nm.iButton = 0;
  nm.pitem = hdi;
  return NotifyParent(hwnd, code, &nm.hdr);
}

// Sets an item's width the way the user's tracking does: HDN_ITEMCHANGING may refuse.
void SetWidth(HWND hwnd, HeaderState* s, int item, int width, bool notify) {
  HDITEM hdi{};
  hdi.mask = HDI_WIDTH;
  hdi.cxy = std::max(0, width);
  if (notify && NotifyHeader(hwnd, HDN_ITEMCHANGING, item, &hdi)) return;
  s->items[size_t(item)].width = hdi.cxy;
  ::InvalidateRect(hwnd, nullptr, TRUE);
  if (notify) NotifyHeader(hwnd, HDN_ITEMCHANGED, item, &hdi);
}

void Paint(HWND hwnd, HDC hdc, HeaderState* s) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  FillSolid(hdc, rc, ::GetSysColor(COLOR_BTNFACE));
  HFONT font = s->font ? s->font : DefaultFont();
  int x = 0;
  for (int i : s->order) {
    const HeaderItem& it = s->items[size_t(i)];
    RECT r{x, 0, x + it.width, rc.bottom};
    x += it.width;
    if (it.width <= 0) continue;
    DrawButtonFrame(hdc, r, i == s->pressed, false);
    RECT tr = r;
    ::InflateRect(&tr, -6, 0);
    if (s->images && (it.fmt & HDF_IMAGE) && it.image >= 0) {
      int cx = 0, cy = 0;
      ImageList_GetIconSize(s->images, &cx, &cy);
      ImageList_Draw(s->images, it.image, hdc, tr.left, r.top + (r.bottom - r.top - cy) / 2, ILD_TRANSPARENT);
      tr.left += cx + 3;
    }
    if (it.fmt & (HDF_SORTUP | HDF_SORTDOWN)) {
      RECT ar{tr.right - 10, r.top, tr.right, r.bottom};
      DrawArrow(hdc, ar, (it.fmt & HDF_SORTUP) ? 0 : 1, false);
      tr.right -= 12;
    }
    UINT align = (it.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT : (it.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER : DT_LEFT;
    if (i == s->pressed) ::OffsetRect(&tr, 1, 1);
    DrawTextIn(hdc, font, it.text, tr, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | align, ::GetSysColor(COLOR_BTNTEXT));
  }
}

bool FillItem(HeaderItem& it, const HDITEM* hdi) {
  if (!hdi) return false;
  if (hdi->mask & HDI_TEXT) it.text = hdi->pszText && hdi->pszText != LPSTR_TEXTCALLBACK ? hdi->pszText : "";
  if (hdi->mask & HDI_WIDTH) it.width = hdi->cxy;
  if (hdi->mask & HDI_FORMAT) it.fmt = hdi->fmt;
  if (hdi->mask & HDI_LPARAM) it.param = hdi->lParam;
  if (hdi->mask & HDI_IMAGE) it.image = hdi->iImage;
  return true;
}

LRESULT CALLBACK HeaderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HeaderState* s = State<HeaderState>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) SetState(hwnd, new HeaderState);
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
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_LBUTTONDOWN: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      UINT flags = 0;
      int i = Hit(hwnd, s, pt, &flags);
      if (i < 0) return 0;
      if (flags == HHT_ONDIVIDER) {
        HDITEM hdi{};
        hdi.mask = HDI_WIDTH;
        hdi.cxy = s->items[size_t(i)].width;
        if (NotifyHeader(hwnd, HDN_BEGINTRACK, i, &hdi)) return 0;
        s->tracking = i;
        s->trackStart = pt.x;
        s->trackWidth = s->items[size_t(i)].width;
      } else if (StyleOf(hwnd) & HDS_BUTTONS) {
        s->pressed = i;
        ::InvalidateRect(hwnd, nullptr, TRUE);
      }
      ::SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->tracking >= 0) {
        int w = std::max(0, s->trackWidth + GET_X_LPARAM(lParam) - s->trackStart);
        HDITEM hdi{};
        hdi.mask = HDI_WIDTH;
        hdi.cxy = w;
        if (!NotifyHeader(hwnd, HDN_TRACK, s->tracking, &hdi) && (StyleOf(hwnd) & HDS_FULLDRAG))
          SetWidth(hwnd, s, s->tracking, w, true);
      }
      return 0;
    case WM_LBUTTONUP: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      int tracking = s->tracking, pressed = s->pressed;
      s->tracking = s->pressed = -1;
      if (::GetCapture() == hwnd) ::ReleaseCapture();
      if (tracking >= 0) {
        int item = tracking;
        int w = std::max(0, s->trackWidth + pt.x - s->trackStart);
        HDITEM hdi{};
        hdi.mask = HDI_WIDTH;
        hdi.cxy = w;
        NotifyHeader(hwnd, HDN_ENDTRACK, item, &hdi);
        if (s->items[size_t(item)].width != w) SetWidth(hwnd, s, item, w, true);
        return 0;
      }
      if (pressed >= 0) {
        int item = pressed;
        ::InvalidateRect(hwnd, nullptr, TRUE);
        UINT flags = 0;
        if (Hit(hwnd, s, pt, &flags) == item && flags == HHT_ONHEADER) NotifyHeader(hwnd, HDN_ITEMCLICK, item, nullptr);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      s->tracking = -1;
      if (s->pressed >= 0) {
        s->pressed = -1;
        ::InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      UINT flags = 0;
      int i = Hit(hwnd, s, pt, &flags);
      if (i >= 0) NotifyHeader(hwnd, flags == HHT_ONDIVIDER ? HDN_DIVIDERDBLCLICK : HDN_ITEMDBLCLICK, i, nullptr);
      return 0;
    }
    case WM_SETCURSOR: {
      POINT pt;
      ::GetCursorPos(&pt);
      ::ScreenToClient(hwnd, &pt);
      UINT flags = 0;
      if (Hit(hwnd, s, pt, &flags) >= 0 && flags == HHT_ONDIVIDER) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case HDM_GETITEMCOUNT:
      return LRESULT(s->items.size());
    case HDM_INSERTITEM: {
      HeaderItem it;
      if (!FillItem(it, reinterpret_cast<const HDITEM*>(lParam))) return -1;
      int index = std::clamp(int(wParam), 0, int(s->items.size()));
      s->items.insert(s->items.begin() + index, it);
      for (int& o : s->order)
        if (o >= index) ++o;
      auto* hdi = reinterpret_cast<const HDITEM*>(lParam);
      int pos = (hdi->mask & HDI_ORDER) ? std::clamp(hdi->iOrder, 0, int(s->order.size())) : index;
      s->order.insert(s->order.begin() + std::min(pos, int(s->order.size())), index);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return index;
    }
    case HDM_DELETEITEM: {
      int i = int(wParam);
      if (i < 0 || i >= int(s->items.size())) return FALSE;
      s->items.erase(s->items.begin() + i);
      s->order.erase(std::remove(s->order.begin(), s->order.end(), i), s->order.end());
      for (int& o : s->order)
        if (o > i) --o;
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case HDM_GETITEM: {
      auto* hdi = reinterpret_cast<HDITEM*>(lParam);
      int i = int(wParam);
      if (!hdi || i < 0 || i >= int(s->items.size())) return FALSE;
      const HeaderItem& it = s->items[size_t(i)];
      if (hdi->mask & HDI_WIDTH) hdi->cxy = it.width;
      if (hdi->mask & HDI_FORMAT) hdi->fmt = it.fmt;
      if (hdi->mask & HDI_LPARAM) hdi->lParam = it.param;
      if (hdi->mask & HDI_IMAGE) hdi->iImage = it.image;
      if (hdi->mask & HDI_ORDER)
        hdi->iOrder = int(std::find(s->order.begin(), s->order.end(), i) - s->order.begin());
      if ((hdi->mask & HDI_TEXT) && hdi->pszText && hdi->cchTextMax > 0) {
        utf8_copy(hdi->pszText, size_t(hdi->cchTextMax), it.text);
      }
      return TRUE;
    }
    case HDM_SETITEM: {
      auto* hdi = reinterpret_cast<HDITEM*>(lParam);
      int i = int(wParam);
      if (!hdi || i < 0 || i >= int(s->items.size())) return FALSE;
      if (NotifyHeader(hwnd, HDN_ITEMCHANGING, i, hdi)) return FALSE;
      FillItem(s->items[size_t(i)], hdi);
      if (hdi->mask & HDI_ORDER) {
        s->order.erase(std::remove(s->order.begin(), s->order.end(), i), s->order.end());
        s->order.insert(s->order.begin() + std::clamp(hdi->iOrder, 0, int(s->order.size())), i);
      }
      ::InvalidateRect(hwnd, nullptr, TRUE);
      NotifyHeader(hwnd, HDN_ITEMCHANGED, i, hdi);
      return TRUE;
    }
    case HDM_GETITEMRECT: {
      int i = int(wParam);
      if (i < 0 || i >= int(s->items.size()) || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, s, i);
      return TRUE;
    }
    case HDM_LAYOUT: {
      auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
      if (!layout || !layout->prc || !layout->pwpos) return FALSE;
      int h = (StyleOf(hwnd) & HDS_HIDDEN) ? 0 : FontHeight(s->font) + 8;
      RECT* r = layout->prc;
      layout->pwpos->hwnd = hwnd;
      layout->pwpos->hwndInsertAfter = nullptr;
      layout->pwpos->x = r->left;
      layout->pwpos->y = r->top;
      layout->pwpos->cx = r->right - r->left;
      layout->pwpos->cy = h;
      layout->pwpos->flags = SWP_NOZORDER;
      r->top += h;
      return TRUE;
    }
    case HDM_HITTEST: {
      auto* hti = reinterpret_cast<HDHITTESTINFO*>(lParam);
      if (!hti) return -1;
      hti->iItem = Hit(hwnd, s, hti->pt, &hti->flags);
      return hti->iItem;
    }
    case HDM_SETIMAGELIST: {
      HIMAGELIST old = s->images;
      s->images = reinterpret_cast<HIMAGELIST>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s->images);
    case HDM_ORDERTOINDEX:
      return int(wParam) >= 0 && wParam < s->order.size() ? s->order[wParam] : -1;
    case HDM_GETORDERARRAY: {
      int* out = reinterpret_cast<int*>(lParam);
      if (!out || wParam != s->order.size()) return FALSE;
      std::copy(s->order.begin(), s->order.end(), out);
      return TRUE;
    }
    case HDM_SETORDERARRAY: {
      const int* in = reinterpret_cast<const int*>(lParam);
      if (!in || wParam != s->order.size()) return FALSE;
      s->order.assign(in, in + wParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterHeaderClass() { RegisterControlClass(WC_HEADER, HeaderProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW); }

}  // namespace ko::ctl

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::Create(WC_HEADER, nullptr, dwStyle, rect, pParentWnd, nID);
}

CImageList* CHeaderCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(HDM_GETIMAGELIST)));
}

CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList) {
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(SendMessage(HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList->GetSafeHandle()))));
}
