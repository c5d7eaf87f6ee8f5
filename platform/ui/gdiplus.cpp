// GDI+ over cairo.
#include "ui/gdiplus.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>

#include "base/cstring.h"
#include "base/paths.h"
#include "ui/gdi.h"
#include "ui/gdi_internal.h"
#include "ui/image.h"

using namespace ko::gdi;

namespace Gdiplus {

namespace {
std::atomic<ULONG_PTR> g_nextToken{1};

std::string Utf8(const WCHAR* w) { return w ? std::string(CString(w).GetString()) : std::string(); }

constexpr GUID MakeGuid(uint32_t a, uint16_t b, uint16_t c, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3, uint8_t d4,
                        uint8_t d5, uint8_t d6, uint8_t d7) {
  return GUID{a, b, c, {d0, d1, d2, d3, d4, d5, d6, d7}};
}
GUID Encoder(uint32_t n) { return MakeGuid(0x557CF400u + n, 0x1A04, 0x11D3, 0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E); }
GUID Format(uint32_t n) { return MakeGuid(n, 0x0728, 0x11D3, 0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E); }
bool Same(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

cairo_surface_t* ArgbSurface(int w, int h) {
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1));
}

// Copies a bitmap's pixels; alpha from the high byte when keepAlpha, else opaque.
cairo_surface_t* SurfaceFromBitmap(HBITMAP bmp, bool keepAlpha, int& w, int& h) {
  ko::gdi::Bitmap* b = As<ko::gdi::Bitmap>(bmp, OBJ_BITMAP);
  if (!b) return nullptr;
  b->SyncIn();
  cairo_surface_flush(b->surface);
  w = b->width;
  h = b->height;
  cairo_surface_t* s = ArgbSurface(w, h);
  auto* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  int so = cairo_image_surface_get_stride(s) / 4;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint32_t v = b->Pixels()[size_t(y) * b->Stride32() + x];
      out[size_t(y) * so + x] = keepAlpha ? v : (v | 0xFF000000u);
    }
  cairo_surface_mark_dirty(s);
  return s;
}

HBITMAP BitmapFromSurface(cairo_surface_t* s) {
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  BITMAPINFO bmi{};
  bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP out = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  const auto* in = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
  int si = cairo_image_surface_get_stride(s) / 4;
  for (int y = 0; y < h; y++) std::memcpy(static_cast<uint32_t*>(bits) + size_t(y) * w, in + size_t(y) * si, size_t(w) * 4);
  cairo_surface_mark_dirty(SurfaceOf(out));
  return out;
}

GUID Sniff(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  unsigned char m[8] = {0};
  f.read(reinterpret_cast<char*>(m), 8);
  if (m[0] == 0x89 && m[1] == 'P') return ImageFormatPNG;
  if (m[0] == 'B' && m[1] == 'M') return ImageFormatBMP;
  if (m[0] == 'G' && m[1] == 'I') return ImageFormatGIF;
  if (m[0] == 0xFF && m[1] == 0xD8) return ImageFormatJPEG;
  return ImageFormatMemoryBMP;
}

const WCHAR* kMime[] = {L"image/bmp", L"image/jpeg", L"image/gif", L"image/png"};
const WCHAR* kNames[] = {L"Built-in BMP Codec", L"Built-in JPEG Codec", L"Built-in GIF Codec", L"Built-in PNG Codec"};
const WCHAR* kExt[] = {L"*.BMP;*.DIB;*.RLE", L"*.JPG;*.JPEG;*.JPE;*.JFIF", L"*.GIF", L"*.PNG"};
const WCHAR* kDesc[] = {L"BMP", L"JPEG", L"GIF", L"PNG"};
const uint32_t kEncoderIds[] = {0, 1, 2, 6};
const uint32_t kFormatIds[] = {0xB96B3CAB, 0xB96B3CAE, 0xB96B3CB0, 0xB96B3CAF};

}  // namespace

const GUID ImageFormatMemoryBMP = Format(0xB96B3CAA);
const GUID ImageFormatBMP = Format(0xB96B3CAB);
const GUID ImageFormatJPEG = Format(0xB96B3CAE);
const GUID ImageFormatPNG = Format(0xB96B3CAF);
const GUID ImageFormatGIF = Format(0xB96B3CB0);

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion != 1 && input->GdiplusVersion != 2) return UnsupportedGdiplusVersion;
  *token = g_nextToken++;
  if (output) *output = GdiplusStartupOutput();
  return Ok;
}

