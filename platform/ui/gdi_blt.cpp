// Block transfers: BitBlt and its ternary ROPs, StretchBlt, TransparentBlt,
// AlphaBlend, MaskBlt, GradientFill and the DIB conversions.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/gdi.h"
#include "ui/gdi_internal.h"

using namespace ko::gdi;

namespace {

// Read access to a DC's whole surface (the source of a blit ignores its clip).
struct SrcView {
  const uint32_t* px = nullptr;
  int stride = 0, w = 0, h = 0;
  POINT origin{0, 0};
  bool mono = false;
  COLORREF bk = 0;
  std::vector<uint32_t> copy;  // when source and destination share a surface
  bool Load(Dc* dc) {
    cairo_surface_t* s = dc->Surface();
    if (!s) return false;
    if (dc->kind == DcKind::Memory && dc->st.bitmap) dc->st.bitmap->SyncIn();
    cairo_surface_flush(s);
    px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
    stride = cairo_image_surface_get_stride(s) / 4;
    w = cairo_image_surface_get_width(s);
    h = cairo_image_surface_get_height(s);
    if (dc->kind == DcKind::Memory && dc->st.bitmap) {
      w = std::min(w, dc->st.bitmap->width);
      h = std::min(h, dc->st.bitmap->height);
    }
    origin = dc->SurfaceOrigin();
    mono = dc->Mono();
    bk = dc->st.bkColor;
    return true;
  }
  void Detach() {
    copy.assign(px, px + size_t(stride) * h);
    px = copy.data();
  }
  // Device coordinates of the source DC.
  bool Get(int x, int y, uint32_t& v) const {
    x += origin.x;
    y += origin.y;
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    v = px[size_t(y) * stride + x];
    return true;
  }
};

bool UsesSource(DWORD rop) {
  unsigned c = (rop >> 16) & 0xFF;
  return ((c >> 2) & 0x33) != (c & 0x33);
}
bool UsesPattern(DWORD rop) {
  unsigned c = (rop >> 16) & 0xFF;
  return ((c >> 4) & 0x0F) != (c & 0x0F);
}

uint32_t PatternAt(const Paint& p, int x, int y) {
  if (p.none) return 0;
  if (!p.pattern) return p.color;
  const Pattern& pat = *p.pattern;
  int px = (x - p.org.x) % pat.w, py = (y - p.org.y) % pat.h;
  if (px < 0) px += pat.w;
  if (py < 0) py += pat.h;
  uint32_t v = pat.px[size_t(py) * pat.w + px];
  return pat.mono ? (v ? p.bg : p.fg) : v;
}

enum class Mode { Rop, Transparent, Alpha };

struct BltArgs {
  Mode mode = Mode::Rop;
  DWORD rop = SRCCOPY;
  uint32_t transparent = 0;
  BLENDFUNCTION bf{};
};

// Copies the source rectangle (device sx, sy, sw, sh) onto the destination
// rectangle (device x, y, w, h) with nearest-pixel scaling; negative sizes mirror.
BOOL Blit(Dc* dst, int x, int y, int w, int h, Dc* src, int sx, int sy, int sw, int sh, const BltArgs& a) {
  Canvas cv(dst);
  if (!cv.Ok()) return TRUE;
  SrcView sv;
  if (!sv.Load(src)) return FALSE;
  if (src->Surface() == dst->Surface()) sv.Detach();
  bool mirrorX = (w < 0) != (sw < 0), mirrorY = (h < 0) != (sh < 0);
  // A negative extent runs from x towards x + w, including x: pixels x + w + 1 .. x.
  if (w < 0) { x += w + 1; w = -w; }
  if (h < 0) { y += h + 1; h = -h; }
  if (sw < 0) { sx += sw + 1; sw = -sw; }
  if (sh < 0) { sy += sh + 1; sh = -sh; }
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return TRUE;
  Paint pat = BrushPaint(dst, cv);
  uint32_t alpha = cv.AlphaBits();
  uint32_t dstText = cv.MapColor(dst->st.textColor), dstBk = cv.MapColor(dst->st.bkColor);
  uint32_t srcBk = ToPixel(sv.bk);
  bool toMono = cv.Mono() && !sv.mono;
  bool fromMono = sv.mono && !cv.Mono();
  bool scaled = sw != w || sh != h;
  bool halftone = dst->st.stretchMode == HALFTONE && (sw > w || sh > h) && !mirrorX && !mirrorY &&
                  !toMono && !fromMono;
  bool plainCopy = a.mode == Mode::Rop && a.rop == SRCCOPY && !toMono && !fromMono && !scaled && !mirrorX && !mirrorY;
  for (const RECT& r : cv.Clip()) {
    int y0 = std::max<int>(r.top, y), y1 = std::min<int>(r.bottom, y + h);
    int x0 = std::max<int>(r.left, x), x1 = std::min<int>(r.right, x + w);
    if (x0 >= x1 || y0 >= y1) continue;
    for (int dy = y0; dy < y1; dy++) {
      int ry = dy - y;
      int syy = sy + (mirrorY ? sh - 1 - int((int64_t(ry) * sh + sh / 2) / h) : int((int64_t(ry) * sh) / h));
      if (!scaled) syy = sy + (mirrorY ? h - 1 - ry : ry);
      uint32_t* row = cv.Row(dy);
      if (plainCopy) {
        int sxx0 = sx + (x0 - x);
        int sy2 = syy + sv.origin.y;
        if (sy2 < 0 || sy2 >= sv.h) continue;
        int a0 = std::max(x0, x0 - (sxx0 + sv.origin.x));
        int a1 = std::min(x1, x0 + (sv.w - (sxx0 + sv.origin.x)));
        const uint32_t* srow = sv.px + size_t(sy2) * sv.stride + (sxx0 + sv.origin.x - x0);
        if (alpha) for (int dx = a0; dx < a1; dx++) row[dx] = srow[dx] | alpha;
        else std::memcpy(row + a0, srow + a0, sizeof(uint32_t) * size_t(std::max(0, a1 - a0)));
        continue;
      }
      for (int dx = x0; dx < x1; dx++) {
        int rx = dx - x;
        int sxx = scaled ? sx + (mirrorX ? sw - 1 - int((int64_t(rx) * sw) / w) : int((int64_t(rx) * sw) / w))
                         : sx + (mirrorX ? w - 1 - rx : rx);
        uint32_t s;
        bool have = sv.Get(sxx, syy, s);
        if (have && halftone) {
          // HALFTONE shrinking: the average of the source pixels under this one.
          int bx0 = sx + int((int64_t(rx) * sw) / w), bx1 = sx + int((int64_t(rx + 1) * sw + w - 1) / w);
          int by0 = sy + int((int64_t(ry) * sh) / h), by1 = sy + int((int64_t(ry + 1) * sh + h - 1) / h);
          uint64_t acc[4] = {0, 0, 0, 0}, n = 0;
          for (int yy = by0; yy < std::max(by1, by0 + 1); yy++)
            for (int xx = bx0; xx < std::max(bx1, bx0 + 1); xx++) {
              uint32_t v;
              if (!sv.Get(xx, yy, v)) continue;
              for (int c = 0; c < 4; c++) acc[c] += (v >> (8 * c)) & 255;
              n++;
            }
          if (n) {
            s = 0;
            for (int c = 0; c < 4; c++) s |= uint32_t((acc[c] + n / 2) / n) << (8 * c);
          }
        }
        if (!have && a.mode != Mode::Rop) continue;
        if (!have) {
          if (UsesSource(a.rop)) continue;
          s = 0;
        }
        uint32_t sfull = s;
        s &= 0xFFFFFF;
        if (fromMono) s = s ? dstBk : dstText;
        else if (toMono) s = s == srcBk ? 0xFFFFFF : 0;
        uint32_t d = row[dx];
        switch (a.mode) {
          case Mode::Rop: {
            uint32_t p = UsesPattern(a.rop) ? PatternAt(pat, dx, dy) : 0;
            uint32_t v = Rop3(a.rop, p, s, d) & 0xFFFFFF;
            // A straight copy keeps the source's alpha byte between bitmaps.
            row[dx] = v | (alpha ? alpha : (a.rop == SRCCOPY ? (sfull & 0xFF000000u) : 0));
            break;
          }
          case Mode::Transparent:
            if ((sfull & 0xFFFFFF) == a.transparent) break;
            row[dx] = s | alpha;
            break;
          case Mode::Alpha: {
            unsigned sca = a.bf.SourceConstantAlpha;
            unsigned sa = (a.bf.AlphaFormat & AC_SRC_ALPHA) ? (sfull >> 24) : 255;
            unsigned outA = (sa * sca + 127) / 255;  // effective source alpha
            uint32_t res = 0;
            for (int sh2 = 0; sh2 < 24; sh2 += 8) {
              unsigned sc = (s >> sh2) & 255, dc2 = (d >> sh2) & 255;
              unsigned v;
              if (a.bf.AlphaFormat & AC_SRC_ALPHA) v = (sc * sca + 127) / 255 + (dc2 * (255 - outA) + 127) / 255;
              else v = (sc * sca + dc2 * (255 - sca) + 127) / 255;
              res |= std::min(v, 255u) << sh2;
            }
            unsigned da = d >> 24;
            unsigned na = std::min(255u, outA + (da * (255 - outA) + 127) / 255);
            row[dx] = res | (alpha ? alpha : (na << 24));
            break;
          }
        }
      }
    }
  }
  cv.Touch();
  return TRUE;
}

Dc* DC(HDC h) { return GetDc(h); }

RECT DevRect(Dc* dc, int x, int y, int w, int h) {
  POINT a = ToDevice(dc, x, y), b = ToDevice(dc, x + w, y + h);
  return RECT{a.x, a.y, b.x, b.y};
}

}  // namespace

