// Update regions: invalidation and validation, the WM_PAINT queue state,
// RedrawWindow and UpdateWindow, and the visible region of a window on its
// top-level window's surface.
#include <algorithm>

#include "ui/wm_internal.h"

namespace ko::wm {

namespace {

cairo_rectangle_int_t CR(const RECT& r) { return cairo_rectangle_int_t{r.left, r.top, r.right - r.left, r.bottom - r.top}; }

RECT WholeWindow(const Window* w) {
  return RECT{0, 0, w->rcWindow.right - w->rcWindow.left, w->rcWindow.bottom - w->rcWindow.top};
}

void RefreshPaintFlag(Window* w) {
  bool needs = w->internalPaint || (w->update && !cairo_region_is_empty(w->update));
  if (!needs) {
    w->erase = false;
    w->frameDirty = false;
  }
  SetNeedsPaint(w, needs);
}

// `area` is in the window's own coordinates (non-client included).
void InvalidateLocked(Window* w, cairo_region_t* area, bool erase, bool frame, bool children) {
  if (!IsVisibleChain(w) || w->redrawOff) return;
  cairo_rectangle_int_t whole = CR(WholeWindow(w));
  cairo_region_intersect_rectangle(area, &whole);
  RECT ciw = ClientInWindow(w);
  cairo_rectangle_int_t client = CR(ciw);
  cairo_region_t* mine = cairo_region_copy(area);
  if (!frame) cairo_region_intersect_rectangle(mine, &client);
  if (!cairo_region_is_empty(mine)) {
    if (!w->update) w->update = cairo_region_create();
    cairo_region_union(w->update, mine);
    if (erase) w->erase = true;
    cairo_region_t* nc = cairo_region_copy(mine);
    cairo_region_subtract_rectangle(nc, &client);
    if (!cairo_region_is_empty(nc)) w->frameDirty = true;
    cairo_region_destroy(nc);
    RefreshPaintFlag(w);
  }
  cairo_region_destroy(mine);
  if (!children) return;
  // Children: the part of the area inside the client area, in each child's coordinates.
  cairo_region_t* inClient = cairo_region_copy(area);
  cairo_region_intersect_rectangle(inClient, &client);
  for (HWND h : w->children) {
    Window* c = Find(h);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    cairo_region_t* sub = cairo_region_copy(inClient);
    // Child window coordinates: subtract the client offset and the child's position.
    cairo_region_translate(sub, -ciw.left - c->rcWindow.left, -ciw.top - c->rcWindow.top);
    if (!cairo_region_is_empty(sub)) InvalidateLocked(c, sub, erase, true, true);
    cairo_region_destroy(sub);
  }
  cairo_region_destroy(inClient);
}

void ValidateLocked(Window* w, cairo_region_t* area, bool children) {
  if (w->update) {
    cairo_region_subtract(w->update, area);
    RECT ciw = ClientInWindow(w);
    cairo_rectangle_int_t client = CR(ciw);
    cairo_region_t* nc = cairo_region_copy(w->update);
    cairo_region_subtract_rectangle(nc, &client);
    if (cairo_region_is_empty(nc)) w->frameDirty = false;
    cairo_region_destroy(nc);
  }
  RefreshPaintFlag(w);
  if (!children) return;
  RECT ciw = ClientInWindow(w);
  for (HWND h : w->children) {
    Window* c = Find(h);
    if (!c) continue;
    cairo_region_t* sub = cairo_region_copy(area);
    cairo_region_translate(sub, -ciw.left - c->rcWindow.left, -ciw.top - c->rcWindow.top);
    ValidateLocked(c, sub, true);
    cairo_region_destroy(sub);
  }
}

bool IncludeChildren(const Window* w, UINT flags) {
  if (flags & RDW_ALLCHILDREN) return true;
  if (flags & RDW_NOCHILDREN) return false;
  return !(w->style & WS_CLIPCHILDREN);
}

HWND FindPaintIn(Window* w, DWORD tid, HWND filter) {
  if (!w || !(w->style & WS_VISIBLE)) return nullptr;
  if (w->tid == tid && w->needsPaint && (!filter || w->hwnd == filter || IsChild(filter, w->hwnd))) return w->hwnd;
  for (HWND h : w->children)
    if (HWND r = FindPaintIn(Find(h), tid, filter)) return r;
  return nullptr;
}

void CollectSubtree(Window* w, std::vector<HWND>& out) {
  out.push_back(w->hwnd);
  for (HWND h : w->children)
    if (Window* c = Find(h)) CollectSubtree(c, out);
}

}  // namespace

void ValidateTree(Window* w) {
  if (w->update) cairo_region_destroy(w->update);
  w->update = nullptr;
  w->internalPaint = false;
  RefreshPaintFlag(w);
  for (HWND h : w->children)
    if (Window* c = Find(h)) ValidateTree(c);
}

void InvalidateRegionLocked(Window* w, cairo_region_t* area, bool erase, bool children) {
  InvalidateLocked(w, area, erase, false, children);
}

void InvalidateWindowArea(HWND hwnd, const RECT* rc, bool erase, bool frame, bool children) {
  Guard g(Lock());
  Window* w = Find(hwnd);
  if (!w) return;
  RECT r = rc ? *rc : WholeWindow(w);
  cairo_rectangle_int_t cr = CR(r);
  cairo_region_t* area = cairo_region_create_rectangle(&cr);
  InvalidateLocked(w, area, erase, frame, children);
  cairo_region_destroy(area);
}

HWND FindPaintWindow(DWORD tid, HWND filter) {
  Guard g(Lock());
  Window* d = Desktop();
  for (HWND h : d->children)
    if (HWND r = FindPaintIn(Find(h), tid, filter)) return r;
  return nullptr;
}

cairo_region_t* VisibleRegion(const Window* w, bool client, bool clipChildren, bool clipSiblings) {
  const Window* top = TopLevelOf(const_cast<Window*>(w));
  if (!top) return cairo_region_create();
  POINT o = WindowOrigin(top);
  RECT r = client ? ScreenClientRect(w) : ScreenWindowRect(w);
  OffsetRect(&r, -o.x, -o.y);
  cairo_rectangle_int_t cr = CR(r);
  cairo_region_t* rgn = cairo_region_create_rectangle(&cr);
  for (const Window* a = w; a && a != top; a = Find(a->parent)) {
    Window* p = Find(a->parent);
    if (!p) break;
    RECT pc = ScreenClientRect(p);
    OffsetRect(&pc, -o.x, -o.y);
    cairo_rectangle_int_t pcr = CR(pc);
    cairo_region_intersect_rectangle(rgn, &pcr);
    if ((a->style & WS_CLIPSIBLINGS) && (a != w || clipSiblings)) {
      for (HWND h : p->children) {
        if (h == a->hwnd) break;
        Window* s = Find(h);
        if (!s || !(s->style & WS_VISIBLE)) continue;
        RECT sr = ScreenWindowRect(s);
        OffsetRect(&sr, -o.x, -o.y);
        cairo_rectangle_int_t scr = CR(sr);
        cairo_region_subtract_rectangle(rgn, &scr);
      }
    }
  }
  if (clipChildren) {
    for (HWND h : w->children) {
      Window* c = Find(h);
      if (!c || !(c->style & WS_VISIBLE)) continue;
      RECT sr = ScreenWindowRect(c);
      OffsetRect(&sr, -o.x, -o.y);
      cairo_rectangle_int_t scr = CR(sr);
      cairo_region_subtract_rectangle(rgn, &scr);
    }
  }
  return rgn;
}

// Client-coordinate rectangle to window coordinates.
RECT ClientToWindowCoords(const Window* w, const RECT& r) {
  RECT ciw = ClientInWindow(w);
  return RECT{r.left + ciw.left, r.top + ciw.top, r.right + ciw.left, r.bottom + ciw.top};
}

void RedrawRegion(HWND hwnd, cairo_region_t* clientArea, UINT flags);
void RedrawRegion(HWND hwnd, cairo_region_t* clientArea, UINT flags) {
  std::vector<HWND> subtree;
  bool children;
  {
    Guard g(Lock());
    Window* w = hwnd ? Find(hwnd) : Desktop();
    if (!w) return;
    children = IncludeChildren(w, flags);
    cairo_region_t* area;
    if (clientArea) {
      area = cairo_region_copy(clientArea);
      RECT ciw = ClientInWindow(w);
      cairo_region_translate(area, ciw.left, ciw.top);
    } else {
      RECT whole = (flags & RDW_FRAME) ? WholeWindow(w) : ClientInWindow(w);
      cairo_rectangle_int_t cr = CR(whole);
      area = cairo_region_create_rectangle(&cr);
    }
    if (w->isDesktop) {
      for (HWND h : w->children) {
        Window* c = Find(h);
        if (!c) continue;
        if (flags & RDW_INVALIDATE) InvalidateWindowArea(h, nullptr, flags & RDW_ERASE, true, true);
      }
    } else {
      if (flags & RDW_INVALIDATE) InvalidateLocked(w, area, (flags & RDW_ERASE) != 0, (flags & RDW_FRAME) != 0, children);
      if (flags & RDW_VALIDATE) ValidateLocked(w, area, children);
      if (flags & RDW_NOERASE) w->erase = false;
      if (flags & RDW_NOFRAME) w->frameDirty = false;
      if (flags & RDW_INTERNALPAINT) {
        w->internalPaint = IsVisibleChain(w);
        RefreshPaintFlag(w);
      }
      if (flags & RDW_NOINTERNALPAINT) {
        w->internalPaint = false;
        RefreshPaintFlag(w);
      }
    }
    cairo_region_destroy(area);
    if (flags & (RDW_ERASENOW | RDW_UPDATENOW)) {
      if (children) CollectSubtree(w, subtree);
      else subtree.push_back(w->hwnd);
    }
  }
  if (flags & RDW_UPDATENOW) {
    for (HWND h : subtree) {
      if (!IsWindow(h)) continue;
      EraseNow(h, false);
      bool needs;
      {
        Guard g(Lock());
        Window* w = Find(h);
        needs = w && w->needsPaint && IsVisibleChain(w) && w->tid == ko::CurrentThreadId();
      }
      if (needs) SendMessage(h, WM_PAINT, 0, 0);
    }
  } else if (flags & RDW_ERASENOW) {
    for (HWND h : subtree)
      if (IsWindow(h)) EraseNow(h, false);
  }
}

}  // namespace ko::wm

