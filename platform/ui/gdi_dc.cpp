// Device contexts: creation over targets and bitmaps, state, selection,
// coordinates, clipping and the draw log.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <strings.h>
#include <cstring>
#include <map>
#include <mutex>

#include "ui/font.h"
#include "ui/gdi.h"
#include "ui/gdi_internal.h"

namespace ko {

namespace {
std::mutex g_displayLock;
std::function<DrawTarget()> g_displayProvider;
int g_displayW = 1920, g_displayH = 1080, g_displayDpi = 96;
}  // namespace

void SetDisplayTargetProvider(std::function<DrawTarget()> provider) {
  std::lock_guard<std::mutex> lock(g_displayLock);
  g_displayProvider = std::move(provider);
}

DrawTarget DisplayTarget() {
  std::function<DrawTarget()> p;
  {
    std::lock_guard<std::mutex> lock(g_displayLock);
    p = g_displayProvider;
  }
  if (p) return p();
  DrawTarget t;
  t.dpiX = t.dpiY = g_displayDpi;
  return t;
}

void SetDisplayInfo(int width, int height, int dpi) {
  std::lock_guard<std::mutex> lock(g_displayLock);
  g_displayW = width;
  g_displayH = height;
  g_displayDpi = dpi;
}

static SIZE DisplaySize() {
  std::lock_guard<std::mutex> lock(g_displayLock);
  return SIZE{g_displayW, g_displayH};
}

}  // namespace ko

