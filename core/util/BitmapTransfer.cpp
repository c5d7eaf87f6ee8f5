#include "util/BitmapTransfer.h"

#include <memory>
#include <new>
#include <vector>

int BlitBitmapRect(CDC* pTarget, CDC* pSource, const CRect& rect, BOOL bDirect) {
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  if (bDirect) return pTarget->BitBlt(rect.left, rect.top, width, height, pSource, rect.left, rect.top, SRCCOPY);

  const int kTile = 50;
  HDC screen = ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  CDC screenDC;
  screenDC.Attach(screen);
  CDC mem;
  mem.CreateCompatibleDC(&screenDC);
  mem.SetMapMode(screenDC.GetMapMode());
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&screenDC, kTile, kTile);
  CBitmap* old = mem.SelectObject(&bmp);

  int rows = (height + kTile - 1) / kTile;
  int cols = (width + kTile - 1) / kTile;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      CRect tile(rect.left + kTile * j, rect.top + kTile * i, rect.left + kTile * j + kTile,
                 rect.top + kTile * i + kTile);
      if (j == cols - 1) tile.right = rect.right;
      if (i == rows - 1) tile.bottom = rect.bottom;
      mem.BitBlt(0, 0, tile.Width(), tile.Height(), pSource, tile.left, tile.top, SRCCOPY);
      // The DIB is read bottom-up: a short tile sits at the bitmap's bottom rows.
      int top = tile.Height() == kTile ? 0 : kTile - tile.Height();
      CopyBitmapViaDIB(pTarget, &mem, tile, CRect(0, top, tile.Width(), top + tile.Height()));
    }
  }

  mem.SelectObject(old);
  bmp.DeleteObject();
  mem.DeleteDC();
  screenDC.Detach();
  ::DeleteDC(screen);
  return 0;
}

void CopyBitmapViaDIB(CDC* pTarget, CDC* pMemDC, const CRect& rcTarget, const CRect& rcSource) {
  if (!pMemDC) return;
  CBitmap* pBmp = pMemDC->GetCurrentBitmap();
  if (!pBmp) return;
  BITMAP bm = {};
  pBmp->GetObject(sizeof(bm), &bm);

  // Header plus room for 256 colour entries.
  std::vector<unsigned char> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
  bmi->bmiHeader.biSize = 40;
  bmi->bmiHeader.biWidth = bm.bmWidth;
  bmi->bmiHeader.biHeight = bm.bmHeight;
  bmi->bmiHeader.biPlanes = 1;
  bmi->bmiHeader.biCompression = BI_RGB;
  int bits = bm.bmPlanes * bm.bmBitsPixel;
  bits = bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24;
  bmi->bmiHeader.biBitCount = WORD(bits);

  HBITMAP hBmp = static_cast<HBITMAP>(pBmp->GetSafeHandle());
  ::GetDIBits(pMemDC->GetSafeHdc(), hBmp, 0, UINT(bm.bmHeight), nullptr, bmi, DIB_RGB_COLORS);
  size_t size = bmi->bmiHeader.biSizeImage;
  if (size == 0) size = size_t(((bits * bm.bmWidth + 31) / 32) * 4) * size_t(bm.bmHeight);
  std::unique_ptr<unsigned char[]> buf(new (std::nothrow) unsigned char[size]);
  if (!buf) return;
  ::GetDIBits(pMemDC->GetSafeHdc(), hBmp, 0, UINT(bm.bmHeight), buf.get(), bmi, DIB_RGB_COLORS);
  ::StretchDIBits(pTarget->GetSafeHdc(), rcTarget.left, rcTarget.top, rcTarget.Width(), rcTarget.Height(),
                  rcSource.left, rcSource.top, rcSource.Width(), rcSource.Height(), buf.get(), bmi, DIB_RGB_COLORS,
                  SRCCOPY);
}
