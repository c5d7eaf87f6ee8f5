// CImage over a DIB section.
#include <algorithm>
#include <cstring>

#include "base/paths.h"
#include "ui/gdi.h"
#include "ui/gdi_internal.h"
#include "ui/gdiplus.h"
#include "ui/image.h"

using namespace ko::gdi;

namespace {

Bitmap* Bmp(HBITMAP h) { return As<Bitmap>(h, OBJ_BITMAP); }

bool EndsWithNoCase(const std::string& s, const char* ext) {
  size_t n = std::strlen(ext);
  return s.size() >= n && ko::EqualsNoCase(std::string_view(s).substr(s.size() - n), ext);
}

bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// A new top-down 32-bpp DIB section holding the pixels of any bitmap.
HBITMAP AsDibSection(HBITMAP src, bool& alpha) {
  Bitmap* b = Bmp(src);
  BITMAPINFO bmi{};
  bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), b->width, -b->height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  b->SyncIn();
  cairo_surface_flush(b->surface);
  auto* out = static_cast<uint32_t*>(bits);
  alpha = false;
  for (int y = 0; y < b->height; y++)
    for (int x = 0; x < b->width; x++) {
      uint32_t v = b->Pixels()[size_t(y) * b->Stride32() + x];
      if ((v >> 24) != 0xFF) alpha = true;
      out[size_t(y) * b->width + x] = v;
    }
  cairo_surface_mark_dirty(Bmp(dib)->surface);
  return dib;
}

}  // namespace

HRESULT CImage::Load(LPCTSTR path) {
  Destroy();
  HBITMAP b = ko::LoadImageFile(path ? path : "", true);
  if (!b) return E_FAIL;
  bool alpha = false;
  m_hBitmap = AsDibSection(b, alpha);
  DeleteObject(b);
  m_alpha = alpha;
  return S_OK;
}

void CImage::LoadFromResource(HINSTANCE inst, LPCTSTR name) {
  Destroy();
  HBITMAP b = ::LoadBitmap(inst, name);
  if (!b) return;
  bool alpha = false;
  m_hBitmap = AsDibSection(b, alpha);
  m_alpha = false;
  DeleteObject(b);
}

HRESULT CImage::Save(LPCTSTR path, const GUID& type) const {
  if (!m_hBitmap || !path) return E_FAIL;
  std::string p = path;
  bool ok;
  if (SameGuid(type, Gdiplus::ImageFormatBMP)) ok = ko::SaveBitmapBmp(m_hBitmap, p, m_alpha);
  else if (SameGuid(type, Gdiplus::ImageFormatJPEG)) ok = ko::SaveBitmapJpeg(m_hBitmap, p);
  else if (SameGuid(type, Gdiplus::ImageFormatPNG)) ok = ko::SaveBitmapPng(m_hBitmap, p, m_alpha);
  else return Save(path);
  return ok ? S_OK : E_FAIL;
}

HRESULT CImage::Save(LPCTSTR path) const {
  if (!m_hBitmap || !path) return E_FAIL;
  std::string p = path;
  bool ok;
  if (EndsWithNoCase(p, ".bmp") || EndsWithNoCase(p, ".dib")) ok = ko::SaveBitmapBmp(m_hBitmap, p, m_alpha);
  else if (EndsWithNoCase(p, ".jpg") || EndsWithNoCase(p, ".jpeg")) ok = ko::SaveBitmapJpeg(m_hBitmap, p);
  else if (EndsWithNoCase(p, ".png")) ok = ko::SaveBitmapPng(m_hBitmap, p, m_alpha);
  else return E_FAIL;
  return ok ? S_OK : E_FAIL;
}

