// Lines, shapes, fills and pixels.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/gdi.h"
#include "ui/gdi_internal.h"

using namespace ko::gdi;

#define DC_OR(ret)     \
  Dc* dc = GetDc(hdc); \
  if (!dc) return ret

namespace {

// ---------------------------------------------------------------- paths

void PathMove(Dc* dc, POINT d) {
  PathFigure f;
  f.pts.push_back({double(d.x), double(d.y)});
  dc->path.push_back(f);
}

void PathLine(Dc* dc, POINT d) {
  if (dc->path.empty() || dc->path.back().closed) {
    POINT cur = ToDevice(dc, dc->st.pos.x, dc->st.pos.y);
    PathMove(dc, cur);
  }
  dc->path.back().pts.push_back({double(d.x), double(d.y)});
}

void PathClosed(Dc* dc, const std::vector<std::pair<double, double>>& pts) {
  PathFigure f;
  f.pts = pts;
  f.closed = true;
  dc->path.push_back(f);
}

std::vector<POINT> DevicePoints(Dc* dc, const POINT* pts, int n) {
  std::vector<POINT> out(size_t(std::max(n, 0)));
  for (int i = 0; i < n; i++) out[size_t(i)] = ToDevice(dc, pts[i].x, pts[i].y);
  return out;
}

std::vector<POINT> Logged(const POINT* pts, int n) { return std::vector<POINT>(pts, pts + std::max(n, 0)); }

int DevicePenWidth(Dc* dc) {
  Pen* p = dc->st.pen;
  if (!p || p->Kind() == PS_NULL) return 0;
  if (!p->Geometric()) return 1;
  return std::max(1, ScaleX(dc, p->width));
}

// A pixel mask over a bounding box, for outlines of curved shapes.
struct Mask {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<uint8_t> m;
  bool At(int x, int y) const {
    x -= x0;
    y -= y0;
    return x >= 0 && y >= 0 && x < w && y < h && m[size_t(y) * w + x];
  }
  static Mask From(const Spans& s) {
    Mask k;
    int minx = 1 << 30, maxx = -(1 << 30);
    for (auto& row : s.rows)
      for (auto& r : row) {
        minx = std::min(minx, r.first);
        maxx = std::max(maxx, r.second);
      }
    if (minx >= maxx) return k;
    k.x0 = minx;
    k.y0 = s.y0;
    k.w = maxx - minx;
    k.h = int(s.rows.size());
    k.m.assign(size_t(k.w) * k.h, 0);
    for (int y = 0; y < k.h; y++)
      for (auto& r : s.rows[size_t(y)])
        std::fill(k.m.begin() + y * k.w + (r.first - minx), k.m.begin() + y * k.w + (r.second - minx), 1);
    return k;
  }
  // Removes the pixels that have a 4-neighbour outside.
  Mask Eroded() const {
    Mask k = *this;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        if (!m[size_t(y) * w + x]) continue;
        int gx = x + x0, gy = y + y0;
        if (!At(gx - 1, gy) || !At(gx + 1, gy) || !At(gx, gy - 1) || !At(gx, gy + 1)) k.m[size_t(y) * w + x] = 0;
      }
    return k;
  }
  template <typename Pred>
  Spans ToSpans(Pred keep) const {
    Spans s;
    for (int y = 0; y < h; y++) {
      int x = 0;
      while (x < w) {
        while (x < w && !(m[size_t(y) * w + x] && keep(x + x0, y + y0))) x++;
        int start = x;
        while (x < w && m[size_t(y) * w + x] && keep(x + x0, y + y0)) x++;
        if (x > start) s.Add(y + y0, start + x0, x + x0);
      }
    }
    return s;
  }
};

struct AngleFilter {
  bool active = false;
  double cx = 0, cy = 0, start = 0, sweep = 0;
  bool operator()(int x, int y) const {
    if (!active) return true;
    double a = std::atan2(-(y + 0.5 - cy), x + 0.5 - cx);
    double d = std::fmod(a - start + 4 * M_PI, 2 * M_PI);
    return d <= sweep + 1e-9;
  }
};

