// GDI object handles: registry, stock objects, pens, brushes, bitmaps,
// GetObject/DeleteObject and the system colour table.
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "base/process.h"
#include "ui/font.h"
#include "ui/gdi.h"
#include "ui/gdi_internal.h"

namespace ko::gdi {

namespace {
std::mutex& RegistryLock() {
  static std::mutex m;
  return m;
}
std::unordered_set<Object*>& Registry() {
  static auto* s = new std::unordered_set<Object*>;
  return *s;
}
}  // namespace

Object::~Object() {
  if (wrapper) {
    CGdiObject* w = wrapper;
    wrapper = nullptr;
    w->m_hObject = nullptr;
    if (wrapperTemp) delete w;
  }
}

HGDIOBJ Register(Object* o) {
  std::lock_guard<std::mutex> lock(RegistryLock());
  Registry().insert(o);
  return o;
}

Object* Lookup(HGDIOBJ h) {
  if (!h) return nullptr;
  std::lock_guard<std::mutex> lock(RegistryLock());
  auto* o = static_cast<Object*>(h);
  return Registry().count(o) ? o : nullptr;
}

void Unregister(Object* o) {
  std::lock_guard<std::mutex> lock(RegistryLock());
  Registry().erase(o);
}

void ReleaseSelected(Object* o) {
  if (!o) return;
  if (o->selected > 0) o->selected--;
  if (o->selected == 0 && o->deletePending) {
    Unregister(o);
    delete o;
  }
}

// Bitmaps.
Bitmap::~Bitmap() {
  if (surface) cairo_surface_destroy(surface);
}

uint32_t* Bitmap::Pixels() const {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
}

int Bitmap::Stride32() const { return cairo_image_surface_get_stride(surface) / 4; }

static int DibStride(int w, int bpp) { return ((w * bpp + 31) / 32) * 4; }

void Bitmap::SyncIn() {
  if (!dib || dibShared || !bits) return;
  cairo_surface_flush(surface);
  uint32_t* px = Pixels();
  int stride = Stride32();
  int dstride = DibStride(width, bpp);
  bool bottomUp = bih.biHeight > 0;
  for (int y = 0; y < height; y++) {
    const uint8_t* row = static_cast<const uint8_t*>(bits) + size_t(bottomUp ? height - 1 - y : y) * dstride;
    uint32_t* out = px + size_t(y) * stride;
    for (int x = 0; x < width; x++) {
      uint32_t v = 0;
      switch (bpp) {
        case 32: std::memcpy(&v, row + x * 4, 4); break;
        case 24: v = row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16); break;
        case 16: {
          uint16_t w = row[x * 2] | (row[x * 2 + 1] << 8);
          uint32_t r = (w >> 10) & 31, g = (w >> 5) & 31, b = w & 31;
          v = ((r * 255 / 31) << 16) | ((g * 255 / 31) << 8) | (b * 255 / 31);
          break;
        }
        default: {
          int idx;
          if (bpp == 8) idx = row[x];
          else if (bpp == 4) idx = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 15;
          else idx = (row[x / 8] >> (7 - (x & 7))) & 1;
          if (idx < int(palette.size())) {
            const RGBQUAD& q = palette[idx];
            v = (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
          }
        }
      }
      out[x] = v;
    }
  }
  cairo_surface_mark_dirty(surface);
}

static int NearestIndex(const std::vector<RGBQUAD>& pal, uint32_t v) {
  int best = 0;
  long bestd = -1;
  int r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
  for (size_t i = 0; i < pal.size(); i++) {
    long d = long(pal[i].rgbRed - r) * (pal[i].rgbRed - r) + long(pal[i].rgbGreen - g) * (pal[i].rgbGreen - g) +
             long(pal[i].rgbBlue - b) * (pal[i].rgbBlue - b);
    if (bestd < 0 || d < bestd) { bestd = d; best = int(i); }
  }
  return best;
}

void Bitmap::SyncOut() {
  if (!dib || dibShared || !bits) return;
  cairo_surface_flush(surface);
  const uint32_t* px = Pixels();
  int stride = Stride32();
  int dstride = DibStride(width, bpp);
  bool bottomUp = bih.biHeight > 0;
  for (int y = 0; y < height; y++) {
    uint8_t* row = static_cast<uint8_t*>(bits) + size_t(bottomUp ? height - 1 - y : y) * dstride;
    const uint32_t* in = px + size_t(y) * stride;
    for (int x = 0; x < width; x++) {
      uint32_t v = in[x];
      switch (bpp) {
        case 32: std::memcpy(row + x * 4, &v, 4); break;
        case 24: row[x * 3] = v & 255; row[x * 3 + 1] = (v >> 8) & 255; row[x * 3 + 2] = (v >> 16) & 255; break;
        case 16: {
          uint16_t w = uint16_t((((v >> 19) & 31) << 10) | (((v >> 11) & 31) << 5) | ((v >> 3) & 31));
          row[x * 2] = w & 255;
          row[x * 2 + 1] = w >> 8;
          break;
        }
        default: {
          int idx = NearestIndex(palette, v);
          if (bpp == 8) row[x] = uint8_t(idx);
          else if (bpp == 4) row[x / 2] = uint8_t((row[x / 2] & ((x & 1) ? 0xF0 : 0x0F)) | (idx << ((x & 1) ? 0 : 4)));
          else row[x / 8] = uint8_t((row[x / 8] & ~(0x80 >> (x & 7))) | (idx ? (0x80 >> (x & 7)) : 0));
        }
      }
    }
  }
}

Bitmap* NewBitmap(int w, int h, int bpp) {
  auto* b = new Bitmap;
  b->width = std::max(w, 0);
  b->height = std::max(h, 0);
  b->bpp = bpp;
  b->mono = bpp == 1;
  b->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(w, 1), std::max(h, 1));
  // Fresh bitmaps are black (monochrome ones too: all zero bits).
  cairo_surface_flush(b->surface);
  std::memset(cairo_image_surface_get_data(b->surface), 0,
              size_t(cairo_image_surface_get_stride(b->surface)) * std::max(h, 1));
  cairo_surface_mark_dirty(b->surface);
  return b;
}