BOOL CImage::Create(int width, int height, int bpp, DWORD flags) {
  Destroy();
  if (width <= 0 || height == 0) return FALSE;
  BITMAPINFO bmi{};
  // 32-bpp images are kept top-down: their bits are the drawing surface itself.
  int h = bpp == 32 ? -std::abs(height) : height;
  bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, h, 1, WORD(bpp), BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint8_t> info(sizeof(BITMAPINFO) + 256 * sizeof(RGBQUAD));
  std::memcpy(info.data(), &bmi, sizeof(bmi));
  if (bpp <= 8) {
    auto* pal = reinterpret_cast<BITMAPINFO*>(info.data())->bmiColors;
    int n = 1 << bpp;
    for (int i = 0; i < n; i++) {
      BYTE g = BYTE(i * 255 / (n - 1));
      pal[i] = RGBQUAD{g, g, g, 0};
    }
  }
  void* bits = nullptr;
  m_hBitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
  m_alpha = (flags & createAlphaChannel) && bpp == 32;
  return m_hBitmap != nullptr;
}

void CImage::Attach(HBITMAP bmp) {
  Destroy();
  m_hBitmap = bmp;
  Bitmap* b = Bmp(bmp);
  m_alpha = false;
  if (b && b->dib && b->bpp == 32) {
    b->SyncIn();
    cairo_surface_flush(b->surface);
    for (int y = 0; y < b->height && !m_alpha; y++)
      for (int x = 0; x < b->width; x++)
        if ((b->Pixels()[size_t(y) * b->Stride32() + x] >> 24) != 0) {
          m_alpha = true;
          break;
        }
  }
}

HBITMAP CImage::Detach() {
  while (m_dcRefs > 0) ReleaseDC();
  HBITMAP b = m_hBitmap;
  m_hBitmap = nullptr;
  m_alpha = false;
  return b;
}

void CImage::Destroy() {
  HBITMAP b = Detach();
  if (b) DeleteObject(b);
}

BOOL CImage::IsDIBSection() const {
  Bitmap* b = Bmp(m_hBitmap);
  return b && b->dib;
}

int CImage::GetWidth() const {
  Bitmap* b = Bmp(m_hBitmap);
  return b ? b->width : 0;
}

int CImage::GetHeight() const {
  Bitmap* b = Bmp(m_hBitmap);
  return b ? b->height : 0;
}

int CImage::GetBPP() const {
  Bitmap* b = Bmp(m_hBitmap);
  return b ? b->bpp : 0;
}

int CImage::GetPitch() const {
  Bitmap* b = Bmp(m_hBitmap);
  if (!b) return 0;
  int stride = ((b->width * b->bpp + 31) / 32) * 4;
  return (b->dib && b->bih.biHeight > 0) ? -stride : stride;
}

void* CImage::GetBits() {
  Bitmap* b = Bmp(m_hBitmap);
  if (!b || !b->dib) return nullptr;
  b->SyncOut();
  int stride = ((b->width * b->bpp + 31) / 32) * 4;
  auto* base = static_cast<uint8_t*>(b->bits);
  // The first scan line, wherever it is stored.
  return b->bih.biHeight > 0 ? base + size_t(stride) * (b->height - 1) : base;
}

void* CImage::GetPixelAddress(int x, int y) {
  auto* row = static_cast<uint8_t*>(GetBits());
  if (!row) return nullptr;
  return row + ptrdiff_t(y) * GetPitch() + (ptrdiff_t(x) * GetBPP()) / 8;
}

COLORREF CImage::GetPixel(int x, int y) const {
  Bitmap* b = Bmp(m_hBitmap);
  if (!b || x < 0 || y < 0 || x >= b->width || y >= b->height) return CLR_INVALID;
  b->SyncIn();
  cairo_surface_flush(b->surface);
  return ToColorref(b->Pixels()[size_t(y) * b->Stride32() + x]);
}

void CImage::SetPixel(int x, int y, COLORREF c) {
  Bitmap* b = Bmp(m_hBitmap);
  if (!b || x < 0 || y < 0 || x >= b->width || y >= b->height) return;
  b->SyncIn();
  cairo_surface_flush(b->surface);
  uint32_t& v = b->Pixels()[size_t(y) * b->Stride32() + x];
  v = (v & 0xFF000000u) | ToPixel(c);
  cairo_surface_mark_dirty(b->surface);
  b->SyncOut();
}

