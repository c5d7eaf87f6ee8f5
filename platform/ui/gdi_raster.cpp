// The rasteriser: GDI's integer pixel rules on the DC's canvas. Every pixel
// a pen or brush touches is computed here with the DC's ROP2, so XOR and
// NOT drawings undo themselves exactly.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/gdi_internal.h"

namespace ko::gdi {

// ---------------------------------------------------------------- canvas

Canvas::Canvas(Dc* dc) : m_dc(dc) {
  if (!dc) return;
  m_surface = dc->Surface();
  if (!m_surface) return;
  if (dc->kind == DcKind::Memory && dc->st.bitmap) dc->st.bitmap->SyncIn();
  cairo_surface_flush(m_surface);
  m_px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface));
  m_stride = cairo_image_surface_get_stride(m_surface) / 4;
  POINT o = dc->SurfaceOrigin();
  m_ox = o.x;
  m_oy = o.y;
  m_alpha = cairo_image_surface_get_format(m_surface) == CAIRO_FORMAT_ARGB32 ? 0xFF000000u : 0u;
  m_mono = dc->Mono();
  cairo_region_t* eff = dc->Effective();
  m_nrects = cairo_region_num_rectangles(eff);
  m_rects.resize(size_t(m_nrects));
  for (int i = 0; i < m_nrects; i++) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(eff, i, &r);
    m_rects[size_t(i)] = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
  }
  cairo_rectangle_int_t b;
  cairo_region_get_extents(eff, &b);
  m_bounds = RECT{b.x, b.y, b.x + b.width, b.y + b.height};
}

Canvas::~Canvas() {
  if (m_surface && m_dirty) {
    cairo_surface_mark_dirty(m_surface);
    if (m_dc->kind == DcKind::Memory && m_dc->st.bitmap) m_dc->st.bitmap->SyncOut();
  }
}