namespace ko::gdi {

static void Retain(DcState& s) {
  for (Object* o : {static_cast<Object*>(s.pen), static_cast<Object*>(s.brush), static_cast<Object*>(s.font),
                    static_cast<Object*>(s.bitmap)})
    if (o) o->selected++;
}

static void Release(DcState& s) {
  Object* objs[] = {s.pen, s.brush, s.font, s.bitmap};
  for (Object* o : objs) ReleaseSelected(o);
  if (s.clip) cairo_region_destroy(s.clip);
  s.clip = nullptr;
}

Dc::~Dc() {
  Release(st);
  for (DcState& s : saved) Release(s);
  if (target) cairo_surface_destroy(target);
  if (targetClip) cairo_region_destroy(targetClip);
  if (eff) cairo_region_destroy(eff);
  if (wrapperDc) {
    CDC* w = wrapperDc;
    wrapperDc = nullptr;
    w->m_hDC = nullptr;
    w->m_hAttribDC = nullptr;
    if (wrapperDcTemp) delete w;
  }
}

void Dc::Invalidate() {
  if (eff) cairo_region_destroy(eff);
  eff = nullptr;
}

cairo_surface_t* Dc::Surface() const {
  if (kind == DcKind::Memory) return st.bitmap ? st.bitmap->surface : nullptr;
  return target;
}

POINT Dc::SurfaceOrigin() const {
  if (kind == DcKind::Memory) return POINT{0, 0};
  return origin;
}

cairo_region_t* Dc::Effective() {
  if (eff) return eff;
  cairo_rectangle_int_t bounds{0, 0, 0, 0};
  if (kind == DcKind::Memory) {
    if (st.bitmap) bounds = {0, 0, st.bitmap->width, st.bitmap->height};
  } else if (target) {
    bounds = {-origin.x, -origin.y, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
  } else {
    bounds = {0, 0, infoWidth, infoHeight};
  }
  eff = cairo_region_create_rectangle(&bounds);
  if (targetClip) cairo_region_intersect(eff, targetClip);
  if (st.clip) cairo_region_intersect(eff, st.clip);
  return eff;
}

static Dc* NewDc(DcKind kind) {
  auto* dc = new Dc;
  dc->kind = kind;
  dc->st.pen = static_cast<Pen*>(StockObject(BLACK_PEN));
  dc->st.brush = static_cast<Brush*>(StockObject(WHITE_BRUSH));
  dc->st.font = static_cast<Font*>(StockObject(SYSTEM_FONT));
  if (kind == DcKind::Memory) dc->st.bitmap = DefaultBitmap();
  Retain(dc->st);
  Register(dc);
  return dc;
}

// ---------------------------------------------------------------- draw log

namespace {
std::atomic<bool> g_logOn{false};
std::mutex g_logLock;
std::map<HWND, std::vector<ko::drawlog::Entry>>& Logs() {
  static auto* m = new std::map<HWND, std::vector<ko::drawlog::Entry>>;
  return *m;
}
}  // namespace

bool LogEnabled() { return g_logOn.load(std::memory_order_relaxed); }

void LogOp(Dc* dc, const char* op, const RECT* rect, const std::vector<POINT>* pts, const std::string* text,
           DWORD extra) {
  if (!LogEnabled() || !dc || !dc->logHwnd) return;
  ko::drawlog::Entry e;
  e.op = op;
  if (rect) {
    e.hasRect = true;
    e.rect = *rect;
  }
  if (pts) e.points = *pts;
  if (text) e.text = *text;
  const DcState& s = dc->st;
  e.textColor = s.textColor;
  e.bkColor = s.bkColor;
  e.bkMode = s.bkMode;
  if (s.pen) {
    e.penColor = s.pen->color;
    e.penStyle = int(s.pen->style);
    e.penWidth = s.pen->width;
  }
  if (s.brush) {
    e.brushColor = s.brush->dcBrush ? s.dcBrushColor : s.brush->color;
    e.brushStyle = int(s.brush->style);
  }
  if (s.font) {
    e.face = s.font->lf.lfFaceName;
    e.fontHeight = s.font->lf.lfHeight;
    e.fontWeight = s.font->lf.lfWeight;
  }
  e.rop2 = s.rop2;
  e.rop = 0;
  e.format = extra;
  if (std::strstr(op, "Blt") || std::strcmp(op, "AlphaBlend") == 0) e.rop = extra;
  // Fills with a brush of their own log that brush's colour.
  for (const char* fill : {"FillRect", "FrameRect", "FillRgn", "FrameRgn"})
    if (std::strcmp(op, fill) == 0) {
      e.brushColor = extra;
      e.format = 0;
    }
  RECT clip;
  ::GetClipBox(static_cast<HDC>(static_cast<HGDIOBJ>(dc)), &clip);
  e.clipBox = clip;
  e.memoryDC = dc->kind == DcKind::Memory;
  std::lock_guard<std::mutex> lock(g_logLock);
  Logs()[dc->logHwnd].push_back(std::move(e));
}

}  // namespace ko::gdi

namespace ko::drawlog {
void SetEnabled(bool on) { ko::gdi::g_logOn = on; }
bool Enabled() { return ko::gdi::LogEnabled(); }
void BeginWindowPaint(HWND hwnd) {
  std::lock_guard<std::mutex> lock(ko::gdi::g_logLock);
  ko::gdi::Logs()[hwnd].clear();
}
std::vector<Entry> Entries(HWND hwnd) {
  std::lock_guard<std::mutex> lock(ko::gdi::g_logLock);
  auto it = ko::gdi::Logs().find(hwnd);
  return it == ko::gdi::Logs().end() ? std::vector<Entry>() : it->second;
}
void ClearAll() {
  std::lock_guard<std::mutex> lock(ko::gdi::g_logLock);
  ko::gdi::Logs().clear();
}
}  // namespace ko::drawlog

using namespace ko::gdi;

// ---------------------------------------------------------------- creation

namespace ko {

HDC CreateTargetDC(const DrawTarget& t) {
  Dc* dc = NewDc(DcKind::Target);
  if (t.surface) dc->target = cairo_surface_reference(t.surface);
  dc->origin = t.origin;
  if (t.clip) {
    dc->targetClip = cairo_region_copy(t.clip);
    cairo_region_translate(dc->targetClip, -t.origin.x, -t.origin.y);
  }
  dc->dpiX = t.dpiX > 0 ? t.dpiX : 96;
  dc->dpiY = t.dpiY > 0 ? t.dpiY : 96;
  dc->hwnd = t.hwnd;
  dc->logHwnd = t.hwnd;
  if (!t.surface) {
    SIZE s = DisplaySize();
    dc->infoWidth = s.cx;
    dc->infoHeight = s.cy;
  }
  return static_cast<HDC>(static_cast<HGDIOBJ>(dc));
}

void DeleteTargetDC(HDC hdc) { ::DeleteDC(hdc); }

}  // namespace ko

HDC CreateCompatibleDC(HDC hdc) {
  Dc* src = hdc ? GetDc(hdc) : nullptr;
  if (hdc && !src) return nullptr;
  Dc* dc = NewDc(DcKind::Memory);
  if (src) {
    dc->dpiX = src->dpiX;
    dc->dpiY = src->dpiY;
    dc->logHwnd = src->logHwnd;
  } else {
    ko::DrawTarget t = ko::DisplayTarget();
    dc->dpiX = t.dpiX;
    dc->dpiY = t.dpiY;
  }
  return static_cast<HDC>(static_cast<HGDIOBJ>(dc));
}

HDC CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* devmode) {
  if (HDC printer = ko::CreatePrinterTargetDC(driver, device, output, devmode)) return printer;
  if (!driver || strcasecmp(driver, "DISPLAY") != 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  return ko::CreateTargetDC(ko::DisplayTarget());
}

HDC CreateIC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* devmode) {
  if (!driver || strcasecmp(driver, "DISPLAY") != 0) return nullptr;
  ko::DrawTarget t = ko::DisplayTarget();
  t.surface = nullptr;
  return ko::CreateTargetDC(t);
}

