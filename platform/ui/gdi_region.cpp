// Regions (rectangle lists over cairo_region_t) and paths.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/gdi.h"
#include "ui/gdi_internal.h"

using namespace ko::gdi;

#define DC_OR(ret)     \
  Dc* dc = GetDc(hdc); \
  if (!dc) return ret

static HRGN NewRegion(cairo_region_t* r) {
  auto* rg = new Region;
  cairo_region_destroy(rg->rgn);
  rg->rgn = r;
  return static_cast<HRGN>(Register(rg));
}

static Region* Rgn(HRGN h) { return As<Region>(h, OBJ_REGION); }

HRGN CreateRectRgn(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  cairo_rectangle_int_t c{l, t, r - l, b - t};
  return NewRegion(cairo_region_create_rectangle(&c));
}

HRGN CreateRectRgnIndirect(const RECT* rc) {
  return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int l, int t, int r, int b) { return NewRegion(SpansToRegion(EllipseSpans(l, t, r, b))); }

HRGN CreateEllipticRgnIndirect(const RECT* rc) {
  return rc ? CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int l, int t, int r, int b, int ew, int eh) {
  return NewRegion(SpansToRegion(RoundRectSpans(l, t, r, b, ew, eh)));
}

HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polys, int mode) {
  if (!pts || !counts || polys <= 0) return nullptr;
  std::vector<Poly> ps;
  for (int i = 0; i < polys; i++) {
    Poly p;
    for (int k = 0; k < counts[i]; k++) p.push_back({double(pts[k].x), double(pts[k].y)});
    pts += counts[i];
    ps.push_back(p);
  }
  return NewRegion(RegionFromPolygons(ps, mode == WINDING ? WINDING : ALTERNATE));
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int mode) {
  INT n = count;
  return CreatePolyPolygonRgn(pts, &n, 1, mode);
}