BOOL BitBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, DWORD rop) {
  Dc* dst = DC(hdst);
  if (!dst) return FALSE;
  rop &= ~(NOMIRRORBITMAP | CAPTUREBLT);
  RECT lr{x, y, x + w, y + h};
  LogOp(dst, "BitBlt", &lr, nullptr, nullptr, rop);
  if (!UsesSource(rop)) {
    SuppressLog(true);
    BOOL ok = PatBlt(hdst, x, y, w, h, rop);
    SuppressLog(false);
    return ok;
  }
  Dc* src = DC(hsrc);
  if (!src) return FALSE;
  RECT d = DevRect(dst, x, y, w, h);
  POINT s = ToDevice(src, sx, sy);
  BltArgs a;
  a.rop = rop;
  return Blit(dst, d.left, d.top, d.right - d.left, d.bottom - d.top, src, s.x, s.y, d.right - d.left,
              d.bottom - d.top, a);
}

BOOL StretchBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop) {
  Dc* dst = DC(hdst);
  if (!dst) return FALSE;
  rop &= ~(NOMIRRORBITMAP | CAPTUREBLT);
  RECT lr{x, y, x + w, y + h};
  LogOp(dst, "StretchBlt", &lr, nullptr, nullptr, rop);
  if (!UsesSource(rop)) {
    SuppressLog(true);
    BOOL ok = PatBlt(hdst, x, y, w, h, rop);
    SuppressLog(false);
    return ok;
  }
  Dc* src = DC(hsrc);
  if (!src) return FALSE;
  RECT d = DevRect(dst, x, y, w, h);
  RECT s = DevRect(src, sx, sy, sw, sh);
  BltArgs a;
  a.rop = rop;
  return Blit(dst, d.left, d.top, d.right - d.left, d.bottom - d.top, src, s.left, s.top, s.right - s.left,
              s.bottom - s.top, a);
}