BOOL DeleteDC(HDC hdc) {
  Dc* dc = GetDc(hdc);
  if (!dc) return FALSE;
  ko::ReleasePrinterDC(hdc);
  Unregister(dc);
  delete dc;
  return TRUE;
}

BOOL GdiFlush() { return TRUE; }

HWND WindowFromDC(HDC hdc) {
  Dc* dc = GetDc(hdc);
  return dc ? dc->hwnd : nullptr;
}

// ---------------------------------------------------------------- state

int SaveDC(HDC hdc) {
  Dc* dc = GetDc(hdc);
  if (!dc) return 0;
  DcState copy = dc->st;
  if (copy.clip) copy.clip = cairo_region_copy(copy.clip);
  Retain(copy);
  dc->saved.push_back(copy);
  return int(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
  Dc* dc = GetDc(hdc);
  if (!dc) return FALSE;
  int n = int(dc->saved.size());
  int target = level < 0 ? n + level + 1 : level;  // the saved level to return to
  if (target < 1 || target > n) return FALSE;
  // Drop the states above the target, then make the target current.
  while (int(dc->saved.size()) > target) {
    Release(dc->saved.back());
    dc->saved.pop_back();
  }
  Release(dc->st);
  dc->st = dc->saved.back();
  dc->saved.pop_back();
  dc->Invalidate();
  return TRUE;
}

template <typename T>
static T* Swap(T*& slot, T* obj) {
  T* old = slot;
  obj->selected++;
  slot = obj;
  ReleaseSelected(old);
  return old;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  Dc* dc = GetDc(hdc);
  Object* o = Lookup(h);
  if (!dc || !o) return nullptr;
  switch (o->type) {
    case OBJ_PEN: return Swap(dc->st.pen, static_cast<Pen*>(o));
    case OBJ_BRUSH: return Swap(dc->st.brush, static_cast<Brush*>(o));
    case OBJ_FONT: return Swap(dc->st.font, static_cast<Font*>(o));
    case OBJ_BITMAP: {
      if (dc->kind != DcKind::Memory) return nullptr;
      auto* b = static_cast<Bitmap*>(o);
      HGDIOBJ old = Swap(dc->st.bitmap, b);
      dc->Invalidate();
      return old;
    }
    case OBJ_REGION:
      return reinterpret_cast<HGDIOBJ>(intptr_t(SelectClipRgn(hdc, static_cast<HRGN>(h))));
    default:
      return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  Dc* dc = GetDc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return dc->st.pen;
    case OBJ_BRUSH: return dc->st.brush;
    case OBJ_FONT: return dc->st.font;
    case OBJ_BITMAP: return dc->st.bitmap;
    default: return nullptr;
  }
}

int GetDeviceCaps(HDC hdc, int index) {
  Dc* dc = GetDc(hdc);
  if (!dc) return 0;
  if (int caps; ko::PrinterDeviceCaps(hdc, index, &caps)) return caps;
  int w, h;
  if (dc->kind == DcKind::Target && dc->target) {
    w = cairo_image_surface_get_width(dc->target);
    h = cairo_image_surface_get_height(dc->target);
  } else {
    SIZE s = ko::DisplaySize();
    w = s.cx;
    h = s.cy;
  }
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return MulDiv(w, 254, dc->dpiX * 10);
    case VERTSIZE: return MulDiv(h, 254, dc->dpiY * 10);
    case HORZRES:
    case DESKTOPHORZRES: return w;
    case VERTRES:
    case DESKTOPVERTRES: return h;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMMARKERS: return 0;
    case NUMFONTS: return 0;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7800;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_FLOODFILL |
             RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return dc->dpiX;
    case LOGPIXELSY: return dc->dpiY;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case VREFRESH: return 60;
    case BLTALIGNMENT: return 0;
    case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA;
    case PHYSICALWIDTH:
    case PHYSICALHEIGHT:
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
    case SCALINGFACTORX:
    case SCALINGFACTORY: return 0;
    default: return 0;
  }
}