cairo_surface_t* SurfaceOf(HBITMAP bmp) {
  Bitmap* b = As<Bitmap>(bmp, OBJ_BITMAP);
  return b ? b->surface : nullptr;
}

// Stock objects.
namespace {
struct Stock {
  Object* objs[20] = {};
  Stock() {
    auto brush = [](COLORREF c, UINT style = BS_SOLID) {
      auto* b = new Brush;
      b->color = c;
      b->style = style;
      return b;
    };
    auto pen = [](COLORREF c, int style = PS_SOLID) {
      auto* p = new Pen;
      p->color = c;
      p->style = DWORD(style);
      return p;
    };
    objs[WHITE_BRUSH] = brush(RGB(255, 255, 255));
    objs[LTGRAY_BRUSH] = brush(RGB(192, 192, 192));
    objs[GRAY_BRUSH] = brush(RGB(128, 128, 128));
    objs[DKGRAY_BRUSH] = brush(RGB(64, 64, 64));
    objs[BLACK_BRUSH] = brush(RGB(0, 0, 0));
    objs[NULL_BRUSH] = brush(0, BS_NULL);
    objs[WHITE_PEN] = pen(RGB(255, 255, 255));
    objs[BLACK_PEN] = pen(RGB(0, 0, 0));
    objs[NULL_PEN] = pen(0, PS_NULL);
    objs[OEM_FIXED_FONT] = NewStockFont(OEM_FIXED_FONT);
    objs[ANSI_FIXED_FONT] = NewStockFont(ANSI_FIXED_FONT);
    objs[ANSI_VAR_FONT] = NewStockFont(ANSI_VAR_FONT);
    objs[SYSTEM_FONT] = NewStockFont(SYSTEM_FONT);
    objs[DEVICE_DEFAULT_FONT] = NewStockFont(DEVICE_DEFAULT_FONT);
    objs[SYSTEM_FIXED_FONT] = NewStockFont(SYSTEM_FIXED_FONT);
    objs[DEFAULT_GUI_FONT] = NewStockFont(DEFAULT_GUI_FONT);
    auto* dcb = brush(RGB(255, 255, 255));
    dcb->dcBrush = true;
    objs[DC_BRUSH] = dcb;
    auto* dcp = pen(RGB(0, 0, 0));
    dcp->user.push_back(0xDC);  // marks the DC pen
    objs[DC_PEN] = dcp;
    for (Object* o : objs) {
      if (!o) continue;
      o->stock = true;
      Register(o);
    }
  }
};
Stock& Stocks() {
  static Stock* s = new Stock;
  return *s;
}
}  // namespace