bool Canvas::Visible(int x, int y) const {
  if (x < m_bounds.left || x >= m_bounds.right || y < m_bounds.top || y >= m_bounds.bottom) return false;
  if (m_nrects == 1) return true;
  for (const RECT& r : m_rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

uint32_t Canvas::MapColor(COLORREF c) const {
  if (m_mono) return (GetRValue(c) + GetGValue(c) + GetBValue(c)) >= 383 ? 0xFFFFFFu : 0u;
  return ToPixel(c);
}

CairoOnCanvas::CairoOnCanvas(Canvas& cv, const RECT* clipDev) {
  surface = cv.Surface();
  cairo_surface_mark_dirty(surface);
  cr = cairo_create(surface);
  POINT o = cv.Origin();
  cairo_translate(cr, o.x, o.y);
  for (const RECT& r : cv.Clip()) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_clip(cr);
  if (clipDev) {
    cairo_rectangle(cr, clipDev->left, clipDev->top, clipDev->right - clipDev->left, clipDev->bottom - clipDev->top);
    cairo_clip(cr);
  }
  cv.Touch();
}

CairoOnCanvas::~CairoOnCanvas() {
  cairo_destroy(cr);
  cairo_surface_flush(surface);
}

// ---------------------------------------------------------------- ROPs

uint32_t Rop2(int rop, uint32_t p, uint32_t d) {
  switch (rop) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(d | p);
    case R2_MASKNOTPEN: return d & ~p;
    case R2_NOTCOPYPEN: return ~p;
    case R2_MASKPENNOT: return p & ~d;
    case R2_NOT: return ~d;
    case R2_XORPEN: return d ^ p;
    case R2_NOTMASKPEN: return ~(d & p);
    case R2_MASKPEN: return d & p;
    case R2_NOTXORPEN: return ~(d ^ p);
    case R2_NOP: return d;
    case R2_MERGENOTPEN: return d | ~p;
    case R2_COPYPEN: return p;
    case R2_MERGEPENNOT: return p | ~d;
    case R2_MERGEPEN: return d | p;
    case R2_WHITE: return 0xFFFFFFFFu;
    default: return p;
  }
}

uint32_t Rop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
  switch (rop) {
    case SRCCOPY: return s;
    case SRCPAINT: return s | d;
    case SRCAND: return s & d;
    case SRCINVERT: return s ^ d;
    case SRCERASE: return s & ~d;
    case NOTSRCCOPY: return ~s;
    case NOTSRCERASE: return ~(s | d);
    case MERGECOPY: return p & s;
    case MERGEPAINT: return ~s | d;
    case PATCOPY: return p;
    case PATPAINT: return p | ~s | d;
    case PATINVERT: return p ^ d;
    case DSTINVERT: return ~d;
    case BLACKNESS: return 0;
    case WHITENESS: return 0xFFFFFFFFu;
    default: break;
  }
  unsigned code = (rop >> 16) & 0xFF;
  uint32_t r = 0;
  for (int i = 0; i < 8; i++) {
    if (!(code & (1u << i))) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r;
}

// ---------------------------------------------------------------- paints

Paint ColorPaint(Canvas& cv, COLORREF c, int rop2) {
  Paint p;
  p.color = cv.MapColor(c);
  p.rop2 = rop2;
  return p;
}

Paint PenPaint(Dc* dc, Canvas& cv) {
  Paint p;
  Pen* pen = dc->st.pen;
  p.rop2 = dc->st.rop2;
  if (!pen || pen->Kind() == PS_NULL) {
    p.none = true;
    return p;
  }
  COLORREF c = (pen->stock && !pen->user.empty() && pen->user[0] == 0xDC) ? dc->st.dcPenColor : pen->color;
  p.color = cv.MapColor(c);
  return p;
}

Paint BrushPaint(Dc* dc, Canvas& cv, const Brush* brush) {
  Paint p;
  const Brush* b = brush ? brush : dc->st.brush;
  p.rop2 = dc->st.rop2;
  if (!b || b->style == BS_NULL) {
    p.none = true;
    return p;
  }
  COLORREF c = b->dcBrush ? dc->st.dcBrushColor : b->color;
  p.color = cv.MapColor(c);
  p.org = dc->st.brushOrg;
  if (b->pattern) {
    p.pattern = b->pattern.get();
    if (b->style == BS_HATCHED) {
      p.fg = cv.MapColor(c);
      p.bg = cv.MapColor(dc->st.bkColor);
      p.transparentBg = dc->st.bkMode == TRANSPARENT;
    } else {
      p.fg = cv.MapColor(dc->st.textColor);
      p.bg = cv.MapColor(dc->st.bkColor);
    }
  }
  return p;
}

static inline int Mod(int a, int m) {
  int r = a % m;
  return r < 0 ? r + m : r;
}

static inline void ApplyRun(Canvas& cv, uint32_t* row, int y, int a, int b, const Paint& p) {
  uint32_t alpha = cv.AlphaBits();
  if (!p.pattern) {
    if (p.rop2 == R2_COPYPEN) {
      uint32_t v = (p.color & 0xFFFFFF) | alpha;
      std::fill(row + a, row + b, v);
      return;
    }
    for (int x = a; x < b; x++) row[x] = (Rop2(p.rop2, p.color, row[x]) & 0xFFFFFF) | alpha;
    return;
  }
  const Pattern& pat = *p.pattern;
  const uint32_t* prow = pat.px.data() + size_t(Mod(y - p.org.y, pat.h)) * pat.w;
  int px = Mod(a - p.org.x, pat.w);
  for (int x = a; x < b; x++) {
    uint32_t v = prow[px];
    if (++px == pat.w) px = 0;
    uint32_t c;
    if (pat.mono) {
      if (v && p.transparentBg) continue;
      c = v ? p.bg : p.fg;
    } else {
      c = cv.Mono() ? ((((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255)) >= 383 ? 0xFFFFFF : 0) : v;
    }
    row[x] = (Rop2(p.rop2, c, row[x]) & 0xFFFFFF) | alpha;
  }
}

void FillSpan(Canvas& cv, int y, int x0, int x1, const Paint& p) {
  if (p.none || x0 >= x1) return;
  RECT bb = cv.ClipBounds();
  if (y < bb.top || y >= bb.bottom || x1 <= bb.left || x0 >= bb.right) return;
  uint32_t* row = cv.Row(y);
  for (const RECT& r : cv.Clip()) {
    if (y < r.top || y >= r.bottom) continue;
    int a = std::max(x0, int(r.left)), b = std::min(x1, int(r.right));
    if (a < b) ApplyRun(cv, row, y, a, b, p);
  }
  cv.Touch();
}

void FillRectDev(Canvas& cv, const RECT& rc, const Paint& p) {
  if (p.none) return;
  RECT bb = cv.ClipBounds();
  int top = std::max(rc.top, bb.top), bottom = std::min(rc.bottom, bb.bottom);
  for (int y = top; y < bottom; y++) FillSpan(cv, y, rc.left, rc.right, p);
}

void PlotPixel(Canvas& cv, int x, int y, const Paint& p) {
  if (p.none || !cv.Visible(x, y)) return;
  ApplyRun(cv, cv.Row(y), y, x, x + 1, p);
  cv.Touch();
}

// ---------------------------------------------------------------- spans

void Spans::Add(int y, int x0, int x1) {
  if (x0 >= x1) return;
  if (rows.empty()) y0 = y;
  if (y < y0) {
    rows.insert(rows.begin(), size_t(y0 - y), {});
    y0 = y;
  }
  if (size_t(y - y0) >= rows.size()) rows.resize(size_t(y - y0) + 1);
  rows[size_t(y - y0)].push_back({x0, x1});
}

bool Spans::Empty() const {
  for (auto& r : rows)
    if (!r.empty()) return false;
  return true;
}

void FillSpans(Canvas& cv, const Spans& s, const Paint& p) {
  if (p.none) return;
  for (size_t i = 0; i < s.rows.size(); i++)
    for (auto& run : s.rows[i]) FillSpan(cv, s.y0 + int(i), run.first, run.second, p);
}

cairo_region_t* SpansToRegion(const Spans& s) {
  std::vector<cairo_rectangle_int_t> rects;
  size_t i = 0;
  while (i < s.rows.size()) {
    size_t j = i + 1;
    while (j < s.rows.size() && s.rows[j] == s.rows[i]) j++;
    for (auto& run : s.rows[i])
      rects.push_back({run.first, s.y0 + int(i), run.second - run.first, int(j - i)});
    i = j;
  }
  return cairo_region_create_rectangles(rects.data(), int(rects.size()));
}

// Lattice-point scan conversion: pixel (x, y) is in when the point (x, y) is
// inside; points on left and top edges count, on right and bottom edges not.
Spans ScanPolygons(const std::vector<Poly>& polys, int fillMode) {
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  double ymin = 1e18, ymax = -1e18;
  for (const Poly& poly : polys) {
    size_t n = poly.size();
    if (n < 2) continue;
    for (size_t i = 0; i < n; i++) {
      auto a = poly[i], b = poly[(i + 1) % n];
      if (a.second == b.second) continue;
      int dir = b.second > a.second ? 1 : -1;
      if (dir < 0) std::swap(a, b);
      edges.push_back({a.first, a.second, b.first, b.second, dir});
      ymin = std::min(ymin, a.second);
      ymax = std::max(ymax, b.second);
    }
  }
  Spans out;
  if (edges.empty()) return out;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  int yStart = int(std::ceil(ymin - 1e-9)), yEnd = int(std::ceil(ymax - 1e-9));
  std::vector<std::pair<double, int>> xs;
  for (int y = yStart; y < yEnd; y++) {
    xs.clear();
    for (size_t k = 0; k < edges.size(); k++) {
      const Edge& e = edges[k];
      if (e.y0 > y) break;
      if (y >= e.y1) continue;
      double x = e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
      xs.push_back({x, e.dir});
    }
    std::sort(xs.begin(), xs.end());
    auto px = [](double x) { return int(std::ceil(x - 1e-7)); };
    if (fillMode == WINDING) {
      int wind = 0;
      double start = 0;
      for (auto& c : xs) {
        int before = wind;
        wind += c.second;
        if (before == 0 && wind != 0) start = c.first;
        else if (before != 0 && wind == 0) out.Add(y, px(start), px(c.first));
      }
    } else {
      for (size_t k = 0; k + 1 < xs.size(); k += 2) out.Add(y, px(xs[k].first), px(xs[k + 1].first));
    }
  }
  return out;
}

Spans EllipseSpans(int l, int t, int r, int b) {
  Spans s;
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  int w = r - l, h = b - t;
  if (w <= 0 || h <= 0) return s;
  double a = w / 2.0, bb = h / 2.0, cx = l + a, cy = t + bb;
  for (int y = t; y < b; y++) {
    double dy = (y + 0.5 - cy) / bb;
    double v = 1.0 - dy * dy;
    if (v < 0) continue;
    double half = a * std::sqrt(v);
    int x0 = int(std::ceil(cx - half - 0.5 - 1e-9));
    int x1 = int(std::floor(cx + half - 0.5 + 1e-9)) + 1;
    x0 = std::max(x0, l);
    x1 = std::min(x1, r);
    s.Add(y, x0, x1);
  }
  return s;
}

Spans RoundRectSpans(int l, int t, int r, int b, int ew, int eh) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  int w = r - l, h = b - t;
  ew = std::min(std::abs(ew), w);
  eh = std::min(std::abs(eh), h);
  Spans s;
  if (w <= 0 || h <= 0) return s;
  if (ew <= 1 || eh <= 1) {
    for (int y = t; y < b; y++) s.Add(y, l, r);
    return s;
  }
  Spans e = EllipseSpans(0, 0, ew, eh);
  for (int y = t; y < b; y++) {
    int ey = -1;
    if (y - t < eh / 2) ey = y - t;
    else if (b - 1 - y < eh / 2) ey = eh - (b - y);
    if (ey < 0) {
      s.Add(y, l, r);
      continue;
    }
    int row = ey - e.y0;
    if (row < 0 || row >= int(e.rows.size()) || e.rows[size_t(row)].empty()) continue;
    auto run = e.rows[size_t(row)][0];
    s.Add(y, l + run.first, r - (ew - run.second));
  }
  return s;
}

// ---------------------------------------------------------------- lines

static inline long long FloorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) q--;
  return q;
}