BOOL TransparentBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, UINT transparent) {
  Dc *dst = DC(hdst), *src = DC(hsrc);
  if (!dst || !src || w < 0 || h < 0 || sw < 0 || sh < 0) return FALSE;
  RECT lr{x, y, x + w, y + h};
  LogOp(dst, "TransparentBlt", &lr, nullptr, nullptr, transparent);
  RECT d = DevRect(dst, x, y, w, h);
  RECT s = DevRect(src, sx, sy, sw, sh);
  BltArgs a;
  a.mode = Mode::Transparent;
  a.transparent = ToPixel(transparent);
  return Blit(dst, d.left, d.top, d.right - d.left, d.bottom - d.top, src, s.left, s.top, s.right - s.left,
              s.bottom - s.top, a);
}

BOOL AlphaBlend(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, BLENDFUNCTION bf) {
  Dc *dst = DC(hdst), *src = DC(hsrc);
  if (!dst || !src || w < 0 || h < 0 || sw < 0 || sh < 0 || bf.BlendOp != AC_SRC_OVER) return FALSE;
  RECT lr{x, y, x + w, y + h};
  LogOp(dst, "AlphaBlend", &lr, nullptr, nullptr,
        DWORD(bf.SourceConstantAlpha) | (DWORD(bf.AlphaFormat) << 8));
  RECT d = DevRect(dst, x, y, w, h);
  RECT s = DevRect(src, sx, sy, sw, sh);
  if (src->kind == DcKind::Memory && src->st.bitmap &&
      (s.left < 0 || s.top < 0 || s.right > src->st.bitmap->width || s.bottom > src->st.bitmap->height))
    return FALSE;
  BltArgs a;
  a.mode = Mode::Alpha;
  a.bf = bf;
  return Blit(dst, d.left, d.top, d.right - d.left, d.bottom - d.top, src, s.left, s.top, s.right - s.left,
              s.bottom - s.top, a);
}

