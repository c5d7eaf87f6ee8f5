// The list view.
#include "ui/ctl_listctrl.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <set>
#include <vector>

#include "base/cp950.h"
#include "base/clock.h"
#include "ui/ctl_edit.h"
#include "ui/ctl_header.h"
#include "ui/ctl_internal.h"
#include "ui/ctl_scroll.h"

namespace ko::ctl {
namespace {

constexpr UINT_PTR kEditTimer = 0x4C56;
constexpr int kLabelPad = 2;     // text inset of the first column's label
constexpr int kSubItemPad = 6;   // text inset of the other columns
constexpr int kStateWidth = 16;  // drawn check boxes
constexpr UINT kStateBits = LVIS_SELECTED | LVIS_FOCUSED | LVIS_CUT | LVIS_DROPHILITED | LVIS_OVERLAYMASK | LVIS_STATEIMAGEMASK;

struct Cell {
  std::string text;
  bool callback = false;
  int image = I_IMAGECALLBACK + 0;  // set on first use
  bool imageSet = false;
};

struct Item {
  std::vector<Cell> cells;  // [0] is the label
  UINT state = 0;           // without LVIS_FOCUSED/SELECTED in owner-data lists
  LPARAM param = 0;
  int indent = 0;
};

struct Column {
  int fmt = LVCFMT_LEFT;
  int subItem = 0;
  int image = -1;
  std::string text;
};

struct ListState {
  std::vector<Item> items;
  std::vector<Column> columns;
  HWND header = nullptr;
  int ownerCount = 0;            // LVS_OWNERDATA
  std::set<int> ownerSel;        // LVS_OWNERDATA selection
  int ownerFocus = -1;           // LVS_OWNERDATA focus
  int mark = -1;                 // selection mark
  DWORD exStyle = 0;
  UINT callbackMask = 0;
  HIMAGELIST normal = nullptr, small = nullptr, stateImages = nullptr;
  COLORREF bk = CLR_DEFAULT, text = CLR_DEFAULT, textBk = CLR_DEFAULT;
  HFONT font = nullptr;
  int top = 0;       // report view: first visible row
  int scrollX = 0;   // report and list views: horizontal offset in pixels
  int scrollY = 0;   // icon views: vertical offset in pixels
  int listColumnWidth = 0;  // list view: set by LVM_SETCOLUMNWIDTH
  int ownerDrawHeight = 0;  // LVS_OWNERDRAWFIXED: from WM_MEASUREITEM
  bool focus = false;
  // Mouse.
  bool captured = false;
  int pressed = -1;
  POINT pressPt{0, 0};
  UINT pressFlags = 0;
  bool deferSelect = false;
  int pendingEdit = -1;
  // Label editing.
  HWND edit = nullptr;
  int editItem = -1;
  // Type-ahead.
  std::string search;
  DWORD searchTime = 0;
};

DWORD StyleOf(HWND h) { return DWORD(::GetWindowLong(h, GWL_STYLE)); }
DWORD ViewOf(HWND h) { return StyleOf(h) & LVS_TYPEMASK; }
bool OwnerData(HWND h) { return (StyleOf(h) & LVS_OWNERDATA) != 0; }
bool Report(HWND h) { return ViewOf(h) == LVS_REPORT; }

int Count(HWND hwnd, ListState* s) { return OwnerData(hwnd) ? s->ownerCount : int(s->items.size()); }
bool Valid(HWND hwnd, ListState* s, int i) { return i >= 0 && i < Count(hwnd, s); }

HFONT FontOf(ListState* s) { return s->font ? s->font : DefaultFont(); }

LRESULT Notify(HWND hwnd, UINT code, NMHDR* hdr) { return NotifyParent(hwnd, code, hdr); }

void IconSize(HIMAGELIST il, int* cx, int* cy) {
  *cx = *cy = 0;
  if (il) ImageList_GetIconSize(il, cx, cy);
}

bool HasStateIcon(ListState* s) { return s->stateImages || (s->exStyle & LVS_EX_CHECKBOXES); }

int StateIconWidth(ListState* s) {
  if (s->stateImages) {
    int cx, cy;
    IconSize(s->stateImages, &cx, &cy);
    return cx;
  }
  return (s->exStyle & LVS_EX_CHECKBOXES) ? kStateWidth : 0;
}

int RowHeight(HWND hwnd, ListState* s) {
  if ((StyleOf(hwnd) & LVS_OWNERDRAWFIXED) && Report(hwnd) && s->ownerDrawHeight > 0) return s->ownerDrawHeight;
  int cx, cy, h = FontHeight(FontOf(s));
  IconSize(s->small, &cx, &cy);
  h = std::max(h, cy);
  if (HasStateIcon(s)) {
    int scx, scy;
    IconSize(s->stateImages, &scx, &scy);
    h = std::max(h, s->stateImages ? scy : kStateWidth - 2);
  }
  h += 1;
  if (Report(hwnd) && (s->exStyle & LVS_EX_GRIDLINES)) h += 1;
  return h;
}

int HeaderHeight(HWND hwnd, ListState* s) {
  if (!Report(hwnd) || (StyleOf(hwnd) & LVS_NOCOLUMNHEADER) || !s->header) return 0;
  RECT r;
  ::GetWindowRect(s->header, &r);
  return r.bottom - r.top;
}

// ---- item data ----

Cell* CellOf(ListState* s, int i, int sub, bool create) {
  Item& it = s->items[size_t(i)];
  if (size_t(sub) >= it.cells.size()) {
    if (!create) return nullptr;
    it.cells.resize(size_t(sub) + 1);
  }
  return &it.cells[size_t(sub)];
}

LPARAM ParamOf(HWND hwnd, ListState* s, int i) {
  if (OwnerData(hwnd) || !Valid(hwnd, s, i)) return 0;
  return s->items[size_t(i)].param;
}

// Text of an item or sub-item, asking the parent for callback text and for
// everything in owner-data lists.
std::string TextOf(HWND hwnd, ListState* s, int i, int sub) {
  if (!Valid(hwnd, s, i)) return {};
  if (!OwnerData(hwnd)) {
    Cell* c = CellOf(s, i, sub, false);
    if (!c) return {};
    if (!c->callback) return c->text;
  }
  NMLVDISPINFO di{};
  char buf[1024] = {};
  di.item.mask = LVIF_TEXT;
  di.item.iItem = i;
  di.item.iSubItem = sub;
  di.item.pszText = buf;
  di.item.cchTextMax = sizeof(buf);
  di.item.lParam = ParamOf(hwnd, s, i);
  Notify(hwnd, LVN_GETDISPINFO, &di.hdr);
  std::string text = di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACK ? di.item.pszText : "";
  if ((di.item.mask & LVIF_DI_SETITEM) && !OwnerData(hwnd)) {
    Cell* c = CellOf(s, i, sub, true);
    c->text = text;
    c->callback = false;
  }
  return text;
}

int ImageOf(HWND hwnd, ListState* s, int i, int sub) {
  if (!Valid(hwnd, s, i)) return -1;
  if (!OwnerData(hwnd)) {
    Cell* c = CellOf(s, i, sub, false);
    if (!c || !c->imageSet) return sub == 0 ? 0 : -1;
    if (c->image != I_IMAGECALLBACK) return c->image;
  }
  NMLVDISPINFO di{};
  di.item.mask = LVIF_IMAGE;
  di.item.iItem = i;
  di.item.iSubItem = sub;
  di.item.lParam = ParamOf(hwnd, s, i);
  Notify(hwnd, LVN_GETDISPINFO, &di.hdr);
  return di.item.iImage;
}

UINT StateOf(HWND hwnd, ListState* s, int i) {
  if (!Valid(hwnd, s, i)) return 0;
  UINT st;
  if (OwnerData(hwnd)) {
    st = (s->ownerSel.count(i) ? LVIS_SELECTED : 0) | (s->ownerFocus == i ? LVIS_FOCUSED : 0);
  } else {
    st = s->items[size_t(i)].state;
  }
  UINT cb = s->callbackMask & ~UINT(LVIS_SELECTED | LVIS_FOCUSED);
  if (cb || (OwnerData(hwnd) && HasStateIcon(s))) {
    NMLVDISPINFO di{};
    di.item.mask = LVIF_STATE;
    di.item.iItem = i;
    di.item.stateMask = cb | (OwnerData(hwnd) ? UINT(LVIS_STATEIMAGEMASK) : 0);
    di.item.lParam = ParamOf(hwnd, s, i);
    Notify(hwnd, LVN_GETDISPINFO, &di.hdr);
    st = (st & ~di.item.stateMask) | (di.item.state & di.item.stateMask);
  }
  return st;
}

void SetStateRaw(HWND hwnd, ListState* s, int i, UINT st) {
  if (OwnerData(hwnd)) {
    if (st & LVIS_SELECTED) s->ownerSel.insert(i);
    else s->ownerSel.erase(i);
    if (st & LVIS_FOCUSED) s->ownerFocus = i;
    else if (s->ownerFocus == i) s->ownerFocus = -1;
  } else {
    s->items[size_t(i)].state = st & kStateBits;
  }
}

int FocusIndex(HWND hwnd, ListState* s) {
  if (OwnerData(hwnd)) return s->ownerFocus;
  for (size_t i = 0; i < s->items.size(); ++i)
    if (s->items[i].state & LVIS_FOCUSED) return int(i);
  return -1;
}

int SelectedCount(HWND hwnd, ListState* s) {
  if (OwnerData(hwnd)) return int(s->ownerSel.size());
  int n = 0;
  for (auto& it : s->items) n += (it.state & LVIS_SELECTED) ? 1 : 0;
  return n;
}

// ---- columns ----

int ColumnCount(ListState* s) { return int(s->columns.size()); }

int ColumnWidth(ListState* s, int col) {
  if (!s->header || col < 0 || col >= ColumnCount(s)) return 0;
  HDITEM hdi{};
  hdi.mask = HDI_WIDTH;
  ::SendMessage(s->header, HDM_GETITEM, WPARAM(col), reinterpret_cast<LPARAM>(&hdi));
  return hdi.cxy;
}

std::vector<int> ColumnOrder(ListState* s) {
  std::vector<int> order(s->columns.size());
  std::iota(order.begin(), order.end(), 0);
  if (s->header && !order.empty())
    ::SendMessage(s->header, HDM_GETORDERARRAY, WPARAM(order.size()), reinterpret_cast<LPARAM>(order.data()));
  return order;
}

// Left edge of a column in the content (before horizontal scrolling).
int ColumnLeft(ListState* s, int col) {
  int x = 0;
  for (int c : ColumnOrder(s)) {
    if (c == col) return x;
    x += ColumnWidth(s, c);
  }
  return x;
}

int TotalWidth(ListState* s) {
  int w = 0;
  for (int c = 0; c < ColumnCount(s); ++c) w += ColumnWidth(s, c);
  return w;
}

// ---- layout ----

RECT Client(HWND hwnd) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  return rc;
}

int LabelWidth(HWND hwnd, ListState* s, int i) { return TextWidth(FontOf(s), TextOf(hwnd, s, i, 0)) + 2 * kLabelPad + 2; }

// List and small-icon views: the width of a cell.
int CellWidth(HWND hwnd, ListState* s) {
  if (ViewOf(hwnd) == LVS_LIST && s->listColumnWidth > 0) return s->listColumnWidth;
  int cx, cy;
  IconSize(s->small, &cx, &cy);
  int w = 0;
  int n = Count(hwnd, s);
  for (int i = 0; i < n; ++i) w = std::max(w, LabelWidth(hwnd, s, i));
  return std::max(w + cx + StateIconWidth(s), 32);
}

SIZE IconCell(HWND hwnd, ListState* s) {
  int cx, cy;
  IconSize(s->normal, &cx, &cy);
  (void)hwnd;
  return SIZE{std::max(75, cx + 16), std::max(cy, 32) + 8 + 2 * FontHeight(FontOf(s)) + 4};
}

int PerColumn(HWND hwnd, ListState* s) {  // list view: rows in a column
  RECT rc = Client(hwnd);
  return std::max(1, int(rc.bottom) / std::max(1, RowHeight(hwnd, s)));
}

int PerRow(HWND hwnd, ListState* s) {  // icon views: items in a row
  RECT rc = Client(hwnd);
  int w = ViewOf(hwnd) == LVS_ICON ? IconCell(hwnd, s).cx : CellWidth(hwnd, s);
  return std::max(1, int(rc.right) / std::max(1, w));
}

int RowsPerPage(HWND hwnd, ListState* s) {
  RECT rc = Client(hwnd);
  return std::max(1, (int(rc.bottom) - HeaderHeight(hwnd, s)) / std::max(1, RowHeight(hwnd, s)));
}

struct ItemBoxes {
  RECT bounds;  // whole item (report: the whole row)
  RECT state;   // state icon
  RECT icon;    // image
  RECT label;   // label (report: to the first column's right edge)
  RECT select;  // what the selection highlights and the mouse hits
};

ItemBoxes BoxesOf(HWND hwnd, ListState* s, int i) {
  ItemBoxes p{};
  DWORD view = ViewOf(hwnd);
  int sw = StateIconWidth(s);
  if (view == LVS_ICON) {
    SIZE cell = IconCell(hwnd, s);
    int per = PerRow(hwnd, s);
    int x = (i % per) * cell.cx, y = (i / per) * cell.cy - s->scrollY;
    int cx, cy;
    IconSize(s->normal, &cx, &cy);
    cx = std::max(cx, 32);
    cy = std::max(cy, 32);
    p.bounds = RECT{x, y, x + cell.cx, y + cell.cy};
    p.icon = RECT{x + (cell.cx - cx) / 2, y + 2, x + (cell.cx + cx) / 2, y + 2 + cy};
    p.state = RECT{p.icon.left - sw, p.icon.bottom - kStateWidth, p.icon.left, p.icon.bottom};
    int tw = std::min<int>(LabelWidth(hwnd, s, i), cell.cx - 2);
    p.label = RECT{x + (cell.cx - tw) / 2, p.icon.bottom + 4, x + (cell.cx + tw) / 2, y + cell.cy - 2};
    p.select = p.label;
    ::UnionRect(&p.select, &p.icon, &p.label);
    return p;
  }
  int h = RowHeight(hwnd, s);
  int cx, cy;
  IconSize(s->small, &cx, &cy);
  int x = 0, y = 0, right = 0;
  if (view == LVS_REPORT) {
    x = ColumnLeft(s, 0) - s->scrollX;
    y = HeaderHeight(hwnd, s) + (i - s->top) * h;
    right = x + ColumnWidth(s, 0);
    int indent = OwnerData(hwnd) ? 0 : s->items[size_t(i)].indent * cx;
    p.bounds = RECT{-s->scrollX, y, TotalWidth(s) - s->scrollX, y + h};
    x += indent;
  } else {
    int w = CellWidth(hwnd, s);
    if (view == LVS_LIST) {
      int per = PerColumn(hwnd, s);
      x = (i / per) * w - s->scrollX;
      y = (i % per) * h;
    } else {
      int per = PerRow(hwnd, s);
      x = (i % per) * w;
      y = (i / per) * h - s->scrollY;
    }
    right = x + w;
    p.bounds = RECT{x, y, right, y + h};
  }
  p.state = RECT{x, y, x + sw, y + h};
  p.icon = RECT{x + sw, y, x + sw + cx, y + h};
  int labelRight = view == LVS_REPORT ? right : std::min<int>(right, p.icon.right + LabelWidth(hwnd, s, i));
  p.label = RECT{p.icon.right, y, std::max<int>(p.icon.right, labelRight), y + h};
  p.select = RECT{p.icon.left, y, p.label.right, y + h};
  if (view == LVS_REPORT) {
    p.select.right = std::min<int>(p.label.right, p.icon.right + LabelWidth(hwnd, s, i));
    if (s->exStyle & LVS_EX_FULLROWSELECT) p.select = RECT{p.icon.left, y, p.bounds.right, y + h};
  }
  return p;
}

RECT SubItemRect(HWND hwnd, ListState* s, int i, int sub, int code) {
  ItemBoxes p = BoxesOf(hwnd, s, i);
  if (sub == 0) {
    // As Windows has it: the bounds of sub-item 0 are the whole row.
    if (code == LVIR_BOUNDS) return p.bounds;
    if (code == LVIR_ICON) return p.icon;
    return p.label;
  }
  int left = ColumnLeft(s, sub) - s->scrollX;
  RECT r{left, p.bounds.top, left + ColumnWidth(s, sub), p.bounds.bottom};
  if (code == LVIR_ICON) {
    int cx, cy;
    IconSize(s->small, &cx, &cy);
    r.right = (s->exStyle & LVS_EX_SUBITEMIMAGES) ? r.left + cx : r.left;
  } else if (code == LVIR_LABEL && (s->exStyle & LVS_EX_SUBITEMIMAGES)) {
    int cx, cy;
    IconSize(s->small, &cx, &cy);
    r.left += cx;
  }
  return r;
}

// Items whose cells may show in the client area: [first, last).
void VisibleRange(HWND hwnd, ListState* s, int* first, int* last) {
  int n = Count(hwnd, s);
  RECT rc = Client(hwnd);
  switch (ViewOf(hwnd)) {
    case LVS_REPORT:
      *first = std::min(s->top, n);
      *last = std::min(n, s->top + RowsPerPage(hwnd, s) + 1);
      return;
    case LVS_LIST: {
      int per = PerColumn(hwnd, s), w = CellWidth(hwnd, s);
      int col = s->scrollX / std::max(1, w);
      *first = std::min(n, col * per);
      *last = std::min(n, (col + rc.right / std::max(1, w) + 2) * per);
      return;
    }
    default: {
      int per = PerRow(hwnd, s);
      int h = ViewOf(hwnd) == LVS_ICON ? IconCell(hwnd, s).cy : RowHeight(hwnd, s);
      int row = s->scrollY / std::max(1, h);
      *first = std::min(n, row * per);
      *last = std::min(n, (row + rc.bottom / std::max(1, h) + 2) * per);
      return;
    }
  }
}

int HitTest(HWND hwnd, ListState* s, POINT pt, UINT* flags, int* sub) {
  RECT rc = Client(hwnd);
  if (sub) *sub = -1;
  UINT f = 0;
  if (pt.y < 0) f |= LVHT_ABOVE;
  if (pt.y >= rc.bottom) f |= LVHT_BELOW;
  if (pt.x < 0) f |= LVHT_TOLEFT;
  if (pt.x >= rc.right) f |= LVHT_TORIGHT;
  if (f) {
    *flags = f;
    return -1;
  }
  int first, last;
  VisibleRange(hwnd, s, &first, &last);
  for (int i = first; i < last; ++i) {
    ItemBoxes p = BoxesOf(hwnd, s, i);
    if (!::PtInRect(&p.bounds, pt)) continue;
    if (sub && Report(hwnd)) {
      for (int c = 0; c < ColumnCount(s); ++c) {
        int left = ColumnLeft(s, c) - s->scrollX;
        if (pt.x >= left && pt.x < left + ColumnWidth(s, c)) *sub = c;
      }
    }
    if (::PtInRect(&p.state, pt) && HasStateIcon(s)) f = LVHT_ONITEMSTATEICON;
    else if (::PtInRect(&p.icon, pt)) f = LVHT_ONITEMICON;
    else if (::PtInRect(&p.select, pt) || (::PtInRect(&p.label, pt) && !Report(hwnd))) f = LVHT_ONITEMLABEL;
    // A sub-item hit test in a report view takes the whole row.
    else if (sub && Report(hwnd)) f = LVHT_ONITEMLABEL;
    if (f) {
      *flags = f;
      return i;
    }
    *flags = LVHT_NOWHERE;
    return -1;
  }
  *flags = LVHT_NOWHERE;
  return -1;
}

// ---- scrolling ----

void PlaceHeader(HWND hwnd, ListState* s) {
  if (!s->header) return;
  bool show = Report(hwnd) && !(StyleOf(hwnd) & LVS_NOCOLUMNHEADER);
  if (!show) {
    ::ShowWindow(s->header, SW_HIDE);
    return;
  }
  RECT rc = Client(hwnd);
  RECT area{0, 0, std::max<int>(rc.right, TotalWidth(s)) + s->scrollX, rc.bottom};
  WINDOWPOS wp{};
  HDLAYOUT layout{&area, &wp};
  ::SendMessage(s->header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  ::SetWindowPos(s->header, nullptr, -s->scrollX, 0, std::max<int>(rc.right + s->scrollX, TotalWidth(s)), wp.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void UpdateScroll(HWND hwnd, ListState* s) {
  if (StyleOf(hwnd) & LVS_NOSCROLL) return;
  RECT rc = Client(hwnd);
  int n = Count(hwnd, s);
  SCROLLINFO v{sizeof(v), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  SCROLLINFO h = v;
  switch (ViewOf(hwnd)) {
    case LVS_REPORT: {
      int page = RowsPerPage(hwnd, s);
      s->top = std::clamp(s->top, 0, std::max(0, n - page));
      v.nMax = std::max(0, n - 1);
      v.nPage = UINT(page);
      v.nPos = s->top;
      int total = TotalWidth(s);
      s->scrollX = std::clamp(s->scrollX, 0, std::max(0, total - int(rc.right)));
      h.nMax = std::max(0, total - 1);
      h.nPage = UINT(std::max(0, int(rc.right)));
      h.nPos = s->scrollX;
      break;
    }
    case LVS_LIST: {
      int per = PerColumn(hwnd, s), w = CellWidth(hwnd, s);
      int cols = (n + per - 1) / per;
      int total = cols * w;
      s->scrollX = std::clamp(s->scrollX, 0, std::max(0, total - int(rc.right)));
      h.nMax = std::max(0, total - 1);
      h.nPage = UINT(std::max(0, int(rc.right)));
      h.nPos = s->scrollX;
      break;
    }
    default: {
      int per = PerRow(hwnd, s);
      int ch = ViewOf(hwnd) == LVS_ICON ? IconCell(hwnd, s).cy : RowHeight(hwnd, s);
      int total = ((n + per - 1) / per) * ch;
      s->scrollY = std::clamp(s->scrollY, 0, std::max(0, total - int(rc.bottom)));
      v.nMax = std::max(0, total - 1);
      v.nPage = UINT(std::max(0, int(rc.bottom)));
      v.nPos = s->scrollY;
      break;
    }
  }
  ::SetScrollInfo(hwnd, SB_VERT, &v, TRUE);
  ::SetScrollInfo(hwnd, SB_HORZ, &h, TRUE);
  PlaceHeader(hwnd, s);
}

void Relayout(HWND hwnd, ListState* s) {
  UpdateScroll(hwnd, s);
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

void ScrollBy(HWND hwnd, ListState* s, int dx, int dy) {
  switch (ViewOf(hwnd)) {
    case LVS_REPORT: {
      int h = std::max(1, RowHeight(hwnd, s));
      s->top += dy >= 0 ? (dy + h - 1) / h : -((-dy + h - 1) / h);
      s->scrollX += dx;
      break;
    }
    case LVS_LIST: {
      int w = std::max(1, CellWidth(hwnd, s));
      s->scrollX += dx >= 0 ? ((dx + w - 1) / w) * w : -((-dx + w - 1) / w) * w;
      break;
    }
    default:
      s->scrollY += dy;
      break;
  }
  Relayout(hwnd, s);
}

bool IsVisible(HWND hwnd, ListState* s, int i, bool partial) {
  if (!Valid(hwnd, s, i)) return false;
  RECT rc = Client(hwnd);
  rc.top += HeaderHeight(hwnd, s);
  ItemBoxes p = BoxesOf(hwnd, s, i);
  RECT r = p.bounds;
  if (Report(hwnd)) {
    r.left = rc.left;
    r.right = rc.right;
  }
  RECT x;
  if (partial) return ::IntersectRect(&x, &r, &rc) != 0;
  return r.top >= rc.top && r.bottom <= rc.bottom && r.left >= rc.left && r.right <= rc.right;
}

void EnsureVisible(HWND hwnd, ListState* s, int i, bool partial) {
  if (!Valid(hwnd, s, i) || IsVisible(hwnd, s, i, partial)) return;
  RECT rc = Client(hwnd);
  switch (ViewOf(hwnd)) {
    case LVS_REPORT: {
      int page = RowsPerPage(hwnd, s);
      if (i < s->top) s->top = i;
      else if (i >= s->top + page) s->top = i - page + 1;
      break;
    }
    case LVS_LIST: {
      int per = PerColumn(hwnd, s), w = CellWidth(hwnd, s);
      int left = (i / per) * w;
      if (left < s->scrollX) s->scrollX = left;
      else if (left + w > s->scrollX + rc.right) s->scrollX = ((left + w - int(rc.right) + w - 1) / w) * w;
      break;
    }
    default: {
      int per = PerRow(hwnd, s);
      int h = ViewOf(hwnd) == LVS_ICON ? IconCell(hwnd, s).cy : RowHeight(hwnd, s);
      int top = (i / per) * h;
      if (top < s->scrollY) s->scrollY = top;
      else if (top + h > s->scrollY + rc.bottom) s->scrollY = top + h - int(rc.bottom);
      break;
    }
  }
  Relayout(hwnd, s);
}

void InvalidateItem(HWND hwnd, ListState* s, int i) {
  if (!Valid(hwnd, s, i)) return;
  ItemBoxes p = BoxesOf(hwnd, s, i);
  RECT r = p.bounds;
  if (Report(hwnd)) {
    RECT rc = Client(hwnd);
    r.left = 0;
    r.right = rc.right;
  }
  ::InvalidateRect(hwnd, &r, TRUE);
}

// ---- state changes ----

void FillNm(HWND hwnd, ListState* s, NMLISTVIEW& nm, int i) {
  nm.iItem = i;
  nm.iSubItem = 0;
  nm.lParam = ParamOf(hwnd, s, i);
}

bool SetState(HWND hwnd, ListState* s, int i, UINT state, UINT mask);

// Every item but `skip` loses LVIS_SELECTED.
void DeselectAll(HWND hwnd, ListState* s, int skip) {
  int n = Count(hwnd, s);
  if (OwnerData(hwnd)) {
    for (int i : std::vector<int>(s->ownerSel.begin(), s->ownerSel.end()))
      if (i != skip) SetState(hwnd, s, i, 0, LVIS_SELECTED);
    return;
  }
  for (int i = 0; i < n && i < Count(hwnd, s); ++i)
    if (i != skip && (s->items[size_t(i)].state & LVIS_SELECTED)) SetState(hwnd, s, i, 0, LVIS_SELECTED);
}

// One item's state, with LVN_ITEMCHANGING (which may refuse) and
// LVN_ITEMCHANGED; a single-selection list loses its other selection and
// the focus leaves the item that had it.
bool SetState(HWND hwnd, ListState* s, int i, UINT state, UINT mask) {
  if (!Valid(hwnd, s, i)) return false;
  UINT old = StateOf(hwnd, s, i);
  UINT fresh = (old & ~mask) | (state & mask);
  if (fresh == old) return true;
  NMLISTVIEW nm{};
  FillNm(hwnd, s, nm, i);
  nm.uChanged = LVIF_STATE;
  nm.uOldState = old;
  nm.uNewState = fresh;
  if (Notify(hwnd, LVN_ITEMCHANGING, &nm.hdr)) return false;
  if (!Valid(hwnd, s, i)) return false;
  if ((fresh & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (StyleOf(hwnd) & LVS_SINGLESEL)) DeselectAll(hwnd, s, i);
  if ((fresh & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) {
    int f = FocusIndex(hwnd, s);
    if (f >= 0 && f != i) SetState(hwnd, s, f, 0, LVIS_FOCUSED);
  }
  if (!Valid(hwnd, s, i)) return false;
  SetStateRaw(hwnd, s, i, fresh);
  InvalidateItem(hwnd, s, i);
  NMLISTVIEW done{};
  FillNm(hwnd, s, done, i);
  done.uChanged = LVIF_STATE;
  done.uOldState = old;
  done.uNewState = fresh;
  Notify(hwnd, LVN_ITEMCHANGED, &done.hdr);
  return true;
}

// LVM_SETITEMSTATE with -1: every item. An owner-data list reports it once.
void SetStateAll(HWND hwnd, ListState* s, UINT state, UINT mask) {
  if (!OwnerData(hwnd)) {
    // No item takes the focus from a change of every item.
    UINT m = (state & LVIS_FOCUSED) ? (mask & ~UINT(LVIS_FOCUSED)) : mask;
    for (int i = 0; i < Count(hwnd, s); ++i) SetState(hwnd, s, i, state, m);
    return;
  }
  NMLISTVIEW nm{};
  nm.iItem = -1;
  nm.uChanged = LVIF_STATE;
  nm.uNewState = state & mask;
  nm.uOldState = 0;
  if (Notify(hwnd, LVN_ITEMCHANGING, &nm.hdr)) return;
  if (mask & LVIS_SELECTED) {
    s->ownerSel.clear();
    if ((state & LVIS_SELECTED) && !(StyleOf(hwnd) & LVS_SINGLESEL))
      for (int i = 0; i < s->ownerCount; ++i) s->ownerSel.insert(i);
  }
  if ((mask & LVIS_FOCUSED) && !(state & LVIS_FOCUSED)) s->ownerFocus = -1;
  ::InvalidateRect(hwnd, nullptr, TRUE);
  NMLISTVIEW done = nm;
  Notify(hwnd, LVN_ITEMCHANGED, &done.hdr);
}

// The user's choice of one item: others lose the selection; it gains the
// selection and the focus and becomes the mark.
void SetSelection(HWND hwnd, ListState* s, int i) {
  DeselectAll(hwnd, s, i);
  SetState(hwnd, s, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  s->mark = i;
}

void SelectRange(HWND hwnd, ListState* s, int from, int to, bool keepOthers) {
  if (from > to) std::swap(from, to);
  for (int i = 0; i < Count(hwnd, s); ++i) {
    bool in = i >= from && i <= to;
    if (in) SetState(hwnd, s, i, LVIS_SELECTED, LVIS_SELECTED);
    else if (!keepOthers) SetState(hwnd, s, i, 0, LVIS_SELECTED);
  }
}

void ToggleCheck(HWND hwnd, ListState* s, int i) {
  UINT img = (StateOf(hwnd, s, i) & LVIS_STATEIMAGEMASK) >> 12;
  SetState(hwnd, s, i, INDEXTOSTATEIMAGEMASK(img == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

// ---- insertion and deletion ----

void ApplyItem(HWND hwnd, ListState* s, int i, const LVITEM& it) {
  Item& item = s->items[size_t(i)];
  int sub = std::max(0, it.iSubItem);
  if (it.mask & LVIF_TEXT) {
    Cell* c = CellOf(s, i, sub, true);
    c->callback = it.pszText == LPSTR_TEXTCALLBACK;
    c->text = c->callback || !it.pszText ? std::string() : std::string(it.pszText);
  }
  if (it.mask & LVIF_IMAGE) {
    Cell* c = CellOf(s, i, sub, true);
    c->image = it.iImage;
    c->imageSet = true;
  }
  if (sub == 0) {
    if (it.mask & LVIF_PARAM) item.param = it.lParam;
    if (it.mask & LVIF_INDENT) item.indent = it.iIndent;
  }
  (void)hwnd;
}

int SortedPosition(HWND hwnd, ListState* s, const std::string& text) {
  DWORD style = StyleOf(hwnd);
  int n = int(s->items.size());
  for (int pos = 0; pos < n; ++pos) {
    int c = CompareNoCase(TextOf(hwnd, s, pos, 0), text);
    if ((style & LVS_SORTASCENDING) ? c > 0 : c < 0) return pos;
  }
  return n;
}

int Insert(HWND hwnd, ListState* s, const LVITEM* it) {
  if (!it || OwnerData(hwnd) || it->iSubItem != 0) return -1;
  int n = int(s->items.size());
  int pos = std::clamp(it->iItem, 0, n);
  if (StyleOf(hwnd) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    std::string text = (it->mask & LVIF_TEXT) && it->pszText && it->pszText != LPSTR_TEXTCALLBACK ? it->pszText : "";
    pos = SortedPosition(hwnd, s, text);
  }
  s->items.insert(s->items.begin() + pos, Item{});
  s->items[size_t(pos)].cells.resize(1);
  ApplyItem(hwnd, s, pos, *it);
  if (s->mark >= pos) ++s->mark;
  UINT state = (it->mask & LVIF_STATE) ? (it->state & it->stateMask & kStateBits) : 0;
  if ((s->exStyle & LVS_EX_CHECKBOXES) && !(state & LVIS_STATEIMAGEMASK)) state |= INDEXTOSTATEIMAGEMASK(1);
  if (state & LVIS_FOCUSED) {
    int f = FocusIndex(hwnd, s);
    if (f >= 0) s->items[size_t(f)].state &= ~UINT(LVIS_FOCUSED);
  }
  if ((state & LVIS_SELECTED) && (StyleOf(hwnd) & LVS_SINGLESEL)) DeselectAll(hwnd, s, pos);
  s->items[size_t(pos)].state = state;
  Relayout(hwnd, s);
  // A new item with a state is reported changed (not changing), then inserted.
  if (state) {
    NMLISTVIEW nm{};
    FillNm(hwnd, s, nm, pos);
    nm.uChanged = LVIF_STATE;
    nm.uNewState = state;
    Notify(hwnd, LVN_ITEMCHANGED, &nm.hdr);
  }
  NMLISTVIEW nm{};
  FillNm(hwnd, s, nm, pos);
  Notify(hwnd, LVN_INSERTITEM, &nm.hdr);
  return pos;
}

void EndEdit(HWND hwnd, ListState* s, bool save);

bool DeleteOne(HWND hwnd, ListState* s, int i) {
  if (!Valid(hwnd, s, i)) return false;
  if (s->edit && s->editItem == i) EndEdit(hwnd, s, false);
  NMLISTVIEW nm{};
  FillNm(hwnd, s, nm, i);
  Notify(hwnd, LVN_DELETEITEM, &nm.hdr);
  if (!Valid(hwnd, s, i)) return false;
  if (OwnerData(hwnd)) {
    std::set<int> sel;
    for (int k : s->ownerSel)
      if (k != i) sel.insert(k > i ? k - 1 : k);
    s->ownerSel = sel;
    if (s->ownerFocus == i) s->ownerFocus = -1;
    else if (s->ownerFocus > i) --s->ownerFocus;
    --s->ownerCount;
  } else {
    s->items.erase(s->items.begin() + i);
  }
  if (s->mark == i) s->mark = -1;
  else if (s->mark > i) --s->mark;
  if (s->editItem > i) --s->editItem;
  Relayout(hwnd, s);
  return true;
}

void DeleteAll(HWND hwnd, ListState* s) {
  if (s->edit) EndEdit(hwnd, s, false);
  NMLISTVIEW nm{};
  nm.iItem = -1;
  bool quiet = Notify(hwnd, LVN_DELETEALLITEMS, &nm.hdr) != 0;
  if (!quiet && !OwnerData(hwnd)) {
    for (int i = 0; i < int(s->items.size()); ++i) {
      NMLISTVIEW one{};
      FillNm(hwnd, s, one, i);
      Notify(hwnd, LVN_DELETEITEM, &one.hdr);
    }
  }
  s->items.clear();
  s->ownerCount = 0;
  s->ownerSel.clear();
  s->ownerFocus = -1;
  s->mark = -1;
  s->top = 0;
  s->scrollX = s->scrollY = 0;
  Relayout(hwnd, s);
}

// ---- label editing ----

void BeginEdit(HWND hwnd, ListState* s, int i) {
  if (!Valid(hwnd, s, i) || s->edit) return;
  if (::GetFocus() != hwnd) ::SetFocus(hwnd);
  EnsureVisible(hwnd, s, i, false);
  std::string text = TextOf(hwnd, s, i, 0);
  NMLVDISPINFO di{};
  di.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  di.item.iItem = i;
  di.item.pszText = const_cast<char*>(text.c_str());
  di.item.lParam = ParamOf(hwnd, s, i);
  di.item.state = StateOf(hwnd, s, i);
  if (Notify(hwnd, LVN_BEGINLABELEDIT, &di.hdr)) return;
  if (!Valid(hwnd, s, i)) return;
  ItemBoxes p = BoxesOf(hwnd, s, i);
  RECT r = p.label;
  if (!Report(hwnd)) r.right = std::max<int>(r.right + 40, r.left + 80);
  s->editItem = i;
  s->edit = StartLabelEdit(hwnd, r, text, FontOf(s), [hwnd, s](bool save) { EndEdit(hwnd, s, save); });
}

void EndEdit(HWND hwnd, ListState* s, bool save) {
  if (!s->edit) return;
  HWND edit = s->edit;
  int i = s->editItem;
  s->edit = nullptr;
  s->editItem = -1;
  std::string text = WindowText(edit);
  if (Valid(hwnd, s, i)) {
    NMLVDISPINFO di{};
    di.item.mask = LVIF_TEXT | LVIF_PARAM;
    di.item.iItem = i;
    di.item.pszText = save ? const_cast<char*>(text.c_str()) : nullptr;
    di.item.cchTextMax = int(text.size() + 1);
    di.item.lParam = ParamOf(hwnd, s, i);
    LRESULT accept = Notify(hwnd, LVN_ENDLABELEDIT, &di.hdr);
    if (save && accept && Valid(hwnd, s, i) && !OwnerData(hwnd)) {
      Cell* c = CellOf(s, i, 0, true);
      if (!c->callback) c->text = text;
    }
  }
  bool hadFocus = ::GetFocus() == edit;
  ::DestroyWindow(edit);
  if (hadFocus) ::SetFocus(hwnd);
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

// ---- painting ----

COLORREF TextColor(ListState* s) { return s->text == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOWTEXT) : s->text; }
COLORREF BkColor(ListState* s) { return s->bk == CLR_DEFAULT || s->bk == CLR_NONE ? ::GetSysColor(COLOR_WINDOW) : s->bk; }

LRESULT CustomDraw(HWND hwnd, NMLVCUSTOMDRAW& cd, DWORD stage) {
  cd.nmcd.dwDrawStage = stage;
  return Notify(hwnd, NM_CUSTOMDRAW, &cd.nmcd.hdr);
}

void DrawStateIcon(HDC hdc, ListState* s, UINT state, const RECT& r) {
  UINT img = (state & LVIS_STATEIMAGEMASK) >> 12;
  if (!img) return;
  if (s->stateImages) {
    int cx, cy;
    IconSize(s->stateImages, &cx, &cy);
    ImageList_Draw(s->stateImages, int(img) - 1, hdc, r.left, r.top + (r.bottom - r.top - cy) / 2, ILD_TRANSPARENT);
    return;
  }
  if (s->exStyle & LVS_EX_CHECKBOXES) {
    RECT box{r.left + 2, r.top + (r.bottom - r.top - 13) / 2, 0, 0};
    box.right = box.left + 13;
    box.bottom = box.top + 13;
    DrawCheckBox(hdc, box, img == 2 ? 1 : 0, false, false);
  }
}

void DrawImage(HDC hdc, HIMAGELIST il, int image, const RECT& r, bool selected) {
  if (!il || image < 0) return;
  int cx, cy;
  IconSize(il, &cx, &cy);
  ImageList_Draw(il, image, hdc, r.left + (r.right - r.left - cx) / 2, r.top + (r.bottom - r.top - cy) / 2,
                 selected ? ILD_TRANSPARENT | ILD_BLEND50 : ILD_TRANSPARENT);
}

UINT AlignOf(int fmt) {
  switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
  }
  return DT_LEFT;
}

// The custom-draw record an item's painting starts from.
NMLVCUSTOMDRAW ItemCustomDraw(HWND hwnd, HDC hdc, ListState* s, int i, const RECT& bounds, UINT state) {
  NMLVCUSTOMDRAW cd{};
  cd.nmcd.hdc = hdc;
  cd.nmcd.rc = bounds;
  cd.nmcd.dwItemSpec = DWORD_PTR(i);
  cd.nmcd.uItemState = ((state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((state & LVIS_FOCUSED) && s->focus ? CDIS_FOCUS : 0);
  cd.nmcd.lItemlParam = ParamOf(hwnd, s, i);
  cd.clrText = TextColor(s);
  cd.clrTextBk = s->textBk == CLR_DEFAULT ? BkColor(s) : s->textBk;
  return cd;
}

// One item of a report view; custom draw decides per item and sub-item.
void PaintReportItem(HWND hwnd, HDC hdc, ListState* s, int i, LRESULT pre, bool disabled) {
  ItemBoxes p = BoxesOf(hwnd, s, i);
  UINT state = StateOf(hwnd, s, i);
  bool showSel = (state & LVIS_SELECTED) && (s->focus || (StyleOf(hwnd) & LVS_SHOWSELALWAYS));
  NMLVCUSTOMDRAW cd = ItemCustomDraw(hwnd, hdc, s, i, p.bounds, state);
  LRESULT itemRes = CDRF_DODEFAULT;
  HGDIOBJ savedFont = ::SelectObject(hdc, FontOf(s));
  if (pre & CDRF_NOTIFYITEMDRAW) itemRes = CustomDraw(hwnd, cd, CDDS_ITEMPREPAINT);
  if (itemRes & CDRF_SKIPDEFAULT) {
    ::SelectObject(hdc, savedFont);
    return;
  }
  HFONT font = (itemRes & CDRF_NEWFONT) ? reinterpret_cast<HFONT>(::GetCurrentObject(hdc, OBJ_FONT)) : FontOf(s);
  showSel = showSel && (cd.nmcd.uItemState & CDIS_SELECTED);
  COLORREF itemText = cd.clrText, itemBk = cd.clrTextBk;
  bool active = s->focus;
  COLORREF selBk = ::GetSysColor(active ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
  COLORREF selText = active ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : ::GetSysColor(COLOR_WINDOWTEXT);
  bool fullRow = (s->exStyle & LVS_EX_FULLROWSELECT) != 0;
  for (int col : ColumnOrder(s)) {
    RECT cell = SubItemRect(hwnd, s, i, col, LVIR_BOUNDS);
    if (col == 0) {
      cell.left = ColumnLeft(s, 0) - s->scrollX;
      cell.right = cell.left + ColumnWidth(s, 0);
    }
    if (cell.right <= cell.left) continue;
    cd.clrText = itemText;
    cd.clrTextBk = itemBk;
    cd.iSubItem = col;
    LRESULT subRes = CDRF_DODEFAULT;
    if (itemRes & CDRF_NOTIFYSUBITEMDRAW) {
      cd.nmcd.rc = cell;
      subRes = CustomDraw(hwnd, cd, CDDS_ITEMPREPAINT | CDDS_SUBITEM);
      if (subRes & CDRF_SKIPDEFAULT) continue;
    }
    HFONT cellFont = (subRes & CDRF_NEWFONT) ? reinterpret_cast<HFONT>(::GetCurrentObject(hdc, OBJ_FONT)) : font;
    COLORREF fg = disabled ? ::GetSysColor(COLOR_GRAYTEXT) : cd.clrText;
    RECT textRect = cell;
    bool highlightCell = showSel && (fullRow || col == 0);
    if (cd.clrTextBk != CLR_NONE && cd.clrTextBk != BkColor(s)) FillSolid(hdc, cell, cd.clrTextBk);
    if (col == 0) {
      DrawStateIcon(hdc, s, state, p.state);
      if (s->small) DrawImage(hdc, s->small, ImageOf(hwnd, s, i, 0), p.icon, showSel && s->focus);
      textRect.left = p.label.left;
      if (highlightCell) {
        RECT hl = fullRow ? RECT{p.label.left, cell.top, cell.right, cell.bottom} : p.select;
        hl.left = p.label.left;
        FillSolid(hdc, hl, selBk);
      }
      textRect.left += kLabelPad;
    } else {
      if (highlightCell) FillSolid(hdc, cell, selBk);
      if ((s->exStyle & LVS_EX_SUBITEMIMAGES) && s->small) {
        RECT ir = SubItemRect(hwnd, s, i, col, LVIR_ICON);
        DrawImage(hdc, s->small, ImageOf(hwnd, s, i, col), ir, false);
        textRect.left = ir.right;
      }
      textRect.left += kSubItemPad;
      textRect.right -= kSubItemPad;
    }
    if (highlightCell) fg = selText;
    int fmt = col < ColumnCount(s) && col > 0 ? s->columns[size_t(col)].fmt : LVCFMT_LEFT;
    DrawTextIn(hdc, cellFont, TextOf(hwnd, s, i, col), textRect,
               DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | AlignOf(fmt), fg);
    if (subRes & CDRF_NOTIFYPOSTPAINT) CustomDraw(hwnd, cd, CDDS_ITEMPOSTPAINT | CDDS_SUBITEM);
  }
  if ((state & LVIS_FOCUSED) && s->focus) {
    RECT fr = fullRow ? RECT{p.label.left, p.bounds.top, p.bounds.right, p.bounds.bottom} : p.select;
    fr.left = p.label.left;
    ::DrawFocusRect(hdc, &fr);
  }
  if (itemRes & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.rc = p.bounds;
    cd.iSubItem = 0;
    CustomDraw(hwnd, cd, CDDS_ITEMPOSTPAINT);
  }
  ::SelectObject(hdc, savedFont);
}

void PaintOtherItem(HWND hwnd, HDC hdc, ListState* s, int i, LRESULT pre, bool disabled) {
  ItemBoxes p = BoxesOf(hwnd, s, i);
  UINT state = StateOf(hwnd, s, i);
  NMLVCUSTOMDRAW cd = ItemCustomDraw(hwnd, hdc, s, i, p.bounds, state);
  LRESULT res = CDRF_DODEFAULT;
  HGDIOBJ savedFont = ::SelectObject(hdc, FontOf(s));
  if (pre & CDRF_NOTIFYITEMDRAW) res = CustomDraw(hwnd, cd, CDDS_ITEMPREPAINT);
  if (!(res & CDRF_SKIPDEFAULT)) {
    HFONT font = (res & CDRF_NEWFONT) ? reinterpret_cast<HFONT>(::GetCurrentObject(hdc, OBJ_FONT)) : FontOf(s);
    bool showSel = (cd.nmcd.uItemState & CDIS_SELECTED) && (s->focus || (StyleOf(hwnd) & LVS_SHOWSELALWAYS));
    DrawStateIcon(hdc, s, state, p.state);
    HIMAGELIST il = ViewOf(hwnd) == LVS_ICON ? s->normal : s->small;
    DrawImage(hdc, il, ImageOf(hwnd, s, i, 0), p.icon, showSel && s->focus);
    COLORREF fg = disabled ? ::GetSysColor(COLOR_GRAYTEXT) : cd.clrText;
    if (showSel) {
      FillSolid(hdc, p.label, ::GetSysColor(s->focus ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
      if (s->focus) fg = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    RECT tr = p.label;
    ::InflateRect(&tr, -kLabelPad, 0);
    UINT format = ViewOf(hwnd) == LVS_ICON ? DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS
                                           : DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    DrawTextIn(hdc, font, TextOf(hwnd, s, i, 0), tr, format, fg);
    if ((state & LVIS_FOCUSED) && s->focus) ::DrawFocusRect(hdc, &p.label);
  }
  if (res & CDRF_NOTIFYPOSTPAINT) CustomDraw(hwnd, cd, CDDS_ITEMPOSTPAINT);
  ::SelectObject(hdc, savedFont);
}

void PaintOwnerDrawn(HWND hwnd, HDC hdc, ListState* s, int i) {
  ItemBoxes p = BoxesOf(hwnd, s, i);
  UINT state = StateOf(hwnd, s, i);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_LISTVIEW;
  dis.CtlID = UINT(::GetDlgCtrlID(hwnd));
  dis.itemID = UINT(i);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = ((state & LVIS_SELECTED) ? ODS_SELECTED : 0) | ((state & LVIS_FOCUSED) && s->focus ? ODS_FOCUS : 0) |
                  (::IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
  dis.hwndItem = hwnd;
  dis.hDC = hdc;
  dis.rcItem = p.bounds;
  dis.itemData = ULONG_PTR(ParamOf(hwnd, s, i));
  ::SendMessage(::GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void Paint(HWND hwnd, HDC hdc, ListState* s) {
  RECT rc = Client(hwnd);
  FillSolid(hdc, rc, BkColor(s));
  int first, last;
  VisibleRange(hwnd, s, &first, &last);
  if (OwnerData(hwnd) && last > first) {
    NMLVCACHEHINT hint{};
    hint.iFrom = first;
    hint.iTo = last - 1;
    Notify(hwnd, LVN_ODCACHEHINT, &hint.hdr);
  }
  NMLVCUSTOMDRAW cd{};
  cd.nmcd.hdc = hdc;
  cd.nmcd.rc = rc;
  cd.clrText = TextColor(s);
  cd.clrTextBk = BkColor(s);
  bool ownerDrawn = Report(hwnd) && (StyleOf(hwnd) & LVS_OWNERDRAWFIXED);
  LRESULT pre = ownerDrawn ? CDRF_DODEFAULT : CustomDraw(hwnd, cd, CDDS_PREPAINT);
  if (!(pre & CDRF_SKIPDEFAULT)) {
    bool disabled = !::IsWindowEnabled(hwnd);
    int saved = ::SaveDC(hdc);
    ::IntersectClipRect(hdc, 0, HeaderHeight(hwnd, s), rc.right, rc.bottom);
    for (int i = first; i < last; ++i) {
      if (ownerDrawn) PaintOwnerDrawn(hwnd, hdc, s, i);
      else if (Report(hwnd)) PaintReportItem(hwnd, hdc, s, i, pre, disabled);
      else PaintOtherItem(hwnd, hdc, s, i, pre, disabled);
    }
    if (Report(hwnd) && (s->exStyle & LVS_EX_GRIDLINES)) {
      COLORREF grid = ::GetSysColor(COLOR_BTNFACE);
      int h = RowHeight(hwnd, s);
      for (int y = HeaderHeight(hwnd, s) + h - 1; y < rc.bottom; y += h) FillSolid(hdc, RECT{0, y, rc.right, y + 1}, grid);
      int x = -s->scrollX;
      for (int c : ColumnOrder(s)) {
        x += ColumnWidth(s, c);
        FillSolid(hdc, RECT{x - 1, HeaderHeight(hwnd, s), x, rc.bottom}, grid);
      }
    }
    ::RestoreDC(hdc, saved);
  }
  if (pre & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.rc = rc;
    CustomDraw(hwnd, cd, CDDS_POSTPAINT);
  }
}

// ---- keyboard ----

int Step(HWND hwnd, ListState* s, int from, WPARAM vk) {
  int n = Count(hwnd, s);
  if (n == 0) return -1;
  if (from < 0) return 0;
  DWORD view = ViewOf(hwnd);
  int page = ::SendMessage(hwnd, LVM_GETCOUNTPERPAGE, 0, 0);
  int across = view == LVS_LIST ? PerColumn(hwnd, s) : (view == LVS_REPORT ? 0 : PerRow(hwnd, s));
  int to = from;
  switch (vk) {
    case VK_UP: to = view == LVS_REPORT || view == LVS_LIST ? from - 1 : from - across; break;
    case VK_DOWN: to = view == LVS_REPORT || view == LVS_LIST ? from + 1 : from + across; break;
    case VK_LEFT: to = view == LVS_LIST ? from - across : from - 1; break;
    case VK_RIGHT: to = view == LVS_LIST ? from + across : from + 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    case VK_PRIOR: to = from - std::max(1, page - 1); break;
    case VK_NEXT: to = from + std::max(1, page - 1); break;
    default: return -1;
  }
  if ((vk == VK_LEFT || vk == VK_RIGHT) && view == LVS_REPORT) return -1;
  return std::clamp(to, 0, n - 1);
}

void MoveTo(HWND hwnd, ListState* s, int to) {
  bool shift = ::GetKeyState(VK_SHIFT) < 0, ctrl = ::GetKeyState(VK_CONTROL) < 0;
  bool multi = !(StyleOf(hwnd) & LVS_SINGLESEL);
  if (multi && shift) {
    int anchor = s->mark >= 0 ? s->mark : to;
    SelectRange(hwnd, s, anchor, to, ctrl);
    SetState(hwnd, s, to, LVIS_FOCUSED, LVIS_FOCUSED);
    s->mark = anchor;
  } else if (multi && ctrl) {
    SetState(hwnd, s, to, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    SetSelection(hwnd, s, to);
  }
  EnsureVisible(hwnd, s, to, false);
}

void KeyDown(HWND hwnd, ListState* s, WPARAM vk, LPARAM lParam) {
  NMLVKEYDOWN kd{};
  kd.wVKey = WORD(vk);
  kd.flags = UINT(HIWORD(lParam));
  Notify(hwnd, LVN_KEYDOWN, &kd.hdr);
  int focus = FocusIndex(hwnd, s);
  switch (vk) {
    case VK_SPACE: {
      if (focus < 0) return;
      if (s->exStyle & LVS_EX_CHECKBOXES) {
        ToggleCheck(hwnd, s, focus);
      } else if (::GetKeyState(VK_CONTROL) < 0 && !(StyleOf(hwnd) & LVS_SINGLESEL)) {
        UINT st = StateOf(hwnd, s, focus);
        SetState(hwnd, s, focus, st & LVIS_SELECTED ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        s->mark = focus;
      } else if (!(StateOf(hwnd, s, focus) & LVIS_SELECTED)) {
        SetSelection(hwnd, s, focus);
      }
      return;
    }
    case VK_RETURN: {
      NMHDR hdr{};
      if (!Notify(hwnd, NM_RETURN, &hdr) && focus >= 0) {
        NMITEMACTIVATE act{};
        act.iItem = focus;
        act.lParam = ParamOf(hwnd, s, focus);
        Notify(hwnd, LVN_ITEMACTIVATE, &act.hdr);
      }
      return;
    }
    case VK_F2:
      if ((StyleOf(hwnd) & LVS_EDITLABELS) && focus >= 0) BeginEdit(hwnd, s, focus);
      return;
    case VK_LEFT:
    case VK_RIGHT:
      if (Report(hwnd)) {
        ScrollBy(hwnd, s, vk == VK_LEFT ? -RowHeight(hwnd, s) : RowHeight(hwnd, s), 0);
        return;
      }
      break;
  }
  int to = Step(hwnd, s, focus, vk);
  if (to >= 0) MoveTo(hwnd, s, to);
}

void Char(HWND hwnd, ListState* s, WPARAM ch) {
  if (ch < 0x20 || Count(hwnd, s) == 0) return;
  DWORD now = ::GetTickCount();
  if (now - s->searchTime > 1000) s->search.clear();
  s->searchTime = now;
  std::string one;
  AppendUtf8(one, uint32_t(ch));
  bool repeat = s->search == one;
  if (!repeat) s->search += one;
  int n = Count(hwnd, s);
  int focus = FocusIndex(hwnd, s);
  int start = (repeat || s->search.size() == one.size()) ? focus + 1 : std::max(0, focus);
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    if (StartsWithNoCase(TextOf(hwnd, s, i, 0), s->search)) {
      SetSelection(hwnd, s, i);
      EnsureVisible(hwnd, s, i, false);
      return;
    }
  }
}

// ---- mouse ----

void NotifyClick(HWND hwnd, ListState* s, UINT code, POINT pt) {
  NMITEMACTIVATE act{};
  UINT flags = 0;
  int sub = -1;
  act.iItem = HitTest(hwnd, s, pt, &flags, &sub);
  act.iSubItem = std::max(0, sub);
  act.ptAction = pt;
  act.lParam = act.iItem >= 0 ? ParamOf(hwnd, s, act.iItem) : 0;
  act.uKeyFlags = (::GetKeyState(VK_SHIFT) < 0 ? LVKF_SHIFT : 0) | (::GetKeyState(VK_CONTROL) < 0 ? LVKF_CONTROL : 0) |
                  (::GetKeyState(VK_MENU) < 0 ? LVKF_ALT : 0);
  LRESULT r = Notify(hwnd, code, &act.hdr);
  if (code == NM_RCLICK && !r) {
    POINT scr = pt;
    ::ClientToScreen(hwnd, &scr);
    ::SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(scr.x, scr.y));
  }
  UINT onFlags = 0;
  if (code == NM_DBLCLK && HitTest(hwnd, s, pt, &onFlags, nullptr) >= 0 && (onFlags & LVHT_ONITEM)) {
    NMITEMACTIVATE again = act;
    Notify(hwnd, LVN_ITEMACTIVATE, &again.hdr);
  }
}

void ButtonDown(HWND hwnd, ListState* s, POINT pt, WPARAM keys, bool right) {
  if (s->edit) EndEdit(hwnd, s, true);
  ::KillTimer(hwnd, kEditTimer);
  s->pendingEdit = -1;
  int focusBefore = FocusIndex(hwnd, s);
  if (::GetFocus() != hwnd) ::SetFocus(hwnd);
  UINT flags = 0;
  int i = HitTest(hwnd, s, pt, &flags, nullptr);
  bool onItem = i >= 0 && (flags & LVHT_ONITEM);
  bool multi = !(StyleOf(hwnd) & LVS_SINGLESEL);
  s->pressed = onItem ? i : -1;
  s->pressPt = pt;
  s->pressFlags = flags;
  s->deferSelect = false;
  if (!onItem) {
    if (!(keys & (MK_CONTROL | MK_SHIFT))) DeselectAll(hwnd, s, -1);
  } else if (!right && flags == LVHT_ONITEMSTATEICON && (s->exStyle & LVS_EX_CHECKBOXES)) {
    ToggleCheck(hwnd, s, i);
  } else if (right) {
    if (!(StateOf(hwnd, s, i) & LVIS_SELECTED)) SetSelection(hwnd, s, i);
    else SetState(hwnd, s, i, LVIS_FOCUSED, LVIS_FOCUSED);
  } else if (multi && (keys & MK_SHIFT)) {
    int anchor = s->mark >= 0 ? s->mark : i;
    SelectRange(hwnd, s, anchor, i, (keys & MK_CONTROL) != 0);
    SetState(hwnd, s, i, LVIS_FOCUSED, LVIS_FOCUSED);
    s->mark = anchor;
  } else if (multi && (keys & MK_CONTROL)) {
    UINT st = StateOf(hwnd, s, i);
    SetState(hwnd, s, i, (st & LVIS_SELECTED ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    s->mark = i;
  } else if (StateOf(hwnd, s, i) & LVIS_SELECTED) {
    // Kept for a drag; the others lose the selection when the button rises.
    bool wasSole = SelectedCount(hwnd, s) == 1 && focusBefore == i;
    s->deferSelect = true;
    if (wasSole && (flags & LVHT_ONITEMLABEL) && (StyleOf(hwnd) & LVS_EDITLABELS)) s->pendingEdit = i;
    SetState(hwnd, s, i, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    SetSelection(hwnd, s, i);
  }
  s->captured = true;
  ::SetCapture(hwnd);
}

}  // namespace

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

namespace {

LRESULT HeaderNotify(HWND hwnd, ListState* s, NMHDR* hdr) {
  auto* nm = reinterpret_cast<NMHEADER*>(hdr);
  switch (hdr->code) {
    case HDN_ITEMCLICK: {
      NMLISTVIEW lv{};
      lv.iItem = -1;
      lv.iSubItem = nm->iItem;
      Notify(hwnd, LVN_COLUMNCLICK, &lv.hdr);
      return 0;
    }
    case HDN_DIVIDERDBLCLICK:
      ::SendMessage(hwnd, LVM_SETCOLUMNWIDTH, WPARAM(nm->iItem), MAKELPARAM(LVSCW_AUTOSIZE, 0));
      break;
    case HDN_ITEMCHANGED:
    case HDN_ENDTRACK:
      Relayout(hwnd, s);
      break;
  }
  // The header's other notifications pass to the list's parent.
  HWND parent = ::GetParent(hwnd);
  return parent ? ::SendMessage(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr)) : 0;
}

int AutoWidth(HWND hwnd, ListState* s, int col, bool useHeader) {
  int w = 0;
  int n = Count(hwnd, s);
  HFONT font = FontOf(s);
  for (int i = 0; i < n; ++i) {
    int tw = TextWidth(font, TextOf(hwnd, s, i, col));
    if (col == 0) {
      int cx, cy;
      IconSize(s->small, &cx, &cy);
      tw += cx + StateIconWidth(s) + 2 * kLabelPad + 2;
    } else {
      tw += 2 * kSubItemPad;
    }
    w = std::max(w, tw);
  }
  if (useHeader) {
    w = std::max(w, TextWidth(font, s->columns[size_t(col)].text) + 2 * kSubItemPad + 6);
    // The last column takes what is left of the client width.
    std::vector<int> order = ColumnOrder(s);
    if (!order.empty() && order.back() == col) {
      RECT rc = Client(hwnd);
      w = std::max<int>(w, rc.right - ColumnLeft(s, col));
    }
  }
  return w;
}

void SetHeaderItem(ListState* s, int col, const LVCOLUMN* c, bool insert) {
  if (!s->header) return;
  HDITEM hdi{};
  if (c->mask & LVCF_TEXT) {
    hdi.mask |= HDI_TEXT;
    hdi.pszText = c->pszText;
  }
  if (c->mask & LVCF_WIDTH) {
    hdi.mask |= HDI_WIDTH;
    hdi.cxy = std::max(0, c->cx);
  }
  if (c->mask & LVCF_FMT) {
    hdi.mask |= HDI_FORMAT;
    hdi.fmt = (col == 0 ? HDF_LEFT : (c->fmt & LVCFMT_JUSTIFYMASK)) | HDF_STRING;
  }
  if (c->mask & LVCF_IMAGE) {
    hdi.mask |= HDI_IMAGE;
    hdi.iImage = c->iImage;
  }
  if (c->mask & LVCF_ORDER) {
    hdi.mask |= HDI_ORDER;
    hdi.iOrder = c->iOrder;
  }
  if (insert) {
    hdi.mask |= HDI_WIDTH;
    ::SendMessage(s->header, HDM_INSERTITEM, WPARAM(col), reinterpret_cast<LPARAM>(&hdi));
  } else {
    ::SendMessage(s->header, HDM_SETITEM, WPARAM(col), reinterpret_cast<LPARAM>(&hdi));
  }
}

void ApplyExStyle(HWND hwnd, ListState* s, DWORD fresh) {
  DWORD old = s->exStyle;
  s->exStyle = fresh;
  if ((fresh ^ old) & LVS_EX_CHECKBOXES) {
    bool on = (fresh & LVS_EX_CHECKBOXES) != 0;
    for (auto& it : s->items) {
      if (on && !(it.state & LVIS_STATEIMAGEMASK)) it.state |= INDEXTOSTATEIMAGEMASK(1);
      if (!on) it.state &= ~UINT(LVIS_STATEIMAGEMASK);
    }
  }
  Relayout(hwnd, s);
}

}  // namespace

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ListState* s = State<ListState>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) SetState(hwnd, new ListState);
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_CREATE: {
      DWORD style = StyleOf(hwnd);
      s->header = ::CreateWindowEx(0, WC_HEADER, "",
                                   WS_CHILD | HDS_HORZ | HDS_FULLDRAG | ((style & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS), 0,
                                   0, 0, 0, hwnd, nullptr, nullptr, nullptr);
      Relayout(hwnd, s);
      return 0;
    }
    case WM_NCDESTROY:
      if (s->edit && ::IsWindow(s->edit)) ::DestroyWindow(s->edit);
      for (int i = 0; i < int(s->items.size()); ++i) {
        NMLISTVIEW nm{};
        FillNm(hwnd, s, nm, i);
        Notify(hwnd, LVN_DELETEITEM, &nm.hdr);
      }
      if (!(StyleOf(hwnd) & LVS_SHAREIMAGELISTS)) {
        if (s->normal) ImageList_Destroy(s->normal);
        if (s->small) ImageList_Destroy(s->small);
        if (s->stateImages) ImageList_Destroy(s->stateImages);
      }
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
      Relayout(hwnd, s);
      return 0;
    case WM_WINDOWPOSCHANGED:
      if ((StyleOf(hwnd) & LVS_OWNERDRAWFIXED) && Report(hwnd)) {
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_LISTVIEW;
        mis.CtlID = UINT(::GetDlgCtrlID(hwnd));
        mis.itemHeight = UINT(FontHeight(FontOf(s)) + 1);
        ::SendMessage(::GetParent(hwnd), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        s->ownerDrawHeight = int(mis.itemHeight);
      }
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_STYLECHANGED:
      if (wParam == WPARAM(GWL_STYLE)) {
        auto* ss = reinterpret_cast<const STYLESTRUCT*>(lParam);
        if (s->header && ((ss->styleOld ^ ss->styleNew) & LVS_NOSORTHEADER)) {
          LONG hs = ::GetWindowLong(s->header, GWL_STYLE);
          hs = (ss->styleNew & LVS_NOSORTHEADER) ? (hs & ~LONG(HDS_BUTTONS)) : (hs | HDS_BUTTONS);
          ::SetWindowLong(s->header, GWL_STYLE, hs);
        }
        if ((ss->styleOld ^ ss->styleNew) & LVS_TYPEMASK) {
          s->top = 0;
          s->scrollX = s->scrollY = 0;
        }
        Relayout(hwnd, s);
      }
      return 0;
    case WM_ENABLE:
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      if (s->header) ::SendMessage(s->header, WM_SETFONT, wParam, lParam);
      Relayout(hwnd, s);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      s->focus = msg == WM_SETFOCUS;
      ::InvalidateRect(hwnd, nullptr, TRUE);
      NMHDR hdr{};
      Notify(hwnd, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS, &hdr);
      return 0;
    }
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      if (hdr && hdr->hwndFrom == s->header && s->header) return HeaderNotify(hwnd, s, hdr);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      ButtonDown(hwnd, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam, msg == WM_RBUTTONDOWN);
      return 0;
    case WM_MOUSEMOVE:
      if (s->captured && s->pressed >= 0 && (wParam & (MK_LBUTTON | MK_RBUTTON))) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (std::abs(pt.x - s->pressPt.x) > ::GetSystemMetrics(SM_CXDRAG) ||
            std::abs(pt.y - s->pressPt.y) > ::GetSystemMetrics(SM_CYDRAG)) {
          int item = s->pressed;
          s->pressed = -1;
          s->captured = false;
          s->deferSelect = false;
          s->pendingEdit = -1;
          ::ReleaseCapture();
          NMLISTVIEW nm{};
          FillNm(hwnd, s, nm, item);
          nm.ptAction = s->pressPt;
          Notify(hwnd, (wParam & MK_LBUTTON) ? LVN_BEGINDRAG : LVN_BEGINRDRAG, &nm.hdr);
        }
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      if (!s->captured) return 0;
      s->captured = false;
      if (::GetCapture() == hwnd) ::ReleaseCapture();
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (s->deferSelect && s->pressed >= 0 && Valid(hwnd, s, s->pressed)) {
        if (s->pendingEdit < 0) SetSelection(hwnd, s, s->pressed);
        else s->mark = s->pressed;
      }
      s->deferSelect = false;
      NotifyClick(hwnd, s, msg == WM_LBUTTONUP ? NM_CLICK : NM_RCLICK, pt);
      if (msg == WM_LBUTTONUP && s->pendingEdit >= 0) ::SetTimer(hwnd, kEditTimer, ::GetDoubleClickTime(), nullptr);
      s->pressed = -1;
      return 0;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
      ::KillTimer(hwnd, kEditTimer);
      s->pendingEdit = -1;
      NotifyClick(hwnd, s, msg == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    }
    case WM_CAPTURECHANGED:
      s->captured = false;
      return 0;
    case WM_TIMER:
      if (wParam == kEditTimer) {
        ::KillTimer(hwnd, kEditTimer);
        int i = s->pendingEdit;
        s->pendingEdit = -1;
        if (Valid(hwnd, s, i) && FocusIndex(hwnd, s) == i) BeginEdit(hwnd, s, i);
        return 0;
      }
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN:
      KeyDown(hwnd, s, wParam, lParam);
      return 0;
    case WM_CHAR:
      Char(hwnd, s, wParam);
      return 0;
    case WM_MOUSEWHEEL: {
      int lines = short(HIWORD(wParam)) / WHEEL_DELTA * 3;
      if (Report(hwnd)) ScrollBy(hwnd, s, 0, -lines * RowHeight(hwnd, s));
      else if (ViewOf(hwnd) == LVS_LIST) ScrollBy(hwnd, s, -lines / 3 * CellWidth(hwnd, s), 0);
      else ScrollBy(hwnd, s, 0, -lines * RowHeight(hwnd, s));
      return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
      bool vert = msg == WM_VSCROLL;
      RECT rc = Client(hwnd);
      int line = vert ? (Report(hwnd) ? RowHeight(hwnd, s) : RowHeight(hwnd, s))
                      : (ViewOf(hwnd) == LVS_LIST ? CellWidth(hwnd, s) : 8);
      int page = vert ? std::max(line, int(rc.bottom) - HeaderHeight(hwnd, s) - line) : std::max(line, int(rc.right) - line);
      if (vert && Report(hwnd)) page = std::max(1, RowsPerPage(hwnd, s) - 0) * line;
      int delta = 0;
      SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
      ::GetScrollInfo(hwnd, vert ? SB_VERT : SB_HORZ, &si);
      switch (LOWORD(wParam)) {
        case SB_LINEUP: delta = -line; break;
        case SB_LINEDOWN: delta = line; break;
        case SB_PAGEUP: delta = -page; break;
        case SB_PAGEDOWN: delta = page; break;
        case SB_TOP: delta = -1 << 24; break;
        case SB_BOTTOM: delta = 1 << 24; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
          delta = (si.nTrackPos - si.nPos) * ((vert && Report(hwnd)) ? RowHeight(hwnd, s) : 1);
          break;
        default: return 0;
      }
      if (vert) ScrollBy(hwnd, s, 0, delta);
      else ScrollBy(hwnd, s, delta, 0);
      return 0;
    }

    // ---- LVM_ messages ----
    case LVM_GETITEMCOUNT:
      return Count(hwnd, s);
    case LVM_SETITEMCOUNT:
      if (OwnerData(hwnd)) {
        int n = std::max(0, int(wParam));
        for (auto it = s->ownerSel.begin(); it != s->ownerSel.end();) it = *it >= n ? s->ownerSel.erase(it) : std::next(it);
        if (s->ownerFocus >= n) s->ownerFocus = -1;
        if (s->mark >= n) s->mark = -1;
        s->ownerCount = n;
        if (!(lParam & LVSICF_NOSCROLL)) s->top = std::min(s->top, std::max(0, n - 1));
        Relayout(hwnd, s);
      } else {
        s->items.reserve(std::min<size_t>(wParam, 1 << 16));
      }
      return TRUE;
    case LVM_INSERTITEM:
      return Insert(hwnd, s, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_DELETEITEM:
      return DeleteOne(hwnd, s, int(wParam));
    case LVM_DELETEALLITEMS:
      DeleteAll(hwnd, s);
      return TRUE;
    case LVM_GETITEM: {
      auto* it = reinterpret_cast<LVITEM*>(lParam);
      if (!it || !Valid(hwnd, s, it->iItem)) return FALSE;
      int i = it->iItem, sub = std::max(0, it->iSubItem);
      if (sub > 0 && sub >= std::max(1, ColumnCount(s))) return FALSE;
      if ((it->mask & LVIF_TEXT) && it->pszText && it->cchTextMax > 0) {
        std::string t = TextOf(hwnd, s, i, sub);
        utf8_copy(it->pszText, size_t(it->cchTextMax), t);
      }
      if (it->mask & LVIF_IMAGE) it->iImage = ImageOf(hwnd, s, i, sub);
      if (it->mask & LVIF_PARAM) it->lParam = ParamOf(hwnd, s, i);
      if (it->mask & LVIF_STATE) it->state = StateOf(hwnd, s, i) & it->stateMask;
      if (it->mask & LVIF_INDENT) it->iIndent = OwnerData(hwnd) ? 0 : s->items[size_t(i)].indent;
      return TRUE;
    }
    case LVM_SETITEM: {
      auto* it = reinterpret_cast<const LVITEM*>(lParam);
      if (!it || !Valid(hwnd, s, it->iItem) || it->iSubItem < 0) return FALSE;
      if (OwnerData(hwnd)) {
        if (!(it->mask & LVIF_STATE)) return FALSE;
      } else {
        ApplyItem(hwnd, s, it->iItem, *it);
      }
      if ((it->mask & LVIF_STATE) && it->iSubItem == 0) SetState(hwnd, s, it->iItem, it->state, it->stateMask);
      if (it->mask & (LVIF_TEXT | LVIF_IMAGE)) {
        if (ViewOf(hwnd) == LVS_LIST) Relayout(hwnd, s);
        else InvalidateItem(hwnd, s, it->iItem);
      }
      return TRUE;
    }
    case LVM_SETITEMTEXT: {
      auto* it = reinterpret_cast<const LVITEM*>(lParam);
      if (!it || !Valid(hwnd, s, int(wParam)) || OwnerData(hwnd) || it->iSubItem < 0) return FALSE;
      LVITEM copy = *it;
      copy.mask = LVIF_TEXT;
      copy.iItem = int(wParam);
      ApplyItem(hwnd, s, copy.iItem, copy);
      if (ViewOf(hwnd) == LVS_LIST) Relayout(hwnd, s);
      else InvalidateItem(hwnd, s, copy.iItem);
      return TRUE;
    }
    case LVM_GETITEMTEXT: {
      auto* it = reinterpret_cast<LVITEM*>(lParam);
      if (!it || !it->pszText || it->cchTextMax <= 0) return 0;
      std::string t = Valid(hwnd, s, int(wParam)) ? TextOf(hwnd, s, int(wParam), std::max(0, it->iSubItem)) : "";
      return LRESULT(utf8_copy(it->pszText, size_t(it->cchTextMax), t));
    }
    case LVM_SETITEMSTATE: {
      auto* it = reinterpret_cast<const LVITEM*>(lParam);
      if (!it) return FALSE;
      if (int(wParam) == -1) {
        SetStateAll(hwnd, s, it->state, it->stateMask);
        return TRUE;
      }
      return SetState(hwnd, s, int(wParam), it->state, it->stateMask);
    }
    case LVM_GETITEMSTATE:
      return LRESULT(StateOf(hwnd, s, int(wParam)) & UINT(lParam));
    case LVM_GETNEXTITEM: {
      int n = Count(hwnd, s);
      UINT flags = LOWORD(lParam);
      int start = int(wParam);
      auto matches = [&](int i) {
        UINT st = StateOf(hwnd, s, i);
        if ((flags & LVNI_SELECTED) && !(st & LVIS_SELECTED)) return false;
        if ((flags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)) return false;
        if ((flags & LVNI_CUT) && !(st & LVIS_CUT)) return false;
        if ((flags & LVNI_DROPHILITED) && !(st & LVIS_DROPHILITED)) return false;
        return true;
      };
      if (flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT)) {
        if (!Valid(hwnd, s, start)) return -1;
        WPARAM vk = (flags & LVNI_ABOVE) ? VK_UP : (flags & LVNI_BELOW) ? VK_DOWN : (flags & LVNI_TOLEFT) ? VK_LEFT : VK_RIGHT;
        if (Report(hwnd) && (vk == VK_LEFT || vk == VK_RIGHT)) return -1;
        for (int i = start;;) {
          int next = Step(hwnd, s, i, vk);
          if (next < 0 || next == i) return -1;
          if (matches(next)) return next;
          i = next;
        }
      }
      if ((flags & LVNI_FOCUSED) && !(flags & ~UINT(LVNI_FOCUSED))) {
        int f = FocusIndex(hwnd, s);
        return f > start ? f : -1;
      }
      for (int i = std::max(0, start + 1); i < n; ++i)
        if (matches(i)) return i;
      return -1;
    }
    case LVM_GETSELECTEDCOUNT:
      return SelectedCount(hwnd, s);
    case LVM_GETSELECTIONMARK:
      return s->mark;
    case LVM_SETSELECTIONMARK: {
      int old = s->mark;
      s->mark = Valid(hwnd, s, int(lParam)) ? int(lParam) : -1;
      return old;
    }
    case LVM_FINDITEM: {
      auto* fi = reinterpret_cast<const LVFINDINFO*>(lParam);
      int n = Count(hwnd, s);
      if (!fi || n == 0) return -1;
      if (OwnerData(hwnd)) {
        NMLVFINDITEM nm{};
        nm.iStart = int(wParam) + 1;
        nm.lvfi = *fi;
        return Notify(hwnd, LVN_ODFINDITEM, &nm.hdr);
      }
      int start = int(wParam) + 1;
      int span = (fi->flags & LVFI_WRAP) ? n : n - std::max(0, start);
      for (int k = 0; k < span; ++k) {
        int i = (std::max(0, start) + k) % n;
        if (fi->flags & LVFI_PARAM) {
          if (s->items[size_t(i)].param == fi->lParam) return i;
          continue;
        }
        if (!(fi->flags & (LVFI_STRING | LVFI_PARTIAL)) || !fi->psz) continue;
        std::string text = TextOf(hwnd, s, i, 0);
        if ((fi->flags & LVFI_PARTIAL) ? StartsWithNoCase(text, fi->psz) : CompareNoCase(text, fi->psz) == 0) return i;
      }
      return -1;
    }
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r || !Valid(hwnd, s, int(wParam))) return FALSE;
      ItemBoxes p = BoxesOf(hwnd, s, int(wParam));
      switch (r->left) {
        case LVIR_BOUNDS: *r = p.bounds; break;
        case LVIR_ICON: *r = p.icon; break;
        case LVIR_LABEL: *r = p.label; break;
        case LVIR_SELECTBOUNDS: *r = p.select; break;
        default: return FALSE;
      }
      return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r || !Valid(hwnd, s, int(wParam)) || !Report(hwnd)) return FALSE;
      int sub = r->top, code = r->left;
      if (sub < 0 || sub >= std::max(1, ColumnCount(s))) return FALSE;
      if (code != LVIR_BOUNDS && code != LVIR_ICON && code != LVIR_LABEL) return FALSE;
      *r = SubItemRect(hwnd, s, int(wParam), sub, code);
      return TRUE;
    }
    case LVM_GETITEMPOSITION: {
      auto* pt = reinterpret_cast<POINT*>(lParam);
      if (!pt || !Valid(hwnd, s, int(wParam))) return FALSE;
      ItemBoxes p = BoxesOf(hwnd, s, int(wParam));
      *pt = POINT{ViewOf(hwnd) == LVS_REPORT ? p.state.left : p.bounds.left, p.bounds.top};
      return TRUE;
    }
    case LVM_GETITEMSPACING: {
      if (wParam) return MAKELONG(CellWidth(hwnd, s), RowHeight(hwnd, s));
      SIZE cell = IconCell(hwnd, s);
      return MAKELONG(cell.cx, cell.cy);
    }
    case LVM_GETVIEWRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return FALSE;
      DWORD view = ViewOf(hwnd);
      if (view == LVS_REPORT || view == LVS_LIST) return FALSE;
      *r = RECT{0, 0, 0, 0};
      for (int i = 0; i < Count(hwnd, s); ++i) {
        ItemBoxes p = BoxesOf(hwnd, s, i);
        ::UnionRect(r, r, &p.bounds);
      }
      return TRUE;
    }
    case LVM_GETORIGIN: {
      auto* pt = reinterpret_cast<POINT*>(lParam);
      if (!pt) return FALSE;
      DWORD view = ViewOf(hwnd);
      if (view == LVS_REPORT || view == LVS_LIST) return FALSE;
      *pt = POINT{0, s->scrollY};
      return TRUE;
    }
    case LVM_GETSTRINGWIDTH: {
      auto* text = reinterpret_cast<LPCSTR>(lParam);
      return text ? TextWidth(FontOf(s), text) : 0;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* hti = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!hti) return -1;
      int sub = -1;
      hti->iItem = HitTest(hwnd, s, hti->pt, &hti->flags, msg == LVM_SUBITEMHITTEST ? &sub : nullptr);
      if (msg == LVM_SUBITEMHITTEST) {
        hti->iSubItem = sub;
        if (sub < 0) hti->iItem = -1;
      }
      return hti->iItem;
    }
    case LVM_ENSUREVISIBLE:
      if (!Valid(hwnd, s, int(wParam))) return FALSE;
      EnsureVisible(hwnd, s, int(wParam), lParam != 0);
      return TRUE;
    case LVM_ISITEMVISIBLE:
      return IsVisible(hwnd, s, int(wParam), true);
    case LVM_SCROLL:
      ScrollBy(hwnd, s, int(wParam), int(lParam));
      return TRUE;
    case LVM_GETTOPINDEX:
      switch (ViewOf(hwnd)) {
        case LVS_REPORT: return s->top;
        case LVS_LIST: return (s->scrollX / std::max(1, CellWidth(hwnd, s))) * PerColumn(hwnd, s);
      }
      return 0;
    case LVM_GETCOUNTPERPAGE:
      switch (ViewOf(hwnd)) {
        case LVS_REPORT: return RowsPerPage(hwnd, s);
        case LVS_LIST: {
          RECT rc = Client(hwnd);
          return PerColumn(hwnd, s) * std::max(1, int(rc.right) / std::max(1, CellWidth(hwnd, s)));
        }
      }
      return Count(hwnd, s);
    case LVM_REDRAWITEMS:
      for (int i = int(wParam); i <= int(lParam); ++i) InvalidateItem(hwnd, s, i);
      return TRUE;
    case LVM_UPDATE:
      if (ViewOf(hwnd) == LVS_LIST || ViewOf(hwnd) == LVS_SMALLICON) Relayout(hwnd, s);
      else InvalidateItem(hwnd, s, int(wParam));
      return TRUE;
    case LVM_ARRANGE:
      // Icon views are always laid out in a grid.
      if (ViewOf(hwnd) != LVS_ICON && ViewOf(hwnd) != LVS_SMALLICON) return FALSE;
      Relayout(hwnd, s);
      return TRUE;
    case LVM_SORTITEMS:
    case LVM_SORTITEMSEX: {
      auto cmp = reinterpret_cast<PFNLVCOMPARE>(lParam);
      if (!cmp || OwnerData(hwnd)) return FALSE;
      if (s->edit) EndEdit(hwnd, s, false);
      std::vector<int> order(s->items.size());
      std::iota(order.begin(), order.end(), 0);
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (msg == LVM_SORTITEMSEX) return cmp(a, b, LPARAM(wParam)) < 0;
        return cmp(s->items[size_t(a)].param, s->items[size_t(b)].param, LPARAM(wParam)) < 0;
      });
      std::vector<Item> sorted;
      sorted.reserve(order.size());
      int mark = -1;
      for (int k = 0; k < int(order.size()); ++k) {
        sorted.push_back(std::move(s->items[size_t(order[size_t(k)])]));
        if (order[size_t(k)] == s->mark) mark = k;
      }
      s->items = std::move(sorted);
      s->mark = mark;
      Relayout(hwnd, s);
      return TRUE;
    }
    case LVM_INSERTCOLUMN: {
      auto* c = reinterpret_cast<const LVCOLUMN*>(lParam);
      if (!c) return -1;
      int col = std::clamp(int(wParam), 0, ColumnCount(s));
      Column column;
      if (c->mask & LVCF_FMT) column.fmt = col == 0 ? LVCFMT_LEFT : (c->fmt & LVCFMT_JUSTIFYMASK);
      if (c->mask & LVCF_TEXT) column.text = c->pszText && c->pszText != LPSTR_TEXTCALLBACK ? c->pszText : "";
      column.subItem = (c->mask & LVCF_SUBITEM) ? c->iSubItem : col;
      if (c->mask & LVCF_IMAGE) column.image = c->iImage;
      s->columns.insert(s->columns.begin() + col, column);
      // Sub-items are addressed by column index: later ones move up.
      if (col > 0)
        for (auto& it : s->items)
          if (int(it.cells.size()) > col) it.cells.insert(it.cells.begin() + col, Cell{});
      LVCOLUMN copy = *c;
      copy.mask |= LVCF_FMT;
      copy.fmt = column.fmt;
      if (!(c->mask & LVCF_WIDTH)) copy.cx = 0;
      copy.mask |= LVCF_WIDTH;
      if (copy.cx == LVSCW_AUTOSIZE || copy.cx == LVSCW_AUTOSIZE_USEHEADER) copy.cx = 0;
      SetHeaderItem(s, col, &copy, true);
      if (c->mask & LVCF_WIDTH && (c->cx == LVSCW_AUTOSIZE || c->cx == LVSCW_AUTOSIZE_USEHEADER))
        ::SendMessage(hwnd, LVM_SETCOLUMNWIDTH, WPARAM(col), MAKELPARAM(c->cx, 0));
      Relayout(hwnd, s);
      return col;
    }
    case LVM_DELETECOLUMN: {
      int col = int(wParam);
      if (col < 0 || col >= ColumnCount(s)) return FALSE;
      s->columns.erase(s->columns.begin() + col);
      if (col > 0)
        for (auto& it : s->items)
          if (int(it.cells.size()) > col) it.cells.erase(it.cells.begin() + col);
      if (s->header) ::SendMessage(s->header, HDM_DELETEITEM, WPARAM(col), 0);
      Relayout(hwnd, s);
      return TRUE;
    }
    case LVM_GETCOLUMN: {
      auto* c = reinterpret_cast<LVCOLUMN*>(lParam);
      int col = int(wParam);
      if (!c || col < 0 || col >= ColumnCount(s)) return FALSE;
      const Column& column = s->columns[size_t(col)];
      if (c->mask & LVCF_FMT) c->fmt = column.fmt;
      if (c->mask & LVCF_WIDTH) c->cx = ColumnWidth(s, col);
      if (c->mask & LVCF_SUBITEM) c->iSubItem = column.subItem;
      if (c->mask & LVCF_IMAGE) c->iImage = column.image;
      if (c->mask & LVCF_ORDER) {
        std::vector<int> order = ColumnOrder(s);
        c->iOrder = int(std::find(order.begin(), order.end(), col) - order.begin());
      }
      if ((c->mask & LVCF_TEXT) && c->pszText && c->cchTextMax > 0) {
        utf8_copy(c->pszText, size_t(c->cchTextMax), column.text);
      }
      return TRUE;
    }
    case LVM_SETCOLUMN: {
      auto* c = reinterpret_cast<const LVCOLUMN*>(lParam);
      int col = int(wParam);
      if (!c || col < 0 || col >= ColumnCount(s)) return FALSE;
      Column& column = s->columns[size_t(col)];
      if (c->mask & LVCF_FMT) column.fmt = col == 0 ? LVCFMT_LEFT : (c->fmt & LVCFMT_JUSTIFYMASK);
      if (c->mask & LVCF_TEXT) column.text = c->pszText && c->pszText != LPSTR_TEXTCALLBACK ? c->pszText : "";
      if (c->mask & LVCF_SUBITEM) column.subItem = c->iSubItem;
      if (c->mask & LVCF_IMAGE) column.image = c->iImage;
      SetHeaderItem(s, col, c, false);
      Relayout(hwnd, s);
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
      if (ViewOf(hwnd) == LVS_LIST) return CellWidth(hwnd, s);
      if (!Report(hwnd)) return 0;
      return ColumnWidth(s, int(wParam));
    case LVM_SETCOLUMNWIDTH: {
      int col = int(wParam);
      int cx = int(short(LOWORD(lParam)));
      if (ViewOf(hwnd) == LVS_LIST) {
        if (col != 0 || cx < 0) return FALSE;
        s->listColumnWidth = cx;
        Relayout(hwnd, s);
        return TRUE;
      }
      if (col < 0 || col >= ColumnCount(s)) return FALSE;
      if (cx == LVSCW_AUTOSIZE) cx = AutoWidth(hwnd, s, col, false);
      else if (cx == LVSCW_AUTOSIZE_USEHEADER) cx = AutoWidth(hwnd, s, col, true);
      HDITEM hdi{};
      hdi.mask = HDI_WIDTH;
      hdi.cxy = std::max(0, cx);
      if (s->header) ::SendMessage(s->header, HDM_SETITEM, WPARAM(col), reinterpret_cast<LPARAM>(&hdi));
      Relayout(hwnd, s);
      return TRUE;
    }
    case LVM_GETCOLUMNORDERARRAY: {
      int* out = reinterpret_cast<int*>(lParam);
      if (!out || int(wParam) != ColumnCount(s)) return FALSE;
      std::vector<int> order = ColumnOrder(s);
      std::copy(order.begin(), order.end(), out);
      return TRUE;
    }
    case LVM_SETCOLUMNORDERARRAY: {
      BOOL ok = s->header ? BOOL(::SendMessage(s->header, HDM_SETORDERARRAY, wParam, lParam)) : FALSE;
      Relayout(hwnd, s);
      return ok;
    }
    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(s->header);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD old = s->exStyle;
      DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFF;
      ApplyExStyle(hwnd, s, (old & ~mask) | (DWORD(lParam) & mask));
      return LRESULT(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return LRESULT(s->exStyle);
    case LVM_GETVIEW:
      return LRESULT(ViewOf(hwnd));
    case LVM_SETVIEW: {
      if (wParam > LV_VIEW_LIST) return -1;
      ::SetWindowLong(hwnd, GWL_STYLE, LONG((StyleOf(hwnd) & ~DWORD(LVS_TYPEMASK)) | DWORD(wParam)));
      return 1;
    }
    case LVM_GETCALLBACKMASK:
      return LRESULT(s->callbackMask);
    case LVM_SETCALLBACKMASK:
      s->callbackMask = UINT(wParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == LVSIL_NORMAL ? s->normal : wParam == LVSIL_SMALL ? s->small : wParam == LVSIL_STATE ? s->stateImages : nullptr);
    case LVM_SETIMAGELIST: {
      HIMAGELIST* slot = wParam == LVSIL_NORMAL ? &s->normal : wParam == LVSIL_SMALL ? &s->small : wParam == LVSIL_STATE ? &s->stateImages : nullptr;
      if (!slot) return 0;
      HIMAGELIST old = *slot;
      *slot = reinterpret_cast<HIMAGELIST>(lParam);
      Relayout(hwnd, s);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETBKCOLOR:
      return LRESULT(s->bk == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOW) : s->bk);
    case LVM_SETBKCOLOR:
    case CCM_SETBKCOLOR:
      s->bk = COLORREF(lParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETTEXTCOLOR:
      return LRESULT(TextColor(s));
    case LVM_SETTEXTCOLOR:
      s->text = COLORREF(lParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETTEXTBKCOLOR:
      return LRESULT(s->textBk == CLR_DEFAULT ? BkColor(s) : s->textBk);
    case LVM_SETTEXTBKCOLOR:
      s->textBk = COLORREF(lParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_EDITLABEL:
      if (int(wParam) < 0) {
        if (s->edit) EndEdit(hwnd, s, false);
        return 0;
      }
      BeginEdit(hwnd, s, int(wParam));
      return reinterpret_cast<LRESULT>(s->edit);
    case LVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(s->edit);
    case LVM_CANCELEDITLABEL:
      if (s->edit) EndEdit(hwnd, s, false);
      return 0;
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterListViewClass() { RegisterControlClass(WC_LISTVIEW, ListViewProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW); }

}  // namespace ko::ctl

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::CreateEx(dwExStyle, WC_LISTVIEW, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

CImageList* CListCtrl::GetImageList(int nImageList) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, WPARAM(nImageList))));
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(
      LVM_SETIMAGELIST, WPARAM(nImageListType), reinterpret_cast<LPARAM>(pImageList ? pImageList->GetSafeHandle() : nullptr))));
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam) {
  LVITEM it{};
  it.mask = nMask;
  it.iItem = nItem;
  it.iSubItem = nSubItem;
  it.pszText = const_cast<LPSTR>(lpszItem);
  it.iImage = nImage;
  it.state = nState;
  it.stateMask = nStateMask;
  it.lParam = lParam;
  return SetItem(&it);
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam, int nIndent) {
  LVITEM it{};
  it.mask = nMask;
  it.iItem = nItem;
  it.iSubItem = nSubItem;
  it.pszText = const_cast<LPSTR>(lpszItem);
  it.iImage = nImage;
  it.state = nState;
  it.stateMask = nStateMask;
  it.lParam = lParam;
  it.iIndent = nIndent;
  return SetItem(&it);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam) {
  LVITEM it{};
  it.mask = nMask;
  it.iItem = nItem;
  it.pszText = const_cast<LPSTR>(lpszItem);
  it.state = nState;
  it.stateMask = nStateMask;
  it.iImage = nImage;
  it.lParam = lParam;
  return InsertItem(&it);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  std::string buf(1024, '\0');
  LVITEM it{};
  it.iSubItem = nSubItem;
  it.pszText = buf.data();
  it.cchTextMax = int(buf.size());
  int n = int(SendMessage(LVM_GETITEMTEXT, WPARAM(nItem), reinterpret_cast<LPARAM>(&it)));
  buf.resize(size_t(std::max(0, n)));
  return CString(buf);
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
  LVITEM it{};
  it.iSubItem = nSubItem;
  it.pszText = lpszText;
  it.cchTextMax = nLen;
  return int(SendMessage(LVM_GETITEMTEXT, WPARAM(nItem), reinterpret_cast<LPARAM>(&it)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
  LVITEM it{};
  it.iSubItem = nSubItem;
  it.pszText = const_cast<LPSTR>(lpszText);
  return BOOL(SendMessage(LVM_SETITEMTEXT, WPARAM(nItem), reinterpret_cast<LPARAM>(&it)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEM it{};
  it.mask = LVIF_PARAM;
  it.iItem = nItem;
  GetItem(&it);
  return DWORD_PTR(it.lParam);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEM it{};
  it.state = nState;
  it.stateMask = nMask;
  return SetItemState(nItem, &it);
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  return reinterpret_cast<POSITION>(INT_PTR(1 + GetNextItem(-1, LVNI_SELECTED)));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  int i = int(reinterpret_cast<INT_PTR>(pos)) - 1;
  pos = reinterpret_cast<POSITION>(INT_PTR(1 + GetNextItem(i, LVNI_SELECTED)));
  return i;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
  lpRect->left = LONG(nCode);
  return BOOL(SendMessage(LVM_GETITEMRECT, WPARAM(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
  RECT r{nArea, iSubItem, 0, 0};
  BOOL ok = BOOL(SendMessage(LVM_GETSUBITEMRECT, WPARAM(iItem), reinterpret_cast<LPARAM>(&r)));
  if (ok) ref = r;
  return ok;
}

BOOL CListCtrl::GetItemSpacing(BOOL fSmall, int* pnHorzSpacing, int* pnVertSpacing) const {
  DWORD v = DWORD(SendMessage(LVM_GETITEMSPACING, WPARAM(fSmall)));
  if (pnHorzSpacing) *pnHorzSpacing = LOWORD(v);
  if (pnVertSpacing) *pnVertSpacing = HIWORD(v);
  return TRUE;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  LVHITTESTINFO hti{};
  hti.pt = pt;
  int i = HitTest(&hti);
  if (pFlags) *pFlags = hti.flags;
  return i;
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMN c{};
  c.mask = LVCF_TEXT | LVCF_FMT;
  c.pszText = const_cast<LPSTR>(lpszColumnHeading);
  c.fmt = nFormat;
  if (nWidth != -1) {
    c.mask |= LVCF_WIDTH;
    c.cx = nWidth;
  }
  if (nSubItem != -1) {
    c.mask |= LVCF_SUBITEM;
    c.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &c);
}

BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) const {
  if (iCount == -1) {
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!header) return FALSE;
    iCount = header->GetItemCount();
  }
  return BOOL(SendMessage(LVM_GETCOLUMNORDERARRAY, WPARAM(iCount), reinterpret_cast<LPARAM>(piArray)));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  HWND h = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
  return h ? static_cast<CHeaderCtrl*>(CWnd::FromHandle(h)) : nullptr;
}

CEdit* CListCtrl::EditLabel(int nItem) {
  return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_EDITLABEL, WPARAM(nItem)))));
}

CEdit* CListCtrl::GetEditControl() const {
  return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL))));
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  // Classes that make the list owner-drawn draw it; this draws the row's texts.
  bool sel = (lpDIS->itemState & ODS_SELECTED) != 0;
  ko::ctl::FillSolid(lpDIS->hDC, lpDIS->rcItem, ::GetSysColor(sel ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  CHeaderCtrl* header = GetHeaderCtrl();
  int columns = header ? header->GetItemCount() : 1;
  for (int c = 0; c < std::max(1, columns); ++c) {
    RECT r = lpDIS->rcItem;
    if (header && columns > 0) {
      RECT hr;
      header->GetItemRect(c, &hr);
      r.left = lpDIS->rcItem.left + hr.left;
      r.right = lpDIS->rcItem.left + hr.right;
    }
    r.left += 2;
    ko::ctl::DrawTextIn(lpDIS->hDC, font, GetItemText(int(lpDIS->itemID), c).str(), r,
                        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS,
                        ::GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  }
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