// Draws a curved closed shape: brush inside, pen outline of the pen's width.
void DrawShape(Dc* dc, const RECT& box, Spans (*make)(int, int, int, int, int, int), int ew, int eh,
               const AngleFilter& fillFilter, const AngleFilter& lineFilter, bool fill, bool outline,
               const std::function<bool(int, int)>* extraFill = nullptr) {
  Canvas cv(dc);
  if (!cv.Ok()) return;
  int w = DevicePenWidth(dc);
  bool inside = dc->st.pen && dc->st.pen->Kind() == PS_INSIDEFRAME;
  RECT outer = box;
  if (w == 0) {
    outer.right -= 1;
    outer.bottom -= 1;
  } else if (w > 1 && !inside) {
    int lo = (w - 1) / 2, hi = w / 2;
    outer = RECT{box.left - lo, box.top - lo, box.right + hi, box.bottom + hi};
  }
  Spans s = make(outer.left, outer.top, outer.right, outer.bottom, ew, eh);
  Mask full = Mask::From(s);
  if (full.w == 0) return;
  Mask inner = full;
  for (int i = 0; i < w; i++) inner = inner.Eroded();
  if (fill) {
    Paint bp = BrushPaint(dc, cv);
    auto pred = [&](int x, int y) {
      return fillFilter(x, y) && (!extraFill || (*extraFill)(x, y));
    };
    FillSpans(cv, (w == 0 ? full : inner).ToSpans(pred), bp);
  }
  if (outline && w > 0) {
    Spans ring = full.ToSpans([&](int x, int y) { return !inner.At(x, y) && lineFilter(x, y); });
    if (StyledThinPen(dc)) {
      // Dashes run around the curve counter-clockwise from its start.
      double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
      double start = lineFilter.active ? lineFilter.start : 0;
      std::vector<std::pair<double, POINT>> px;
      for (size_t i = 0; i < ring.rows.size(); i++)
        for (auto& run : ring.rows[i])
          for (int x = run.first; x < run.second; x++) {
            int y = ring.y0 + int(i);
            double a = std::atan2(-(y + 0.5 - cy), x + 0.5 - cx);
            px.push_back({std::fmod(a - start + 4 * M_PI, 2 * M_PI), POINT{x, y}});
          }
      std::sort(px.begin(), px.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      std::vector<POINT> ordered;
      for (auto& e : px) ordered.push_back(e.second);
      dc->st.styleShift = 0;
      PaintStyledPixels(dc, cv, ordered);
    } else {
      FillSpans(cv, ring, PenPaint(dc, cv));
    }
  }
}

Spans EllipseMaker(int l, int t, int r, int b, int, int) { return EllipseSpans(l, t, r, b); }
Spans RoundMaker(int l, int t, int r, int b, int ew, int eh) { return RoundRectSpans(l, t, r, b, ew, eh); }

RECT NormRect(int l, int t, int r, int b) {
  return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

std::vector<std::pair<double, double>> EllipsePoly(const RECT& d, int n = 64) {
  std::vector<std::pair<double, double>> pts;
  double cx = (d.left + d.right) / 2.0, cy = (d.top + d.bottom) / 2.0;
  double a = (d.right - d.left) / 2.0, b = (d.bottom - d.top) / 2.0;
  for (int i = 0; i < n; i++) {
    double t = 2 * M_PI * i / n;
    pts.push_back({cx + a * std::cos(t), cy - b * std::sin(t)});
  }
  return pts;
}

// Point on the ellipse of box d along the ray from its centre towards (x, y).
POINT RadialPoint(const RECT& d, int x, int y) {
  double cx = (d.left + d.right) / 2.0, cy = (d.top + d.bottom) / 2.0;
  double a = (d.right - d.left) / 2.0, b = (d.bottom - d.top) / 2.0;
  double dx = x - cx, dy = y - cy;
  if (a <= 0 || b <= 0 || (dx == 0 && dy == 0)) return POINT{LONG(std::lround(cx)), LONG(std::lround(cy))};
  double s = 1.0 / std::sqrt((dx / a) * (dx / a) + (dy / b) * (dy / b));
  // The outline runs through pixel centres, half a pixel inside the box.
  double px = cx + dx * s, py = cy + dy * s;
  px = std::min(std::max(px, double(d.left)), double(d.right - 1));
  py = std::min(std::max(py, double(d.top)), double(d.bottom - 1));
  return POINT{LONG(std::floor(px)), LONG(std::floor(py))};
}

AngleFilter ArcFilter(Dc* dc, const RECT& d, int x1, int y1, int x2, int y2) {
  AngleFilter f;
  f.active = true;
  f.cx = (d.left + d.right) / 2.0;
  f.cy = (d.top + d.bottom) / 2.0;
  double a1 = std::atan2(-(y1 - f.cy), x1 - f.cx), a2 = std::atan2(-(y2 - f.cy), x2 - f.cx);
  if (dc->st.arcDir == AD_CLOCKWISE) std::swap(a1, a2);
  f.start = a1;
  f.sweep = std::fmod(a2 - a1 + 4 * M_PI, 2 * M_PI);
  if (f.sweep < 1e-12) f.sweep = 2 * M_PI;
  return f;
}

enum class ArcKind { Arc, ArcTo, Chord, Pie };

BOOL ArcShape(HDC hdc, ArcKind kind, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  DC_OR(FALSE);
  RECT lr = NormRect(l, t, r, b);
  RECT d = ToDevice(dc, lr);
  POINT s = ToDevice(dc, x1, y1), e = ToDevice(dc, x2, y2);
  POINT ps = RadialPoint(d, s.x, s.y), pe = RadialPoint(d, e.x, e.y);
  std::vector<POINT> lp{{x1, y1}, {x2, y2}};
  const char* names[] = {"Arc", "ArcTo", "Chord", "Pie"};
  LogOp(dc, names[int(kind)], &lr, &lp, nullptr);
  if (dc->inPath) {
    auto poly = EllipsePoly(d);
    PathClosed(dc, poly);
    return TRUE;
  }
  AngleFilter f = ArcFilter(dc, d, s.x, s.y, e.x, e.y);
  if (kind == ArcKind::ArcTo) {
    Canvas cv(dc);
    POINT cur = ToDevice(dc, dc->st.pos.x, dc->st.pos.y);
    POINT first = dc->st.arcDir == AD_CLOCKWISE ? pe : ps;
    if (cv.Ok()) StrokePolyline(dc, cv, {cur, first}, false);
  }
  AngleFilter none;
  if (kind == ArcKind::Arc || kind == ArcKind::ArcTo) {
    DrawShape(dc, d, EllipseMaker, 0, 0, none, f, false, true);
  } else if (kind == ArcKind::Pie) {
    DrawShape(dc, d, EllipseMaker, 0, 0, f, f, true, true);
    Canvas cv(dc);
    POINT c{(d.left + d.right - 1) / 2, (d.top + d.bottom - 1) / 2};
    if (cv.Ok()) StrokePolyline(dc, cv, {pe, c, ps}, false);
  } else {
    // Chord: the part of the ellipse on the arc's side of the chord.
    double mid = f.start + f.sweep / 2;
    double mx = f.cx + std::cos(mid), my = f.cy - std::sin(mid);
    auto side = [&](double x, double y) {
      return (pe.x - ps.x) * (y - ps.y) - (pe.y - ps.y) * (x - ps.x);
    };
    double ref = side(mx, my);
    std::function<bool(int, int)> keep = [&](int x, int y) {
      double v = side(x, y);
      return f.sweep > M_PI * 1.999 || (ref >= 0 ? v >= 0 : v <= 0);
    };
    DrawShape(dc, d, EllipseMaker, 0, 0, none, f, true, true, &keep);
    Canvas cv(dc);
    if (cv.Ok()) StrokePolyline(dc, cv, {pe, ps}, false);
  }
  if (kind == ArcKind::ArcTo) dc->st.pos = ToLogical(dc, (dc->st.arcDir == AD_CLOCKWISE ? ps : pe).x,
                                                    (dc->st.arcDir == AD_CLOCKWISE ? ps : pe).y);
  return TRUE;
}

HBRUSH ResolveBrush(HBRUSH h) {
  // (HBRUSH)(COLOR_xxx + 1) names a system colour.
  auto v = reinterpret_cast<uintptr_t>(h);
  if (v > 0 && v <= 31) return GetSysColorBrush(int(v - 1));
  return h;
}

}  // namespace

// ---------------------------------------------------------------- lines

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  DC_OR(FALSE);
  if (old) *old = dc->st.pos;
  dc->st.pos = POINT{x, y};
  dc->st.styleShift = 0;
  if (dc->inPath) PathMove(dc, ToDevice(dc, x, y));
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DC_OR(FALSE);
  POINT from = dc->st.pos;
  if (LogEnabled()) {
    std::vector<POINT> pts{from, {x, y}};
    LogOp(dc, "LineTo", nullptr, &pts, nullptr);
  }
  POINT a = ToDevice(dc, from.x, from.y), b = ToDevice(dc, x, y);
  dc->st.pos = POINT{x, y};
  if (dc->inPath) {
    PathLine(dc, b);
    return TRUE;
  }
  Pen* pen = dc->st.pen;
  if (!pen || pen->Kind() == PS_NULL) return TRUE;
  Canvas cv(dc);
  if (!cv.Ok()) return TRUE;
  if (pen->Geometric() && ScaleX(dc, pen->width) > 1) WidePolyline(dc, cv, {a, b}, false);
  else CosmeticLine(dc, cv, a.x, a.y, b.x, b.y);
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int count) {
  DC_OR(FALSE);
  if (!pts || count < 2) return FALSE;
  if (LogEnabled()) {
    auto lp = Logged(pts, count);
    LogOp(dc, "Polyline", nullptr, &lp, nullptr);
  }
  auto d = DevicePoints(dc, pts, count);
  if (dc->inPath) {
    PathMove(dc, d[0]);
    for (int i = 1; i < count; i++) PathLine(dc, d[size_t(i)]);
    return TRUE;
  }
  Canvas cv(dc);
  if (!cv.Ok()) return TRUE;
  dc->st.styleShift = 0;
  StrokePolyline(dc, cv, d, false);
  return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count) {
  DC_OR(FALSE);
  if (!pts || count == 0) return FALSE;
  std::vector<POINT> lp{dc->st.pos};
  lp.insert(lp.end(), pts, pts + count);
  LogOp(dc, "PolylineTo", nullptr, &lp, nullptr);
  auto d = DevicePoints(dc, lp.data(), int(lp.size()));
  dc->st.pos = pts[count - 1];
  if (dc->inPath) {
    for (size_t i = 1; i < d.size(); i++) PathLine(dc, d[i]);
    return TRUE;
  }
  Canvas cv(dc);
  if (cv.Ok()) StrokePolyline(dc, cv, d, false);
  return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polys) {
  if (!pts || !counts) return FALSE;
  for (DWORD i = 0; i < polys; i++) {
    Polyline(hdc, pts, int(counts[i]));
    pts += counts[i];
  }
  return TRUE;
}