Object* StockObject(int id) {
  if (id < 0 || id >= 20) return nullptr;
  return Stocks().objs[id];
}

Bitmap* DefaultBitmap() {
  static Bitmap* b = [] {
    Bitmap* bm = NewBitmap(1, 1, 1);
    bm->stock = true;
    Register(bm);
    return bm;
  }();
  return b;
}

}  // namespace ko::gdi

using namespace ko::gdi;

HGDIOBJ GetStockObject(int id) { return StockObject(id); }

DWORD GetObjectType(HGDIOBJ h) {
  Object* o = Lookup(h);
  if (!o) return 0;
  if (o->type == OBJ_DC) return static_cast<Dc*>(o)->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
  if (o->type == OBJ_PEN && static_cast<Pen*>(o)->ext) return OBJ_EXTPEN;
  return DWORD(o->type);
}

BOOL DeleteObject(HGDIOBJ h) {
  Object* o = Lookup(h);
  if (!o || o->type == OBJ_DC) return FALSE;
  if (o->stock) return TRUE;
  if (o->selected > 0) {
    o->deletePending = true;
    return TRUE;
  }
  Unregister(o);
  delete o;
  return TRUE;
}

int GetObject(HGDIOBJ h, int size, LPVOID buffer) {
  Object* o = Lookup(h);
  if (!o) return 0;
  switch (o->type) {
    case OBJ_PEN: {
      auto* p = static_cast<Pen*>(o);
      if (p->ext) {
        if (!buffer) return int(sizeof(EXTLOGPEN));
        EXTLOGPEN e{};
        e.elpPenStyle = p->style;
        e.elpWidth = DWORD(p->width);
        e.elpBrushStyle = p->brushStyle;
        e.elpColor = p->color;
        e.elpHatch = p->hatch;
        e.elpNumEntries = DWORD(p->user.size());
        int n = std::min<int>(size, sizeof(e));
        std::memcpy(buffer, &e, size_t(n));
        return n;
      }
      if (!buffer) return int(sizeof(LOGPEN));
      LOGPEN lp{};
      lp.lopnStyle = p->style;
      lp.lopnWidth.x = p->width;
      lp.lopnColor = p->color;
      int n = std::min<int>(size, sizeof(lp));
      std::memcpy(buffer, &lp, size_t(n));
      return n;
    }
    case OBJ_BRUSH: {
      auto* b = static_cast<Brush*>(o);
      if (!buffer) return int(sizeof(LOGBRUSH));
      LOGBRUSH lb{};
      lb.lbStyle = b->style;
      lb.lbColor = b->color;
      lb.lbHatch = ULONG_PTR(b->hatch);
      int n = std::min<int>(size, sizeof(lb));
      std::memcpy(buffer, &lb, size_t(n));
      return n;
    }
    case OBJ_FONT: {
      if (!buffer) return int(sizeof(LOGFONT));
      const LOGFONT& lf = FontLogfont(static_cast<Font*>(o));
      int n = std::min<int>(size, sizeof(LOGFONT));
      std::memcpy(buffer, &lf, size_t(n));
      return n;
    }
    case OBJ_BITMAP: {
      auto* b = static_cast<Bitmap*>(o);
      if (b->dib && size >= int(sizeof(DIBSECTION))) {
        if (!buffer) return int(sizeof(DIBSECTION));
        DIBSECTION ds{};
        ds.dsBm.bmWidth = b->width;
        ds.dsBm.bmHeight = b->height;
        ds.dsBm.bmPlanes = 1;
        ds.dsBm.bmBitsPixel = WORD(b->bpp);
        ds.dsBm.bmWidthBytes = DibStride(b->width, b->bpp);
        ds.dsBm.bmBits = b->bits;
        ds.dsBmih = b->bih;
        std::memcpy(buffer, &ds, sizeof(ds));
        return int(sizeof(DIBSECTION));
      }
      if (!buffer) return int(sizeof(BITMAP));
      BITMAP bm{};
      bm.bmWidth = b->width;
      bm.bmHeight = b->height;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = WORD(b->bpp);
      bm.bmWidthBytes = b->dib ? DibStride(b->width, b->bpp) : ((b->width * b->bpp + 15) / 16) * 2;
      bm.bmBits = b->dib ? b->bits : nullptr;
      int n = std::min<int>(size, sizeof(bm));
      std::memcpy(buffer, &bm, size_t(n));
      return n;
    }
    default:
      return 0;
  }
}

