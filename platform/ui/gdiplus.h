// The part of GDI+ the program uses, over cairo: anti-aliased shapes and
// paths, images drawn scaled, bitmaps from files or HBITMAPs, and PNG, BMP and
// JPEG encoding. Startup and shutdown keep no state beyond a token.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "base/wintypes.h"
#include "ui/gdi_api.h"

namespace Gdiplus {

typedef float REAL;
typedef DWORD ARGB;
typedef INT PixelFormat;

enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};

enum SmoothingMode {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
  SmoothingModeAntiAlias8x8 = 5,
};
enum InterpolationMode {
  InterpolationModeInvalid = -1,
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};
enum PixelOffsetMode {
  PixelOffsetModeInvalid = -1,
  PixelOffsetModeDefault = 0,
  PixelOffsetModeHighSpeed = 1,
  PixelOffsetModeHighQuality = 2,
  PixelOffsetModeNone = 3,
  PixelOffsetModeHalf = 4,
};
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5, UnitMillimeter = 6 };
enum LinearGradientMode {
  LinearGradientModeHorizontal = 0,
  LinearGradientModeVertical = 1,
  LinearGradientModeForwardDiagonal = 2,
  LinearGradientModeBackwardDiagonal = 3,
};
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };

#define PixelFormat24bppRGB (8 | (24 << 8) | 0x00020000)
#define PixelFormat32bppRGB (9 | (32 << 8) | 0x00020000)
#define PixelFormat32bppARGB (10 | (32 << 8) | 0x00040000 | 0x00020000 | 0x00200000)
#define PixelFormat32bppPARGB (11 | (32 << 8) | 0x00080000 | 0x00020000 | 0x00200000)

struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

class Color {
 public:
  Color() : m_argb(0xFF000000u) {}
  Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
  Color(ARGB argb) : m_argb(argb) {}
  BYTE GetA() const { return BYTE(m_argb >> 24); }
  BYTE GetR() const { return BYTE(m_argb >> 16); }
  BYTE GetG() const { return BYTE(m_argb >> 8); }
  BYTE GetB() const { return BYTE(m_argb); }
  BYTE GetAlpha() const { return GetA(); }
  BYTE GetRed() const { return GetR(); }
  BYTE GetGreen() const { return GetG(); }
  BYTE GetBlue() const { return GetB(); }
  ARGB GetValue() const { return m_argb; }
  void SetValue(ARGB argb) { m_argb = argb; }
  void SetFromCOLORREF(COLORREF c) { m_argb = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }
  COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }
  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | b;
  }
  enum : ARGB { Black = 0xFF000000u, White = 0xFFFFFFFFu, Red = 0xFFFF0000u, Green = 0xFF008000u,
                Blue = 0xFF0000FFu, Transparent = 0x00FFFFFFu, Gray = 0xFF808080u };

 private:
  ARGB m_argb;
};

struct Point {
  Point() : X(0), Y(0) {}
  Point(INT x, INT y) : X(x), Y(y) {}
  INT X, Y;
};
struct PointF {
  PointF() : X(0), Y(0) {}
  PointF(REAL x, REAL y) : X(x), Y(y) {}
  REAL X, Y;
};
struct Size {
  Size() : Width(0), Height(0) {}
  Size(INT w, INT h) : Width(w), Height(h) {}
  INT Width, Height;
};
struct SizeF {
  SizeF() : Width(0), Height(0) {}
  SizeF(REAL w, REAL h) : Width(w), Height(h) {}
  REAL Width, Height;
};
struct Rect {
  Rect() : X(0), Y(0), Width(0), Height(0) {}
  Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
  INT GetLeft() const { return X; }
  INT GetTop() const { return Y; }
  INT GetRight() const { return X + Width; }
  INT GetBottom() const { return Y + Height; }
  INT X, Y, Width, Height;
};
struct RectF {
  RectF() : X(0), Y(0), Width(0), Height(0) {}
  RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
  REAL GetLeft() const { return X; }
  REAL GetTop() const { return Y; }
  REAL GetRight() const { return X + Width; }
  REAL GetBottom() const { return Y + Height; }
  REAL X, Y, Width, Height;
};