static void Bezier(std::vector<POINT>& out, POINT p0, POINT p1, POINT p2, POINT p3) {
  double len = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
               std::hypot(p3.x - p2.x, p3.y - p2.y);
  int n = std::max(2, int(len / 3));
  for (int i = 1; i <= n; i++) {
    double t = double(i) / n, u = 1 - t;
    double x = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
    double y = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
    POINT p{LONG(std::lround(x)), LONG(std::lround(y))};
    if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.push_back(p);
  }
}

BOOL PolyBezier(HDC hdc, const POINT* pts, DWORD count) {
  DC_OR(FALSE);
  if (!pts || count < 4 || (count - 1) % 3) return FALSE;
  std::vector<POINT> poly{pts[0]};
  for (DWORD i = 1; i + 2 < count; i += 3) Bezier(poly, pts[i - 1], pts[i], pts[i + 1], pts[i + 2]);
  return Polyline(hdc, poly.data(), int(poly.size()));
}

BOOL PolyBezierTo(HDC hdc, const POINT* pts, DWORD count) {
  DC_OR(FALSE);
  if (!pts || count < 3 || count % 3) return FALSE;
  std::vector<POINT> poly{dc->st.pos};
  POINT last = dc->st.pos;
  for (DWORD i = 0; i + 2 < count; i += 3) {
    Bezier(poly, last, pts[i], pts[i + 1], pts[i + 2]);
    last = pts[i + 2];
  }
  BOOL ok = Polyline(hdc, poly.data(), int(poly.size()));
  dc->st.pos = last;
  return ok;
}