BOOL MaskBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, HBITMAP mask, int mx, int my, DWORD rop) {
  // Foreground ROP where the mask is 1, background ROP where it is 0.
  Bitmap* m = As<Bitmap>(mask, OBJ_BITMAP);
  if (!m) return BitBlt(hdst, x, y, w, h, hsrc, sx, sy, rop & 0xFFFFFF);
  DWORD fore = rop & 0xFFFFFF, back = ((rop >> 8) & 0xFF0000) | 0x00AA0029;
  HDC mem = CreateCompatibleDC(hdst);
  HBITMAP tmp = CreateCompatibleBitmap(hdst, w, h);
  HGDIOBJ old = SelectObject(mem, tmp);
  BitBlt(mem, 0, 0, w, h, hdst, x, y, SRCCOPY);
  BitBlt(mem, 0, 0, w, h, hsrc, sx, sy, back);
  HDC result = mem;
  HDC fg = CreateCompatibleDC(hdst);
  HBITMAP fgb = CreateCompatibleBitmap(hdst, w, h);
  HGDIOBJ oldf = SelectObject(fg, fgb);
  BitBlt(fg, 0, 0, w, h, hdst, x, y, SRCCOPY);
  BitBlt(fg, 0, 0, w, h, hsrc, sx, sy, fore);
  // Merge by the mask.
  Dc *rd = GetDc(result), *fd = GetDc(fg);
  m->SyncIn();
  cairo_surface_flush(m->surface);
  {
    Canvas rc(rd);
    SrcView fv;
    fv.Load(fd);
    if (rc.Ok()) {
      for (int yy = 0; yy < h; yy++)
        for (int xx = 0; xx < w; xx++) {
          int mxx = mx + xx, myy = my + yy;
          if (mxx < 0 || myy < 0 || mxx >= m->width || myy >= m->height) continue;
          if (m->Pixels()[size_t(myy) * m->Stride32() + mxx] & 0xFFFFFF) {
            uint32_t v;
            if (fv.Get(xx, yy, v) && rc.Visible(xx, yy)) rc.Put(xx, yy, v);
          }
        }
      rc.Touch();
    }
  }
  BOOL ok = BitBlt(hdst, x, y, w, h, result, 0, 0, SRCCOPY);
  SelectObject(fg, oldf);
  DeleteObject(fgb);
  DeleteDC(fg);
  SelectObject(mem, old);
  DeleteObject(tmp);
  DeleteDC(mem);
  return ok;
}