void GdiplusShutdown(ULONG_PTR) {}

Status GetImageEncodersSize(UINT* count, UINT* size) {
  if (!count || !size) return InvalidParameter;
  *count = 4;
  *size = UINT(sizeof(ImageCodecInfo) * 4);
  return Ok;
}

Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders) {
  if (!encoders || count < 4 || size < sizeof(ImageCodecInfo) * 4) return InvalidParameter;
  for (int i = 0; i < 4; i++) {
    ImageCodecInfo& e = encoders[i];
    e = ImageCodecInfo{};
    e.Clsid = Encoder(kEncoderIds[i]);
    e.FormatID = Format(kFormatIds[i]);
    e.CodecName = kNames[i];
    e.FormatDescription = kDesc[i];
    e.FilenameExtension = kExt[i];
    e.MimeType = kMime[i];
    e.Flags = 0x10007;
    e.Version = 1;
  }
  return Ok;
}

// ---------------------------------------------------------------- brushes, pens, paths

void SolidBrush::Apply(cairo_t* cr) const {
  cairo_set_source_rgba(cr, m_color.GetR() / 255.0, m_color.GetG() / 255.0, m_color.GetB() / 255.0,
                        m_color.GetA() / 255.0);
}

LinearGradientBrush::LinearGradientBrush(const RectF& r, const Color& c1, const Color& c2, LinearGradientMode mode)
    : m_c1(c1), m_c2(c2) {
  switch (mode) {
    case LinearGradientModeVertical: m_a = PointF(r.X, r.Y); m_b = PointF(r.X, r.Y + r.Height); break;
    case LinearGradientModeForwardDiagonal: m_a = PointF(r.X, r.Y); m_b = PointF(r.X + r.Width, r.Y + r.Height); break;
    case LinearGradientModeBackwardDiagonal: m_a = PointF(r.X + r.Width, r.Y); m_b = PointF(r.X, r.Y + r.Height); break;
    default: m_a = PointF(r.X, r.Y); m_b = PointF(r.X + r.Width, r.Y); break;
  }
}