// ---------------------------------------------------------------- shapes

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
  DC_OR(FALSE);
  RECT lr = NormRect(l, t, r, b);
  LogOp(dc, "Rectangle", &lr, nullptr, nullptr);
  RECT d = ToDevice(dc, lr);
  if (dc->inPath) {
    PathClosed(dc, {{double(d.left), double(d.top)}, {double(d.right - 1), double(d.top)},
                    {double(d.right - 1), double(d.bottom - 1)}, {double(d.left), double(d.bottom - 1)}});
    return TRUE;
  }
  Canvas cv(dc);
  if (!cv.Ok()) return TRUE;
  int w = DevicePenWidth(dc);
  Paint bp = BrushPaint(dc, cv);
  if (w == 0) {
    FillRectDev(cv, RECT{d.left, d.top, d.right - 1, d.bottom - 1}, bp);
    return TRUE;
  }
  bool inside = dc->st.pen->Kind() == PS_INSIDEFRAME;
  RECT outer = d;
  if (w > 1 && !inside) outer = RECT{d.left - w / 2, d.top - w / 2, d.right - 1 + (w + 1) / 2, d.bottom - 1 + (w + 1) / 2};
  RECT inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
  FillRectDev(cv, inner, bp);
  Pen* pen = dc->st.pen;
  int kind = pen->Kind();
  bool styled = kind != PS_SOLID && kind != PS_INSIDEFRAME;
  if (styled) {
    dc->st.styleShift = 0;
    StrokePolyline(dc, cv, {{d.left, d.top}, {d.right - 1, d.top}, {d.right - 1, d.bottom - 1}, {d.left, d.bottom - 1}},
                   true);
    return TRUE;
  }
  Paint pp = PenPaint(dc, cv);
  if (outer.right - outer.left <= 2 * w || outer.bottom - outer.top <= 2 * w) {
    FillRectDev(cv, outer, pp);
    return TRUE;
  }
  FillRectDev(cv, RECT{outer.left, outer.top, outer.right, outer.top + w}, pp);
  FillRectDev(cv, RECT{outer.left, outer.bottom - w, outer.right, outer.bottom}, pp);
  FillRectDev(cv, RECT{outer.left, outer.top + w, outer.left + w, outer.bottom - w}, pp);
  FillRectDev(cv, RECT{outer.right - w, outer.top + w, outer.right, outer.bottom - w}, pp);
  return TRUE;
}

