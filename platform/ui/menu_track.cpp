// Popup menu windows ("#32768"), menu tracking (TrackPopupMenu and the menu
// bar) and the menu bar drawn in the non-client area.
//
// Tracking is a modal loop like the system's: the first popup (or the
// window of the menu bar) holds the mouse capture, mouse and keyboard
// messages are taken out of the queue by the loop, everything else is
// dispatched as usual (timers and posted messages keep running).
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "ui/ctl_internal.h"
#include "ui/gdi.h"
#include "ui/menu_internal.h"
#include "ui/modal.h"

namespace ko::menu {
namespace {

constexpr int kBorder = 3;
constexpr int kCheckColumn = 18;
constexpr int kArrowColumn = 16;
constexpr int kSeparatorHeight = 8;
constexpr int kBarPadding = 7;

struct Level {
  HMENU menu = nullptr;
  HWND wnd = nullptr;
  int sel = -1;
};

struct Tracker {
  HWND owner = nullptr;
  UINT flags = 0;
  bool bar = false;
  HMENU barMenu = nullptr;
  HWND barWnd = nullptr;
  int barSel = -1;
  std::vector<Level> levels;
  bool done = false;
  bool chosen = false;
  UINT result = 0;
  HWND capture = nullptr;
  // Where the mouse last was: a move message at the same place (a window
  // appearing under a resting cursor) selects nothing.
  POINT lastMouse{INT_MIN, INT_MIN};
};

thread_local Tracker* t_tracker = nullptr;

std::vector<Item> Items(HMENU menu) {
  Guard g(Lock());
  Menu* m = Find(menu);
  return m ? m->items : std::vector<Item>();
}

void SetRects(HMENU menu, const std::vector<RECT>& rects) {
  Guard g(Lock());
  Menu* m = Find(menu);
  if (!m) return;
  for (size_t i = 0; i < m->items.size() && i < rects.size(); ++i) m->items[i].rect = rects[i];
}

std::string Label(const std::string& text) {
  size_t tab = text.find('\t');
  return tab == std::string::npos ? text : text.substr(0, tab);
}

std::string Accel(const std::string& text) {
  size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

int TextWidth(HDC dc, const std::string& s, UINT format = DT_SINGLELINE) {
  if (s.empty()) return 0;
  RECT r{0, 0, 0, 0};
  ::DrawText(dc, s.c_str(), int(s.size()), &r, format | DT_CALCRECT);
  return r.right - r.left;
}

SIZE BitmapSize(HBITMAP bmp) {
  BITMAP bm{};
  if (bmp) ::GetObject(bmp, sizeof(bm), &bm);
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// Lays a popup out; returns the client size.
SIZE LayoutPopup(HMENU menu, HWND owner) {
  std::vector<Item> items = Items(menu);
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, MenuFont());
  TEXTMETRIC tm{};
  ::GetTextMetrics(dc, &tm);
  int itemHeight = std::max<int>(tm.tmHeight + 6, ::GetSystemMetrics(SM_CYMENUCHECK) + 4);
  int labelWidth = 0, accelWidth = 0;
  std::vector<int> heights(items.size()), widths(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (it.Separator()) {
      heights[i] = kSeparatorHeight;
      continue;
    }
    if (it.type & MFT_OWNERDRAW) {
      MEASUREITEMSTRUCT mis{};
      mis.CtlType = ODT_MENU;
      mis.itemID = it.id;
      mis.itemData = it.data;
      mis.itemHeight = UINT(itemHeight);
      if (owner) ::SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
      heights[i] = int(mis.itemHeight);
      widths[i] = int(mis.itemWidth);
      labelWidth = std::max(labelWidth, widths[i]);
      continue;
    }
    if (it.type & MFT_BITMAP) {
      SIZE sz = BitmapSize(it.bmpItem);
      heights[i] = std::max<int>(itemHeight, sz.cy + 2);
      labelWidth = std::max<int>(labelWidth, sz.cx);
      continue;
    }
    heights[i] = itemHeight;
    HGDIOBJ f = nullptr;
    if (it.state & MFS_DEFAULT) {
      LOGFONT lf{};
      ::GetObject(MenuFont(), sizeof(lf), &lf);
      lf.lfWeight = FW_BOLD;
      f = ::SelectObject(dc, ::CreateFontIndirect(&lf));
    }
    labelWidth = std::max(labelWidth, TextWidth(dc, Label(it.text)));
    accelWidth = std::max(accelWidth, TextWidth(dc, Accel(it.text)));
    if (f) ::DeleteObject(::SelectObject(dc, f));
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  int width = kCheckColumn + labelWidth + (accelWidth ? 16 + accelWidth : 0) + kArrowColumn;
  std::vector<RECT> rects(items.size());
  int y = kBorder;
  for (size_t i = 0; i < items.size(); ++i) {
    rects[i] = RECT{kBorder, y, kBorder + width, y + heights[i]};
    y += heights[i];
  }
  SetRects(menu, rects);
  return SIZE{width + 2 * kBorder, y + kBorder};
}

void DrawCheck(HDC dc, const RECT& r, bool radio, COLORREF c) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  HPEN pen = ::CreatePen(PS_SOLID, 1, c);
  HBRUSH brush = ::CreateSolidBrush(c);
  HGDIOBJ op = ::SelectObject(dc, pen), ob = ::SelectObject(dc, brush);
  if (radio) {
    ::Ellipse(dc, cx - 3, cy - 3, cx + 4, cy + 4);
  } else {
    for (int k = 0; k < 2; ++k) {
      ::MoveToEx(dc, cx - 4, cy - 1 + k, nullptr);
      ::LineTo(dc, cx - 1, cy + 2 + k);
      ::LineTo(dc, cx + 4, cy - 3 + k);
    }
  }
  ::SelectObject(dc, op);
  ::SelectObject(dc, ob);
  ::DeleteObject(pen);
  ::DeleteObject(brush);
}

void DrawItem(HDC dc, HWND owner, HMENU menu, const Item& it, bool selected) {
  RECT r = it.rect;
  if (it.Separator()) {
    RECT line{r.left + 2, (r.top + r.bottom) / 2 - 1, r.right - 2, (r.top + r.bottom) / 2 + 1};
    ::DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  if (it.type & MFT_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = it.id;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (selected ? ODS_SELECTED : 0) | ((it.state & MF_CHECKED) ? ODS_CHECKED : 0) |
                    ((it.state & MF_GRAYED) ? ODS_GRAYED : 0) | ((it.state & MF_DISABLED) ? ODS_DISABLED : 0);
    dis.hwndItem = reinterpret_cast<HWND>(menu);
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = it.data;
    if (owner) ::SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  COLORREF fg = ::GetSysColor(it.Disabled() ? COLOR_GRAYTEXT : (selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  ko::ctl::FillSolid(dc, r, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (it.state & MF_CHECKED) {
    HBITMAP bmp = it.bmpChecked;
    RECT check{r.left, r.top, r.left + kCheckColumn, r.bottom};
    if (bmp) {
      SIZE sz = BitmapSize(bmp);
      HDC mem = ::CreateCompatibleDC(dc);
      HGDIOBJ o = ::SelectObject(mem, bmp);
      ::BitBlt(dc, check.left + (kCheckColumn - sz.cx) / 2, check.top + (r.bottom - r.top - sz.cy) / 2, sz.cx, sz.cy, mem, 0,
               0, SRCCOPY);
      ::SelectObject(mem, o);
      ::DeleteDC(mem);
    } else {
      DrawCheck(dc, check, (it.type & MFT_RADIOCHECK) != 0, fg);
    }
  }
  if (it.type & MFT_BITMAP) {
    SIZE sz = BitmapSize(it.bmpItem);
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ o = ::SelectObject(mem, it.bmpItem);
    ::BitBlt(dc, r.left + kCheckColumn, r.top + (r.bottom - r.top - sz.cy) / 2, sz.cx, sz.cy, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, o);
    ::DeleteDC(mem);
  } else {
    HFONT font = MenuFont();
    HFONT bold = nullptr;
    if (it.state & MFS_DEFAULT) {
      LOGFONT lf{};
      ::GetObject(MenuFont(), sizeof(lf), &lf);
      lf.lfWeight = FW_BOLD;
      bold = ::CreateFontIndirect(&lf);
      font = bold;
    }
    RECT tr{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
    ko::ctl::DrawTextIn(dc, font, Label(it.text), tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT, fg);
    std::string accel = Accel(it.text);
    if (!accel.empty()) ko::ctl::DrawTextIn(dc, font, accel, tr, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX, fg);
    if (bold) ::DeleteObject(bold);
  }
  if (it.sub) {
    RECT ar{r.right - kArrowColumn, r.top, r.right, r.bottom};
    ko::ctl::DrawArrow(dc, ar, 3, it.Disabled());
  }
}

Level* LevelOf(HWND wnd) {
  if (!t_tracker) return nullptr;
  for (Level& l : t_tracker->levels)
    if (l.wnd == wnd) return &l;
  return nullptr;
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd, &ps);
      RECT rc;
      ::GetClientRect(hwnd, &rc);
      ko::ctl::FillSolid(dc, rc, ::GetSysColor(COLOR_MENU));
      RECT edge = rc;
      ::DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
      if (Level* l = LevelOf(hwnd)) {
        std::vector<Item> items = Items(l->menu);
        for (size_t i = 0; i < items.size(); ++i) DrawItem(dc, t_tracker->owner, l->menu, items[i], int(i) == l->sel);
      }
      ::EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

void RedrawBar(Tracker& t) {
  if (t.bar && t.barWnd && ::IsWindow(t.barWnd)) {
    RECT bar = BarRectScreen(t.barWnd);
    RECT wr;
    ::GetWindowRect(t.barWnd, &wr);
    ::OffsetRect(&bar, -wr.left, -wr.top);
    HDC dc = ::GetWindowDC(t.barWnd);
    if (dc) {
      PaintMenuBarNonClient_(t.barWnd, dc, bar);
      ::ReleaseDC(t.barWnd, dc);
    }
  }
}

}  // namespace

// ---- Menu bar geometry ----

RECT BarRectScreen(HWND hwnd) {
  RECT wr;
  ::GetWindowRect(hwnd, &wr);
  POINT origin{0, 0};
  ::ClientToScreen(hwnd, &origin);
  DWORD ex = DWORD(::GetWindowLong(hwnd, GWL_EXSTYLE));
  int edge = (ex & WS_EX_CLIENTEDGE) ? ::GetSystemMetrics(SM_CXEDGE) : (ex & WS_EX_STATICEDGE) ? 1 : 0;
  int frame = origin.x - wr.left - edge;
  int bottom = origin.y - edge;
  return RECT{wr.left + frame, bottom - ::GetSystemMetrics(SM_CYMENU), wr.right - frame, bottom};
}

int BarItemAt(HWND hwnd, HMENU menu, POINT screen) {
  RECT bar = BarRectScreen(hwnd);
  LayoutBar(menu, bar.right - bar.left);
  std::vector<Item> items = Items(menu);
  POINT p{screen.x - bar.left, screen.y - bar.top};
  for (size_t i = 0; i < items.size(); ++i)
    if (::PtInRect(&items[i].rect, p)) return int(i);
  return -1;
}

int LayoutBar(HMENU menu, int width) {
  std::vector<Item> items = Items(menu);
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, MenuFont());
  int h = ::GetSystemMetrics(SM_CYMENU);
  std::vector<RECT> rects(items.size());
  int x = 0;
  size_t rightFrom = items.size();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].type & MFT_RIGHTJUSTIFY) {
      rightFrom = i;
      break;
    }
  std::vector<int> widths(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (it.Separator()) widths[i] = 0;
    else if (it.type & MFT_BITMAP) widths[i] = BitmapSize(it.bmpItem).cx + 2 * kBarPadding;
    else widths[i] = TextWidth(dc, Label(it.text)) + 2 * kBarPadding;
  }
  for (size_t i = 0; i < rightFrom; ++i) {
    rects[i] = RECT{x, 0, x + widths[i], h};
    x += widths[i];
  }
  int right = width;
  for (size_t i = items.size(); i-- > rightFrom;) {
    rects[i] = RECT{right - widths[i], 0, right, h};
    right -= widths[i];
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  SetRects(menu, rects);
  return h;
}

void PaintMenuBarNonClient_(HWND hwnd, HDC dc, const RECT& bar) {
  HMENU menu = ::GetMenu(hwnd);
  ko::ctl::FillSolid(dc, bar, ::GetSysColor(COLOR_MENUBAR));
  if (!menu) return;
  LayoutBar(menu, bar.right - bar.left);
  std::vector<Item> items = Items(menu);
  int sel = (t_tracker && t_tracker->bar && t_tracker->barWnd == hwnd) ? t_tracker->barSel : -1;
  bool active = ::GetActiveWindow() == hwnd || ::GetForegroundWindow() == hwnd;
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (it.Separator()) continue;
    RECT r = it.rect;
    ::OffsetRect(&r, bar.left, bar.top);
    bool hi = int(i) == sel || (it.state & MF_HILITE);
    COLORREF fg = ::GetSysColor(it.Disabled() || !active ? COLOR_GRAYTEXT : (hi ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    if (it.Disabled() && active) fg = ::GetSysColor(COLOR_GRAYTEXT);
    else if (!active && !it.Disabled()) fg = ::GetSysColor(hi ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    if (hi) ko::ctl::FillSolid(dc, r, ::GetSysColor(COLOR_HIGHLIGHT));
    if (it.type & MFT_BITMAP) {
      SIZE sz = BitmapSize(it.bmpItem);
      HDC mem = ::CreateCompatibleDC(dc);
      HGDIOBJ o = ::SelectObject(mem, it.bmpItem);
      ::BitBlt(dc, r.left + kBarPadding, r.top + (r.bottom - r.top - sz.cy) / 2, sz.cx, sz.cy, mem, 0, 0, SRCCOPY);
      ::SelectObject(mem, o);
      ::DeleteDC(mem);
    } else {
      ko::ctl::DrawTextIn(dc, MenuFont(), Label(it.text), r, DT_SINGLELINE | DT_VCENTER | DT_CENTER, fg);
    }
  }
}

namespace {

UINT SelectFlags(const Item& it, bool mouse) {
  UINT f = (it.type | it.state) & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR);
  f |= MF_HILITE;
  if (it.sub) f |= MF_POPUP;
  if (mouse) f |= MF_MOUSESELECT;
  return f;
}

void NotifySelect(Tracker& t, HMENU menu, int index, bool mouse) {
  if (t.flags & TPM_NONOTIFY) return;
  std::vector<Item> items = Items(menu);
  if (index < 0 || size_t(index) >= items.size()) return;
  const Item& it = items[size_t(index)];
  UINT id = it.sub ? UINT(index) : it.id;
  ::SendMessage(t.owner, WM_MENUSELECT, MAKEWPARAM(id, SelectFlags(it, mouse)), reinterpret_cast<LPARAM>(menu));
}

void CloseLevelsFrom(Tracker& t, size_t from) {
  while (t.levels.size() > from) {
    Level l = t.levels.back();
    t.levels.pop_back();
    if (l.wnd) ::DestroyWindow(l.wnd);
    if (!(t.flags & TPM_NONOTIFY))
      ::SendMessage(t.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(l.menu), MAKELPARAM(0, 0));
  }
  if (t.capture && !::IsWindow(t.capture)) t.capture = nullptr;
}

void InitPopup(Tracker& t, HMENU menu, int index) {
  if (!(t.flags & TPM_NONOTIFY))
    ::SendMessage(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(index, FALSE));
}

// Shows a popup at a screen position: x, y with the TPM_ alignment, kept
// on the screen and out of `exclude`.
void ShowLevel(Tracker& t, HMENU menu, int x, int y, UINT align, const RECT* exclude) {
  SIZE sz = LayoutPopup(menu, t.owner);
  if (align & TPM_CENTERALIGN) x -= sz.cx / 2;
  else if (align & TPM_RIGHTALIGN) x -= sz.cx;
  if (align & TPM_VCENTERALIGN) y -= sz.cy / 2;
  else if (align & TPM_BOTTOMALIGN) y -= sz.cy;
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  POINT p{x, y};
  ::GetMonitorInfo(::MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &mi);
  RECT work = mi.rcMonitor;
  if (x + sz.cx > work.right) x = exclude ? exclude->left - sz.cx : work.right - sz.cx;
  if (y + sz.cy > work.bottom) y = exclude && !t.levels.empty() ? exclude->bottom - sz.cy : work.bottom - sz.cy;
  x = std::max<int>(x, work.left);
  y = std::max<int>(y, work.top);
  HWND wnd = ::CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "#32768", "", WS_POPUP, x, y, sz.cx, sz.cy, t.owner,
                              nullptr, nullptr, nullptr);
  t.levels.push_back(Level{menu, wnd, -1});
  if (wnd) ::SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  if (!t.capture) {
    t.capture = wnd;
    ::SetCapture(wnd);
  }
}

void Invalidate(const Level& l) {
  if (l.wnd) ::InvalidateRect(l.wnd, nullptr, FALSE);
}

void OpenSub(Tracker& t, size_t level, bool selectFirst);

void SelectItem(Tracker& t, size_t level, int index, bool mouse) {
  if (level >= t.levels.size()) return;
  Level& l = t.levels[level];
  if (l.sel == index && t.levels.size() == level + 1) return;
  if (l.sel != index) {
    l.sel = index;
    Invalidate(l);
    if (index >= 0) NotifySelect(t, l.menu, index, mouse);
  }
  CloseLevelsFrom(t, level + 1);
}

void OpenSub(Tracker& t, size_t level, bool selectFirst) {
  if (level >= t.levels.size()) return;
  Level l = t.levels[level];
  std::vector<Item> items = Items(l.menu);
  if (l.sel < 0 || size_t(l.sel) >= items.size()) return;
  const Item& it = items[size_t(l.sel)];
  if (!it.sub || it.Disabled()) return;
  if (t.levels.size() > level + 1 && t.levels[level + 1].menu == it.sub) return;
  CloseLevelsFrom(t, level + 1);
  InitPopup(t, it.sub, l.sel);
  RECT wr;
  ::GetWindowRect(l.wnd, &wr);
  RECT ir = it.rect;
  ::OffsetRect(&ir, wr.left, wr.top);
  RECT exclude{wr.left, ir.top, wr.right, ir.bottom};
  ShowLevel(t, it.sub, wr.right - 2, ir.top - kBorder, 0, &exclude);
  if (selectFirst) {
    std::vector<Item> subItems = Items(it.sub);
    for (size_t i = 0; i < subItems.size(); ++i)
      if (!subItems[i].Separator()) {
        SelectItem(t, level + 1, int(i), false);
        break;
      }
  }
}

void OpenBar(Tracker& t, int index, bool selectFirst) {
  CloseLevelsFrom(t, 0);
  std::vector<Item> items = Items(t.barMenu);
  if (index < 0 || size_t(index) >= items.size()) return;
  if (t.barSel != index) {
    t.barSel = index;
    RedrawBar(t);
    NotifySelect(t, t.barMenu, index, !selectFirst);
  }
  HMENU sub = items[size_t(index)].sub;
  if (!sub || items[size_t(index)].Disabled()) return;
  InitPopup(t, sub, index);
  RECT bar = BarRectScreen(t.barWnd);
  LayoutBar(t.barMenu, bar.right - bar.left);
  // The pop-up's initialisation may have changed the bar.
  items = Items(t.barMenu);
  if (size_t(index) >= items.size()) return;
  RECT ir = items[size_t(index)].rect;
  ::OffsetRect(&ir, bar.left, bar.top);
  ShowLevel(t, sub, ir.left, ir.bottom, 0, &ir);
  if (selectFirst) {
    std::vector<Item> subItems = Items(sub);
    for (size_t i = 0; i < subItems.size(); ++i)
      if (!subItems[i].Separator()) {
        SelectItem(t, 0, int(i), false);
        break;
      }
  }
}

void Choose(Tracker& t, const Item& it) {
  if (it.Disabled() || it.Separator() || it.sub) return;
  t.done = true;
  t.chosen = true;
  t.result = it.id;
}

// The item under a screen point: level index (or -1 for the bar) and item.
bool HitTest(Tracker& t, POINT screen, int* level, int* item) {
  for (int li = int(t.levels.size()) - 1; li >= 0; --li) {
    Level& l = t.levels[size_t(li)];
    RECT wr;
    ::GetWindowRect(l.wnd, &wr);
    if (!::PtInRect(&wr, screen)) continue;
    *level = li;
    *item = -1;
    POINT p{screen.x - wr.left, screen.y - wr.top};
    std::vector<Item> items = Items(l.menu);
    for (size_t i = 0; i < items.size(); ++i)
      if (::PtInRect(&items[i].rect, p)) *item = int(i);
    return true;
  }
  if (t.bar) {
    RECT bar = BarRectScreen(t.barWnd);
    if (::PtInRect(&bar, screen)) {
      *level = -1;
      *item = BarItemAt(t.barWnd, t.barMenu, screen);
      return true;
    }
  }
  return false;
}

void OnMouse(Tracker& t, const MSG& m) {
  POINT screen = m.pt;
  if (m.message == WM_MOUSEMOVE) {
    if (screen.x == t.lastMouse.x && screen.y == t.lastMouse.y) return;
  }
  t.lastMouse = screen;
  int level = 0, item = -1;
  bool over = HitTest(t, screen, &level, &item);
  bool up = m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP;
  bool down = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_LBUTTONDBLCLK ||
              m.message == WM_RBUTTONDBLCLK || m.message == WM_NCLBUTTONDOWN || m.message == WM_NCRBUTTONDOWN;
  bool rightButton = m.message == WM_RBUTTONUP || m.message == WM_RBUTTONDOWN || m.message == WM_RBUTTONDBLCLK ||
                     m.message == WM_NCRBUTTONDOWN;
  if (!over) {
    if (down) {
      t.done = true;
    } else if (m.message == WM_MOUSEMOVE && !t.levels.empty()) {
      Level& deepest = t.levels.back();
      std::vector<Item> items = Items(deepest.menu);
      if (deepest.sel >= 0 && !(size_t(deepest.sel) < items.size() && items[size_t(deepest.sel)].sub)) {
        deepest.sel = -1;
        Invalidate(deepest);
      }
    }
    return;
  }
  if (level == -1) {
    if (down && item == t.barSel && !t.levels.empty()) {
      t.done = true;
      return;
    }
    if (item >= 0 && (item != t.barSel || (down && t.levels.empty()))) OpenBar(t, item, false);
    return;
  }
  if (m.message == WM_MOUSEMOVE || down) {
    SelectItem(t, size_t(level), item, true);
    if (item >= 0) OpenSub(t, size_t(level), false);
    return;
  }
  if (up && item >= 0) {
    if (rightButton && !(t.flags & TPM_RIGHTBUTTON)) return;
    std::vector<Item> items = Items(t.levels[size_t(level)].menu);
    if (size_t(item) < items.size()) Choose(t, items[size_t(item)]);
  }
}

int StepItem(const std::vector<Item>& items, int from, int dir) {
  int n = int(items.size());
  if (n == 0) return -1;
  int i = from;
  for (int k = 0; k < n; ++k) {
    i = i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
    if (!items[size_t(i)].Separator()) return i;
  }
  return -1;
}

void MoveBar(Tracker& t, int dir) {
  std::vector<Item> items = Items(t.barMenu);
  int i = StepItem(items, t.barSel, dir);
  if (i >= 0) OpenBar(t, i, true);
}

void Mnemonic(Tracker& t, uint32_t ch) {
  if (ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
  bool onBar = t.levels.empty();
  HMENU menu = onBar ? t.barMenu : t.levels.back().menu;
  std::vector<Item> items = Items(menu);
  std::vector<int> hits;
  for (size_t i = 0; i < items.size(); ++i)
    if (!items[i].Separator() && !(items[i].type & (MFT_BITMAP | MFT_OWNERDRAW)) && ko::ctl::Mnemonic(items[i].text) == ch)
      hits.push_back(int(i));
  if (hits.empty()) {
    if (!(t.flags & TPM_NONOTIFY)) {
      LRESULT r = ::SendMessage(t.owner, WM_MENUCHAR, MAKEWPARAM(WORD(ch), onBar ? MF_SYSMENU & 0 : MF_POPUP),
                                reinterpret_cast<LPARAM>(menu));
      switch (HIWORD(r)) {
        case MNC_CLOSE:
          t.done = true;
          return;
        case MNC_EXECUTE:
        case MNC_SELECT:
          hits.push_back(LOWORD(r));
          if (HIWORD(r) == MNC_SELECT) {
            if (onBar) OpenBar(t, hits[0], false);
            else SelectItem(t, t.levels.size() - 1, hits[0], false);
            return;
          }
          break;
        default:
          return;
      }
    } else {
      return;
    }
  }
  int current = onBar ? t.barSel : t.levels.back().sel;
  if (hits.size() > 1) {
    auto it = std::upper_bound(hits.begin(), hits.end(), current);
    int next = it == hits.end() ? hits.front() : *it;
    if (onBar) OpenBar(t, next, true);
    else SelectItem(t, t.levels.size() - 1, next, false);
    return;
  }
  int i = hits[0];
  if (onBar) {
    OpenBar(t, i, true);
    return;
  }
  size_t level = t.levels.size() - 1;
  SelectItem(t, level, i, false);
  if (items[size_t(i)].sub) OpenSub(t, level, true);
  else Choose(t, items[size_t(i)]);
}

void OnKey(Tracker& t, const MSG& m) {
  if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
    if (m.wParam >= 0x20) Mnemonic(t, uint32_t(m.wParam));
    return;
  }
  if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return;
  bool onBar = t.levels.empty();
  switch (m.wParam) {
    case VK_ESCAPE:
      if (onBar || (t.levels.size() == 1 && !t.bar)) {
        t.done = true;
      } else if (t.levels.size() == 1 && t.bar) {
        CloseLevelsFrom(t, 0);
      } else {
        CloseLevelsFrom(t, t.levels.size() - 1);
      }
      return;
    case VK_MENU:
    case VK_F10:
      if (t.bar) t.done = true;
      return;
    case VK_UP:
    case VK_DOWN: {
      if (onBar) {
        if (t.barSel >= 0) OpenBar(t, t.barSel, true);
        return;
      }
      Level& l = t.levels.back();
      int i = StepItem(Items(l.menu), l.sel, m.wParam == VK_DOWN ? 1 : -1);
      if (i >= 0) SelectItem(t, t.levels.size() - 1, i, false);
      return;
    }
    case VK_RIGHT: {
      if (onBar) {
        MoveBar(t, 1);
        return;
      }
      Level& l = t.levels.back();
      std::vector<Item> items = Items(l.menu);
      if (l.sel >= 0 && size_t(l.sel) < items.size() && items[size_t(l.sel)].sub && !items[size_t(l.sel)].Disabled()) {
        OpenSub(t, t.levels.size() - 1, true);
      } else if (t.bar) {
        MoveBar(t, 1);
      }
      return;
    }
    case VK_LEFT:
      if (onBar) {
        MoveBar(t, -1);
      } else if (t.levels.size() > 1) {
        CloseLevelsFrom(t, t.levels.size() - 1);
      } else if (t.bar) {
        MoveBar(t, -1);
      }
      return;
    case VK_RETURN: {
      if (onBar) {
        if (t.barSel >= 0) OpenBar(t, t.barSel, true);
        return;
      }
      Level& l = t.levels.back();
      std::vector<Item> items = Items(l.menu);
      if (l.sel < 0 || size_t(l.sel) >= items.size()) return;
      if (items[size_t(l.sel)].sub) OpenSub(t, t.levels.size() - 1, true);
      else Choose(t, items[size_t(l.sel)]);
      return;
    }
  }
}

bool IsMouse(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK);
}

bool IsKey(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

void Loop(Tracker& t) {
  while (!t.done) {
    MSG m;
    if (!::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      ko::ThreadIdle(0);
      if (t.done) break;
      if (::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) continue;
      if (!ko::RunModalWaitHook(t.owner)) {
        t.done = true;
        break;
      }
      if (!::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) ::WaitMessage();
      continue;
    }
    if (m.message == WM_QUIT) {
      ::PostQuitMessage(int(m.wParam));
      t.done = true;
      break;
    }
    if (IsMouse(m.message)) {
      OnMouse(t, m);
      continue;
    }
    if (IsKey(m.message)) {
      if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) ::TranslateMessage(&m);
      OnKey(t, m);
      continue;
    }
    ::TranslateMessage(&m);
    ::DispatchMessage(&m);
    if (!::IsWindow(t.owner)) t.done = true;
  }
}

void Finish(Tracker& t, bool popupMode) {
  CloseLevelsFrom(t, 0);
  if (::GetCapture() && (::GetCapture() == t.capture || (t.bar && ::GetCapture() == t.barWnd))) ::ReleaseCapture();
  t.barSel = -1;
  RedrawBar(t);
  if (!(t.flags & TPM_NONOTIFY) && ::IsWindow(t.owner)) {
    ::SendMessage(t.owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    ::SendMessage(t.owner, WM_EXITMENULOOP, popupMode, 0);
  }
}

// A scripted answer stands for a choice only when the item could be chosen.
bool ScriptedChoice(HMENU menu, UINT flags, UINT* command) {
  ModalScript* script = GetModalScript();
  if (!script) return false;
  UINT cmd = 0;
  if (!script->OnPopupMenu(menu, flags, &cmd)) {
    script->Unhandled("popup menu");
    cmd = 0;
  }
  if (cmd) {
    Guard g(Lock());
    HMENU where;
    int index;
    if (!Locate(menu, cmd, MF_BYCOMMAND, &where, &index)) cmd = 0;
    else {
      const Item& it = Find(where)->items[size_t(index)];
      if (it.Disabled() || it.sub) cmd = 0;
    }
  }
  *command = cmd;
  return true;
}

void Deliver(Tracker& t) {
  if (t.chosen && !(t.flags & TPM_RETURNCMD) && ::IsWindow(t.owner))
    ::PostMessage(t.owner, WM_COMMAND, MAKEWPARAM(t.result, 0), 0);
}

}  // namespace

UINT TrackPopup(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT* exclude) {
  ko::ctl::RegisterClasses();
  if (!IsMenu(menu) || !::IsWindow(owner) || t_tracker) return 0;
  Tracker t;
  t.owner = owner;
  t.flags = flags;
  ::GetCursorPos(&t.lastMouse);
  Tracker* outer = t_tracker;
  t_tracker = &t;
  if (!(flags & TPM_NONOTIFY)) {
    ::SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
    ::SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  }
  InitPopup(t, menu, 0);
  UINT scripted = 0;
  if (ScriptedChoice(menu, flags, &scripted)) {
    t.chosen = scripted != 0;
    t.result = scripted;
  } else {
    ShowLevel(t, menu, x, y, flags, exclude);
    Loop(t);
  }
  // The popup given to TrackPopupMenu is closed like the others.
  bool shown = !t.levels.empty();
  CloseLevelsFrom(t, 0);
  if (!shown && !(flags & TPM_NONOTIFY) && ::IsWindow(owner))
    ::SendMessage(owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  Finish(t, true);
  t_tracker = outer;
  Deliver(t);
  return (flags & TPM_RETURNCMD) ? (t.chosen ? t.result : 0) : TRUE;
}

void TrackBar(HWND hwnd, int item, bool keyboard) {
  HMENU menu = ::GetMenu(hwnd);
  if (!menu || t_tracker) return;
  Tracker t;
  t.owner = hwnd;
  t.bar = true;
  ::GetCursorPos(&t.lastMouse);
  t.barMenu = menu;
  t.barWnd = hwnd;
  Tracker* outer = t_tracker;
  t_tracker = &t;
  ::SendMessage(hwnd, WM_ENTERMENULOOP, FALSE, 0);
  ::SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  std::vector<Item> items = Items(menu);
  if (item < 0) item = keyboard ? StepItem(items, -1, 1) : -1;
  bool loop = false;
  if (item >= 0 && size_t(item) < items.size()) {
    const Item& it = items[size_t(item)];
    t.barSel = item;
    RedrawBar(t);
    NotifySelect(t, menu, item, !keyboard);
    if (GetModalScript()) {
      // Tests answer for the whole bar: the command comes from the script.
      HMENU asked = it.sub ? it.sub : menu;
      if (it.sub) InitPopup(t, it.sub, item);
      UINT cmd = 0;
      ScriptedChoice(asked, 0, &cmd);
      if (it.sub) ::SendMessage(hwnd, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(it.sub), 0);
      t.chosen = cmd != 0;
      t.result = cmd;
    } else if (it.sub) {
      OpenBar(t, item, keyboard);
      loop = true;
    } else if (!keyboard) {
      Choose(t, it);
    } else {
      loop = true;
    }
  }
  if (loop && !t.done) {
    if (!t.capture) {
      t.capture = hwnd;
      ::SetCapture(hwnd);
    }
    Loop(t);
  }
  Finish(t, false);
  t_tracker = outer;
  Deliver(t);
}

HMENU TrackedMenu() {
  if (!t_tracker) return nullptr;
  return t_tracker->bar ? t_tracker->barMenu : (t_tracker->levels.empty() ? nullptr : t_tracker->levels.front().menu);
}

}  // namespace ko::menu

// ---- The menu bar in the non-client area and DefWindowProc ----

namespace ko::ctl {

namespace {
thread_local bool t_altAlone = false;
}

void PaintMenuBarNonClient(HWND hwnd, HDC hdc, const RECT& bar) { ko::menu::PaintMenuBarNonClient_(hwnd, hdc, bar); }

bool MenuDefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (msg) {
    case WM_NCLBUTTONDOWN:
      if (wParam == HTMENU && ::GetMenu(hwnd)) {
        int item = ko::menu::BarItemAt(hwnd, ::GetMenu(hwnd), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (item >= 0) ko::menu::TrackBar(hwnd, item, false);
        *result = 0;
        return true;
      }
      return false;
    case WM_SYSKEYDOWN:
      t_altAlone = (wParam == VK_MENU || wParam == VK_F10) && !(lParam & (LPARAM(1) << 30));
      return false;
    case WM_KEYDOWN:
      t_altAlone = false;
      return false;
    case WM_SYSKEYUP:
    case WM_KEYUP:
      if ((wParam == VK_MENU || wParam == VK_F10) && t_altAlone) {
        t_altAlone = false;
        HWND top = ::GetAncestor(hwnd, GA_ROOT);
        if (top && ::GetMenu(top)) {
          ::SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
          *result = 0;
          return true;
        }
      }
      return false;
    case WM_SYSCHAR: {
      t_altAlone = false;
      HWND top = ::GetAncestor(hwnd, GA_ROOT);
      if ((lParam & (LPARAM(1) << 29)) && wParam != VK_TAB && wParam != VK_ESCAPE && top && ::GetMenu(top)) {
        ::SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
        *result = 0;
        return true;
      }
      return false;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_KEYMENU && ::GetMenu(hwnd)) {
        if (lParam == 0) {
          ko::menu::TrackBar(hwnd, -1, true);
        } else {
          // Alt and a letter: the bar item with that mnemonic.
          HMENU menu = ::GetMenu(hwnd);
          uint32_t ch = uint32_t(lParam);
          if (ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
          int n = ::GetMenuItemCount(menu);
          for (int i = 0; i < n; ++i) {
            char buf[256];
            ::GetMenuString(menu, UINT(i), buf, sizeof(buf), MF_BYPOSITION);
            if (Mnemonic(buf) == ch) {
              ko::menu::TrackBar(hwnd, i, true);
              break;
            }
          }
        }
        *result = 0;
        return true;
      }
      return false;
  }
  return false;
}

void RegisterMenuClass() {
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = ko::menu::PopupProc;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "#32768";
  ::RegisterClass(&wc);
  InstallMenuCmdUI();
}

}  // namespace ko::ctl

BOOL EndMenu() {
  if (ko::menu::t_tracker) {
    ko::menu::t_tracker->done = true;
    return TRUE;
  }
  return FALSE;
}

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect) {
  if (!rect) return FALSE;
  using namespace ko::menu;
  if (hwnd && ::GetMenu(hwnd) == menu) {
    RECT bar = BarRectScreen(hwnd);
    LayoutBar(menu, bar.right - bar.left);
    std::vector<Item> items = Items(menu);
    if (item >= items.size()) return FALSE;
    *rect = items[item].rect;
    ::OffsetRect(rect, bar.left, bar.top);
    return TRUE;
  }
  if (t_tracker)
    for (const Level& l : t_tracker->levels)
      if (l.menu == menu && l.wnd) {
        std::vector<Item> items = Items(menu);
        if (item >= items.size()) return FALSE;
        RECT wr;
        ::GetWindowRect(l.wnd, &wr);
        *rect = items[item].rect;
        ::OffsetRect(rect, wr.left, wr.top);
        return TRUE;
      }
  return FALSE;
}

int MenuItemFromPoint(HWND hwnd, HMENU menu, POINT screen) {
  for (UINT i = 0; int(i) < ::GetMenuItemCount(menu); ++i) {
    RECT r;
    if (GetMenuItemRect(hwnd, menu, i, &r) && ::PtInRect(&r, screen)) return int(i);
  }
  return -1;
}