HPEN CreatePen(int style, int width, COLORREF color) {
  auto* p = new Pen;
  p->style = DWORD(style);
  p->width = std::max(width, 0);
  p->color = color & 0xFFFFFF;
  if ((style & PS_STYLE_MASK) > PS_INSIDEFRAME) p->style = (DWORD(style) & ~PS_STYLE_MASK) | PS_SOLID;
  // Dashed styles with a wide pen draw solid, as on Windows.
  int kind = style & PS_STYLE_MASK;
  if (width > 1 && kind >= PS_DASH && kind <= PS_DASHDOTDOT) p->style = (DWORD(style) & ~PS_STYLE_MASK) | PS_SOLID;
  return static_cast<HPEN>(Register(p));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) return nullptr;
  return CreatePen(int(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
  if (!brush) return nullptr;
  bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
  if (!geometric && width != 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if ((style & PS_STYLE_MASK) == PS_USERSTYLE && (!styles || styleCount == 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* p = new Pen;
  p->ext = true;
  p->style = style;
  p->width = int(width);
  p->brushStyle = brush->lbStyle;
  p->color = brush->lbColor & 0xFFFFFF;
  p->hatch = brush->lbHatch;
  if (brush->lbStyle == BS_NULL) p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
  if (styles && (style & PS_STYLE_MASK) == PS_USERSTYLE) p->user.assign(styles, styles + styleCount);
  return static_cast<HPEN>(Register(p));
}

static Brush* NewBrush(UINT style, COLORREF color) {
  auto* b = new Brush;
  b->style = style;
  b->color = color & 0xFFFFFF;
  return b;
}

HBRUSH CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>(Register(NewBrush(BS_SOLID, color))); }

// 8x8 hatch patterns; bit set = hatch line (foreground).
static const uint8_t kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},  // HS_HORIZONTAL
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01},  // HS_VERTICAL (column 7)
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  Brush* b = NewBrush(BS_HATCHED, color);
  b->hatch = hatch;
  auto pat = std::make_shared<Pattern>();
  pat->px.resize(64);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) pat->px[y * 8 + x] = (kHatch[hatch][y] & (0x80 >> x)) ? 0 : 1;
  b->pattern = pat;
  return static_cast<HBRUSH>(Register(b));
}