// ---------------------------------------------------------------- attributes

#define DC_OR(ret)          \
  Dc* dc = GetDc(hdc);      \
  if (!dc) return ret

COLORREF SetTextColor(HDC hdc, COLORREF c) { DC_OR(CLR_INVALID); std::swap(dc->st.textColor, c); return c; }
COLORREF GetTextColor(HDC hdc) { DC_OR(CLR_INVALID); return dc->st.textColor; }
COLORREF SetBkColor(HDC hdc, COLORREF c) { DC_OR(CLR_INVALID); std::swap(dc->st.bkColor, c); return c; }
COLORREF GetBkColor(HDC hdc) { DC_OR(CLR_INVALID); return dc->st.bkColor; }
int SetBkMode(HDC hdc, int mode) {
  DC_OR(0);
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  std::swap(dc->st.bkMode, mode);
  return mode;
}
int GetBkMode(HDC hdc) { DC_OR(0); return dc->st.bkMode; }
int SetROP2(HDC hdc, int rop) {
  DC_OR(0);
  if (rop < R2_BLACK || rop > R2_WHITE) return 0;
  std::swap(dc->st.rop2, rop);
  return rop;
}
int GetROP2(HDC hdc) { DC_OR(0); return dc->st.rop2; }
int SetPolyFillMode(HDC hdc, int mode) {
  DC_OR(0);
  if (mode != ALTERNATE && mode != WINDING) return 0;
  std::swap(dc->st.polyFill, mode);
  return mode;
}
int GetPolyFillMode(HDC hdc) { DC_OR(0); return dc->st.polyFill; }
int SetStretchBltMode(HDC hdc, int mode) {
  DC_OR(0);
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  std::swap(dc->st.stretchMode, mode);
  return mode;
}
int GetStretchBltMode(HDC hdc) { DC_OR(0); return dc->st.stretchMode; }
UINT SetTextAlign(HDC hdc, UINT align) { DC_OR(GDI_ERROR); std::swap(dc->st.textAlign, align); return align; }
UINT GetTextAlign(HDC hdc) { DC_OR(GDI_ERROR); return dc->st.textAlign; }
int SetArcDirection(HDC hdc, int dir) {
  DC_OR(0);
  if (dir != AD_CLOCKWISE && dir != AD_COUNTERCLOCKWISE) return 0;
  std::swap(dc->st.arcDir, dir);
  return dir;
}
int GetArcDirection(HDC hdc) { DC_OR(0); return dc->st.arcDir; }
int SetTextCharacterExtra(HDC hdc, int extra) { DC_OR(int(0x80000000)); std::swap(dc->st.charExtra, extra); return extra; }
int GetTextCharacterExtra(HDC hdc) { DC_OR(int(0x80000000)); return dc->st.charExtra; }
int SetGraphicsMode(HDC hdc, int mode) {
  DC_OR(0);
  if (mode != GM_COMPATIBLE && mode != GM_ADVANCED) return 0;
  std::swap(dc->st.graphicsMode, mode);
  return mode;
}
int GetGraphicsMode(HDC hdc) { DC_OR(0); return dc->st.graphicsMode; }
COLORREF SetDCBrushColor(HDC hdc, COLORREF c) { DC_OR(CLR_INVALID); std::swap(dc->st.dcBrushColor, c); return c; }
COLORREF SetDCPenColor(HDC hdc, COLORREF c) { DC_OR(CLR_INVALID); std::swap(dc->st.dcPenColor, c); return c; }
COLORREF GetDCBrushColor(HDC hdc) { DC_OR(CLR_INVALID); return dc->st.dcBrushColor; }
COLORREF GetDCPenColor(HDC hdc) { DC_OR(CLR_INVALID); return dc->st.dcPenColor; }
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  DC_OR(FALSE);
  if (old) *old = dc->st.brushOrg;
  dc->st.brushOrg = POINT{x, y};
  return TRUE;
}
BOOL GetBrushOrgEx(HDC hdc, LPPOINT pt) {
  DC_OR(FALSE);
  if (pt) *pt = dc->st.brushOrg;
  return TRUE;
}

// ---------------------------------------------------------------- coordinates

