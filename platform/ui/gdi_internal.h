// Drawing layer internals: the objects behind GDI handles, the pixel canvas
// of a DC and the rasteriser. Not for use outside platform/ui.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "base/cstring.h"
#include "ui/dc_target.h"
#include "ui/gdi_types.h"

class CGdiObject;
class CDC;

namespace ko::gdi {

struct Font;
struct RealFont;

// Every GDI handle points at one of these. Stock objects are never deleted.
struct Object {
  explicit Object(int t) : type(t) {}
  virtual ~Object();
  int type;
  bool stock = false;
  int selected = 0;            // number of DCs it is selected into
  bool deletePending = false;  // DeleteObject while selected: freed at deselection
  CGdiObject* wrapper = nullptr;
  bool wrapperTemp = false;
};

struct Pen : Object {
  Pen() : Object(OBJ_PEN) {}
  DWORD style = PS_SOLID;  // full style word, including type, cap and join
  int width = 1;
  COLORREF color = 0;
  bool ext = false;
  UINT brushStyle = BS_SOLID;
  ULONG_PTR hatch = 0;
  std::vector<DWORD> user;
  int Kind() const { return int(style & PS_STYLE_MASK); }
  bool Geometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC || (!ext && width > 1); }
};

// An 8x8 (or bitmap-sized) pattern; mono patterns take the DC's text and
// background colours when used.
struct Pattern {
  int w = 8, h = 8;
  bool mono = true;
  std::vector<uint32_t> px;  // mono: 0 = foreground (text colour), 1 = background; colour: 0x00RRGGBB
};

struct Brush : Object {
  Brush() : Object(OBJ_BRUSH) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  std::shared_ptr<Pattern> pattern;
  bool dcBrush = false;
};

struct Bitmap : Object {
  Bitmap() : Object(OBJ_BITMAP) {}
  ~Bitmap() override;
  cairo_surface_t* surface = nullptr;  // RGB24, top-down
  int width = 0, height = 0;
  int bpp = 32;  // declared depth
  bool mono = false;
  // DIB sections: the caller's bits. Shared with the surface when 32 bpp top-down;
  // otherwise copied in before and out after every drawing operation.
  bool dib = false;
  bool dibShared = false;
  std::vector<uint8_t> dibStore;
  void* bits = nullptr;
  BITMAPINFOHEADER bih{};
  std::vector<RGBQUAD> palette;
  void SyncIn();
  void SyncOut();
  uint32_t* Pixels() const;
  int Stride32() const;
};

struct Region : Object {
  Region() : Object(OBJ_REGION) { rgn = cairo_region_create(); }
  ~Region() override { cairo_region_destroy(rgn); }
  cairo_region_t* rgn;
};

// Icons and cursors (HICON / HCURSOR), premultiplied ARGB.
struct Icon {
  cairo_surface_t* image = nullptr;  // ARGB32
  int width = 0, height = 0;
  bool isIcon = true;
  int hotX = 0, hotY = 0;
  int standardId = 0;  // LoadCursor/LoadIcon(nullptr, id): the system id
  bool shared = false;
  ~Icon();
};
Icon* LookupIcon(HICON h);
HICON RegisterIcon(Icon* icon);

// A figure of a path, in device coordinates.
struct PathFigure {
  std::vector<std::pair<double, double>> pts;
  bool closed = false;
};

struct DcState {
  Pen* pen = nullptr;
  Brush* brush = nullptr;
  Font* font = nullptr;
  Bitmap* bitmap = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int polyFill = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  int arcDir = AD_COUNTERCLOCKWISE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int mapMode = MM_TEXT;
  int graphicsMode = GM_COMPATIBLE;
  POINT viewportOrg{0, 0}, windowOrg{0, 0};
  SIZE viewportExt{1, 1}, windowExt{1, 1};
  POINT brushOrg{0, 0};
  POINT pos{0, 0};
  int charExtra = 0;
  COLORREF dcBrushColor = RGB(255, 255, 255);
  COLORREF dcPenColor = RGB(0, 0, 0);
  cairo_region_t* clip = nullptr;  // device coordinates; nullptr: no clip region
  int styleShift = 0;              // position in the pen's dash pattern
};

