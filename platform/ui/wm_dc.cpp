// Device contexts of windows: BeginPaint/EndPaint, GetDC and its kinds, the
// screen DC on the overlay, erasing and non-client painting by default,
// update regions as HRGN, scrolling, and the caret.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "backend/backend.h"
#include "ui/gdi.h"
#include "ui/ui_hooks.h"
#include "ui/wm_internal.h"

namespace ko::wm {

namespace {

struct DcInfo {
  HWND hwnd = nullptr;
  bool paint = false;
  HWND top = nullptr;   // whose surface the DC draws on
  RECT bounds{};        // what it may touch there
};

std::mutex g_dcMutex;
std::map<HDC, DcInfo>& Dcs() {
  static auto* m = new std::map<HDC, DcInfo>;
  return *m;
}

std::atomic<HWND> g_locked{nullptr};
NonClientPainters g_ncPainters;

cairo_surface_t* DummySurface() {
  static cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  return s;
}

cairo_rectangle_int_t CR(const RECT& r) { return cairo_rectangle_int_t{r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// A DC on a window: its client area or its whole window, clipped to what is
// visible and to `extra` (in the DC's own coordinates) when given.
HDC MakeWindowDC(HWND hwnd, bool whole, bool clipChildren, bool clipSiblings, const cairo_region_t* extra,
                 bool exclude, bool paint) {
  DrawTarget t;
  DcInfo info{hwnd, paint, nullptr, RECT{}};
  cairo_region_t* clip = nullptr;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    Window* top = TopLevelOf(w);
    cairo_surface_t* surface = top ? BackendSurface(top->hwnd) : nullptr;
    POINT org = whole ? WindowOrigin(w) : ClientOrigin(w);
    if (top) {
      POINT to = WindowOrigin(top);
      org.x -= to.x;
      org.y -= to.y;
    }
    bool visible = surface && IsVisibleChain(w) && !(g_locked && (g_locked == hwnd || IsChild(g_locked, hwnd)));
    clip = visible ? VisibleRegion(w, !whole, clipChildren, clipSiblings) : cairo_region_create();
    if (extra) {
      cairo_region_t* e = cairo_region_copy(extra);
      cairo_region_translate(e, org.x, org.y);
      if (exclude) cairo_region_subtract(clip, e);
      else cairo_region_intersect(clip, e);
      cairo_region_destroy(e);
    }
    if (surface && top) {
      cairo_rectangle_int_t ext;
      cairo_region_get_extents(clip, &ext);
      info.top = top->hwnd;
      info.bounds = RECT{ext.x, ext.y, ext.x + ext.width, ext.y + ext.height};
    }
    t.surface = surface ? surface : DummySurface();
    t.origin = org;
    t.clip = clip;
    t.dpiX = t.dpiY = top ? top->dpi : int(GetDpiForSystem());
    t.hwnd = hwnd;
  }
  HDC hdc = ko::CreateTargetDC(t);
  cairo_region_destroy(clip);
  if (hdc) {
    std::lock_guard<std::mutex> lock(g_dcMutex);
    Dcs()[hdc] = info;
  }
  return hdc;
}

HDC MakeScreenDC() {
  DrawTarget t = DisplayTargetNow();
  HDC hdc = ko::CreateTargetDC(t);
  if (hdc) {
    std::lock_guard<std::mutex> lock(g_dcMutex);
    Dcs()[hdc] = DcInfo{nullptr, false};
  }
  return hdc;
}

// Forgets a DC the window layer made; the backend learns which pixels may have changed.
bool ForgetDC(HDC hdc) {
  DcInfo info;
  {
    std::lock_guard<std::mutex> lock(g_dcMutex);
    auto it = Dcs().find(hdc);
    if (it == Dcs().end()) return false;
    info = it->second;
    Dcs().erase(it);
  }
  if (info.top && !IsRectEmpty(&info.bounds)) {
    CurrentBackend().Invalidate(info.top, info.bounds);
    CurrentBackend().Present(info.top);
  } else if (!info.hwnd) {
    // A screen DC: the overlay changed.
    CurrentBackend().Invalidate(nullptr, CurrentBackend().ScreenRect());
    CurrentBackend().Present(nullptr);
  }
  return true;
}

// The update region inside the client area, in client coordinates.
cairo_region_t* ClientUpdate(Window* w) {
  RECT ciw = ClientInWindow(w);
  cairo_region_t* r = w->update ? cairo_region_copy(w->update) : cairo_region_create();
  cairo_rectangle_int_t cr = CR(ciw);
  cairo_region_intersect_rectangle(r, &cr);
  cairo_region_translate(r, -ciw.left, -ciw.top);
  return r;
}

HBRUSH ClassBrush(HWND hwnd) {
  auto b = reinterpret_cast<ULONG_PTR>(reinterpret_cast<HBRUSH>(GetClassLongPtr(hwnd, GCLP_HBRBACKGROUND)));
  if (!b) return nullptr;
  if (b <= COLOR_MENUBAR + 1) return GetSysColorBrush(int(b) - 1);
  return reinterpret_cast<HBRUSH>(b);
}

void FillColor(HDC hdc, const RECT& r, int sysColor) { FillRect(hdc, &r, GetSysColorBrush(sysColor)); }

// Draws the plain non-client area into a window DC (window coordinates).
void PaintFrame(HWND hwnd, HDC hdc) {
  DWORD style, exStyle;
  RECT win, client;
  bool top, menu, active;
  std::string text;
  UINT dpi;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return;
    style = w->style;
    exStyle = w->exStyle;
    win = RECT{0, 0, w->rcWindow.right - w->rcWindow.left, w->rcWindow.bottom - w->rcWindow.top};
    client = ClientInWindow(w);
    top = IsTopLevel(w);
    menu = w->menu && top;
    text = w->text;
    dpi = UINT(TopLevelOf(w) ? TopLevelOf(w)->dpi : 96);
    active = top && w->ncActive;
  }
  if (EqualRect(&win, &client)) return;
  RECT r = win;
  bool frame = (style & (WS_THICKFRAME | WS_DLGFRAME | WS_BORDER)) || (exStyle & WS_EX_DLGMODALFRAME);
  if (frame) {
    // The frame band: face colour with a one-pixel outline.
    int b;
    if (style & WS_THICKFRAME) b = GetSystemMetricsForDpi(SM_CXSIZEFRAME, dpi) + GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) b = GetSystemMetricsForDpi(SM_CXFIXEDFRAME, dpi);
    else b = 1;
    if (b > 1) {
      FillColor(hdc, RECT{r.left, r.top, r.right, r.top + b}, COLOR_BTNFACE);
      FillColor(hdc, RECT{r.left, r.bottom - b, r.right, r.bottom}, COLOR_BTNFACE);
      FillColor(hdc, RECT{r.left, r.top, r.left + b, r.bottom}, COLOR_BTNFACE);
      FillColor(hdc, RECT{r.right - b, r.top, r.right, r.bottom}, COLOR_BTNFACE);
    }
    FrameRect(hdc, &r, GetSysColorBrush(top ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER) : COLOR_WINDOWFRAME));
    if (top) FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -b, -b);
  }
  if ((style & WS_CAPTION) == WS_CAPTION) {
    int cap = GetSystemMetricsForDpi((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION, dpi);
    RECT c{r.left, r.top, r.right, r.top + cap};
    FillColor(hdc, c, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    if (!text.empty()) {
      LOGFONT lf{};
      lf.lfHeight = -MulDiv(9, int(dpi), 72);
      lf.lfWeight = FW_NORMAL;
      lf.lfCharSet = DEFAULT_CHARSET;
      std::strncpy(lf.lfFaceName, "Microsoft JhengHei UI", LF_FACESIZE - 1);
      HFONT font = CreateFontIndirect(&lf);
      HGDIOBJ old = SelectObject(hdc, font);
      SetBkMode(hdc, TRANSPARENT);
      SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
      RECT tr{c.left + MulDiv(6, int(dpi), 96), c.top, c.right - MulDiv(6, int(dpi), 96), c.bottom};
      DrawText(hdc, text.c_str(), int(text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
      SelectObject(hdc, old);
      DeleteObject(font);
    }
    r.top += cap;
  }
  if (menu) {
    int mh = GetSystemMetricsForDpi(SM_CYMENU, dpi);
    RECT mr{r.left, r.top, r.right, r.top + mh};
    if (g_ncPainters.menuBar) g_ncPainters.menuBar(hwnd, hdc, mr);
    else FillColor(hdc, mr, COLOR_MENUBAR);
    r.top += mh;
  }
  if (exStyle & WS_EX_CLIENTEDGE) {
    DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  } else if (exStyle & WS_EX_STATICEDGE) {
    DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  }
  if (style & (WS_VSCROLL | WS_HSCROLL)) {
    RECT vr{client.right, client.top, r.right, client.bottom};
    RECT hr{client.left, client.bottom, client.right, r.bottom};
    RECT corner{client.right, client.bottom, r.right, r.bottom};
    if (g_ncPainters.scrollBars) {
      g_ncPainters.scrollBars(hwnd, hdc, (style & WS_VSCROLL) ? &vr : nullptr, (style & WS_HSCROLL) ? &hr : nullptr);
    } else {
      if (style & WS_VSCROLL) FillColor(hdc, vr, COLOR_SCROLLBAR);
      if (style & WS_HSCROLL) FillColor(hdc, hr, COLOR_SCROLLBAR);
    }
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL)) FillColor(hdc, corner, COLOR_BTNFACE);
  }
}

// ---- Caret (one per thread; drawn solid by inversion, no blinking) ----
struct Caret {
  HWND hwnd = nullptr;
  int width = 0;
  int height = 0;
  POINT pos{};
  int hidden = 1;
  bool drawn = false;
  bool gray = false;
};
thread_local Caret t_caret;

void InvertCaret() {
  Caret& c = t_caret;
  if (!c.hwnd || !IsWindow(c.hwnd)) return;
  HDC hdc = MakeWindowDC(c.hwnd, false, (GetWindowLong(c.hwnd, GWL_STYLE) & WS_CLIPCHILDREN) != 0, true, nullptr,
                         false, false);
  if (!hdc) return;
  PatBlt(hdc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
  ForgetDC(hdc);
  ko::DeleteTargetDC(hdc);
  c.drawn = !c.drawn;
}

}  // namespace

void SetNonClientPaintersImpl(const NonClientPainters& p) { g_ncPainters = p; }

// Screen DCs of the drawing layer (CreateDC("DISPLAY")) draw on the overlay.
void InstallDisplayTarget() {
  static std::once_flag once;
  std::call_once(once, [] { ko::SetDisplayTargetProvider([] { return DisplayTargetNow(); }); });
}

DrawTarget DisplayTargetNow() {
  Backend& b = CurrentBackend();
  DrawTarget t;
  t.surface = b.ScreenOverlay();
  RECT s = b.ScreenRect();
  t.origin = POINT{-s.left, -s.top};
  t.clip = nullptr;
  t.dpiX = t.dpiY = int(GetDpiForSystem());
  t.hwnd = nullptr;
  return t;
}

cairo_region_t* RegionFromHrgn(HRGN rgn) {
  DWORD size = GetRegionData(rgn, 0, nullptr);
  if (!size) return nullptr;
  std::vector<char> buf(size);
  auto* data = reinterpret_cast<RGNDATA*>(buf.data());
  if (!GetRegionData(rgn, size, data)) return nullptr;
  cairo_region_t* r = cairo_region_create();
  auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
  for (DWORD i = 0; i < data->rdh.nCount; ++i) {
    cairo_rectangle_int_t cr = CR(rects[i]);
    cairo_region_union_rectangle(r, &cr);
  }
  return r;
}

static int RegionToHrgn(const cairo_region_t* r, HRGN out) {
  SetRectRgn(out, 0, 0, 0, 0);
  int n = cairo_region_num_rectangles(r);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t cr;
    cairo_region_get_rectangle(r, i, &cr);
    HRGN part = CreateRectRgn(cr.x, cr.y, cr.x + cr.width, cr.y + cr.height);
    CombineRgn(out, out, part, RGN_OR);
    DeleteObject(part);
  }
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void EraseNow(HWND hwnd, bool children) {
  std::vector<HWND> list;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return;
    std::vector<Window*> stack{w};
    while (!stack.empty()) {
      Window* x = stack.back();
      stack.pop_back();
      list.push_back(x->hwnd);
      if (children)
        for (auto it = x->children.rbegin(); it != x->children.rend(); ++it)
          if (Window* c = Find(*it)) stack.push_back(c);
    }
  }
  for (HWND h : list) {
    bool frame = false, erase = false;
    {
      Guard g(Lock());
      Window* w = Find(h);
      if (!w || w->tid != ko::CurrentThreadId() || !IsVisibleChain(w) || !w->needsPaint) continue;
      frame = w->frameDirty;
      erase = w->erase;
    }
    if (frame) {
      {
        Guard g(Lock());
        Window* w = Find(h);
        if (!w) continue;
        w->frameDirty = false;
        if (w->update) {
          RECT ciw = ClientInWindow(w);
          cairo_region_t* keep = cairo_region_copy(w->update);
          cairo_rectangle_int_t cr = CR(ciw);
          cairo_region_intersect_rectangle(keep, &cr);
          cairo_region_destroy(w->update);
          w->update = keep;
        }
        bool needs = w->internalPaint || (w->update && !cairo_region_is_empty(w->update));
        if (!needs) w->erase = false;
        SetNeedsPaint(w, needs);
      }
      SendMessage(h, WM_NCPAINT, 1, 0);
    }
    if (erase) {
      cairo_region_t* area;
      bool clipKids;
      {
        Guard g(Lock());
        Window* w = Find(h);
        if (!w || !w->erase) continue;
        area = ClientUpdate(w);
        clipKids = (w->style & WS_CLIPCHILDREN) != 0;
      }
      if (cairo_region_is_empty(area)) {
        cairo_region_destroy(area);
        continue;
      }
      HDC hdc = MakeWindowDC(h, false, clipKids, true, area, false, false);
      cairo_region_destroy(area);
      LRESULT r = SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
      if (hdc) {
        ForgetDC(hdc);
        ko::DeleteTargetDC(hdc);
      }
      if (r) {
        Guard g(Lock());
        if (Window* w = Find(h)) w->erase = false;
      }
    }
  }
}