void LinearGradientBrush::Apply(cairo_t* cr) const {
  cairo_pattern_t* p = cairo_pattern_create_linear(m_a.X, m_a.Y, m_b.X, m_b.Y);
  cairo_pattern_add_color_stop_rgba(p, 0, m_c1.GetR() / 255.0, m_c1.GetG() / 255.0, m_c1.GetB() / 255.0, m_c1.GetA() / 255.0);
  cairo_pattern_add_color_stop_rgba(p, 1, m_c2.GetR() / 255.0, m_c2.GetG() / 255.0, m_c2.GetB() / 255.0, m_c2.GetA() / 255.0);
  cairo_pattern_set_extend(p, CAIRO_EXTEND_REFLECT);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

void Pen::Apply(cairo_t* cr) const {
  if (m_brush) m_brush->Apply(cr);
  else cairo_set_source_rgba(cr, m_color.GetR() / 255.0, m_color.GetG() / 255.0, m_color.GetB() / 255.0, m_color.GetA() / 255.0);
  cairo_set_line_width(cr, std::max<double>(m_width, 1.0));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

GraphicsPath::Figure& GraphicsPath::Current() {
  if (m_startNew || m_figures.empty() || m_figures.back().closed) {
    m_figures.emplace_back();
    m_startNew = false;
  }
  return m_figures.back();
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
  Figure& f = Current();
  f.pts.push_back(PointF(x1, y1));
  f.pts.push_back(PointF(x2, y2));
  return Ok;
}

Status GraphicsPath::AddLines(const PointF* pts, INT count) {
  if (!pts || count < 1) return InvalidParameter;
  Figure& f = Current();
  for (INT i = 0; i < count; i++) f.pts.push_back(pts[i]);
  return Ok;
}

Status GraphicsPath::AddLines(const Point* pts, INT count) {
  if (!pts || count < 1) return InvalidParameter;
  Figure& f = Current();
  for (INT i = 0; i < count; i++) f.pts.push_back(PointF(REAL(pts[i].X), REAL(pts[i].Y)));
  return Ok;
}

Status GraphicsPath::AddArc(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
  if (w <= 0 || h <= 0) return InvalidParameter;
  Figure& f = Current();
  int n = std::max(4, int(std::fabs(sweep) / 4) + 1);
  double cx = x + w / 2.0, cy = y + h / 2.0;
  for (int i = 0; i <= n; i++) {
    double a = (start + sweep * i / n) * M_PI / 180.0;
    f.pts.push_back(PointF(REAL(cx + w / 2.0 * std::cos(a)), REAL(cy + h / 2.0 * std::sin(a))));
  }
  return Ok;
}

Status GraphicsPath::AddRectangle(const RectF& r) {
  m_startNew = true;
  Figure& f = Current();
  f.pts = {PointF(r.X, r.Y), PointF(r.X + r.Width, r.Y), PointF(r.X + r.Width, r.Y + r.Height), PointF(r.X, r.Y + r.Height)};
  f.closed = true;
  m_startNew = true;
  return Ok;
}

Status GraphicsPath::AddEllipse(REAL x, REAL y, REAL w, REAL h) {
  m_startNew = true;
  Status s = AddArc(x, y, w, h, 0, 360);
  if (s == Ok) m_figures.back().closed = true;
  m_startNew = true;
  return s;
}

Status GraphicsPath::AddPie(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
  m_startNew = true;
  Figure& f = Current();
  f.pts.push_back(PointF(x + w / 2, y + h / 2));
  Status s = AddArc(x, y, w, h, start, sweep);
  m_figures.back().closed = true;
  m_startNew = true;
  return s;
}

Status GraphicsPath::AddPolygon(const PointF* pts, INT count) {
  if (!pts || count < 3) return InvalidParameter;
  m_startNew = true;
  AddLines(pts, count);
  m_figures.back().closed = true;
  m_startNew = true;
  return Ok;
}

Status GraphicsPath::AddPolygon(const Point* pts, INT count) {
  if (!pts || count < 3) return InvalidParameter;
  m_startNew = true;
  AddLines(pts, count);
  m_figures.back().closed = true;
  m_startNew = true;
  return Ok;
}

Status GraphicsPath::StartFigure() {
  m_startNew = true;
  return Ok;
}

Status GraphicsPath::CloseFigure() {
  if (!m_figures.empty()) m_figures.back().closed = true;
  m_startNew = true;
  return Ok;
}

Status GraphicsPath::CloseAllFigures() {
  for (Figure& f : m_figures) f.closed = true;
  m_startNew = true;
  return Ok;
}

Status GraphicsPath::Reset() {
  m_figures.clear();
  m_startNew = true;
  m_mode = FillModeAlternate;
  return Ok;
}

INT GraphicsPath::GetPointCount() const {
  INT n = 0;
  for (const Figure& f : m_figures) n += INT(f.pts.size());
  return n;
}

Status GraphicsPath::GetBounds(RectF* b) const {
  if (!b) return InvalidParameter;
  bool any = false;
  REAL x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const Figure& f : m_figures)
    for (const PointF& p : f.pts) {
      if (!any) { x0 = x1 = p.X; y0 = y1 = p.Y; any = true; }
      x0 = std::min(x0, p.X); y0 = std::min(y0, p.Y); x1 = std::max(x1, p.X); y1 = std::max(y1, p.Y);
    }
  *b = RectF(x0, y0, x1 - x0, y1 - y0);
  return Ok;
}

void GraphicsPath::Emit(cairo_t* cr) const {
  for (const Figure& f : m_figures) {
    if (f.pts.empty()) continue;
    cairo_move_to(cr, f.pts[0].X, f.pts[0].Y);
    for (size_t i = 1; i < f.pts.size(); i++) cairo_line_to(cr, f.pts[i].X, f.pts[i].Y);
    if (f.closed) cairo_close_path(cr);
  }
  cairo_set_fill_rule(cr, m_mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
}

// ---------------------------------------------------------------- images

Image::Image(const WCHAR* file, BOOL) { LoadFile(Utf8(file)); }
Image::Image(const char* file, BOOL) { LoadFile(file ? file : ""); }

Image::~Image() {
  if (m_surface) cairo_surface_destroy(m_surface);
}

void Image::LoadFile(const std::string& path) {
  std::string p = ko::HostPath(path);
  HBITMAP b = ko::LoadImageFile(p, true);
  if (!b) {
    std::ifstream f(p);
    m_status = f ? UnknownImageFormat : FileNotFound;
    return;
  }
  m_surface = SurfaceFromBitmap(b, true, m_width, m_height);
  DeleteObject(b);
  m_format = Sniff(p);
}

void Image::Adopt(cairo_surface_t* s) {
  if (m_surface) cairo_surface_destroy(m_surface);
  m_surface = s;
  m_width = s ? cairo_image_surface_get_width(s) : 0;
  m_height = s ? cairo_image_surface_get_height(s) : 0;
  m_status = s ? Ok : InvalidParameter;
}

Status Image::GetRawFormat(GUID* format) const {
  if (!format) return InvalidParameter;
  *format = m_format;
  return Ok;
}

Image* Image::Clone() const {
  auto* img = new Image;
  img->m_format = m_format;
  if (m_surface) {
    cairo_surface_t* s = ArgbSurface(m_width, m_height);
    cairo_t* cr = cairo_create(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, m_surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    img->Adopt(s);
  }
  return img;
}

Status Image::Save(const WCHAR* file, const CLSID* encoder, const EncoderParameters* params) {
  return Save(Utf8(file).c_str(), encoder, params);
}

Status Image::Save(const char* file, const CLSID* encoder, const EncoderParameters*) {
  if (!m_surface || !file || !encoder) return InvalidParameter;
  HBITMAP b = BitmapFromSurface(m_surface);
  bool ok;
  if (Same(*encoder, Encoder(6))) ok = ko::SaveBitmapPng(b, file, true);
  else if (Same(*encoder, Encoder(0))) ok = ko::SaveBitmapBmp(b, file, true);
  else if (Same(*encoder, Encoder(1))) ok = ko::SaveBitmapJpeg(b, file);
  else {
    DeleteObject(b);
    return UnknownImageFormat;
  }
  DeleteObject(b);
  return ok ? Ok : Win32Error;
}

Bitmap::Bitmap(HBITMAP bmp, HPALETTE) {
  int w = 0, h = 0;
  cairo_surface_t* s = SurfaceFromBitmap(bmp, false, w, h);
  Adopt(s);
  m_format = ImageFormatMemoryBMP;
}

Bitmap::Bitmap(INT width, INT height, PixelFormat) {
  if (width <= 0 || height <= 0) {
    m_status = InvalidParameter;
    return;
  }
  Adopt(ArgbSurface(width, height));
  m_format = ImageFormatMemoryBMP;
}

Status Bitmap::GetHBITMAP(const Color& bk, HBITMAP* out) {
  if (!out || !m_surface) return InvalidParameter;
  cairo_surface_t* s = ArgbSurface(m_width, m_height);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, bk.GetR() / 255.0, bk.GetG() / 255.0, bk.GetB() / 255.0);
  cairo_paint(cr);
  cairo_set_source_surface(cr, m_surface, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  *out = BitmapFromSurface(s);
  cairo_surface_destroy(s);
  return *out ? Ok : OutOfMemory;
}

Status Bitmap::GetPixel(INT x, INT y, Color* c) const {
  if (!m_surface || !c || x < 0 || y < 0 || x >= m_width || y >= m_height) return InvalidParameter;
  cairo_surface_flush(m_surface);
  uint32_t v = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(m_surface))
      [size_t(y) * (cairo_image_surface_get_stride(m_surface) / 4) + x];
  unsigned a = v >> 24;
  auto un = [a](unsigned ch) { return a ? BYTE(std::min(255u, ch * 255 / a)) : BYTE(0); };
  *c = Color(BYTE(a), un((v >> 16) & 255), un((v >> 8) & 255), un(v & 255));
  return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& c) {
  if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height) return InvalidParameter;
  cairo_surface_flush(m_surface);
  unsigned a = c.GetA();
  uint32_t v = (a << 24) | ((c.GetR() * a / 255) << 16) | ((c.GetG() * a / 255) << 8) | (c.GetB() * a / 255);
  reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface))
      [size_t(y) * (cairo_image_surface_get_stride(m_surface) / 4) + x] = v;
  cairo_surface_mark_dirty(m_surface);
  return Ok;
}