int SetMapMode(HDC hdc, int mode) {
  DC_OR(0);
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  std::swap(dc->st.mapMode, mode);
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) {
    dc->st.windowExt = SIZE{1, 1};
    dc->st.viewportExt = SIZE{1, 1};
  }
  return mode;
}
int GetMapMode(HDC hdc) { DC_OR(0); return dc->st.mapMode; }

static BOOL SetPt(HDC hdc, POINT DcState::*member, int x, int y, bool offset, LPPOINT old) {
  DC_OR(FALSE);
  POINT& p = dc->st.*member;
  if (old) *old = p;
  if (offset) { p.x += x; p.y += y; }
  else p = POINT{x, y};
  return TRUE;
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetPt(hdc, &DcState::viewportOrg, x, y, false, old); }
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) { return SetPt(hdc, &DcState::viewportOrg, dx, dy, true, old); }
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetPt(hdc, &DcState::windowOrg, x, y, false, old); }
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) { return SetPt(hdc, &DcState::windowOrg, dx, dy, true, old); }
BOOL GetViewportOrgEx(HDC hdc, LPPOINT pt) { DC_OR(FALSE); if (pt) *pt = dc->st.viewportOrg; return TRUE; }
BOOL GetWindowOrgEx(HDC hdc, LPPOINT pt) { DC_OR(FALSE); if (pt) *pt = dc->st.windowOrg; return TRUE; }

static void Isotropic(Dc* dc) {
  if (dc->st.mapMode != MM_ISOTROPIC) return;
  // Keep one logical unit the same size on both axes.
  SIZE& we = dc->st.windowExt;
  SIZE& ve = dc->st.viewportExt;
  if (!we.cx || !we.cy) return;
  double sx = double(ve.cx) / we.cx, sy = double(ve.cy) / we.cy;
  if (std::abs(sx) < std::abs(sy)) ve.cy = LONG(std::lround(we.cy * std::abs(sx) * (sy < 0 ? -1 : 1)));
  else ve.cx = LONG(std::lround(we.cx * std::abs(sy) * (sx < 0 ? -1 : 1)));
}

static BOOL SetExt(HDC hdc, bool viewport, int x, int y, LPSIZE old) {
  DC_OR(FALSE);
  SIZE& s = viewport ? dc->st.viewportExt : dc->st.windowExt;
  if (old) *old = s;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  s = SIZE{x, y};
  Isotropic(dc);
  return TRUE;
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) { return SetExt(hdc, true, x, y, old); }
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) { return SetExt(hdc, false, x, y, old); }
BOOL GetViewportExtEx(HDC hdc, LPSIZE sz) { DC_OR(FALSE); if (sz) *sz = dc->st.viewportExt; return TRUE; }
BOOL GetWindowExtEx(HDC hdc, LPSIZE sz) { DC_OR(FALSE); if (sz) *sz = dc->st.windowExt; return TRUE; }
BOOL ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
  DC_OR(FALSE);
  SIZE s = dc->st.viewportExt;
  if (!xd || !yd) return FALSE;
  return SetExt(hdc, true, s.cx * xn / xd, s.cy * yn / yd, old);
}
BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
  DC_OR(FALSE);
  SIZE s = dc->st.windowExt;
  if (!xd || !yd) return FALSE;
  return SetExt(hdc, false, s.cx * xn / xd, s.cy * yn / yd, old);
}

BOOL DPtoLP(HDC hdc, LPPOINT pts, int count) {
  DC_OR(FALSE);
  for (int i = 0; i < count; i++) pts[i] = ToLogical(dc, pts[i].x, pts[i].y);
  return TRUE;
}
BOOL LPtoDP(HDC hdc, LPPOINT pts, int count) {
  DC_OR(FALSE);
  for (int i = 0; i < count; i++) pts[i] = ToDevice(dc, pts[i].x, pts[i].y);
  return TRUE;
}
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt) { DC_OR(FALSE); if (pt) *pt = dc->st.pos; return TRUE; }
BOOL GetDCOrgEx(HDC hdc, LPPOINT pt) { DC_OR(FALSE); if (pt) *pt = dc->kind == DcKind::Target ? dc->origin : POINT{0, 0}; return TRUE; }

// ---------------------------------------------------------------- clipping

static cairo_region_t* RectRegion(const RECT& r) {
  cairo_rectangle_int_t c{r.left, r.top, std::max(0, int(r.right - r.left)), std::max(0, int(r.bottom - r.top))};
  return cairo_region_create_rectangle(&c);
}

static int ClipResult(Dc* dc) {
  return RegionType(dc->Effective());
}