void DefPaintNonClient(HWND hwnd) {
  HDC hdc = GetWindowDC(hwnd);
  if (!hdc) return;
  PaintFrame(hwnd, hdc);
  ReleaseDC(hwnd, hdc);
}

LRESULT DefEraseBackground(HWND hwnd, HDC hdc) {
  HBRUSH brush = ClassBrush(hwnd);
  if (!brush || !hdc) return 0;
  RECT rc;
  GetClientRect(hwnd, &rc);
  FillRect(hdc, &rc, brush);
  return 1;
}

LRESULT DefCtlColor(HWND, UINT msg, HDC hdc) {
  if (!hdc) return 0;
  switch (msg) {
    case WM_CTLCOLORSCROLLBAR:
      SetBkColor(hdc, GetSysColor(COLOR_3DHILIGHT));
      SetTextColor(hdc, GetSysColor(COLOR_3DFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    default:
      SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(hdc, GetSysColor(COLOR_3DFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
  }
}

LRESULT DefPrint(HWND hwnd, HDC hdc, LPARAM flags) {
  if (!hdc) return 0;
  if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd)) return 0;
  RECT client;
  std::vector<HWND> kids;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return 0;
    client = ClientInWindow(w);
    kids = w->children;
  }
  if (flags & PRF_NONCLIENT) PaintFrame(hwnd, hdc);
  int saved = SaveDC(hdc);
  OffsetViewportOrgEx(hdc, client.left, client.top, nullptr);
  IntersectClipRect(hdc, 0, 0, client.right - client.left, client.bottom - client.top);
  if (flags & PRF_ERASEBKGND) SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
  if (flags & PRF_CLIENT) SendMessage(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), flags);
  if (flags & PRF_CHILDREN) {
    // Bottom of the z-order first, so windows above draw over those below.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      RECT cr;
      {
        Guard g(Lock());
        Window* c = Find(*it);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        cr = c->rcWindow;
      }
      int s = SaveDC(hdc);
      OffsetViewportOrgEx(hdc, cr.left, cr.top, nullptr);
      IntersectClipRect(hdc, 0, 0, cr.right - cr.left, cr.bottom - cr.top);
      SendMessage(*it, WM_PRINT, reinterpret_cast<WPARAM>(hdc), flags);
      RestoreDC(hdc, s);
    }
  }
  RestoreDC(hdc, saved);
  return 0;
}