BOOL Ellipse(HDC hdc, int l, int t, int r, int b) {
  DC_OR(FALSE);
  RECT lr = NormRect(l, t, r, b);
  LogOp(dc, "Ellipse", &lr, nullptr, nullptr);
  RECT d = ToDevice(dc, lr);
  if (dc->inPath) {
    PathClosed(dc, EllipsePoly(d));
    return TRUE;
  }
  AngleFilter none;
  DrawShape(dc, d, EllipseMaker, 0, 0, none, none, true, true);
  return TRUE;
}

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int ew, int eh) {
  DC_OR(FALSE);
  RECT lr = NormRect(l, t, r, b);
  LogOp(dc, "RoundRect", &lr, nullptr, nullptr);
  RECT d = ToDevice(dc, lr);
  if (dc->inPath) {
    PathClosed(dc, {{double(d.left), double(d.top)}, {double(d.right - 1), double(d.top)},
                    {double(d.right - 1), double(d.bottom - 1)}, {double(d.left), double(d.bottom - 1)}});
    return TRUE;
  }
  AngleFilter none;
  DrawShape(dc, d, RoundMaker, ScaleX(dc, ew), ScaleY(dc, eh), none, none, true, true);
  return TRUE;
}

BOOL Arc(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcShape(hdc, ArcKind::Arc, l, t, r, b, x1, y1, x2, y2);
}
BOOL ArcTo(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcShape(hdc, ArcKind::ArcTo, l, t, r, b, x1, y1, x2, y2);
}
BOOL Chord(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcShape(hdc, ArcKind::Chord, l, t, r, b, x1, y1, x2, y2);
}
BOOL Pie(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcShape(hdc, ArcKind::Pie, l, t, r, b, x1, y1, x2, y2);
}

BOOL AngleArc(HDC hdc, int x, int y, DWORD radius, FLOAT start, FLOAT sweep) {
  DC_OR(FALSE);
  std::vector<POINT> pts{dc->st.pos};
  int n = std::max(4, int(std::fabs(sweep) / 3));
  for (int i = 0; i <= n; i++) {
    double a = (start + sweep * i / n) * M_PI / 180.0;
    pts.push_back(POINT{LONG(std::lround(x + radius * std::cos(a))), LONG(std::lround(y - radius * std::sin(a)))});
  }
  BOOL ok = Polyline(hdc, pts.data(), int(pts.size()));
  dc->st.pos = pts.back();
  return ok;
}

BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polys) {
  DC_OR(FALSE);
  if (!pts || !counts || polys <= 0) return FALSE;
  std::vector<Poly> fill;
  std::vector<std::vector<POINT>> outlines;
  std::vector<POINT> logged;
  const POINT* p = pts;
  for (int i = 0; i < polys; i++) {
    if (counts[i] < 2) return FALSE;
    auto d = DevicePoints(dc, p, counts[i]);
    logged.insert(logged.end(), p, p + counts[i]);
    Poly poly;
    for (auto& q : d) poly.push_back({double(q.x), double(q.y)});
    fill.push_back(poly);
    outlines.push_back(d);
    p += counts[i];
  }
  LogOp(dc, polys == 1 ? "Polygon" : "PolyPolygon", nullptr, &logged, nullptr);
  if (dc->inPath) {
    for (auto& poly : fill) PathClosed(dc, poly);
    return TRUE;
  }
  Canvas cv(dc);
  if (!cv.Ok()) return TRUE;
  Paint bp = BrushPaint(dc, cv);
  if (!bp.none) FillSpans(cv, ScanPolygons(fill, dc->st.polyFill), bp);
  for (auto& o : outlines) {
    dc->st.styleShift = 0;
    StrokePolyline(dc, cv, o, true);
  }
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int count) {
  INT n = count;
  return PolyPolygon(hdc, pts, &n, 1);
}

// ---------------------------------------------------------------- fills