HRGN ExtCreateRegion(const XFORM* xf, DWORD size, const RGNDATA* data) {
  if (!data || data->rdh.iType != RDH_RECTANGLES) return nullptr;
  const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
  std::vector<cairo_rectangle_int_t> cr;
  for (DWORD i = 0; i < data->rdh.nCount; i++) {
    RECT r = rects[i];
    if (xf) {
      r.left = LONG(std::lround(r.left * xf->eM11 + xf->eDx));
      r.right = LONG(std::lround(r.right * xf->eM11 + xf->eDx));
      r.top = LONG(std::lround(r.top * xf->eM22 + xf->eDy));
      r.bottom = LONG(std::lround(r.bottom * xf->eM22 + xf->eDy));
      if (r.left > r.right) std::swap(r.left, r.right);
      if (r.top > r.bottom) std::swap(r.top, r.bottom);
    }
    cr.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
  return NewRegion(cairo_region_create_rectangles(cr.data(), int(cr.size())));
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  Region* d = Rgn(dst);
  Region* ra = Rgn(a);
  if (!d || !ra) return ERROR;
  if (mode == RGN_COPY) {
    cairo_region_t* c = cairo_region_copy(ra->rgn);
    cairo_region_destroy(d->rgn);
    d->rgn = c;
    return RegionType(d->rgn);
  }
  Region* rb = Rgn(b);
  if (!rb) return ERROR;
  cairo_region_t* c = cairo_region_copy(ra->rgn);
  switch (mode) {
    case RGN_AND: cairo_region_intersect(c, rb->rgn); break;
    case RGN_OR: cairo_region_union(c, rb->rgn); break;
    case RGN_XOR: cairo_region_xor(c, rb->rgn); break;
    case RGN_DIFF: cairo_region_subtract(c, rb->rgn); break;
    default: cairo_region_destroy(c); return ERROR;
  }
  cairo_region_destroy(d->rgn);
  d->rgn = c;
  return RegionType(d->rgn);
}

BOOL SetRectRgn(HRGN h, int l, int t, int r, int b) {
  Region* rg = Rgn(h);
  if (!rg) return FALSE;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  cairo_rectangle_int_t c{l, t, r - l, b - t};
  cairo_region_destroy(rg->rgn);
  rg->rgn = cairo_region_create_rectangle(&c);
  return TRUE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
  Region *ra = Rgn(a), *rb = Rgn(b);
  if (!ra || !rb) return ERROR;
  return cairo_region_equal(ra->rgn, rb->rgn) ? TRUE : FALSE;
}

int OffsetRgn(HRGN h, int dx, int dy) {
  Region* rg = Rgn(h);
  if (!rg) return ERROR;
  cairo_region_translate(rg->rgn, dx, dy);
  return RegionType(rg->rgn);
}

int GetRgnBox(HRGN h, LPRECT rc) {
  Region* rg = Rgn(h);
  if (!rg || !rc) return ERROR;
  cairo_rectangle_int_t e;
  cairo_region_get_extents(rg->rgn, &e);
  *rc = RECT{e.x, e.y, e.x + e.width, e.y + e.height};
  if (cairo_region_is_empty(rg->rgn)) *rc = RECT{0, 0, 0, 0};
  return RegionType(rg->rgn);
}

BOOL PtInRegion(HRGN h, int x, int y) {
  Region* rg = Rgn(h);
  return rg && cairo_region_contains_point(rg->rgn, x, y);
}

BOOL RectInRegion(HRGN h, const RECT* rc) {
  Region* rg = Rgn(h);
  if (!rg || !rc) return FALSE;
  RECT r = *rc;
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  cairo_rectangle_int_t c{r.left, r.top, r.right - r.left, r.bottom - r.top};
  if (c.width == 0 || c.height == 0) return FALSE;
  return cairo_region_contains_rectangle(rg->rgn, &c) != CAIRO_REGION_OVERLAP_OUT;
}

DWORD GetRegionData(HRGN h, DWORD size, LPRGNDATA data) {
  Region* rg = Rgn(h);
  if (!rg) return 0;
  int n = cairo_region_num_rectangles(rg->rgn);
  DWORD need = DWORD(sizeof(RGNDATAHEADER) + sizeof(RECT) * size_t(n));
  if (!data) return need;
  if (size < need) return 0;
  data->rdh.dwSize = sizeof(RGNDATAHEADER);
  data->rdh.iType = RDH_RECTANGLES;
  data->rdh.nCount = DWORD(n);
  data->rdh.nRgnSize = DWORD(sizeof(RECT) * size_t(n));
  GetRgnBox(h, &data->rdh.rcBound);
  RECT* out = reinterpret_cast<RECT*>(data->Buffer);
  for (int i = 0; i < n; i++) {
    cairo_rectangle_int_t c;
    cairo_region_get_rectangle(rg->rgn, i, &c);
    out[i] = RECT{c.x, c.y, c.x + c.width, c.y + c.height};
  }
  return need;
}

// Region operations on a DC: the region is in logical coordinates.
static cairo_region_t* DeviceRegion(Dc* dc, cairo_region_t* r) {
  cairo_region_t* d = cairo_region_copy(r);
  if (dc->st.mapMode == MM_ISOTROPIC || dc->st.mapMode == MM_ANISOTROPIC) {
    cairo_region_t* s = cairo_region_create();
    int n = cairo_region_num_rectangles(r);
    for (int i = 0; i < n; i++) {
      cairo_rectangle_int_t c;
      cairo_region_get_rectangle(r, i, &c);
      RECT dr = ToDevice(dc, RECT{c.x, c.y, c.x + c.width, c.y + c.height});
      cairo_rectangle_int_t x{dr.left, dr.top, dr.right - dr.left, dr.bottom - dr.top};
      cairo_region_union_rectangle(s, &x);
    }
    cairo_region_destroy(d);
    return s;
  }
  POINT o = ToDevice(dc, 0, 0);
  cairo_region_translate(d, o.x, o.y);
  return d;
}

static void FillRegion(Dc* dc, cairo_region_t* r, const Paint& p) {
  Canvas cv(dc);
  if (!cv.Ok()) return;
  cairo_region_t* d = DeviceRegion(dc, r);
  int n = cairo_region_num_rectangles(d);
  for (int i = 0; i < n; i++) {
    cairo_rectangle_int_t c;
    cairo_region_get_rectangle(d, i, &c);
    FillRectDev(cv, RECT{c.x, c.y, c.x + c.width, c.y + c.height}, p);
  }
  cairo_region_destroy(d);
}

static RECT Box(cairo_region_t* r) {
  cairo_rectangle_int_t e;
  cairo_region_get_extents(r, &e);
  return RECT{e.x, e.y, e.x + e.width, e.y + e.height};
}

BOOL FillRgn(HDC hdc, HRGN h, HBRUSH hbr) {
  DC_OR(FALSE);
  Region* rg = Rgn(h);
  Brush* b = As<Brush>(hbr, OBJ_BRUSH);
  if (!rg || !b) return FALSE;
  RECT box = Box(rg->rgn);
  LogOp(dc, "FillRgn", &box, nullptr, nullptr, b->color);
  Canvas probe(dc);
  Paint p = BrushPaint(dc, probe, b);
  p.rop2 = R2_COPYPEN;
  FillRegion(dc, rg->rgn, p);
  return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN h) {
  DC_OR(FALSE);
  Region* rg = Rgn(h);
  if (!rg) return FALSE;
  RECT box = Box(rg->rgn);
  LogOp(dc, "PaintRgn", &box, nullptr, nullptr);
  Canvas probe(dc);
  Paint p = BrushPaint(dc, probe);
  FillRegion(dc, rg->rgn, p);
  return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN h) {
  DC_OR(FALSE);
  Region* rg = Rgn(h);
  if (!rg) return FALSE;
  RECT box = Box(rg->rgn);
  LogOp(dc, "InvertRgn", &box, nullptr, nullptr);
  Paint p;
  p.rop2 = R2_NOT;
  FillRegion(dc, rg->rgn, p);
  return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN h, HBRUSH hbr, int w, int hh) {
  DC_OR(FALSE);
  Region* rg = Rgn(h);
  Brush* b = As<Brush>(hbr, OBJ_BRUSH);
  if (!rg || !b) return FALSE;
  RECT box = Box(rg->rgn);
  LogOp(dc, "FrameRgn", &box, nullptr, nullptr, b->color);
  // The frame: the region minus the region shrunk by (w, h).
  cairo_region_t* inner = cairo_region_copy(rg->rgn);
  for (int dx = -w; dx <= w; dx += std::max(1, w)) {
    for (int dy = -hh; dy <= hh; dy += std::max(1, hh)) {
      cairo_region_t* s = cairo_region_copy(rg->rgn);
      cairo_region_translate(s, dx, dy);
      cairo_region_intersect(inner, s);
      cairo_region_destroy(s);
    }
  }
  cairo_region_t* frame = cairo_region_copy(rg->rgn);
  cairo_region_subtract(frame, inner);
  Canvas probe(dc);
  Paint p = BrushPaint(dc, probe, b);
  p.rop2 = R2_COPYPEN;
  FillRegion(dc, frame, p);
  cairo_region_destroy(frame);
  cairo_region_destroy(inner);
  return TRUE;
}

// ---------------------------------------------------------------- paths

BOOL BeginPath(HDC hdc) {
  DC_OR(FALSE);
  dc->inPath = true;
  dc->pathValid = false;
  dc->path.clear();
  return TRUE;
}

BOOL EndPath(HDC hdc) {
  DC_OR(FALSE);
  if (!dc->inPath) return FALSE;
  dc->inPath = false;
  dc->pathValid = true;
  return TRUE;
}

BOOL AbortPath(HDC hdc) {
  DC_OR(FALSE);
  dc->inPath = false;
  dc->pathValid = false;
  dc->path.clear();
  return TRUE;
}

BOOL CloseFigure(HDC hdc) {
  DC_OR(FALSE);
  if (!dc->inPath || dc->path.empty()) return FALSE;
  dc->path.back().closed = true;
  return TRUE;
}

static std::vector<Poly> PathPolys(Dc* dc) {
  std::vector<Poly> ps;
  for (auto& f : dc->path)
    if (f.pts.size() >= 2) ps.push_back(f.pts);
  return ps;
}

static cairo_region_t* PathRegion(Dc* dc) { return RegionFromPolygons(PathPolys(dc), dc->st.polyFill); }

HRGN PathToRegion(HDC hdc) {
  DC_OR(nullptr);
  if (!dc->pathValid) return nullptr;
  cairo_region_t* r = PathRegion(dc);
  // Regions are in logical units.
  POINT o = ToLogical(dc, 0, 0);
  cairo_region_translate(r, o.x, o.y);
  dc->pathValid = false;
  dc->path.clear();
  return NewRegion(r);
}

static void StrokeFigures(Dc* dc) {
  Canvas cv(dc);
  if (!cv.Ok()) return;
  for (auto& f : dc->path) {
    std::vector<POINT> pts;
    for (auto& p : f.pts) pts.push_back(POINT{LONG(std::lround(p.first)), LONG(std::lround(p.second))});
    if (pts.size() >= 2) StrokePolyline(dc, cv, pts, f.closed);
  }
}

static void FillFigures(Dc* dc) {
  Canvas cv(dc);
  if (!cv.Ok()) return;
  Paint p = BrushPaint(dc, cv);
  FillSpans(cv, ScanPolygons(PathPolys(dc), dc->st.polyFill), p);
}

BOOL StrokePath(HDC hdc) {
  DC_OR(FALSE);
  if (!dc->pathValid) return FALSE;
  LogOp(dc, "StrokePath", nullptr, nullptr, nullptr);
  StrokeFigures(dc);
  dc->pathValid = false;
  dc->path.clear();
  return TRUE;
}

BOOL FillPath(HDC hdc) {
  DC_OR(FALSE);
  if (!dc->pathValid) return FALSE;
  LogOp(dc, "FillPath", nullptr, nullptr, nullptr);
  for (auto& f : dc->path) f.closed = true;
  FillFigures(dc);
  dc->pathValid = false;
  dc->path.clear();
  return TRUE;
}

BOOL StrokeAndFillPath(HDC hdc) {
  DC_OR(FALSE);
  if (!dc->pathValid) return FALSE;
  LogOp(dc, "StrokeAndFillPath", nullptr, nullptr, nullptr);
  for (auto& f : dc->path) f.closed = true;
  FillFigures(dc);
  StrokeFigures(dc);
  dc->pathValid = false;
  dc->path.clear();
  return TRUE;
}

BOOL SelectClipPath(HDC hdc, int mode) {
  DC_OR(FALSE);
  if (!dc->pathValid) return FALSE;
  HRGN r = PathToRegion(hdc);
  if (!r) return FALSE;
  // Back to device units for the clip.
  Region* rg = Rgn(r);
  POINT o = ToDevice(dc, 0, 0);
  cairo_region_translate(rg->rgn, o.x, o.y);
  int res = ExtSelectClipRgn(hdc, r, mode);
  DeleteObject(r);
  return res != ERROR;
}

BOOL FlattenPath(HDC hdc) {
  DC_OR(FALSE);
  return dc->pathValid;
}

BOOL WidenPath(HDC hdc) {
  DC_OR(FALSE);
  if (!dc->pathValid) return FALSE;
  // The widened outline: the region the pen would cover, traced as rectangles.
  Pen* pen = dc->st.pen;
  int w = pen ? std::max(1, pen->width) : 1;
  std::vector<PathFigure> out;
  for (auto& f : dc->path) {
    size_t n = f.pts.size();
    for (size_t i = 0; i + 1 < n + (f.closed ? 1 : 0); i++) {
      auto a = f.pts[i], b = f.pts[(i + 1) % n];
      double dx = b.first - a.first, dy = b.second - a.second, len = std::hypot(dx, dy);
      if (len == 0) continue;
      double nx = -dy / len * w / 2, ny = dx / len * w / 2;
      PathFigure q;
      q.closed = true;
      q.pts = {{a.first + nx, a.second + ny}, {b.first + nx, b.second + ny}, {b.first - nx, b.second - ny},
               {a.first - nx, a.second - ny}};
      out.push_back(q);
    }
  }
  dc->path = out;
  return TRUE;
}

int GetPath(HDC hdc, LPPOINT pts, LPBYTE types, int count) {
  DC_OR(-1);
  if (!dc->pathValid) return -1;
  int total = 0;
  for (auto& f : dc->path) total += int(f.pts.size());
  if (count == 0) return total;
  if (count < total || !pts || !types) return -1;
  int k = 0;
  for (auto& f : dc->path) {
    for (size_t i = 0; i < f.pts.size(); i++, k++) {
      POINT d{LONG(std::lround(f.pts[i].first)), LONG(std::lround(f.pts[i].second))};
      pts[k] = ToLogical(dc, d.x, d.y);
      types[k] = i == 0 ? PT_MOVETO : PT_LINETO;
      if (f.closed && i + 1 == f.pts.size()) types[k] |= PT_CLOSEFIGURE;
    }
  }
  return total;
}