BOOL GradientFill(HDC hdc, const TRIVERTEX* v, ULONG nv, const void* mesh, ULONG nm, ULONG mode) {
  Dc* dc = GetDc(hdc);
  if (!dc || !v || !mesh) return FALSE;
  LogOp(dc, "GradientFill", nullptr, nullptr, nullptr, mode);
  Canvas cv(dc);
  if (!cv.Ok()) return TRUE;
  auto col = [](const TRIVERTEX& t, int sh) -> double {
    return (sh == 16 ? t.Red : sh == 8 ? t.Green : t.Blue) / 256.0;
  };
  if (mode == GRADIENT_FILL_RECT_H || mode == GRADIENT_FILL_RECT_V) {
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (ULONG i = 0; i < nm; i++) {
      if (rects[i].UpperLeft >= nv || rects[i].LowerRight >= nv) return FALSE;
      const TRIVERTEX& a = v[rects[i].UpperLeft];
      const TRIVERTEX& b = v[rects[i].LowerRight];
      POINT pa = ToDevice(dc, a.x, a.y), pb = ToDevice(dc, b.x, b.y);
      bool horiz = mode == GRADIENT_FILL_RECT_H;
      const TRIVERTEX& ca = (horiz ? pa.x <= pb.x : pa.y <= pb.y) ? a : b;
      const TRIVERTEX& cb = &ca == &a ? b : a;
      RECT r{std::min(pa.x, pb.x), std::min(pa.y, pb.y), std::max(pa.x, pb.x), std::max(pa.y, pb.y)};
      int span = horiz ? r.right - r.left : r.bottom - r.top;
      if (span <= 0) continue;
      for (int k = 0; k < span; k++) {
        uint32_t c = 0;
        for (int sh : {16, 8, 0}) {
          double c0 = col(ca, sh), c1 = col(cb, sh);
          int val = int(c0 + (c1 - c0) * k / span);
          c |= uint32_t(std::clamp(val, 0, 255)) << sh;
        }
        Paint p;
        p.color = cv.Mono() ? ((((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)) >= 383 ? 0xFFFFFF : 0) : c;
        if (horiz) FillRectDev(cv, RECT{r.left + k, r.top, r.left + k + 1, r.bottom}, p);
        else FillSpan(cv, r.top + k, r.left, r.right, p);
      }
    }
    return TRUE;
  }
  if (mode == GRADIENT_FILL_TRIANGLE) {
    const auto* tris = static_cast<const GRADIENT_TRIANGLE*>(mesh);
    for (ULONG i = 0; i < nm; i++) {
      ULONG ids[3] = {tris[i].Vertex1, tris[i].Vertex2, tris[i].Vertex3};
      POINT p[3];
      for (int k = 0; k < 3; k++) {
        if (ids[k] >= nv) return FALSE;
        p[k] = ToDevice(dc, v[ids[k]].x, v[ids[k]].y);
      }
      double den = double(p[1].y - p[2].y) * (p[0].x - p[2].x) + double(p[2].x - p[1].x) * (p[0].y - p[2].y);
      if (den == 0) continue;
      Spans s = ScanPolygons({{{double(p[0].x), double(p[0].y)}, {double(p[1].x), double(p[1].y)},
                               {double(p[2].x), double(p[2].y)}}},
                             ALTERNATE);
      for (size_t row = 0; row < s.rows.size(); row++) {
        int yy = s.y0 + int(row);
        for (auto& run : s.rows[row])
          for (int xx = run.first; xx < run.second; xx++) {
            double l0 = ((p[1].y - p[2].y) * (xx - p[2].x) + (p[2].x - p[1].x) * (yy - p[2].y)) / den;
            double l1 = ((p[2].y - p[0].y) * (xx - p[2].x) + (p[0].x - p[2].x) * (yy - p[2].y)) / den;
            double l2 = 1 - l0 - l1;
            uint32_t c = 0;
            for (int sh : {16, 8, 0}) {
              double val = l0 * col(v[ids[0]], sh) + l1 * col(v[ids[1]], sh) + l2 * col(v[ids[2]], sh);
              c |= uint32_t(std::clamp(int(val), 0, 255)) << sh;
            }
            Paint pp;
            pp.color = c;
            FillSpan(cv, yy, xx, xx + 1, pp);
          }
      }
    }
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- DIBs

namespace {

int DibStride(int w, int bpp) { return ((w * bpp + 31) / 32) * 4; }

// Reads one pixel of a DIB row as 0x00RRGGBB (with the alpha byte for 32 bpp).
uint32_t DibPixel(const uint8_t* row, int x, int bpp, const RGBQUAD* pal, int npal, const DWORD* masks) {
  switch (bpp) {
    case 32: {
      uint32_t v;
      std::memcpy(&v, row + x * 4, 4);
      return v;
    }
    case 24: return row[x * 3] | (row[x * 3 + 1] << 8) | (uint32_t(row[x * 3 + 2]) << 16);
    case 16: {
      uint16_t w = uint16_t(row[x * 2] | (row[x * 2 + 1] << 8));
      if (masks && masks[1] == 0x07E0) {
        uint32_t r = (w >> 11) & 31, g = (w >> 5) & 63, b = w & 31;
        return ((r * 255 / 31) << 16) | ((g * 255 / 63) << 8) | (b * 255 / 31);
      }
      uint32_t r = (w >> 10) & 31, g = (w >> 5) & 31, b = w & 31;
      return ((r * 255 / 31) << 16) | ((g * 255 / 31) << 8) | (b * 255 / 31);
    }
    default: {
      int idx;
      if (bpp == 8) idx = row[x];
      else if (bpp == 4) idx = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 15;
      else idx = (row[x / 8] >> (7 - (x & 7))) & 1;
      if (idx >= npal) return 0;
      return (uint32_t(pal[idx].rgbRed) << 16) | (uint32_t(pal[idx].rgbGreen) << 8) | pal[idx].rgbBlue;
    }
  }
}

int PaletteSize(const BITMAPINFOHEADER& h) {
  if (h.biBitCount > 8) return 0;
  return h.biClrUsed ? int(h.biClrUsed) : (1 << h.biBitCount);
}

}  // namespace

namespace ko::gdi {
// Decodes DIB bits (uncompressed) into a new, unregistered 32-bpp bitmap.
Bitmap* DecodeDib(const BITMAPINFO* bmi, const void* bits, UINT startScan, UINT scanLines) {
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  int w = h.biWidth, hh = std::abs(h.biHeight);
  if (w <= 0 || hh <= 0 || !bits) return nullptr;
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return nullptr;
  Bitmap* b = NewBitmap(w, hh, 32);
  const RGBQUAD* pal = bmi->bmiColors;
  int npal = PaletteSize(h);
  const DWORD* masks = h.biCompression == BI_BITFIELDS ? reinterpret_cast<const DWORD*>(bmi->bmiColors) : nullptr;
  int stride = DibStride(w, h.biBitCount);
  uint32_t* px = b->Pixels();
  int s32 = b->Stride32();
  bool bottomUp = h.biHeight > 0;
  UINT lines = scanLines ? scanLines : UINT(hh);
  for (UINT i = 0; i < lines; i++) {
    int dibRow = int(startScan + i);  // in storage order
    if (dibRow >= hh) break;
    int y = bottomUp ? hh - 1 - dibRow : dibRow;
    const uint8_t* row = static_cast<const uint8_t*>(bits) + size_t(i) * stride;
    for (int x = 0; x < w; x++) px[size_t(y) * s32 + x] = DibPixel(row, x, h.biBitCount, pal, npal, masks);
  }
  cairo_surface_mark_dirty(b->surface);
  return b;
}
}  // namespace ko::gdi

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* bih, DWORD init, const void* bits, const BITMAPINFO* bmi,
                       UINT usage) {
  if (!bih) return nullptr;
  int w = bih->biWidth, h = std::abs(bih->biHeight);
  if ((init & CBM_INIT) && bits && bmi) {
    Bitmap* b = DecodeDib(bmi, bits);
    if (!b) return nullptr;
    return static_cast<HBITMAP>(Register(b));
  }
  return static_cast<HBITMAP>(Register(NewBitmap(w, h, 32)));
}

int SetDIBits(HDC hdc, HBITMAP hbmp, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage) {
  Bitmap* b = As<Bitmap>(hbmp, OBJ_BITMAP);
  if (!b || !bits || !bmi) return 0;
  Bitmap* d = DecodeDib(bmi, bits, start, lines);
  if (!d) return 0;
  b->SyncIn();
  cairo_surface_flush(b->surface);
  int w = std::min(b->width, d->width);
  int hh = std::min(b->height, d->height);
  int hdr = std::abs(bmi->bmiHeader.biHeight);
  bool bottomUp = bmi->bmiHeader.biHeight > 0;
  for (UINT i = 0; i < lines; i++) {
    int dibRow = int(start + i);
    if (dibRow >= hdr) break;
    int y = bottomUp ? hdr - 1 - dibRow : dibRow;
    if (y >= hh) continue;
    std::memcpy(b->Pixels() + size_t(y) * b->Stride32(), d->Pixels() + size_t(y) * d->Stride32(), size_t(w) * 4);
  }
  cairo_surface_mark_dirty(b->surface);
  b->SyncOut();
  delete d;
  return int(lines);
}

int GetDIBits(HDC hdc, HBITMAP hbmp, UINT start, UINT lines, LPVOID bits, BITMAPINFO* bmi, UINT usage) {
  Bitmap* b = As<Bitmap>(hbmp, OBJ_BITMAP);
  if (!b || !bmi) return 0;
  BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (!bits) {
    if (h.biBitCount == 0) {
      h.biWidth = b->width;
      h.biHeight = b->height;
      h.biPlanes = 1;
      h.biBitCount = WORD(b->mono ? 1 : 32);
      h.biCompression = BI_RGB;
      h.biSizeImage = DWORD(DibStride(b->width, h.biBitCount) * b->height);
      h.biClrUsed = 0;
    }
    return b->height;
  }
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
  int w = b->width, hh = b->height;
  int outH = std::abs(h.biHeight) ? std::abs(h.biHeight) : hh;
  bool bottomUp = h.biHeight >= 0;
  int stride = DibStride(w, bpp);
  b->SyncIn();
  cairo_surface_flush(b->surface);
  const uint32_t* px = b->Pixels();
  int s32 = b->Stride32();
  if (bpp <= 8) {
    int n = 1 << bpp;
    for (int i = 0; i < n; i++) {
      int g = bpp == 1 ? (i ? 255 : 0) : i * 255 / (n - 1);
      bmi->bmiColors[i] = RGBQUAD{BYTE(g), BYTE(g), BYTE(g), 0};
    }
  }
  UINT done = 0;
  for (UINT i = 0; i < lines; i++) {
    int dibRow = int(start + i);
    if (dibRow >= outH) break;
    int y = bottomUp ? outH - 1 - dibRow : dibRow;
    if (y >= hh) continue;
    uint8_t* row = static_cast<uint8_t*>(bits) + size_t(i) * stride;
    std::memset(row, 0, size_t(stride));
    for (int x = 0; x < w; x++) {
      uint32_t v = px[size_t(y) * s32 + x];
      switch (bpp) {
        case 32: {
          uint32_t out = b->dib ? v : (v & 0xFFFFFF);
          std::memcpy(row + x * 4, &out, 4);
          break;
        }
        case 24: row[x * 3] = v & 255; row[x * 3 + 1] = (v >> 8) & 255; row[x * 3 + 2] = (v >> 16) & 255; break;
        case 16: {
          uint16_t s = uint16_t((((v >> 19) & 31) << 10) | (((v >> 11) & 31) << 5) | ((v >> 3) & 31));
          row[x * 2] = s & 255;
          row[x * 2 + 1] = s >> 8;
          break;
        }
        default: {
          int lum = (int(((v >> 16) & 255)) * 30 + int(((v >> 8) & 255)) * 59 + int(v & 255) * 11) / 100;
          int n = (1 << bpp) - 1;
          int idx = bpp == 1 ? ((v & 0xFFFFFF) ? 1 : 0) : (lum * n + 127) / 255;
          if (bpp == 8) row[x] = uint8_t(idx);
          else if (bpp == 4) row[x / 2] |= uint8_t(idx << ((x & 1) ? 0 : 4));
          else if (idx) row[x / 8] |= uint8_t(0x80 >> (x & 7));
        }
      }
    }
    done++;
  }
  return int(done);
}

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* bmi, UINT usage, DWORD rop) {
  Dc* dc = GetDc(hdc);
  if (!dc || !bmi) return 0;
  Bitmap* b = DecodeDib(bmi, bits);
  if (!b) return 0;
  Register(b);
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, b);
  // Source coordinates count from the bottom for bottom-up DIBs.
  int srcY = bmi->bmiHeader.biHeight > 0 ? b->height - sy - sh : sy;
  StretchBlt(hdc, x, y, w, h, mem, sx, srcY, sw, sh, rop);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(b);
  return std::abs(sh);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT startScan, UINT scanLines,
                      const void* bits, const BITMAPINFO* bmi, UINT usage) {
  Dc* dc = GetDc(hdc);
  if (!dc || !bmi) return 0;
  Bitmap* b = DecodeDib(bmi, bits, startScan, scanLines);
  if (!b) return 0;
  Register(b);
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, b);
  int srcY = bmi->bmiHeader.biHeight > 0 ? b->height - sy - int(h) : sy;
  BitBlt(hdc, x, y, int(w), int(h), mem, sx, srcY, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(b);
  return int(scanLines);
}

namespace ko::gdi {

void CompositeImage(Dc* dc, cairo_surface_t* img, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh,
                    int constAlpha) {
  Canvas cv(dc);
  if (!cv.Ok() || !img) return;
  RECT d = DevRect(dc, dx, dy, dw, dh);
  CairoOnCanvas on(cv);
  cairo_t* cr = on.cr;
  cairo_rectangle(cr, d.left, d.top, d.right - d.left, d.bottom - d.top);
  cairo_clip(cr);
  cairo_translate(cr, d.left, d.top);
  if (sw > 0 && sh > 0) cairo_scale(cr, double(d.right - d.left) / sw, double(d.bottom - d.top) / sh);
  cairo_set_source_surface(cr, img, -sx, -sy);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  if (constAlpha >= 255) cairo_paint(cr);
  else cairo_paint_with_alpha(cr, constAlpha / 255.0);
}

}  // namespace ko::gdi