HBRUSH CreatePatternBrush(HBITMAP bmp) {
  Bitmap* bm = As<Bitmap>(bmp, OBJ_BITMAP);
  if (!bm) return nullptr;
  bm->SyncIn();
  Brush* b = NewBrush(BS_PATTERN, 0);
  b->hatch = 0;
  auto pat = std::make_shared<Pattern>();
  pat->w = std::max(bm->width, 1);
  pat->h = std::max(bm->height, 1);
  pat->mono = bm->mono;
  pat->px.resize(size_t(pat->w) * pat->h);
  cairo_surface_flush(bm->surface);
  const uint32_t* px = bm->Pixels();
  int stride = bm->Stride32();
  for (int y = 0; y < pat->h; y++)
    for (int x = 0; x < pat->w; x++) {
      uint32_t v = px[size_t(y) * stride + x] & 0xFFFFFF;
      pat->px[size_t(y) * pat->w + x] = pat->mono ? (v ? 1u : 0u) : v;
    }
  b->pattern = pat;
  return static_cast<HBRUSH>(Register(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(int(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default: return nullptr;
  }
}

// The halftone brush: a checkerboard of the text and background colours.
HBRUSH KoHalftoneBrush() {
  static HBRUSH h = [] {
    Brush* b = NewBrush(BS_PATTERN, 0);
    auto pat = std::make_shared<Pattern>();
    pat->px.resize(64);
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++) pat->px[y * 8 + x] = ((x + y) & 1) ? 1 : 0;
    b->pattern = pat;
    b->stock = true;
    return static_cast<HBRUSH>(Register(b));
  }();
  return h;
}

// Windows' classic ("Windows Standard") colour scheme.
static COLORREF g_sysColors[31] = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

COLORREF GetSysColor(int index) {
  if (index < 0 || index >= int(_countof(g_sysColors))) return 0;
  return g_sysColors[index];
}

static std::mutex g_sysBrushLock;
static HBRUSH g_sysBrushes[31];

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= int(_countof(g_sysColors))) return nullptr;
  std::lock_guard<std::mutex> lock(g_sysBrushLock);
  if (!g_sysBrushes[index]) {
    Brush* b = NewBrush(BS_SOLID, g_sysColors[index]);
    b->stock = true;
    g_sysBrushes[index] = static_cast<HBRUSH>(Register(b));
  }
  return g_sysBrushes[index];
}

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors) {
  if (count < 0 || !indexes || !colors) return FALSE;
  std::lock_guard<std::mutex> lock(g_sysBrushLock);
  for (int i = 0; i < count; i++) {
    int k = indexes[i];
    if (k < 0 || k >= int(_countof(g_sysColors))) continue;
    g_sysColors[k] = colors[i] & 0xFFFFFF;
    if (g_sysBrushes[k]) static_cast<Brush*>(Lookup(g_sysBrushes[k]))->color = colors[i] & 0xFFFFFF;
  }
  return TRUE;
}

COLORREF GetNearestColor(HDC hdc, COLORREF c) {
  Dc* dc = GetDc(hdc);
  if (!dc) return CLR_INVALID;
  if (dc->Mono()) return (GetRValue(c) + GetGValue(c) + GetBValue(c)) >= 383 ? RGB(255, 255, 255) : RGB(0, 0, 0);
  return c & 0xFFFFFF;
}

// Bitmaps.
HBITMAP CreateBitmap(int cx, int cy, UINT planes, UINT bpp, const void* bits) {
  if (cx < 0 || cy < 0) return nullptr;
  int depth = int(planes * bpp);
  if (depth <= 0) depth = 1;
  Bitmap* b = NewBitmap(cx, cy, depth == 1 ? 1 : 32);
  if (depth != 1) b->bpp = depth;
  if (bits) SetBitmapBits(static_cast<HBITMAP>(Register(b)), DWORD(((cx * depth + 15) / 16) * 2 * cy), bits);
  else Register(b);
  return static_cast<HBITMAP>(static_cast<HGDIOBJ>(b));
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return nullptr;
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  Dc* dc = GetDc(hdc);
  if (!dc || cx < 0 || cy < 0) return nullptr;
  // A memory DC still holding its default bitmap makes monochrome bitmaps.
  bool mono = dc->kind == DcKind::Memory && dc->st.bitmap && dc->st.bitmap->mono;
  Bitmap* b = NewBitmap(cx, cy, mono ? 1 : 32);
  return static_cast<HBITMAP>(Register(b));
}