int FillRect(HDC hdc, const RECT* rc, HBRUSH hbr) {
  DC_OR(0);
  Brush* b = As<Brush>(ResolveBrush(hbr), OBJ_BRUSH);
  if (!rc || !b) return 0;
  LogOp(dc, "FillRect", rc, nullptr, nullptr, b->color);
  Canvas cv(dc);
  if (!cv.Ok()) return 1;
  Paint p = BrushPaint(dc, cv, b);
  p.rop2 = R2_COPYPEN;
  FillRectDev(cv, ToDevice(dc, *rc), p);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rc, HBRUSH hbr) {
  DC_OR(0);
  Brush* b = As<Brush>(ResolveBrush(hbr), OBJ_BRUSH);
  if (!rc || !b) return 0;
  LogOp(dc, "FrameRect", rc, nullptr, nullptr, b->color);
  RECT d = ToDevice(dc, *rc);
  if (d.right <= d.left || d.bottom <= d.top) return 1;
  Canvas cv(dc);
  if (!cv.Ok()) return 1;
  Paint p = BrushPaint(dc, cv, b);
  p.rop2 = R2_COPYPEN;
  FillRectDev(cv, RECT{d.left, d.top, d.right, d.top + 1}, p);
  if (d.bottom - d.top > 1) FillRectDev(cv, RECT{d.left, d.bottom - 1, d.right, d.bottom}, p);
  FillRectDev(cv, RECT{d.left, d.top + 1, d.left + 1, d.bottom - 1}, p);
  if (d.right - d.left > 1) FillRectDev(cv, RECT{d.right - 1, d.top + 1, d.right, d.bottom - 1}, p);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rc) {
  DC_OR(FALSE);
  if (!rc) return FALSE;
  LogOp(dc, "InvertRect", rc, nullptr, nullptr);
  Canvas cv(dc);
  if (!cv.Ok()) return TRUE;
  Paint p;
  p.rop2 = R2_NOT;
  FillRectDev(cv, ToDevice(dc, *rc), p);
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rc) {
  DC_OR(FALSE);
  if (!rc) return FALSE;
  LogOp(dc, "DrawFocusRect", rc, nullptr, nullptr);
  RECT d = ToDevice(dc, *rc);
  if (d.right <= d.left || d.bottom <= d.top) return TRUE;
  Canvas cv(dc);
  if (!cv.Ok()) return TRUE;
  // Every other pixel of the frame is inverted; a second call restores it.
  auto inv = [&](int x, int y) {
    if (((x + y) & 1) == 0 && cv.Visible(x, y)) cv.Put(x, y, ~cv.Get(x, y));
  };
  for (int x = d.left; x < d.right; x++) {
    inv(x, d.top);
    if (d.bottom - 1 > d.top) inv(x, d.bottom - 1);
  }
  for (int y = d.top + 1; y < d.bottom - 1; y++) {
    inv(d.left, y);
    if (d.right - 1 > d.left) inv(d.right - 1, y);
  }
  cv.Touch();
  return TRUE;
}

static void Line2(HDC hdc, int x0, int y0, int x1, int y1, COLORREF c) {
  Dc* dc = GetDc(hdc);
  Canvas cv(dc);
  if (!cv.Ok()) return;
  Paint p = ColorPaint(cv, c);
  POINT a = ToDevice(dc, x0, y0), b = ToDevice(dc, x1, y1);
  if (a.y == b.y) FillSpan(cv, a.y, std::min(a.x, b.x), std::max(a.x, b.x), p);
  else if (a.x == b.x)
    for (int y = std::min(a.y, b.y); y < std::max(a.y, b.y); y++) FillSpan(cv, y, a.x, a.x + 1, p);
}