void DefSetCursor(HWND, int hit) {
  LPCSTR id = IDC_ARROW;
  switch (hit) {
    case HTLEFT:
    case HTRIGHT: id = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: id = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: id = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: id = IDC_SIZENESW; break;
  }
  SetCursor(LoadCursor(nullptr, id));
}

void HideCaretFor(HWND hwnd, bool hide) {
  if (t_caret.hwnd != hwnd) return;
  if (hide) HideCaret(hwnd);
  else ShowCaret(hwnd);
}

}  // namespace ko::wm

using namespace ko::wm;

namespace ko {
void SetNonClientPainters(const NonClientPainters& painters) { SetNonClientPaintersImpl(painters); }
}  // namespace ko

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  if (!ps) return nullptr;
  std::memset(ps, 0, sizeof(*ps));
  HideCaretFor(hwnd, true);
  cairo_region_t* area;
  bool frame, erase, clipKids;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      HideCaretFor(hwnd, false);
      return nullptr;
    }
    area = ClientUpdate(w);
    frame = w->frameDirty;
    erase = w->erase;
    clipKids = (w->style & WS_CLIPCHILDREN) != 0;
    if (w->update) cairo_region_destroy(w->update);
    w->update = nullptr;
    w->internalPaint = false;
    w->frameDirty = false;
    w->erase = false;
    SetNeedsPaint(w, false);
  }
  if (frame) SendMessage(hwnd, WM_NCPAINT, 1, 0);
  ko::drawlog::BeginWindowPaint(hwnd);
  HDC hdc = MakeWindowDC(hwnd, false, clipKids, true, area, false, true);
  cairo_rectangle_int_t ext;
  cairo_region_get_extents(area, &ext);
  cairo_region_destroy(area);
  ps->hdc = hdc;
  ps->rcPaint = RECT{ext.x, ext.y, ext.x + ext.width, ext.y + ext.height};
  ps->fErase = FALSE;
  if (erase && hdc) ps->fErase = !SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
  return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (ps && ps->hdc && ForgetDC(ps->hdc)) ko::DeleteTargetDC(ps->hdc);
  HideCaretFor(hwnd, false);
  return TRUE;
}

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  // The desktop window's DC is the screen.
  if (!hwnd || hwnd == GetDesktopWindow()) return MakeScreenDC();
  DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  bool whole = (flags & DCX_WINDOW) != 0;
  bool clipChildren = (flags & DCX_CLIPCHILDREN) || (style & WS_CLIPCHILDREN);
  bool clipSiblings = (flags & DCX_CLIPSIBLINGS) || (style & WS_CLIPSIBLINGS) || !(flags & DCX_PARENTCLIP);
  cairo_region_t* extra = nullptr;
  bool exclude = false;
  if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    extra = RegionFromHrgn(clip);
    exclude = (flags & DCX_EXCLUDERGN) != 0;
  }
  if (flags & (DCX_INTERSECTUPDATE | DCX_EXCLUDEUPDATE)) {
    cairo_region_t* upd;
    {
      Guard g(Lock());
      Window* w = Find(hwnd);
      upd = w ? ClientUpdate(w) : cairo_region_create();
    }
    if (!extra) {
      extra = upd;
      exclude = (flags & DCX_EXCLUDEUPDATE) != 0;
    } else {
      if (flags & DCX_INTERSECTUPDATE) cairo_region_intersect(extra, upd);
      cairo_region_destroy(upd);
    }
    if (flags & DCX_VALIDATE) ValidateRect(hwnd, nullptr);
  }
  HDC hdc = MakeWindowDC(hwnd, whole, clipChildren, clipSiblings, extra, exclude, false);
  if (extra) cairo_region_destroy(extra);
  return hdc;
}

