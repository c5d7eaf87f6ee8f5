#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "koCommon/koCommon.h"
#include "koUtil/BitmapUtil.h"
#include "koUtil/CheckFileName.h"
#include "koUtil/ResolutionUtil.h"
#include "koUtil/SingleDBChecker.h"
#include "res/HouseLibsRes.h"

// ---- CBitmapUtil ----

namespace {

// A 32-bit top-down DIB section of the given size; bits points to its pixels.
HBITMAP MakeDib(int cx, int cy, uint32_t** bits) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = cx;
  bi.bmiHeader.biHeight = -cy;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* p = nullptr;
  HBITMAP h = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
  *bits = static_cast<uint32_t*>(p);
  return h;
}

// Copies a part of a bitmap into a new bitmap of cx x cy, stretched without
// mixing colours.
HBITMAP CopyPart(HBITMAP src, int sx, int sy, int sw, int sh, int cx, int cy) {
  if (!src || sw <= 0 || sh <= 0 || cx <= 0 || cy <= 0) return nullptr;
  uint32_t* bits = nullptr;
  HBITMAP dst = MakeDib(cx, cy, &bits);
  if (!dst) return nullptr;
  HDC screen = ::GetDC(nullptr);
  HDC from = ::CreateCompatibleDC(screen);
  HDC to = ::CreateCompatibleDC(screen);
  HGDIOBJ oldFrom = ::SelectObject(from, src);
  HGDIOBJ oldTo = ::SelectObject(to, dst);
  ::SetStretchBltMode(to, COLORONCOLOR);
  if (sw == cx && sh == cy)
    ::BitBlt(to, 0, 0, cx, cy, from, sx, sy, SRCCOPY);
  else
    ::StretchBlt(to, 0, 0, cx, cy, from, sx, sy, sw, sh, SRCCOPY);
  ::SelectObject(from, oldFrom);
  ::SelectObject(to, oldTo);
  ::DeleteDC(from);
  ::DeleteDC(to);
  ::ReleaseDC(nullptr, screen);
  return dst;
}

HBITMAP LoadBitmapResource(UINT id) {
  hlres::Ensure();
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(id), MAKEINTRESOURCE(RT_BITMAP));
  return static_cast<HBITMAP>(::LoadImage(inst, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, 0));
}

}  // namespace

CSize CBitmapUtil::GetSize(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || !::GetObject(bitmap, sizeof bm, &bm)) return CSize(0, 0);
  return CSize(bm.bmWidth, bm.bmHeight);
}

HBITMAP CBitmapUtil::ExtractBitmap(CBitmap* bitmap, int cellWidth, int cellHeight, int index) {
  if (!bitmap || !bitmap->GetSafeHandle() || cellWidth <= 0 || cellHeight <= 0 || index < 0) return nullptr;
  CSize size = GetSize(*bitmap);
  int perRow = size.cx / cellWidth;
  int rows = size.cy / cellHeight;
  if (perRow <= 0 || rows <= 0 || index >= perRow * rows) return nullptr;
  int x = (index % perRow) * cellWidth, y = (index / perRow) * cellHeight;
  return CopyPart(*bitmap, x, y, cellWidth, cellHeight, cellWidth, cellHeight);
}

HBITMAP CBitmapUtil::GetResizedBitmap(HBITMAP bitmap, int cx, int cy) {
  CSize size = GetSize(bitmap);
  if (size.cx <= 0) return nullptr;
  return CopyPart(bitmap, 0, 0, size.cx, size.cy, cx, cy);
}

HBITMAP CBitmapUtil::GetResizedBitmap(UINT id, int cellWidth, int cellHeight, int cx, int cy, int index) {
  HBITMAP loaded = LoadBitmapResource(id);
  if (!loaded) return nullptr;
  HBITMAP out = nullptr;
  if (index < 0) {
    out = GetResizedBitmap(loaded, cx, cy);
  } else {
    CBitmap strip;
    strip.Attach(loaded);
    HBITMAP cell = ExtractBitmap(&strip, cellWidth, cellHeight, index);
    strip.Detach();
    if (cell) {
      out = GetResizedBitmap(cell, cx, cy);
      ::DeleteObject(cell);
    }
  }
  ::DeleteObject(loaded);
  return out;
}

HICON CBitmapUtil::HICONFromCBitmap(CBitmap& bitmap, bool bAlpha, COLORREF transparent) {
  CSize size = GetSize(bitmap);
  if (size.cx <= 0 || size.cy <= 0) return nullptr;
  uint32_t* bits = nullptr;
  HBITMAP colour = CopyPart(bitmap, 0, 0, size.cx, size.cy, size.cx, size.cy);
  if (!colour) return nullptr;
  // Read the pixels back through a DIB of our own.
  HBITMAP dib = MakeDib(size.cx, size.cy, &bits);
  {
    HDC screen = ::GetDC(nullptr);
    HDC a = ::CreateCompatibleDC(screen), b = ::CreateCompatibleDC(screen);
    HGDIOBJ oa = ::SelectObject(a, colour), ob = ::SelectObject(b, dib);
    ::BitBlt(b, 0, 0, size.cx, size.cy, a, 0, 0, SRCCOPY);
    ::SelectObject(a, oa);
    ::SelectObject(b, ob);
    ::DeleteDC(a);
    ::DeleteDC(b);
    ::ReleaseDC(nullptr, screen);
  }
  ::DeleteObject(colour);
  if (!dib || !bits) return nullptr;
  const uint32_t key = (uint32_t(GetRValue(transparent)) << 16) | (uint32_t(GetGValue(transparent)) << 8) |
                       GetBValue(transparent);
  std::vector<uint8_t> maskBits(size_t((size.cx + 15) / 16 * 2) * size.cy, 0);
  int stride = (size.cx + 15) / 16 * 2;
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      uint32_t& p = bits[y * size.cx + x];
      bool clear = (p & 0xFFFFFF) == key;
      if (clear) {
        maskBits[size_t(y * stride + x / 8)] |= uint8_t(0x80 >> (x % 8));
        p = 0;  // black under a set mask bit leaves the screen alone
      } else if (bAlpha) {
        p |= 0xFF000000u;
      } else {
        p &= 0x00FFFFFFu;
      }
    }
  HBITMAP mask = ::CreateBitmap(size.cx, size.cy, 1, 1, maskBits.data());
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = dib;
  info.hbmMask = mask;
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(dib);
  ::DeleteObject(mask);
  return icon;
}