namespace {
// Windows' cosmetic dash patterns (pixels on, off, ...).
const int kDash[] = {18, 6};
const int kDot[] = {3, 3};
const int kDashDot[] = {9, 6, 3, 6};
const int kDashDotDot[] = {9, 3, 3, 3, 3, 3};
const int kAlternate[] = {1, 1};

struct Style {
  std::vector<int> runs;
  int total = 0;
  bool Solid() const { return runs.empty(); }
  // True when position `pos` falls on a dash (not a gap).
  bool On(int pos) const {
    int p = pos % total;
    for (size_t i = 0; i < runs.size(); i++) {
      if (p < runs[i]) return (i % 2) == 0;
      p -= runs[i];
    }
    return true;
  }
};

// Geometric pens: dashes and gaps in units of the pen width.
const int kGeoDash[] = {3, 1};
const int kGeoDot[] = {1, 1};
const int kGeoDashDot[] = {3, 1, 1, 1};
const int kGeoDashDotDot[] = {3, 1, 1, 1, 1, 1};

Style PenStyle(const Pen* pen, int deviceWidth = 1) {
  Style s;
  if (!pen) return s;
  bool geometric = (pen->style & PS_TYPE_MASK) == PS_GEOMETRIC;
  int unit = geometric ? std::max(1, deviceWidth) : 1;
  auto set = [&](const int* r, size_t n) {
    s.runs.assign(r, r + n);
    if (geometric) {
      static const int* const geo[] = {kGeoDash, kGeoDot, kGeoDashDot, kGeoDashDotDot};
      int k = pen->Kind() - PS_DASH;
      if (k >= 0 && k < 4) s.runs.assign(geo[k], geo[k] + n);
      for (int& v : s.runs) v *= unit;
    }
  };
  switch (pen->Kind()) {
    case PS_DASH: set(kDash, 2); break;
    case PS_DOT: set(kDot, 2); break;
    case PS_DASHDOT: set(kDashDot, 4); break;
    case PS_DASHDOTDOT: set(kDashDotDot, 6); break;
    case PS_ALTERNATE: set(kAlternate, 2); break;
    case PS_USERSTYLE:
      for (DWORD v : pen->user) s.runs.push_back(std::max<int>(1, int(v) * unit));
      if (s.runs.size() % 2) s.runs.push_back(s.runs.back());
      break;
    default: break;
  }
  for (int r : s.runs) s.total += r;
  if (s.total == 0) s.runs.clear();
  return s;
}
}  // namespace