HDC GetDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, 0); }

HDC GetWindowDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, DCX_WINDOW); }

int ReleaseDC(HWND, HDC hdc) {
  if (!hdc || !ForgetDC(hdc)) return 0;
  ko::DeleteTargetDC(hdc);
  return 1;
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  if (!rgn) return InvalidateRect(hwnd, nullptr, erase);
  return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
  if (!rgn) return ValidateRect(hwnd, nullptr);
  return RedrawWindow(hwnd, nullptr, rgn, RDW_VALIDATE);
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  cairo_region_t* r;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w || !rgn) return ERROR;
    r = ClientUpdate(w);
  }
  int type = RegionToHrgn(r, rgn);
  cairo_region_destroy(r);
  if (erase && type != NULLREGION) EraseNow(hwnd, false);
  return type;
}

int ExcludeUpdateRgn(HDC hdc, HWND hwnd) {
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(hwnd, rgn, FALSE);
  int r = ExtSelectClipRgn(hdc, rgn, RGN_DIFF);
  DeleteObject(rgn);
  return r;
}

BOOL LockWindowUpdate(HWND hwnd) {
  HWND old = g_locked;
  if (hwnd && old) return FALSE;
  g_locked = hwnd;
  if (!hwnd && old && IsWindow(old)) RedrawWindow(old, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return TRUE;
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect,
                   UINT flags) {
  RECT client;
  cairo_region_t* vis;
  cairo_surface_t* surface = nullptr;
  POINT org;
  HWND shownTop = nullptr;
  std::vector<HWND> kids;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return ERROR;
    client = RECT{0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top};
    Window* top = TopLevelOf(w);
    if (top && IsVisibleChain(w)) surface = BackendSurface(top->hwnd);
    if (surface) shownTop = top->hwnd;
    POINT co = ClientOrigin(w), to = top ? WindowOrigin(top) : POINT{0, 0};
    org = POINT{co.x - to.x, co.y - to.y};
    vis = surface ? VisibleRegion(w, true, (w->style & WS_CLIPCHILDREN) != 0, true) : cairo_region_create();
    cairo_region_translate(vis, -org.x, -org.y);
    kids = w->children;
    // The pending update region moves with the contents.
    if (w->update) {
      RECT ciw = ClientInWindow(w);
      cairo_region_t* cu = ClientUpdate(w);
      cairo_region_translate(cu, dx, dy);
      cairo_rectangle_int_t cr = CR(client);
      cairo_region_intersect_rectangle(cu, &cr);
      cairo_region_translate(cu, ciw.left, ciw.top);
      cairo_rectangle_int_t cc = CR(ciw);
      cairo_region_subtract_rectangle(w->update, &cc);
      cairo_region_union(w->update, cu);
      cairo_region_destroy(cu);
    }
  }
  RECT src = scroll ? *scroll : client;
  IntersectRect(&src, &src, &client);
  RECT lim = clip ? *clip : client;
  IntersectRect(&lim, &lim, &client);
  cairo_rectangle_int_t srcR = CR(src), limR = CR(lim);
  // Pixels that move: inside the source and visible before and after the move.
  cairo_region_t* moving = cairo_region_create_rectangle(&srcR);
  cairo_region_intersect(moving, vis);
  cairo_region_translate(moving, dx, dy);
  cairo_region_intersect_rectangle(moving, &limR);
  cairo_region_intersect(moving, vis);
  if (surface && !cairo_region_is_empty(moving)) {
    cairo_surface_flush(surface);
    cairo_surface_t* copy = cairo_surface_create_similar_image(surface, CAIRO_FORMAT_ARGB32,
                                                               cairo_image_surface_get_width(surface),
                                                               cairo_image_surface_get_height(surface));
    cairo_t* c1 = cairo_create(copy);
    cairo_set_source_surface(c1, surface, 0, 0);
    cairo_set_operator(c1, CAIRO_OPERATOR_SOURCE);
    cairo_paint(c1);
    cairo_destroy(c1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    int n = cairo_region_num_rectangles(moving);
    for (int i = 0; i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(moving, i, &r);
      cairo_rectangle(cr, r.x + org.x, r.y + org.y, r.width, r.height);
    }
    cairo_clip(cr);
    cairo_set_source_surface(cr, copy, dx, dy);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(copy);
    cairo_surface_mark_dirty(surface);
    cairo_rectangle_int_t moved;
    cairo_region_get_extents(moving, &moved);
    RECT shown{moved.x + org.x, moved.y + org.y, moved.x + org.x + moved.width, moved.y + org.y + moved.height};
    ko::CurrentBackend().Invalidate(shownTop, shown);
    ko::CurrentBackend().Present(shownTop);
  }
  // Uncovered: the scrolled area within the clip that did not receive pixels.
  cairo_region_t* uncovered = cairo_region_create_rectangle(&srcR);
  cairo_region_intersect_rectangle(uncovered, &limR);
  cairo_region_subtract(uncovered, moving);
  cairo_region_destroy(moving);
  cairo_region_destroy(vis);
  if (flags & SW_SCROLLCHILDREN) {
    for (HWND k : kids) {
      RECT r;
      GetWindowRect(k, &r);
      MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
      if (!scroll || IntersectRect(&r, &r, scroll))
        SetWindowPos(k, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
  }
  cairo_rectangle_int_t ext;
  cairo_region_get_extents(uncovered, &ext);
  if (updateRect) *updateRect = RECT{ext.x, ext.y, ext.x + ext.width, ext.y + ext.height};
  int type = cairo_region_is_empty(uncovered) ? NULLREGION
             : cairo_region_num_rectangles(uncovered) == 1 ? SIMPLEREGION : COMPLEXREGION;
  if (update) RegionToHrgn(uncovered, update);
  if (flags & SW_INVALIDATE) {
    Guard g(Lock());
    if (Window* w = Find(hwnd)) {
      RECT ciw = ClientInWindow(w);
      cairo_region_translate(uncovered, ciw.left, ciw.top);
      InvalidateRegionLocked(w, uncovered, (flags & SW_ERASE) != 0, (flags & SW_SCROLLCHILDREN) != 0);
    }
    if (flags & SW_ERASE) {
      cairo_region_destroy(uncovered);
      EraseNow(hwnd, false);
      return type;
    }
  }
  cairo_region_destroy(uncovered);
  return type;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  UINT flags = SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN);
  return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr, flags) != ERROR;
}

// ---- Caret ----

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  if (!IsWindow(hwnd) || ThreadOf(hwnd) != ko::CurrentThreadId()) return FALSE;
  DestroyCaret();
  Caret& c = t_caret;
  c.hwnd = hwnd;
  c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  c.pos = POINT{0, 0};
  c.hidden = 1;
  c.drawn = false;
  c.gray = bitmap == reinterpret_cast<HBITMAP>(1);
  if (bitmap && !c.gray) {
    BITMAP bm{};
    if (GetObject(bitmap, sizeof(bm), &bm)) {
      c.width = bm.bmWidth;
      c.height = bm.bmHeight;
    }
  }
  return TRUE;
}

BOOL DestroyCaret() {
  Caret& c = t_caret;
  if (!c.hwnd) return FALSE;
  if (c.drawn) InvertCaret();
  c = Caret{};
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  Caret& c = t_caret;
  if (!c.hwnd || (hwnd && hwnd != c.hwnd)) return FALSE;
  if (c.hidden > 0) --c.hidden;
  if (c.hidden == 0 && !c.drawn) InvertCaret();
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  Caret& c = t_caret;
  if (!c.hwnd || (hwnd && hwnd != c.hwnd)) return FALSE;
  ++c.hidden;
  if (c.drawn) InvertCaret();
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  Caret& c = t_caret;
  if (!c.hwnd) return FALSE;
  bool was = c.drawn;
  if (was) InvertCaret();
  c.pos = POINT{x, y};
  if (was) InvertCaret();
  return TRUE;
}

BOOL GetCaretPos(LPPOINT pt) {
  if (!pt || !t_caret.hwnd) return FALSE;
  *pt = t_caret.pos;
  return TRUE;
}

static UINT g_caretBlink = 530;
UINT GetCaretBlinkTime() { return g_caretBlink; }
BOOL SetCaretBlinkTime(UINT ms) {
  g_caretBlink = ms;
  return TRUE;
}
