// Images: loading BMP, PNG, GIF (and its frames), ICO/CUR and JPEG; icons
// and cursors; image lists (CImageList and ImageList_*); CImage; PNG and BMP
// export of any bitmap.
#pragma once

#include <string>
#include <vector>

#include "base/cstring.h"
#include "base/geometry.h"
#include "ui/gdi_dc.h"

// Image lists.
#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020
#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_MASK 0x00000010
#define ILD_IMAGE 0x00000020
#define ILD_BLEND25 0x00000002
#define ILD_BLEND50 0x00000004
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND ILD_BLEND50
#define ILD_SELECTED ILD_BLEND50
#define ILD_OVERLAYMASK 0x00000F00
#define INDEXTOOVERLAYMASK(i) ((i) << 8)
#define CLR_HILIGHT CLR_DEFAULT
#define IMAGE_BITMAP_STRIP_MASK RGB(192, 192, 192)

struct IMAGEINFO {
  HBITMAP hbmImage;
  HBITMAP hbmMask;
  int Unused1;
  int Unused2;
  RECT rcImage;
};

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST il);
int ImageList_Add(HIMAGELIST il, HBITMAP image, HBITMAP mask);
int ImageList_AddMasked(HIMAGELIST il, HBITMAP image, COLORREF mask);
int ImageList_ReplaceIcon(HIMAGELIST il, int i, HICON icon);
#define ImageList_AddIcon(il, icon) ImageList_ReplaceIcon(il, -1, icon)
BOOL ImageList_Replace(HIMAGELIST il, int i, HBITMAP image, HBITMAP mask);
BOOL ImageList_Remove(HIMAGELIST il, int i);
#define ImageList_RemoveAll(il) ImageList_Remove(il, -1)
BOOL ImageList_Draw(HIMAGELIST il, int i, HDC hdc, int x, int y, UINT style);
BOOL ImageList_DrawEx(HIMAGELIST il, int i, HDC hdc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg,
                      UINT style);
int ImageList_GetImageCount(HIMAGELIST il);
BOOL ImageList_SetImageCount(HIMAGELIST il, UINT count);
BOOL ImageList_GetIconSize(HIMAGELIST il, int* cx, int* cy);
BOOL ImageList_SetIconSize(HIMAGELIST il, int cx, int cy);
HICON ImageList_GetIcon(HIMAGELIST il, int i, UINT flags);
#define ImageList_ExtractIcon(hi, il, i) ImageList_GetIcon(il, i, 0)
COLORREF ImageList_SetBkColor(HIMAGELIST il, COLORREF c);
COLORREF ImageList_GetBkColor(HIMAGELIST il);
BOOL ImageList_GetImageInfo(HIMAGELIST il, int i, IMAGEINFO* info);
BOOL ImageList_SetOverlayImage(HIMAGELIST il, int image, int overlay);
HIMAGELIST ImageList_LoadImage(HINSTANCE inst, LPCTSTR name, int cx, int grow, COLORREF mask, UINT type, UINT flags);
#define ImageList_LoadBitmap(inst, name, cx, grow, mask) \
  ImageList_LoadImage(inst, name, cx, grow, mask, IMAGE_BITMAP, 0)

class CImageList {
 public:
  CImageList() = default;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;
  virtual ~CImageList() { DeleteImageList(); }

  HIMAGELIST m_hImageList = nullptr;
  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const {
    const CImageList* self = this;
    asm("" : "+r"(self));
    return self ? self->m_hImageList : nullptr;
  }
  static CImageList* PASCAL FromHandle(HIMAGELIST h);

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // A bitmap strip cut into cells cx wide; pixels of the mask colour are transparent.
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  BOOL Create(LPCTSTR bitmapName, int cx, int grow, COLORREF mask);
  BOOL Attach(HIMAGELIST h);
  HIMAGELIST Detach();
  BOOL DeleteImageList();

  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  BOOL SetImageCount(UINT n) { return ImageList_SetImageCount(m_hImageList, n); }
  int Add(CBitmap* image, CBitmap* mask);
  int Add(CBitmap* image, COLORREF mask);
  int Add(HICON icon) { return ImageList_ReplaceIcon(m_hImageList, -1, icon); }
  BOOL Replace(int i, CBitmap* image, CBitmap* mask);
  int Replace(int i, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, i, icon); }
  BOOL Remove(int i) { return ImageList_Remove(m_hImageList, i); }
  BOOL Draw(CDC* dc, int i, POINT pt, UINT style);
  BOOL DrawEx(CDC* dc, int i, POINT pt, SIZE sz, COLORREF bk, COLORREF fg, UINT style);
  BOOL GetImageInfo(int i, IMAGEINFO* info) const { return ImageList_GetImageInfo(m_hImageList, i, info); }
  HICON ExtractIcon(int i) { return ImageList_GetIcon(m_hImageList, i, 0); }
  COLORREF SetBkColor(COLORREF c) { return ImageList_SetBkColor(m_hImageList, c); }
  COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
  BOOL SetOverlayImage(int image, int overlay) { return ImageList_SetOverlayImage(m_hImageList, image, overlay); }
  BOOL GetIconSize(int* cx, int* cy) const { return ImageList_GetIconSize(m_hImageList, cx, cy); }
  BOOL SetIconSize(int cx, int cy) { return ImageList_SetIconSize(m_hImageList, cx, cy); }
};