CachedBitmap::CachedBitmap(Bitmap* bitmap, Graphics*) {
  if (!bitmap || !bitmap->Surface()) return;
  m_width = int(bitmap->GetWidth());
  m_height = int(bitmap->GetHeight());
  m_surface = ArgbSurface(m_width, m_height);
  cairo_t* cr = cairo_create(m_surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, bitmap->Surface(), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
}

CachedBitmap::~CachedBitmap() {
  if (m_surface) cairo_surface_destroy(m_surface);
}

// ---------------------------------------------------------------- Graphics

struct Graphics::Active {
  std::unique_ptr<Canvas> canvas;
  std::unique_ptr<CairoOnCanvas> on;
  cairo_t* own = nullptr;
  cairo_t* cr = nullptr;
};

Graphics::Graphics(HDC hdc) : m_hdc(hdc) {
  if (!GetDc(hdc)) m_status = InvalidParameter;
}

Graphics::Graphics(Image* image) : m_image(image) {
  if (!image || !image->Surface()) m_status = InvalidParameter;
}

Graphics::~Graphics() = default;

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  if (mode == SmoothingModeInvalid) return InvalidParameter;
  m_smoothing = mode;
  return Ok;
}

Status Graphics::SetPixelOffsetMode(PixelOffsetMode mode) {
  if (mode == PixelOffsetModeInvalid) return InvalidParameter;
  m_pixelOffset = mode;
  return Ok;
}