enum class DcKind { Target, Memory, Info };

struct Dc : Object {
  Dc() : Object(OBJ_DC) {}
  ~Dc() override;
  DcKind kind = DcKind::Target;
  DcState st;
  std::vector<DcState> saved;
  // Window and screen targets.
  cairo_surface_t* target = nullptr;
  POINT origin{0, 0};
  cairo_region_t* targetClip = nullptr;  // device coordinates
  int dpiX = 96, dpiY = 96;
  HWND hwnd = nullptr;     // target window
  HWND logHwnd = nullptr;  // window whose draw log this DC writes (memory DCs inherit it)
  int infoWidth = 0, infoHeight = 0;
  CDC* wrapperDc = nullptr;
  bool wrapperDcTemp = false;
  // Paths.
  bool inPath = false;
  bool pathValid = false;
  std::vector<PathFigure> path;
  // Effective clip cache (device coordinates): clip ∩ target clip ∩ surface.
  cairo_region_t* eff = nullptr;
  void Invalidate();
  cairo_surface_t* Surface() const;
  POINT SurfaceOrigin() const;  // surface pixel of device (0,0)
  cairo_region_t* Effective();
  bool Mono() const { return kind == DcKind::Memory && st.bitmap && st.bitmap->mono; }
};

// Handle registry.
HGDIOBJ Register(Object* o);
Object* Lookup(HGDIOBJ h);
void Unregister(Object* o);
template <typename T>
T* As(HGDIOBJ h, int type) {
  Object* o = Lookup(h);
  if (!o) return nullptr;
  if (o->type != type && !(type == OBJ_DC && o->type == OBJ_MEMDC) && !(type == OBJ_PEN && o->type == OBJ_EXTPEN))
    return nullptr;
  return static_cast<T*>(o);
}
inline Dc* GetDc(HDC h) { return As<Dc>(h, OBJ_DC); }
void ReleaseSelected(Object* o);
Object* StockObject(int id);
Bitmap* DefaultBitmap();

// Pixel canvas of a DC for one operation: device coordinates, clipped.
class Canvas {
 public:
  explicit Canvas(Dc* dc);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  bool Ok() const { return m_px != nullptr && m_nrects > 0; }
  // Clip rectangles in device coordinates.
  const std::vector<RECT>& Clip() const { return m_rects; }
  RECT ClipBounds() const { return m_bounds; }
  bool Visible(int x, int y) const;
  uint32_t* Row(int y) const { return m_px + ptrdiff_t(y + m_oy) * m_stride + m_ox; }  // device y; index by device x
  uint32_t Get(int x, int y) const { return Row(y)[x] & 0xFFFFFF; }
  void Put(int x, int y, uint32_t rgb) { Row(y)[x] = (rgb & 0xFFFFFF) | m_alpha; }
  uint32_t AlphaBits() const { return m_alpha; }
  bool Mono() const { return m_mono; }
  uint32_t MapColor(COLORREF c) const;  // COLORREF -> pixel
  cairo_surface_t* Surface() const { return m_surface; }
  POINT Origin() const { return {m_ox, m_oy}; }
  void Touch() { m_dirty = true; }

 private:
  Dc* m_dc;
  cairo_surface_t* m_surface = nullptr;
  uint32_t* m_px = nullptr;
  int m_stride = 0;
  int m_ox = 0, m_oy = 0;
  uint32_t m_alpha = 0;
  bool m_mono = false;
  bool m_dirty = false;
  std::vector<RECT> m_rects;
  int m_nrects = 0;
  RECT m_bounds{0, 0, 0, 0};
};

// A cairo context on the canvas: device coordinates, clipped like the canvas.
struct CairoOnCanvas {
  explicit CairoOnCanvas(Canvas& cv, const RECT* clipDev = nullptr);
  ~CairoOnCanvas();
  CairoOnCanvas(const CairoOnCanvas&) = delete;
  CairoOnCanvas& operator=(const CairoOnCanvas&) = delete;
  cairo_t* cr = nullptr;
  cairo_surface_t* surface = nullptr;
};