HDC CImage::GetDC() const {
  if (!m_hBitmap) return nullptr;
  if (m_dcRefs++ == 0) {
    m_dc = CreateCompatibleDC(nullptr);
    m_old = SelectObject(m_dc, m_hBitmap);
  }
  return m_dc;
}

void CImage::ReleaseDC() const {
  if (m_dcRefs <= 0) return;
  if (--m_dcRefs == 0) {
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
    m_dc = nullptr;
  }
}

BOOL CImage::Draw(HDC dc, const RECT& dst, const RECT& src) const {
  if (!m_hBitmap) return FALSE;
  HDC s = GetDC();
  BOOL ok;
  int dw = dst.right - dst.left, dh = dst.bottom - dst.top, sw = src.right - src.left, sh = src.bottom - src.top;
  if (m_alpha) {
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ok = ::AlphaBlend(dc, dst.left, dst.top, dw, dh, s, src.left, src.top, sw, sh, bf);
  } else if (m_transparent != CLR_INVALID) {
    ok = ::TransparentBlt(dc, dst.left, dst.top, dw, dh, s, src.left, src.top, sw, sh, m_transparent);
  } else {
    ok = ::StretchBlt(dc, dst.left, dst.top, dw, dh, s, src.left, src.top, sw, sh, SRCCOPY);
  }
  ReleaseDC();
  return ok;
}

BOOL CImage::Draw(HDC dc, int x, int y) const {
  return Draw(dc, RECT{x, y, x + GetWidth(), y + GetHeight()}, RECT{0, 0, GetWidth(), GetHeight()});
}

BOOL CImage::Draw(HDC dc, const RECT& dst) const { return Draw(dc, dst, RECT{0, 0, GetWidth(), GetHeight()}); }

BOOL CImage::Draw(HDC dc, int x, int y, int w, int h) const { return Draw(dc, RECT{x, y, x + w, y + h}); }

BOOL CImage::BitBlt(HDC dc, int x, int y, DWORD rop) const {
  return BitBlt(dc, x, y, GetWidth(), GetHeight(), 0, 0, rop);
}

BOOL CImage::BitBlt(HDC dc, int x, int y, int w, int h, int sx, int sy, DWORD rop) const {
  if (!m_hBitmap) return FALSE;
  HDC s = GetDC();
  BOOL ok = ::BitBlt(dc, x, y, w, h, s, sx, sy, rop);
  ReleaseDC();
  return ok;
}

BOOL CImage::StretchBlt(HDC dc, const RECT& dst, DWORD rop) const {
  return StretchBlt(dc, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, rop);
}

BOOL CImage::StretchBlt(HDC dc, int x, int y, int w, int h, DWORD rop) const {
  if (!m_hBitmap) return FALSE;
  HDC s = GetDC();
  BOOL ok = ::StretchBlt(dc, x, y, w, h, s, 0, 0, GetWidth(), GetHeight(), rop);
  ReleaseDC();
  return ok;
}

BOOL CImage::AlphaBlend(HDC dc, int x, int y, BYTE alpha, BYTE op) const {
  if (!m_hBitmap) return FALSE;
  HDC s = GetDC();
  BLENDFUNCTION bf{op, 0, alpha, BYTE(m_alpha ? AC_SRC_ALPHA : 0)};
  BOOL ok = ::AlphaBlend(dc, x, y, GetWidth(), GetHeight(), s, 0, 0, GetWidth(), GetHeight(), bf);
  ReleaseDC();
  return ok;
}

BOOL CImage::TransparentBlt(HDC dc, int x, int y, int w, int h, UINT transparent) const {
  if (!m_hBitmap) return FALSE;
  HDC s = GetDC();
  UINT key = transparent == CLR_INVALID ? m_transparent : transparent;
  BOOL ok = ::TransparentBlt(dc, x, y, w, h, s, 0, 0, GetWidth(), GetHeight(), key);
  ReleaseDC();
  return ok;
}