// CImage: a DIB section with loading, saving and drawing.
class CImage {
 public:
  CImage() = default;
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;
  ~CImage() { Destroy(); }

  static const DWORD createAlphaChannel = 0x01;

  HRESULT Load(LPCTSTR path);
  void LoadFromResource(HINSTANCE inst, LPCTSTR name);
  void LoadFromResource(HINSTANCE inst, UINT id) { LoadFromResource(inst, MAKEINTRESOURCE(id)); }
  // The format follows the type (Gdiplus::ImageFormatPNG/BMP/JPEG) or else the file's extension.
  HRESULT Save(LPCTSTR path, const GUID& fileType) const;
  HRESULT Save(LPCTSTR path) const;
  BOOL Create(int width, int height, int bpp, DWORD flags = 0);
  void Attach(HBITMAP bmp);
  HBITMAP Detach();
  void Destroy();

  BOOL IsNull() const { return m_hBitmap == nullptr; }
  BOOL IsDIBSection() const;
  int GetWidth() const;
  int GetHeight() const;
  int GetBPP() const;
  int GetPitch() const;
  void* GetBits();
  void* GetPixelAddress(int x, int y);
  COLORREF GetPixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF c);
  void SetHasAlphaChannel(bool on) { m_alpha = on; }
  COLORREF GetTransparentColor() const { return m_transparent; }
  COLORREF SetTransparentColor(COLORREF c) {
    std::swap(m_transparent, c);
    return c;
  }
  operator HBITMAP() const { return m_hBitmap; }

  HDC GetDC() const;
  void ReleaseDC() const;

  BOOL Draw(HDC dc, int x, int y) const;
  BOOL Draw(HDC dc, const RECT& dst) const;
  BOOL Draw(HDC dc, const RECT& dst, const RECT& src) const;
  BOOL Draw(HDC dc, int x, int y, int w, int h) const;
  BOOL BitBlt(HDC dc, int x, int y, DWORD rop = SRCCOPY) const;
  BOOL BitBlt(HDC dc, int x, int y, int w, int h, int sx, int sy, DWORD rop = SRCCOPY) const;
  BOOL StretchBlt(HDC dc, const RECT& dst, DWORD rop = SRCCOPY) const;
  BOOL StretchBlt(HDC dc, int x, int y, int w, int h, DWORD rop = SRCCOPY) const;
  BOOL AlphaBlend(HDC dc, int x, int y, BYTE alpha = 0xFF, BYTE op = AC_SRC_OVER) const;
  BOOL TransparentBlt(HDC dc, int x, int y, int w, int h, UINT transparent = CLR_INVALID) const;

 private:
  HBITMAP m_hBitmap = nullptr;
  bool m_alpha = false;
  COLORREF m_transparent = CLR_INVALID;
  mutable HDC m_dc = nullptr;
  mutable HGDIOBJ m_old = nullptr;
  mutable int m_dcRefs = 0;
};

namespace ko {

// Decodes an image file's bytes (BMP, PNG, GIF first frame, ICO, JPEG) into a
// 32-bpp bitmap; alpha stays in the high byte (premultiplied) when withAlpha.
HBITMAP DecodeImage(const unsigned char* data, size_t size, bool withAlpha = false);
HBITMAP LoadImageFile(const std::string& path, bool withAlpha = false);

// All frames of an animated GIF with their delays in milliseconds.
struct ImageFrames {
  std::vector<HBITMAP> frames;  // caller deletes
  std::vector<int> delays;
  int width = 0, height = 0;
};
bool DecodeAnimation(const unsigned char* data, size_t size, ImageFrames& out);

// Export of a bitmap (any kind) as PNG or BMP (24 bpp, or 32 bpp when withAlpha).
bool SaveBitmapPng(HBITMAP bmp, const std::string& path, bool withAlpha = false);
bool SaveBitmapBmp(HBITMAP bmp, const std::string& path, bool withAlpha = false);
bool SaveBitmapJpeg(HBITMAP bmp, const std::string& path, int quality = 90);

// HICON/HCURSOR from image file bytes (.ico/.cur, or any image); cx/cy 0 = the first size.
HICON DecodeIcon(const unsigned char* data, size_t size, int cx, int cy, bool cursor);
// System id behind an icon or cursor from LoadIcon/LoadCursor(nullptr, id), else 0.
int StandardIconId(HICON icon);
// The image of an icon: width, height and premultiplied ARGB pixels (row-major).
bool IconPixels(HICON icon, int& width, int& height, std::vector<uint32_t>& argb, POINT* hotspot = nullptr);

}  // namespace ko