BOOL DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags) {
  DC_OR(FALSE);
  if (!rc) return FALSE;
  LogOp(dc, "DrawEdge", rc, nullptr, nullptr, edge);
  RECT r = *rc;
  bool mono = flags & BF_MONO, flat = flags & BF_FLAT;
  auto colors = [&](UINT raised, UINT sunken, bool outer, COLORREF& tl, COLORREF& br) -> bool {
    if (!(edge & (raised | sunken))) return false;
    bool isRaised = edge & raised;
    if (mono) { tl = br = GetSysColor(COLOR_WINDOWFRAME); return true; }
    if (flat) { tl = br = GetSysColor(outer ? COLOR_BTNSHADOW : COLOR_BTNFACE); return true; }
    if (outer) {
      tl = GetSysColor(isRaised ? ((flags & BF_SOFT) ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT) : COLOR_BTNSHADOW);
      br = GetSysColor(isRaised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT);
    } else {
      tl = GetSysColor(isRaised ? ((flags & BF_SOFT) ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT) : COLOR_3DDKSHADOW);
      br = GetSysColor(isRaised ? COLOR_BTNSHADOW : COLOR_3DLIGHT);
    }
    return true;
  };
  for (int pass = 0; pass < 2; pass++) {
    COLORREF tl, br;
    bool has = pass == 0 ? colors(BDR_RAISEDOUTER, BDR_SUNKENOUTER, true, tl, br)
                         : colors(BDR_RAISEDINNER, BDR_SUNKENINNER, false, tl, br);
    if (!has) continue;
    if (flags & BF_DIAGONAL) {
      Line2(hdc, r.left, r.bottom - 1, r.right - 1, r.top, tl);
      continue;
    }
    if (flags & BF_TOP) Line2(hdc, r.left, r.top, r.right, r.top, tl);
    if (flags & BF_LEFT) Line2(hdc, r.left, r.top, r.left, r.bottom, tl);
    if (flags & BF_BOTTOM) Line2(hdc, r.left, r.bottom - 1, r.right, r.bottom - 1, br);
    if (flags & BF_RIGHT) Line2(hdc, r.right - 1, r.top, r.right - 1, r.bottom, br);
    if (flags & BF_LEFT) r.left++;
    if (flags & BF_TOP) r.top++;
    if (flags & BF_RIGHT) r.right--;
    if (flags & BF_BOTTOM) r.bottom--;
  }
  if (flags & BF_MIDDLE) {
    Canvas cv(dc);
    if (cv.Ok()) FillRectDev(cv, ToDevice(dc, r), ColorPaint(cv, GetSysColor(mono ? COLOR_WINDOW : COLOR_BTNFACE)));
  }
  if (flags & BF_ADJUST) *rc = r;
  return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state) {
  DC_OR(FALSE);
  if (!rc) return FALSE;
  LogOp(dc, "DrawFrameControl", rc, nullptr, nullptr, (type << 16) | state);
  RECT r = *rc;
  auto fill = [&](const RECT& x, COLORREF c) {
    Canvas cv(dc);
    if (cv.Ok()) FillRectDev(cv, ToDevice(dc, x), ColorPaint(cv, c));
  };
  COLORREF glyph = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  if (type == DFC_BUTTON && (state & 0xFF) != DFCS_BUTTONPUSH) {
    // Check boxes and radio buttons: a 13-pixel box at the left, vertically centred.
    int sz = std::min<int>(13, std::min(r.right - r.left, r.bottom - r.top));
    RECT box{r.left, r.top + (r.bottom - r.top - sz) / 2, r.left + sz, r.top + (r.bottom - r.top - sz) / 2 + sz};
    bool radio = (state & DFCS_BUTTONRADIO) || (state & DFCS_BUTTONRADIOIMAGE);
    COLORREF face = GetSysColor((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE : COLOR_WINDOW);
    if (radio) {
      HBRUSH br = CreateSolidBrush(face);
      HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
      HGDIOBJ ob = SelectObject(hdc, br), op = SelectObject(hdc, pen);
      Ellipse(hdc, box.left, box.top, box.right, box.bottom);
      if (state & DFCS_CHECKED) {
        HBRUSH dot = CreateSolidBrush(glyph);
        SelectObject(hdc, dot);
        SelectObject(hdc, GetStockObject(NULL_PEN));
        Ellipse(hdc, box.left + 4, box.top + 4, box.right - 3, box.bottom - 3);
        SelectObject(hdc, br);
        DeleteObject(dot);
      }
      SelectObject(hdc, ob);
      SelectObject(hdc, op);
      DeleteObject(br);
      DeleteObject(pen);
    } else {
      RECT e = box;
      if (state & DFCS_FLAT) FrameRect(hdc, &e, GetSysColorBrush(COLOR_BTNSHADOW));
      else DrawEdge(hdc, &e, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
      if (state & DFCS_FLAT) { e.left++; e.top++; e.right--; e.bottom--; }
      fill(e, face);
      if (state & DFCS_CHECKED) {
        int x = e.left + 2, y = e.top + (e.bottom - e.top) / 2 - 1;
        for (int i = 0; i < 7; i++) {
          int yy = i < 3 ? y + i : y + 4 - i + 2;
          fill(RECT{x + i, yy, x + i + 1, yy + 3}, glyph);
        }
      }
    }
    return TRUE;
  }
  // Push buttons, captions, scroll arrows: a raised (or pressed) face.
  if (state & DFCS_PUSHED) DrawEdge(hdc, &r, (state & DFCS_FLAT) ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_MIDDLE);
  else DrawEdge(hdc, &r, (state & DFCS_FLAT) ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE);
  if (state & DFCS_ADJUSTRECT) *rc = r;
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  if (state & DFCS_PUSHED) { cx++; cy++; }
  int s = std::max(2, std::min<int>(r.right - r.left, r.bottom - r.top) / 4);
  auto tri = [&](int dir) {  // 0 up, 1 down, 2 left, 3 right
    for (int i = 0; i < s; i++) {
      RECT row;
      switch (dir) {
        case 0: row = RECT{cx - i, cy - s / 2 + i, cx + i + 1, cy - s / 2 + i + 1}; break;
        case 1: row = RECT{cx - (s - 1 - i), cy - s / 2 + i, cx + (s - 1 - i) + 1, cy - s / 2 + i + 1}; break;
        case 2: row = RECT{cx - s / 2 + i, cy - i, cx - s / 2 + i + 1, cy + i + 1}; break;
        default: row = RECT{cx - s / 2 + i, cy - (s - 1 - i), cx - s / 2 + i + 1, cy + (s - 1 - i) + 1}; break;
      }
      fill(row, glyph);
    }
  };
  if (type == DFC_SCROLL) {
    switch (state & 0xFF) {
      case DFCS_SCROLLUP: tri(0); break;
      case DFCS_SCROLLDOWN:
      case DFCS_SCROLLCOMBOBOX: tri(1); break;
      case DFCS_SCROLLLEFT: tri(2); break;
      case DFCS_SCROLLRIGHT: tri(3); break;
      default: break;
    }
  } else if (type == DFC_CAPTION) {
    if ((state & 0xFF) == DFCS_CAPTIONCLOSE) {
      for (int i = -s; i <= s; i++) {
        fill(RECT{cx + i, cy + i, cx + i + 2, cy + i + 1}, glyph);
        fill(RECT{cx + i, cy - i, cx + i + 2, cy - i + 1}, glyph);
      }
    } else if ((state & 0xFF) == DFCS_CAPTIONMIN) {
      fill(RECT{cx - s, cy + s - 1, cx + s, cy + s + 1}, glyph);
    } else {
      RECT b{cx - s, cy - s, cx + s, cy + s};
      HBRUSH gb = CreateSolidBrush(glyph);
      FrameRect(hdc, &b, gb);
      DeleteObject(gb);
      fill(RECT{b.left, b.top, b.right, b.top + 2}, glyph);
    }
  } else if (type == DFC_MENU) {
    if ((state & 0xFF) == DFCS_MENUARROW) tri(3);
    else if ((state & 0xFF) == DFCS_MENUBULLET) fill(RECT{cx - 2, cy - 2, cx + 2, cy + 2}, glyph);
  }
  return TRUE;
}

// ---------------------------------------------------------------- pixels

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c) {
  DC_OR(CLR_INVALID);
  POINT d = ToDevice(dc, x, y);
  Canvas cv(dc);
  if (!cv.Ok() || !cv.Visible(d.x, d.y)) return CLR_INVALID;
  uint32_t v = cv.MapColor(c);
  cv.Put(d.x, d.y, v);
  cv.Touch();
  return ToColorref(v);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF c) { return SetPixel(hdc, x, y, c) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y) {
  DC_OR(CLR_INVALID);
  POINT d = ToDevice(dc, x, y);
  Canvas cv(dc);
  if (!cv.Ok() || !cv.Visible(d.x, d.y)) return CLR_INVALID;
  return ToColorref(cv.Get(d.x, d.y));
}

// ROP3 codes that do not read the source, as ROP2 codes.
static int PatternRop2(DWORD rop) {
  unsigned code = (rop >> 16) & 0xFF;
  int r2 = 0;
  for (int p = 0; p < 2; p++)
    for (int d = 0; d < 2; d++)
      if (code & (1u << ((p << 2) | d))) r2 |= 1 << ((p << 1) | d);
  return r2 + 1;
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  DC_OR(FALSE);
  RECT lr{x, y, x + w, y + h};
  if (w < 0) std::swap(lr.left, lr.right);
  if (h < 0) std::swap(lr.top, lr.bottom);
  LogOp(dc, "PatBlt", &lr, nullptr, nullptr, rop);
  Canvas cv(dc);
  if (!cv.Ok()) return TRUE;
  Paint p = BrushPaint(dc, cv);
  p.rop2 = PatternRop2(rop);
  if (p.none) {
    // A null brush still lets DSTINVERT, BLACKNESS and WHITENESS work.
    if (rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS) return TRUE;
    p = Paint();
    p.rop2 = PatternRop2(rop);
  }
  FillRectDev(cv, ToDevice(dc, lr), p);
  return TRUE;
}

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF c, UINT type) {
  DC_OR(FALSE);
  POINT s = ToDevice(dc, x, y);
  Canvas cv(dc);
  if (!cv.Ok() || !cv.Visible(s.x, s.y)) return FALSE;
  uint32_t ref = cv.MapColor(c);
  auto inside = [&](int px, int py) {
    if (!cv.Visible(px, py)) return false;
    uint32_t v = cv.Get(px, py);
    return type == FLOODFILLSURFACE ? v == ref : v != ref;
  };
  if (!inside(s.x, s.y)) return FALSE;
  RECT b = cv.ClipBounds();
  int bw = b.right - b.left, bh = b.bottom - b.top;
  std::vector<uint8_t> seen(size_t(bw) * bh, 0);
  Spans spans;
  std::vector<POINT> stack{s};
  while (!stack.empty()) {
    POINT p = stack.back();
    stack.pop_back();
    if (seen[size_t(p.y - b.top) * bw + (p.x - b.left)]) continue;
    int l = p.x, r = p.x;
    while (l - 1 >= b.left && !seen[size_t(p.y - b.top) * bw + (l - 1 - b.left)] && inside(l - 1, p.y)) l--;
    while (r + 1 < b.right && !seen[size_t(p.y - b.top) * bw + (r + 1 - b.left)] && inside(r + 1, p.y)) r++;
    for (int i = l; i <= r; i++) seen[size_t(p.y - b.top) * bw + (i - b.left)] = 1;
    spans.Add(p.y, l, r + 1);
    for (int ny : {p.y - 1, p.y + 1}) {
      if (ny < b.top || ny >= b.bottom) continue;
      for (int i = l; i <= r; i++)
        if (!seen[size_t(ny - b.top) * bw + (i - b.left)] && inside(i, ny)) stack.push_back(POINT{i, ny});
    }
  }
  Paint p = BrushPaint(dc, cv);
  FillSpans(cv, spans, p);
  return TRUE;
}

BOOL FloodFill(HDC hdc, int x, int y, COLORREF c) { return ExtFloodFill(hdc, x, y, c, FLOODFILLBORDER); }