void CosmeticLine(Dc* dc, Canvas& cv, int x0, int y0, int x1, int y1, bool lastPixel) {
  Paint p = PenPaint(dc, cv);
  if (p.none) return;
  Style style = PenStyle(dc->st.pen);
  Paint gap = p;
  gap.color = cv.MapColor(dc->st.bkColor);
  bool drawGaps = dc->st.bkMode == OPAQUE;
  long long dx = x1 - x0, dy = y1 - y0;
  long long adx = std::llabs(dx), ady = std::llabs(dy);
  long long n = std::max(adx, ady);
  if (lastPixel) n++;
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  RECT bb = cv.ClipBounds();
  for (long long i = 0; i < n; i++) {
    int x, y;
    if (adx >= ady) {
      x = int(x0 + i * sx);
      // Minor axis rounds to nearest; ties go to the smaller y.
      y = adx ? int(y0 - FloorDiv(-(2 * i * dy - adx), 2 * adx)) : y0;
    } else {
      y = int(y0 + i * sy);
      // Ties go to the larger x.
      x = int(x0 + FloorDiv(2 * i * dx + ady, 2 * ady));
    }
    const Paint* use = &p;
    if (!style.Solid()) {
      bool on = style.On(dc->st.styleShift++);
      if (!on) {
        if (!drawGaps) continue;
        use = &gap;
      }
    }
    if (x < bb.left || x >= bb.right || y < bb.top || y >= bb.bottom) continue;
    if (!cv.Visible(x, y)) continue;
    uint32_t* row = cv.Row(y);
    if (use->rop2 == R2_COPYPEN) row[x] = (use->color & 0xFFFFFF) | cv.AlphaBits();
    else row[x] = (Rop2(use->rop2, use->color, row[x]) & 0xFFFFFF) | cv.AlphaBits();
  }
  cv.Touch();
}