class Brush {
 public:
  virtual ~Brush() = default;
  // Sets this brush as the cairo source (user space = GDI+ coordinates).
  virtual void Apply(cairo_t* cr) const = 0;
  Status GetLastStatus() const { return Ok; }
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& c) : m_color(c) {}
  Status GetColor(Color* c) const {
    if (c) *c = m_color;
    return Ok;
  }
  Status SetColor(const Color& c) {
    m_color = c;
    return Ok;
  }
  void Apply(cairo_t* cr) const override;

 private:
  Color m_color;
};

class LinearGradientBrush : public Brush {
 public:
  LinearGradientBrush(const PointF& a, const PointF& b, const Color& c1, const Color& c2)
      : m_a(a), m_b(b), m_c1(c1), m_c2(c2) {}
  LinearGradientBrush(const Point& a, const Point& b, const Color& c1, const Color& c2)
      : m_a(REAL(a.X), REAL(a.Y)), m_b(REAL(b.X), REAL(b.Y)), m_c1(c1), m_c2(c2) {}
  LinearGradientBrush(const RectF& r, const Color& c1, const Color& c2, LinearGradientMode mode);
  LinearGradientBrush(const Rect& r, const Color& c1, const Color& c2, LinearGradientMode mode)
      : LinearGradientBrush(RectF(REAL(r.X), REAL(r.Y), REAL(r.Width), REAL(r.Height)), c1, c2, mode) {}
  void Apply(cairo_t* cr) const override;

 private:
  PointF m_a, m_b;
  Color m_c1, m_c2;
};

class Pen {
 public:
  explicit Pen(const Color& c, REAL width = 1.0f) : m_color(c), m_width(width) {}
  Pen(const Brush* brush, REAL width = 1.0f) : m_brush(brush), m_width(width) {}
  Status SetWidth(REAL w) {
    m_width = w;
    return Ok;
  }
  REAL GetWidth() const { return m_width; }
  Status SetColor(const Color& c) {
    m_color = c;
    m_brush = nullptr;
    return Ok;
  }
  Status GetColor(Color* c) const {
    if (c) *c = m_color;
    return Ok;
  }
  Status GetLastStatus() const { return Ok; }
  void Apply(cairo_t* cr) const;

 private:
  Color m_color;
  const Brush* m_brush = nullptr;
  REAL m_width;
};