inline uint32_t ToPixel(COLORREF c) {
  return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF ToColorref(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
uint32_t Rop2(int rop, uint32_t pen, uint32_t dst);
uint32_t Rop3(DWORD rop, uint32_t pat, uint32_t src, uint32_t dst);

// What a span is painted with.
struct Paint {
  int rop2 = R2_COPYPEN;
  uint32_t color = 0;              // solid
  const Pattern* pattern = nullptr;  // patterned
  uint32_t fg = 0, bg = 0;         // mono pattern colours (pixels)
  bool transparentBg = false;      // hatch brushes in TRANSPARENT mode
  POINT org{0, 0};                 // brush origin, device
  bool none = false;               // null pen or brush
};
Paint PenPaint(Dc* dc, Canvas& cv);
Paint BrushPaint(Dc* dc, Canvas& cv, const Brush* brush = nullptr);
Paint ColorPaint(Canvas& cv, COLORREF c, int rop2 = R2_COPYPEN);

void FillSpan(Canvas& cv, int y, int x0, int x1, const Paint& p);
void FillRectDev(Canvas& cv, const RECT& r, const Paint& p);
void PlotPixel(Canvas& cv, int x, int y, const Paint& p);

// Span sets: rows of half-open [x0, x1) runs.
struct Spans {
  int y0 = 0;
  std::vector<std::vector<std::pair<int, int>>> rows;
  void Add(int y, int x0, int x1);
  bool Empty() const;
};
void FillSpans(Canvas& cv, const Spans& s, const Paint& p);
cairo_region_t* SpansToRegion(const Spans& s);

// Scan conversion of polygons at integer lattice points (left/top edges in).
typedef std::vector<std::pair<double, double>> Poly;
Spans ScanPolygons(const std::vector<Poly>& polys, int fillMode);
// Pixel mask of an ellipse inscribed in [l, r) x [t, b).
Spans EllipseSpans(int l, int t, int r, int b);
Spans RoundRectSpans(int l, int t, int r, int b, int ew, int eh);

// Lines.
void CosmeticLine(Dc* dc, Canvas& cv, int x0, int y0, int x1, int y1, bool lastPixel = false);
void WidePolyline(Dc* dc, Canvas& cv, const std::vector<POINT>& pts, bool closed);
void StrokePolyline(Dc* dc, Canvas& cv, const std::vector<POINT>& pts, bool closed);
// Whether the selected pen is a one-pixel styled (dashed, dotted) pen.
bool StyledThinPen(Dc* dc);
// Paints pixels in path order with the pen's dash pattern (gaps in the background
// colour when OPAQUE).
void PaintStyledPixels(Dc* dc, Canvas& cv, const std::vector<POINT>& ordered);
// Region helpers.
int RegionType(const cairo_region_t* r);
cairo_region_t* RegionFromPolygons(const std::vector<Poly>& polys, int mode);

// Coordinates.
POINT ToDevice(const Dc* dc, int x, int y);
POINT ToLogical(const Dc* dc, int x, int y);
RECT ToDevice(const Dc* dc, const RECT& r);
int ScaleX(const Dc* dc, int len);
int ScaleY(const Dc* dc, int len);

// Draw log.
struct LogFields;
void LogOp(Dc* dc, const char* op, const RECT* rect, const std::vector<POINT>* pts, const std::string* text,
           DWORD extra = 0);
bool LogEnabled();
void LogFillSolid(Dc* dc, const RECT* rc, COLORREF c);
void SuppressLog(bool on);

// Fonts: the font selected in a DC realised at the DC's scale.
std::shared_ptr<RealFont> DcFont(Dc* dc);

// Blending and copying helpers used by images.
cairo_surface_t* SurfaceOf(HBITMAP bmp);
Bitmap* NewBitmap(int w, int h, int bpp);
// Uncompressed DIB bits (any depth, either orientation) as a new, unregistered bitmap.
Bitmap* DecodeDib(const BITMAPINFO* bmi, const void* bits, UINT startScan = 0, UINT scanLines = 0);
// Draws an ARGB32 premultiplied image onto a DC with source-over.
void CompositeImage(Dc* dc, cairo_surface_t* img, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh,
                    int constAlpha);

}  // namespace ko::gdi