static void CirclePoly(Poly& poly, double cx, double cy, double r) {
  int n = std::max(8, int(r * 4) + 8);
  for (int i = 0; i < n; i++) {
    double a = 2 * M_PI * i / n;
    poly.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
}

namespace {

typedef std::vector<std::pair<double, double>> FLine;

// The stroke outline of one open or closed polyline, as polygons to be united.
void StrokePolys(const FLine& pts, bool closed, double w, DWORD cap, DWORD join, std::vector<Poly>& polys);

// Splits a polyline into its dashes (lengths along the path).
std::vector<FLine> Dashes(const std::vector<POINT>& pts, bool closed, const Style& st, int& shift) {
  std::vector<FLine> out;
  size_t n = pts.size();
  size_t segs = closed ? n : n - 1;
  FLine cur;
  double pos = shift;
  auto on = [&](double at) { return st.On(int(std::floor(at + 1e-9))); };
  for (size_t i = 0; i < segs; i++) {
    double ax = pts[i].x, ay = pts[i].y, bx = pts[(i + 1) % n].x, by = pts[(i + 1) % n].y;
    double len = std::hypot(bx - ax, by - ay);
    double done = 0;
    while (done < len) {
      // Distance to the next run boundary.
      int ip = int(std::floor(pos + 1e-9));
      int mod = ip % st.total, acc = 0;
      size_t k = 0;
      while (k < st.runs.size() && acc + st.runs[k] <= mod) acc += st.runs[k++];
      double next = (ip - mod) + acc + (k < st.runs.size() ? st.runs[k] : 1);
      double step = std::min(len - done, std::max(next - pos, 1e-6));
      bool isOn = on(pos);
      double t0 = done / len, t1 = (done + step) / len;
      if (isOn) {
        if (cur.empty()) cur.push_back({ax + (bx - ax) * t0, ay + (by - ay) * t0});
        cur.push_back({ax + (bx - ax) * t1, ay + (by - ay) * t1});
      } else if (!cur.empty()) {
        out.push_back(cur);
        cur.clear();
      }
      done += step;
      pos += step;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  shift = int(pos);
  return out;
}

}  // namespace

void WidePolyline(Dc* dc, Canvas& cv, const std::vector<POINT>& pts, bool closed) {
  Paint p = PenPaint(dc, cv);
  if (p.none || pts.empty()) return;
  Pen* pen = dc->st.pen;
  double w = std::max(1, ScaleX(dc, pen->width));
  DWORD cap = pen->ext ? (pen->style & PS_ENDCAP_MASK) : PS_ENDCAP_ROUND;
  DWORD join = pen->ext ? (pen->style & PS_JOIN_MASK) : PS_JOIN_ROUND;
  std::vector<Poly> polys;
  Style st = PenStyle(pen, int(w));
  if (!st.Solid() && pts.size() > 1) {
    for (const FLine& dash : Dashes(pts, closed, st, dc->st.styleShift)) StrokePolys(dash, false, w, cap, join, polys);
  } else {
    FLine line;
    for (const POINT& q : pts) line.push_back({double(q.x), double(q.y)});
    StrokePolys(line, closed, w, cap, join, polys);
  }
  // The union of the pieces: same orientation everywhere, then non-zero winding.
  for (Poly& poly : polys) {
    double area = 0;
    for (size_t i = 0; i < poly.size(); i++) {
      auto& a = poly[i];
      auto& b = poly[(i + 1) % poly.size()];
      area += a.first * b.second - b.first * a.second;
    }
    if (area < 0) std::reverse(poly.begin(), poly.end());
  }
  Spans s = ScanPolygons(polys, WINDING);
  FillSpans(cv, s, p);
}

namespace {
void StrokePolys(const FLine& pts, bool closed, double w, DWORD cap, DWORD join, std::vector<Poly>& polys) {
  double hw = w / 2.0;
  size_t n = pts.size();
  size_t segs = closed ? n : n - 1;
  // Pixel centres sit on integer points; the stroke is centred on the path
  // shifted by half a pixel so that even widths cover whole pixels.
  double off = (int(w) % 2) ? 0.0 : 0.5;
  auto P = [&](size_t i) { return std::make_pair(pts[i % n].first + off, pts[i % n].second + off); };
  if (n == 1 || segs == 0) {
    if (cap == PS_ENDCAP_ROUND) {
      Poly c;
      CirclePoly(c, P(0).first, P(0).second, hw);
      polys.push_back(c);
    } else if (cap == PS_ENDCAP_SQUARE) {
      auto c = P(0);
      polys.push_back({{c.first - hw, c.second - hw}, {c.first + hw, c.second - hw}, {c.first + hw, c.second + hw},
                       {c.first - hw, c.second + hw}});
    }
  }
  for (size_t i = 0; i < segs; i++) {
    auto a = P(i), b = P(i + 1);
    double dx = b.first - a.first, dy = b.second - a.second;
    double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0) continue;
    double ux = dx / len, uy = dy / len;
    double nx = -uy * hw, ny = ux * hw;
    double ex0 = 0, ex1 = 0;
    bool startEnd = !closed && i == 0, endEnd = !closed && i == segs - 1;
    if (cap == PS_ENDCAP_SQUARE) {
      if (startEnd) ex0 = hw;
      if (endEnd) ex1 = hw;
    }
    double ax = a.first - ux * ex0, ay = a.second - uy * ex0;
    double bx = b.first + ux * ex1, by = b.second + uy * ex1;
    polys.push_back({{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}});
  }
  // Caps and joins.
  for (size_t i = 0; i < n; i++) {
    bool end = !closed && (i == 0 || i == n - 1);
    bool round = end ? cap == PS_ENDCAP_ROUND : join == PS_JOIN_ROUND;
    if (round) {
      Poly c;
      CirclePoly(c, P(i).first, P(i).second, hw);
      polys.push_back(c);
    } else if (!end && n > 2) {
      // Bevel (and miter within the limit): fill the wedge between segments.
      auto prev = P(i + n - 1), cur = P(i), next = P(i + 1);
      double d1x = cur.first - prev.first, d1y = cur.second - prev.second;
      double d2x = next.first - cur.first, d2y = next.second - cur.second;
      double l1 = std::hypot(d1x, d1y), l2 = std::hypot(d2x, d2y);
      if (l1 == 0 || l2 == 0) continue;
      double n1x = -d1y / l1 * hw, n1y = d1x / l1 * hw, n2x = -d2y / l2 * hw, n2y = d2x / l2 * hw;
      polys.push_back({{cur.first, cur.second}, {cur.first + n1x, cur.second + n1y}, {cur.first + n2x, cur.second + n2y}});
      polys.push_back({{cur.first, cur.second}, {cur.first - n1x, cur.second - n1y}, {cur.first - n2x, cur.second - n2y}});
      if (join == PS_JOIN_MITER) {
        double cross = d1x * d2y - d1y * d2x;
        double sgn = cross > 0 ? -1 : 1;
        double mx = (n1x + n2x) * sgn, my = (n1y + n2y) * sgn;
        double ml = std::hypot(mx, my);
        double cosHalf = ml / (2 * hw);
        if (cosHalf > 0.1) {
          double scale = hw / (cosHalf * ml);
          double tipx = cur.first + mx * scale, tipy = cur.second + my * scale;
          polys.push_back({{cur.first + n1x * sgn, cur.second + n1y * sgn}, {tipx, tipy},
                           {cur.first + n2x * sgn, cur.second + n2y * sgn}, {cur.first, cur.second}});
        }
      }
    }
  }
}
}  // namespace

bool StyledThinPen(Dc* dc) {
  Pen* pen = dc->st.pen;
  if (!pen || pen->Kind() == PS_NULL) return false;
  if (pen->Geometric() && ScaleX(dc, pen->width) > 1) return false;
  return !PenStyle(pen).Solid();
}

void PaintStyledPixels(Dc* dc, Canvas& cv, const std::vector<POINT>& ordered) {
  Paint p = PenPaint(dc, cv);
  if (p.none) return;
  Style style = PenStyle(dc->st.pen);
  Paint gap = p;
  gap.color = cv.MapColor(dc->st.bkColor);
  int k = 0;
  for (const POINT& q : ordered) {
    bool on = style.Solid() || style.On(k++);
    if (!on && dc->st.bkMode != OPAQUE) continue;
    PlotPixel(cv, q.x, q.y, on ? p : gap);
  }
}

void StrokePolyline(Dc* dc, Canvas& cv, const std::vector<POINT>& pts, bool closed) {
  Pen* pen = dc->st.pen;
  if (!pen || pen->Kind() == PS_NULL || pts.empty()) return;
  bool wide = pen->Geometric() && ScaleX(dc, pen->width) > 1;
  if (wide) {
    WidePolyline(dc, cv, pts, closed);
    return;
  }
  size_t n = pts.size();
  size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; i++) {
    const POINT& a = pts[i];
    const POINT& b = pts[(i + 1) % n];
    CosmeticLine(dc, cv, a.x, a.y, b.x, b.y);
  }
}

// ---------------------------------------------------------------- coordinates

static inline int ScaleRound(long long v, long long num, long long den) {
  if (den == 0) return int(v);
  long long p = v * num;
  long long q = p / den, r = p % den;
  if (2 * std::llabs(r) >= std::llabs(den)) q += ((p < 0) != (den < 0)) ? -1 : 1;
  return int(q);
}

static inline bool Scaled(const Dc* dc) {
  return dc->st.mapMode == MM_ISOTROPIC || dc->st.mapMode == MM_ANISOTROPIC;
}

POINT ToDevice(const Dc* dc, int x, int y) {
  const DcState& s = dc->st;
  if (!Scaled(dc)) return POINT{x - s.windowOrg.x + s.viewportOrg.x, y - s.windowOrg.y + s.viewportOrg.y};
  return POINT{ScaleRound(x - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx) + s.viewportOrg.x,
               ScaleRound(y - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy) + s.viewportOrg.y};
}

POINT ToLogical(const Dc* dc, int x, int y) {
  const DcState& s = dc->st;
  if (!Scaled(dc)) return POINT{x - s.viewportOrg.x + s.windowOrg.x, y - s.viewportOrg.y + s.windowOrg.y};
  return POINT{ScaleRound(x - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx) + s.windowOrg.x,
               ScaleRound(y - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy) + s.windowOrg.y};
}

RECT ToDevice(const Dc* dc, const RECT& r) {
  POINT a = ToDevice(dc, r.left, r.top), b = ToDevice(dc, r.right, r.bottom);
  RECT out{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  return out;
}

int ScaleX(const Dc* dc, int len) {
  if (!Scaled(dc)) return len;
  return std::abs(ScaleRound(len, dc->st.viewportExt.cx, dc->st.windowExt.cx));
}

int ScaleY(const Dc* dc, int len) {
  if (!Scaled(dc)) return len;
  return std::abs(ScaleRound(len, dc->st.viewportExt.cy, dc->st.windowExt.cy));
}

// ---------------------------------------------------------------- regions

int RegionType(const cairo_region_t* r) {
  int n = cairo_region_num_rectangles(r);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

cairo_region_t* RegionFromPolygons(const std::vector<Poly>& polys, int mode) {
  return SpansToRegion(ScanPolygons(polys, mode));
}

}  // namespace ko::gdi