cairo_t* Graphics::Begin() {
  if (m_status != Ok) return nullptr;
  m_active = new Active;
  if (m_hdc) {
    Dc* dc = GetDc(m_hdc);
    if (!dc) {
      delete m_active;
      m_active = nullptr;
      return nullptr;
    }
    m_active->canvas = std::make_unique<Canvas>(dc);
    if (!m_active->canvas->Ok()) {
      delete m_active;
      m_active = nullptr;
      return nullptr;
    }
    m_active->on = std::make_unique<CairoOnCanvas>(*m_active->canvas);
    m_active->cr = m_active->on->cr;
    POINT o = ToDevice(dc, 0, 0);
    cairo_translate(m_active->cr, o.x, o.y);
  } else {
    m_active->own = cairo_create(m_image->Surface());
    m_active->cr = m_active->own;
  }
  cairo_t* cr = m_active->cr;
  // GDI+ puts pixel centres on integer coordinates.
  if (m_pixelOffset != PixelOffsetModeHalf && m_pixelOffset != PixelOffsetModeHighQuality) cairo_translate(cr, 0.5, 0.5);
  cairo_translate(cr, m_dx, m_dy);
  if (m_clip) {
    cairo_rectangle(cr, m_clipRect.X, m_clipRect.Y, m_clipRect.Width, m_clipRect.Height);
    cairo_clip(cr);
  }
  bool aa = m_smoothing == SmoothingModeAntiAlias || m_smoothing == SmoothingModeHighQuality ||
            m_smoothing == SmoothingModeAntiAlias8x8;
  cairo_set_antialias(cr, aa ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  return cr;
}

void Graphics::End() {
  if (!m_active) return;
  if (m_active->own) {
    cairo_destroy(m_active->own);
    cairo_surface_flush(m_image->Surface());
  }
  m_active->on.reset();
  m_active->canvas.reset();
  delete m_active;
  m_active = nullptr;
}

#define GP_DRAW(body)                   \
  cairo_t* cr = Begin();                \
  if (!cr) return m_status == Ok ? Ok : m_status; \
  body;                                 \
  End();                                \
  return Ok

Status Graphics::Clear(const Color& c) {
  GP_DRAW({
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
    cairo_paint(cr);
  });
}

Status Graphics::FillRectangle(const Brush* b, REAL x, REAL y, REAL w, REAL h) {
  if (!b) return InvalidParameter;
  GP_DRAW({
    cairo_rectangle(cr, x, y, w, h);
    b->Apply(cr);
    cairo_fill(cr);
  });
}

Status Graphics::DrawRectangle(const Pen* p, REAL x, REAL y, REAL w, REAL h) {
  if (!p) return InvalidParameter;
  GP_DRAW({
    cairo_rectangle(cr, x, y, w, h);
    p->Apply(cr);
    cairo_stroke(cr);
  });
}

static void EllipsePath(cairo_t* cr, double x, double y, double w, double h, double start, double sweep, bool pie) {
  if (w <= 0 || h <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  if (pie) cairo_move_to(cr, 0, 0);
  double a0 = start * M_PI / 180.0, a1 = (start + sweep) * M_PI / 180.0;
  if (sweep >= 0) cairo_arc(cr, 0, 0, 1, a0, a1);
  else cairo_arc_negative(cr, 0, 0, 1, a0, a1);
  if (pie) cairo_close_path(cr);
  cairo_restore(cr);
}

Status Graphics::FillEllipse(const Brush* b, REAL x, REAL y, REAL w, REAL h) {
  if (!b) return InvalidParameter;
  GP_DRAW({
    EllipsePath(cr, x, y, w, h, 0, 360, false);
    cairo_close_path(cr);
    b->Apply(cr);
    cairo_fill(cr);
  });
}

Status Graphics::DrawEllipse(const Pen* p, REAL x, REAL y, REAL w, REAL h) {
  if (!p) return InvalidParameter;
  GP_DRAW({
    EllipsePath(cr, x, y, w, h, 0, 360, false);
    cairo_close_path(cr);
    p->Apply(cr);
    cairo_stroke(cr);
  });
}

Status Graphics::FillPie(const Brush* b, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
  if (!b) return InvalidParameter;
  GP_DRAW({
    EllipsePath(cr, x, y, w, h, start, sweep, true);
    b->Apply(cr);
    cairo_fill(cr);
  });
}

Status Graphics::DrawPie(const Pen* p, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
  if (!p) return InvalidParameter;
  GP_DRAW({
    EllipsePath(cr, x, y, w, h, start, sweep, true);
    p->Apply(cr);
    cairo_stroke(cr);
  });
}

Status Graphics::DrawArc(const Pen* p, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
  if (!p) return InvalidParameter;
  GP_DRAW({
    EllipsePath(cr, x, y, w, h, start, sweep, false);
    p->Apply(cr);
    cairo_stroke(cr);
  });
}

Status Graphics::DrawLine(const Pen* p, REAL x1, REAL y1, REAL x2, REAL y2) {
  if (!p) return InvalidParameter;
  GP_DRAW({
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    p->Apply(cr);
    cairo_stroke(cr);
  });
}

template <typename P>
static void PolyPath(cairo_t* cr, const P* pts, INT count, bool close) {
  cairo_move_to(cr, pts[0].X, pts[0].Y);
  for (INT i = 1; i < count; i++) cairo_line_to(cr, pts[i].X, pts[i].Y);
  if (close) cairo_close_path(cr);
}

Status Graphics::DrawLines(const Pen* p, const Point* pts, INT count) {
  if (!p || !pts || count < 2) return InvalidParameter;
  GP_DRAW({ PolyPath(cr, pts, count, false); p->Apply(cr); cairo_stroke(cr); });
}
Status Graphics::DrawLines(const Pen* p, const PointF* pts, INT count) {
  if (!p || !pts || count < 2) return InvalidParameter;
  GP_DRAW({ PolyPath(cr, pts, count, false); p->Apply(cr); cairo_stroke(cr); });
}
Status Graphics::DrawPolygon(const Pen* p, const Point* pts, INT count) {
  if (!p || !pts || count < 2) return InvalidParameter;
  GP_DRAW({ PolyPath(cr, pts, count, true); p->Apply(cr); cairo_stroke(cr); });
}
Status Graphics::DrawPolygon(const Pen* p, const PointF* pts, INT count) {
  if (!p || !pts || count < 2) return InvalidParameter;
  GP_DRAW({ PolyPath(cr, pts, count, true); p->Apply(cr); cairo_stroke(cr); });
}
Status Graphics::FillPolygon(const Brush* b, const Point* pts, INT count) {
  if (!b || !pts || count < 3) return InvalidParameter;
  GP_DRAW({ PolyPath(cr, pts, count, true); b->Apply(cr); cairo_fill(cr); });
}
Status Graphics::FillPolygon(const Brush* b, const PointF* pts, INT count) {
  if (!b || !pts || count < 3) return InvalidParameter;
  GP_DRAW({ PolyPath(cr, pts, count, true); b->Apply(cr); cairo_fill(cr); });
}

Status Graphics::FillPath(const Brush* b, const GraphicsPath* path) {
  if (!b || !path) return InvalidParameter;
  GP_DRAW({
    path->Emit(cr);
    b->Apply(cr);
    cairo_fill(cr);
  });
}

Status Graphics::DrawPath(const Pen* p, const GraphicsPath* path) {
  if (!p || !path) return InvalidParameter;
  GP_DRAW({
    path->Emit(cr);
    p->Apply(cr);
    cairo_stroke(cr);
  });
}

Status Graphics::Paint(cairo_surface_t* img, REAL x, REAL y, REAL w, REAL h, REAL sx, REAL sy, REAL sw, REAL sh) {
  if (!img || w == 0 || h == 0 || sw <= 0 || sh <= 0) return InvalidParameter;
  GP_DRAW({
    // Images land on whole pixels.
    cairo_translate(cr, -0.5, -0.5);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / sw, h / sh);
    cairo_set_source_surface(cr, img, -sx, -sy);
    cairo_pattern_set_filter(cairo_get_source(cr), m_interpolation == InterpolationModeNearestNeighbor
                                                       ? CAIRO_FILTER_NEAREST
                                                       : CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
  });
}

Status Graphics::DrawImage(Image* image, INT x, INT y) {
  if (!image) return InvalidParameter;
  return DrawImage(image, REAL(x), REAL(y));
}
Status Graphics::DrawImage(Image* image, REAL x, REAL y) {
  if (!image) return InvalidParameter;
  REAL w = REAL(image->GetWidth()), h = REAL(image->GetHeight());
  return Paint(image->Surface(), x, y, w, h, 0, 0, w, h);
}
Status Graphics::DrawImage(Image* image, INT x, INT y, INT w, INT h) {
  return DrawImage(image, REAL(x), REAL(y), REAL(w), REAL(h));
}
Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL w, REAL h) {
  if (!image) return InvalidParameter;
  return Paint(image->Surface(), x, y, w, h, 0, 0, REAL(image->GetWidth()), REAL(image->GetHeight()));
}
Status Graphics::DrawImage(Image* image, const Rect& d, INT sx, INT sy, INT sw, INT sh, Unit) {
  if (!image) return InvalidParameter;
  return Paint(image->Surface(), REAL(d.X), REAL(d.Y), REAL(d.Width), REAL(d.Height), REAL(sx), REAL(sy), REAL(sw),
               REAL(sh));
}
Status Graphics::DrawImage(Image* image, const RectF& d, REAL sx, REAL sy, REAL sw, REAL sh, Unit) {
  if (!image) return InvalidParameter;
  return Paint(image->Surface(), d.X, d.Y, d.Width, d.Height, sx, sy, sw, sh);
}

Status Graphics::DrawCachedBitmap(CachedBitmap* cb, INT x, INT y) {
  if (!cb || !cb->Surface()) return InvalidParameter;
  REAL w = REAL(cb->Width()), h = REAL(cb->Height());
  return Paint(cb->Surface(), REAL(x), REAL(y), w, h, 0, 0, w, h);
}

Status Graphics::TranslateTransform(REAL dx, REAL dy) {
  m_dx += dx;
  m_dy += dy;
  return Ok;
}

Status Graphics::ResetTransform() {
  m_dx = m_dy = 0;
  return Ok;
}

Status Graphics::SetClip(const Rect& r) { return SetClip(RectF(REAL(r.X), REAL(r.Y), REAL(r.Width), REAL(r.Height))); }

Status Graphics::SetClip(const RectF& r) {
  m_clip = true;
  m_clipRect = RectF(r.X - 0.5f, r.Y - 0.5f, r.Width, r.Height);
  return Ok;
}

Status Graphics::ResetClip() {
  m_clip = false;
  return Ok;
}

}  // namespace Gdiplus