int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
  DC_OR(ERROR);
  Region* r = hrgn ? As<Region>(hrgn, OBJ_REGION) : nullptr;
  if (!r) {
    if (mode != RGN_COPY) return ERROR;
    if (dc->st.clip) cairo_region_destroy(dc->st.clip);
    dc->st.clip = nullptr;
    dc->Invalidate();
    return ClipResult(dc);
  }
  if (mode == RGN_COPY || !dc->st.clip) {
    cairo_region_t* base = nullptr;
    if (mode != RGN_COPY && !dc->st.clip) {
      // No clip yet: combining works against the whole device.
      RECT all{-0x4000000, -0x4000000, 0x4000000, 0x4000000};
      base = RectRegion(all);
    }
    if (dc->st.clip) cairo_region_destroy(dc->st.clip);
    dc->st.clip = base ? base : cairo_region_copy(r->rgn);
    if (!base) {
      dc->Invalidate();
      return ClipResult(dc);
    }
  }
  switch (mode) {
    case RGN_AND: cairo_region_intersect(dc->st.clip, r->rgn); break;
    case RGN_OR: cairo_region_union(dc->st.clip, r->rgn); break;
    case RGN_XOR: cairo_region_xor(dc->st.clip, r->rgn); break;
    case RGN_DIFF: cairo_region_subtract(dc->st.clip, r->rgn); break;
    case RGN_COPY: break;
    default: return ERROR;
  }
  dc->Invalidate();
  return ClipResult(dc);
}

int SelectClipRgn(HDC hdc, HRGN rgn) { return ExtSelectClipRgn(hdc, rgn, RGN_COPY); }

static int ClipWithRect(HDC hdc, int l, int t, int r, int b, bool exclude) {
  DC_OR(ERROR);
  RECT lr{l, t, r, b};
  RECT dr = ToDevice(dc, lr);
  cairo_region_t* rr = RectRegion(dr);
  if (!dc->st.clip) {
    if (exclude) {
      RECT all{-0x4000000, -0x4000000, 0x4000000, 0x4000000};
      dc->st.clip = RectRegion(all);
      cairo_region_subtract(dc->st.clip, rr);
    } else {
      dc->st.clip = cairo_region_copy(rr);
    }
  } else if (exclude) {
    cairo_region_subtract(dc->st.clip, rr);
  } else {
    cairo_region_intersect(dc->st.clip, rr);
  }
  cairo_region_destroy(rr);
  dc->Invalidate();
  return ClipResult(dc);
}

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) { return ClipWithRect(hdc, l, t, r, b, false); }
int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) { return ClipWithRect(hdc, l, t, r, b, true); }

int OffsetClipRgn(HDC hdc, int dx, int dy) {
  DC_OR(ERROR);
  if (dc->st.clip) {
    cairo_region_translate(dc->st.clip, ScaleX(dc, dx), ScaleY(dc, dy));
    dc->Invalidate();
  }
  return ClipResult(dc);
}

int GetClipBox(HDC hdc, LPRECT rc) {
  DC_OR(ERROR);
  cairo_region_t* eff = dc->Effective();
  cairo_rectangle_int_t b;
  cairo_region_get_extents(eff, &b);
  int type = RegionType(eff);
  if (rc) {
    if (type == NULLREGION) {
      *rc = RECT{0, 0, 0, 0};
    } else {
      POINT a = ToLogical(dc, b.x, b.y), c = ToLogical(dc, b.x + b.width, b.y + b.height);
      *rc = RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    }
  }
  return type;
}

int GetClipRgn(HDC hdc, HRGN hrgn) {
  DC_OR(-1);
  Region* r = As<Region>(hrgn, OBJ_REGION);
  if (!r) return -1;
  if (!dc->st.clip) return 0;
  cairo_region_destroy(r->rgn);
  r->rgn = cairo_region_copy(dc->st.clip);
  return 1;
}

BOOL RectVisible(HDC hdc, const RECT* rc) {
  DC_OR(FALSE);
  if (!rc) return FALSE;
  RECT d = ToDevice(dc, *rc);
  cairo_rectangle_int_t c{d.left, d.top, int(d.right - d.left), int(d.bottom - d.top)};
  if (c.width <= 0 || c.height <= 0) return FALSE;
  return cairo_region_contains_rectangle(dc->Effective(), &c) != CAIRO_REGION_OVERLAP_OUT;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  DC_OR(FALSE);
  POINT d = ToDevice(dc, x, y);
  return cairo_region_contains_point(dc->Effective(), d.x, d.y);
}