class GraphicsPath {
 public:
  explicit GraphicsPath(FillMode mode = FillModeAlternate) : m_mode(mode) {}
  Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
  Status AddLine(INT x1, INT y1, INT x2, INT y2) { return AddLine(REAL(x1), REAL(y1), REAL(x2), REAL(y2)); }
  Status AddLine(const PointF& a, const PointF& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
  Status AddLine(const Point& a, const Point& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
  Status AddLines(const PointF* pts, INT count);
  Status AddLines(const Point* pts, INT count);
  Status AddArc(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep);
  Status AddArc(INT x, INT y, INT w, INT h, REAL start, REAL sweep) {
    return AddArc(REAL(x), REAL(y), REAL(w), REAL(h), start, sweep);
  }
  Status AddArc(const RectF& r, REAL start, REAL sweep) { return AddArc(r.X, r.Y, r.Width, r.Height, start, sweep); }
  Status AddArc(const Rect& r, REAL start, REAL sweep) { return AddArc(r.X, r.Y, r.Width, r.Height, start, sweep); }
  Status AddRectangle(const RectF& r);
  Status AddRectangle(const Rect& r) { return AddRectangle(RectF(REAL(r.X), REAL(r.Y), REAL(r.Width), REAL(r.Height))); }
  Status AddEllipse(REAL x, REAL y, REAL w, REAL h);
  Status AddEllipse(const Rect& r) { return AddEllipse(REAL(r.X), REAL(r.Y), REAL(r.Width), REAL(r.Height)); }
  Status AddEllipse(const RectF& r) { return AddEllipse(r.X, r.Y, r.Width, r.Height); }
  Status AddPie(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep);
  Status AddPolygon(const PointF* pts, INT count);
  Status AddPolygon(const Point* pts, INT count);
  Status StartFigure();
  Status CloseFigure();
  Status CloseAllFigures();
  Status Reset();
  Status SetFillMode(FillMode mode) {
    m_mode = mode;
    return Ok;
  }
  FillMode GetFillMode() const { return m_mode; }
  Status GetBounds(RectF* bounds) const;
  INT GetPointCount() const;
  Status GetLastStatus() const { return Ok; }
  // Replays the path into a cairo context.
  void Emit(cairo_t* cr) const;

 private:
  struct Figure {
    std::vector<PointF> pts;
    bool closed = false;
  };
  Figure& Current();
  std::vector<Figure> m_figures;
  bool m_startNew = true;
  FillMode m_mode;
};

// Encoders and image formats.
struct ImageCodecInfo {
  CLSID Clsid;
  GUID FormatID;
  const WCHAR* CodecName;
  const WCHAR* DllName;
  const WCHAR* FormatDescription;
  const WCHAR* FilenameExtension;
  const WCHAR* MimeType;
  DWORD Flags;
  DWORD Version;
  DWORD SigCount;
  DWORD SigSize;
  const BYTE* SigPattern;
  const BYTE* SigMask;
};
struct EncoderParameters;
Status GetImageEncodersSize(UINT* count, UINT* size);
Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders);
extern const GUID ImageFormatBMP;
extern const GUID ImageFormatJPEG;
extern const GUID ImageFormatPNG;
extern const GUID ImageFormatGIF;
extern const GUID ImageFormatMemoryBMP;

class Graphics;

class Image {
 public:
  explicit Image(const WCHAR* file, BOOL useIcm = FALSE);
  explicit Image(const char* file, BOOL useIcm = FALSE);
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  static Image* FromFile(const WCHAR* file, BOOL useIcm = FALSE) { return new Image(file, useIcm); }
  UINT GetWidth() const { return UINT(m_width); }
  UINT GetHeight() const { return UINT(m_height); }
  Status GetLastStatus() const { return m_status; }
  Status GetRawFormat(GUID* format) const;
  Status Save(const WCHAR* file, const CLSID* encoder, const EncoderParameters* params = nullptr);
  Status Save(const char* file, const CLSID* encoder, const EncoderParameters* params = nullptr);
  Image* Clone() const;
  // The premultiplied ARGB32 surface (null on failure).
  cairo_surface_t* Surface() const { return m_surface; }

 protected:
  Image() = default;
  void LoadFile(const std::string& path);
  void Adopt(cairo_surface_t* s);
  cairo_surface_t* m_surface = nullptr;
  int m_width = 0, m_height = 0;
  GUID m_format{};
  Status m_status = Ok;
};

class Bitmap : public Image {
 public:
  explicit Bitmap(const WCHAR* file, BOOL useIcm = FALSE) : Image(file, useIcm) {}
  explicit Bitmap(const char* file, BOOL useIcm = FALSE) : Image(file, useIcm) {}
  Bitmap(HBITMAP bmp, HPALETTE palette);
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
  static Bitmap* FromFile(const WCHAR* file, BOOL useIcm = FALSE) { return new Bitmap(file, useIcm); }
  static Bitmap* FromHBITMAP(HBITMAP bmp, HPALETTE palette) { return new Bitmap(bmp, palette); }
  Status GetHBITMAP(const Color& background, HBITMAP* out);
  Status GetPixel(INT x, INT y, Color* c) const;
  Status SetPixel(INT x, INT y, const Color& c);
};

class CachedBitmap {
 public:
  CachedBitmap(Bitmap* bitmap, Graphics* graphics);
  ~CachedBitmap();
  CachedBitmap(const CachedBitmap&) = delete;
  CachedBitmap& operator=(const CachedBitmap&) = delete;
  Status GetLastStatus() const { return m_surface ? Ok : InvalidParameter; }
  cairo_surface_t* Surface() const { return m_surface; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }

 private:
  cairo_surface_t* m_surface = nullptr;
  int m_width = 0, m_height = 0;
};

class Graphics {
 public:
  explicit Graphics(HDC hdc);
  explicit Graphics(Image* image);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
  static Graphics* FromImage(Image* image) { return new Graphics(image); }

  Status SetSmoothingMode(SmoothingMode mode);
  SmoothingMode GetSmoothingMode() const { return m_smoothing; }
  Status SetInterpolationMode(InterpolationMode mode) {
    m_interpolation = mode;
    return Ok;
  }
  InterpolationMode GetInterpolationMode() const { return m_interpolation; }
  Status SetPixelOffsetMode(PixelOffsetMode mode);
  PixelOffsetMode GetPixelOffsetMode() const { return m_pixelOffset; }
  Status GetLastStatus() const { return m_status; }

  Status Clear(const Color& c);
  Status FillRectangle(const Brush* b, REAL x, REAL y, REAL w, REAL h);
  Status FillRectangle(const Brush* b, INT x, INT y, INT w, INT h) { return FillRectangle(b, REAL(x), REAL(y), REAL(w), REAL(h)); }
  Status FillRectangle(const Brush* b, const Rect& r) { return FillRectangle(b, r.X, r.Y, r.Width, r.Height); }
  Status FillRectangle(const Brush* b, const RectF& r) { return FillRectangle(b, r.X, r.Y, r.Width, r.Height); }
  Status DrawRectangle(const Pen* p, REAL x, REAL y, REAL w, REAL h);
  Status DrawRectangle(const Pen* p, INT x, INT y, INT w, INT h) { return DrawRectangle(p, REAL(x), REAL(y), REAL(w), REAL(h)); }
  Status DrawRectangle(const Pen* p, const Rect& r) { return DrawRectangle(p, r.X, r.Y, r.Width, r.Height); }
  Status DrawRectangle(const Pen* p, const RectF& r) { return DrawRectangle(p, r.X, r.Y, r.Width, r.Height); }
  Status FillEllipse(const Brush* b, REAL x, REAL y, REAL w, REAL h);
  Status FillEllipse(const Brush* b, INT x, INT y, INT w, INT h) { return FillEllipse(b, REAL(x), REAL(y), REAL(w), REAL(h)); }
  Status FillEllipse(const Brush* b, const Rect& r) { return FillEllipse(b, r.X, r.Y, r.Width, r.Height); }
  Status DrawEllipse(const Pen* p, REAL x, REAL y, REAL w, REAL h);
  Status DrawEllipse(const Pen* p, INT x, INT y, INT w, INT h) { return DrawEllipse(p, REAL(x), REAL(y), REAL(w), REAL(h)); }
  Status DrawEllipse(const Pen* p, const Rect& r) { return DrawEllipse(p, r.X, r.Y, r.Width, r.Height); }
  Status FillPie(const Brush* b, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep);
  Status FillPie(const Brush* b, INT x, INT y, INT w, INT h, REAL start, REAL sweep) {
    return FillPie(b, REAL(x), REAL(y), REAL(w), REAL(h), start, sweep);
  }
  Status FillPie(const Brush* b, const Rect& r, REAL start, REAL sweep) {
    return FillPie(b, r.X, r.Y, r.Width, r.Height, start, sweep);
  }
  Status FillPie(const Brush* b, const RectF& r, REAL start, REAL sweep) {
    return FillPie(b, r.X, r.Y, r.Width, r.Height, start, sweep);
  }
  Status DrawPie(const Pen* p, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep);
  Status DrawPie(const Pen* p, INT x, INT y, INT w, INT h, REAL start, REAL sweep) {
    return DrawPie(p, REAL(x), REAL(y), REAL(w), REAL(h), start, sweep);
  }
  Status DrawPie(const Pen* p, const Rect& r, REAL start, REAL sweep) {
    return DrawPie(p, r.X, r.Y, r.Width, r.Height, start, sweep);
  }
  Status DrawPie(const Pen* p, const RectF& r, REAL start, REAL sweep) {
    return DrawPie(p, r.X, r.Y, r.Width, r.Height, start, sweep);
  }
  Status DrawArc(const Pen* p, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep);
  Status DrawLine(const Pen* p, REAL x1, REAL y1, REAL x2, REAL y2);
  Status DrawLine(const Pen* p, INT x1, INT y1, INT x2, INT y2) { return DrawLine(p, REAL(x1), REAL(y1), REAL(x2), REAL(y2)); }
  Status DrawLine(const Pen* p, const Point& a, const Point& b) { return DrawLine(p, a.X, a.Y, b.X, b.Y); }
  Status DrawLine(const Pen* p, const PointF& a, const PointF& b) { return DrawLine(p, a.X, a.Y, b.X, b.Y); }
  Status DrawLines(const Pen* p, const Point* pts, INT count);
  Status DrawLines(const Pen* p, const PointF* pts, INT count);
  Status FillPolygon(const Brush* b, const Point* pts, INT count);
  Status FillPolygon(const Brush* b, const PointF* pts, INT count);
  Status DrawPolygon(const Pen* p, const Point* pts, INT count);
  Status DrawPolygon(const Pen* p, const PointF* pts, INT count);
  Status FillPath(const Brush* b, const GraphicsPath* path);
  Status DrawPath(const Pen* p, const GraphicsPath* path);
  Status DrawImage(Image* image, INT x, INT y);
  Status DrawImage(Image* image, REAL x, REAL y);
  Status DrawImage(Image* image, INT x, INT y, INT w, INT h);
  Status DrawImage(Image* image, REAL x, REAL y, REAL w, REAL h);
  Status DrawImage(Image* image, const Rect& r) { return DrawImage(image, r.X, r.Y, r.Width, r.Height); }
  Status DrawImage(Image* image, const RectF& r) { return DrawImage(image, r.X, r.Y, r.Width, r.Height); }
  Status DrawImage(Image* image, const Rect& dst, INT sx, INT sy, INT sw, INT sh, Unit unit);
  Status DrawImage(Image* image, const RectF& dst, REAL sx, REAL sy, REAL sw, REAL sh, Unit unit);
  Status DrawCachedBitmap(CachedBitmap* cb, INT x, INT y);
  Status TranslateTransform(REAL dx, REAL dy);
  Status ResetTransform();
  Status SetClip(const Rect& r);
  Status SetClip(const RectF& r);
  Status ResetClip();

 private:
  cairo_t* Begin();
  void End();
  void Source(cairo_t* cr, cairo_surface_t* img, REAL x, REAL y, REAL w, REAL h, REAL sx, REAL sy, REAL sw, REAL sh);
  Status Paint(cairo_surface_t* img, REAL x, REAL y, REAL w, REAL h, REAL sx, REAL sy, REAL sw, REAL sh);
  HDC m_hdc = nullptr;
  Image* m_image = nullptr;
  SmoothingMode m_smoothing = SmoothingModeDefault;
  InterpolationMode m_interpolation = InterpolationModeDefault;
  PixelOffsetMode m_pixelOffset = PixelOffsetModeDefault;
  REAL m_dx = 0, m_dy = 0;
  bool m_clip = false;
  RectF m_clipRect;
  Status m_status = Ok;
  struct Active;
  Active* m_active = nullptr;
};

}  // namespace Gdiplus