static void FillPalette(Bitmap* b, const BITMAPINFO* bmi) {
  int bpp = bmi->bmiHeader.biBitCount;
  if (bpp > 8) return;
  int n = bmi->bmiHeader.biClrUsed ? int(bmi->bmiHeader.biClrUsed) : (1 << bpp);
  b->palette.assign(bmi->bmiColors, bmi->bmiColors + n);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section, DWORD offset) {
  if (bits) *bits = nullptr;
  if (!bmi) return nullptr;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  int w = h.biWidth, hh = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  int bpp = h.biBitCount;
  if (w <= 0 || hh == 0 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return nullptr;
  auto* b = new Bitmap;
  b->width = w;
  b->height = hh;
  b->bpp = bpp;
  b->mono = false;
  b->dib = true;
  b->bih = h;
  FillPalette(b, bmi);
  size_t bytes = size_t(DibStride(w, bpp)) * hh;
  if (bpp == 32 && h.biHeight < 0) {
    b->dibShared = true;
    b->dibStore.assign(bytes, 0);
    b->bits = b->dibStore.data();
    b->surface = cairo_image_surface_create_for_data(b->dibStore.data(), CAIRO_FORMAT_RGB24, w, hh, w * 4);
  } else {
    b->dibStore.assign(bytes, 0);
    b->bits = b->dibStore.data();
    b->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, hh);
    b->SyncIn();
  }
  if (bits) *bits = b->bits;
  return static_cast<HBITMAP>(Register(b));
}

LONG GetBitmapBits(HBITMAP bmp, LONG size, LPVOID bits) {
  Bitmap* b = As<Bitmap>(bmp, OBJ_BITMAP);
  if (!b) return 0;
  b->SyncIn();
  int bpp = b->mono ? 1 : 32;
  int stride = ((b->width * bpp + 15) / 16) * 2;
  LONG total = stride * b->height;
  if (!bits) return total;
  cairo_surface_flush(b->surface);
  const uint32_t* px = b->Pixels();
  int s32 = b->Stride32();
  auto* out = static_cast<uint8_t*>(bits);
  LONG n = std::min(size, total);
  std::memset(out, 0, size_t(n));
  for (int y = 0; y < b->height; y++)
    for (int x = 0; x < b->width; x++) {
      uint32_t v = px[size_t(y) * s32 + x];
      if (bpp == 1) {
        LONG at = y * stride + x / 8;
        if (at < n && (v & 0xFFFFFF)) out[at] |= uint8_t(0x80 >> (x & 7));
      } else {
        LONG at = y * stride + x * 4;
        if (at + 4 <= n) std::memcpy(out + at, &v, 4);
      }
    }
  return n;
}

LONG SetBitmapBits(HBITMAP bmp, DWORD size, const void* bits) {
  Bitmap* b = As<Bitmap>(bmp, OBJ_BITMAP);
  if (!b || !bits) return 0;
  int bpp = b->mono ? 1 : 32;
  int stride = ((b->width * bpp + 15) / 16) * 2;
  LONG total = std::min<LONG>(LONG(size), stride * b->height);
  cairo_surface_flush(b->surface);
  uint32_t* px = b->Pixels();
  int s32 = b->Stride32();
  auto* in = static_cast<const uint8_t*>(bits);
  for (int y = 0; y < b->height; y++)
    for (int x = 0; x < b->width; x++) {
      if (bpp == 1) {
        LONG at = y * stride + x / 8;
        if (at < total) px[size_t(y) * s32 + x] = (in[at] & (0x80 >> (x & 7))) ? 0xFFFFFF : 0;
      } else {
        LONG at = y * stride + x * 4;
        if (at + 4 <= total) std::memcpy(&px[size_t(y) * s32 + x], in + at, 4);
      }
    }
  cairo_surface_mark_dirty(b->surface);
  b->SyncOut();
  return total;
}

BOOL GetBitmapDimensionEx(HBITMAP bmp, LPSIZE size) {
  if (!As<Bitmap>(bmp, OBJ_BITMAP) || !size) return FALSE;
  size->cx = size->cy = 0;
  return TRUE;
}

DWORD GetGuiResources(HANDLE process, DWORD flags) {
  if (flags != GR_GDIOBJECTS || GetProcessId(process) != GetCurrentProcessId()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> lock(ko::gdi::RegistryLock());
  return DWORD(ko::gdi::Registry().size());
}