using namespace ko::wm;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | (erase ? RDW_ERASE : 0));
    return TRUE;
  }
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE);
}

BOOL UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

namespace ko::wm {
cairo_region_t* RegionFromHrgn(HRGN rgn);
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags) {
  if (hwnd && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  cairo_region_t* area = nullptr;
  if (rgn) {
    area = RegionFromHrgn(rgn);
    if (!area) return FALSE;
  } else if (rect) {
    cairo_rectangle_int_t cr{rect->left, rect->top, std::max(0, int(rect->right - rect->left)),
                             std::max(0, int(rect->bottom - rect->top))};
    area = cairo_region_create_rectangle(&cr);
  }
  RedrawRegion(hwnd, area, flags);
  if (area) cairo_region_destroy(area);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  RECT out{};
  bool any;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    any = false;
    if (w->update) {
      RECT ciw = ClientInWindow(w);
      cairo_region_t* c = cairo_region_copy(w->update);
      cairo_rectangle_int_t cr = CR(ciw);
      cairo_region_intersect_rectangle(c, &cr);
      if (!cairo_region_is_empty(c)) {
        cairo_rectangle_int_t ext;
        cairo_region_get_extents(c, &ext);
        out = RECT{ext.x - ciw.left, ext.y - ciw.top, ext.x + ext.width - ciw.left, ext.y + ext.height - ciw.top};
        any = true;
      }
      cairo_region_destroy(c);
    }
  }
  if (any && erase) EraseNow(hwnd, false);
  if (rect) *rect = out;
  return any;
}