HICON CBitmapUtil::LoadAndResizeIcon(UINT bitmapId, int cellWidth, int cellHeight, int cx, int cy, int index) {
  HBITMAP bmp = GetResizedBitmap(bitmapId, cellWidth, cellHeight, cx, cy, index);
  if (!bmp) return nullptr;
  CBitmap b;
  b.Attach(bmp);
  return HICONFromCBitmap(b, false, RGB(192, 192, 192));
}

HICON CBitmapUtil::LoadAndResizeIcon(UINT iconId, int cx, int cy) {
  hlres::Ensure();
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(iconId), MAKEINTRESOURCE(RT_GROUP_ICON));
  return static_cast<HICON>(::LoadImage(inst, MAKEINTRESOURCE(iconId), IMAGE_ICON, cx, cy, 0));
}

HBITMAP CBitmapUtil::IconToBitmap(HICON icon, COLORREF background) {
  int w = 0, h = 0;
  std::vector<uint32_t> argb;
  if (!icon || !ko::IconPixels(icon, w, h, argb) || w <= 0 || h <= 0) return nullptr;
  uint32_t* bits = nullptr;
  HBITMAP out = MakeDib(w, h, &bits);
  if (!out) return nullptr;
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(dc, out);
  RECT r{0, 0, w, h};
  HBRUSH brush = ::CreateSolidBrush(background);
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
  ::DrawIconEx(dc, 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  return out;
}

// ---- CResolutionUtil ----

int CResolutionUtil::GetDpi() {
  HDC screen = ::GetDC(nullptr);
  int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

int CResolutionUtil::GetScalingSize(int length) { return ::MulDiv(length, GetDpi(), 96); }

CSize CResolutionUtil::GetScalingSize(CSize size) {
  int dpi = GetDpi();
  return CSize(::MulDiv(size.cx, dpi, 96), ::MulDiv(size.cy, dpi, 96));
}

CRect CResolutionUtil::GetScalingRect(int left, int top, int right, int bottom) {
  int dpi = GetDpi();
  return CRect(::MulDiv(left, dpi, 96), ::MulDiv(top, dpi, 96), ::MulDiv(right, dpi, 96), ::MulDiv(bottom, dpi, 96));
}

CRect CResolutionUtil::GetScalingRect(const CRect& rect) {
  return GetScalingRect(rect.left, rect.top, rect.right, rect.bottom);
}

// ---- CSingleDBChecker ----

namespace {
int g_holders = 0;
}

BOOL CSingleDBChecker::Check(CWnd* pWnd, bool bActivate) { return Check(pWnd->GetSafeHwnd(), bActivate); }

BOOL CSingleDBChecker::Check(HWND hwnd, bool bActivate) {
  HWND open = koGetModalHwnd();
  HWND top = hwnd ? ::GetAncestor(hwnd, GA_ROOT) : nullptr;
  bool ownerBlocked = top && !::IsWindowEnabled(top);
  if (!open && !ownerBlocked && g_holders == 0) return TRUE;
  if (bActivate) {
    HWND front = open;
    if (!front && top) front = ::GetLastActivePopup(top);
    if (front && ::IsWindow(front) && front != top) {
      ::SetActiveWindow(front);
      ::SetForegroundWindow(front);
    }
  }
  return FALSE;
}

void CSingleDBChecker::AddRef() { ++g_holders; }

void CSingleDBChecker::Release() {
  if (g_holders > 0) --g_holders;
}

int CSingleDBChecker::GetRefCount() { return g_holders; }

// ---- CCheckFileName ----

BOOL CCheckFileName::IsValidName(CWnd* pOwner, const char* name, int nFlags) {
  return IsValidName(pOwner->GetSafeHwnd(), name, nFlags);
}

BOOL CCheckFileName::IsValidName(HWND owner, const char* name, int nFlags) {
  std::string n = name ? name : "";
  bool ok = !n.empty() && n.front() != ' ' && n.back() != ' ' && n.back() != '.';
  for (unsigned char c : n) {
    if (!ok) break;
    if (c < 0x20 || std::strchr("\\/:*?\"<>|", c) || (!(nFlags & 1) && c == '.')) ok = false;
  }
  if (ok) {
    std::string stem = n.substr(0, n.find('.'));
    for (auto& c : stem) c = char(std::toupper(static_cast<unsigned char>(c)));
    static const char* kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* d : kDevices)
      if (stem == d) ok = false;
    if (stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) && stem[3] >= '1' &&
        stem[3] <= '9')
      ok = false;
  }
  if (!ok) koShowMessage(owner, 35071, MB_OK | MB_ICONEXCLAMATION);
  return ok ? TRUE : FALSE;
}
