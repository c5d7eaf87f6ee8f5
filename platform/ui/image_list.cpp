// Image lists: equal cells of premultiplied ARGB, with transparency from a
// mask colour, a mask bitmap or the images' own alpha.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_set>

#include "ui/gdi.h"
#include "ui/gdi_internal.h"
#include "ui/image.h"

using namespace ko::gdi;

namespace {

struct ImageListObj {
  int cx = 16, cy = 16;
  UINT flags = 0;
  std::vector<std::vector<uint32_t>> images;
  COLORREF bk = CLR_NONE;
  std::map<int, int> overlays;
  HBITMAP infoImage = nullptr, infoMask = nullptr;
  CImageList* wrapper = nullptr;
  bool wrapperTemp = false;
  ~ImageListObj() {
    if (infoImage) DeleteObject(infoImage);
    if (infoMask) DeleteObject(infoMask);
  }
};

std::mutex g_lock;
std::unordered_set<ImageListObj*>& Lists() {
  static auto* s = new std::unordered_set<ImageListObj*>;
  return *s;
}

ImageListObj* Get(HIMAGELIST h) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto* o = reinterpret_cast<ImageListObj*>(h);
  return Lists().count(o) ? o : nullptr;
}

// The pixels of a bitmap as stored (top byte included).
std::vector<uint32_t> Pixels(Bitmap* b) {
  b->SyncIn();
  cairo_surface_flush(b->surface);
  std::vector<uint32_t> out(size_t(b->width) * b->height);
  for (int y = 0; y < b->height; y++)
    std::memcpy(&out[size_t(y) * b->width], b->Pixels() + size_t(y) * b->Stride32(), size_t(b->width) * 4);
  return out;
}

// Whether the top bytes carry real alpha (not all equal).
bool HasAlpha(const std::vector<uint32_t>& px) {
  if (px.empty()) return false;
  uint32_t first = px[0] >> 24;
  for (uint32_t v : px)
    if ((v >> 24) != first) return true;
  return false;
}

// Cuts a strip into cells; `transparent(x, y, pixel)` says which pixels vanish.
template <typename Pred>
int AddStrip(ImageListObj* il, Bitmap* b, Pred transparent) {
  std::vector<uint32_t> px = Pixels(b);
  bool alpha = (il->flags & 0xFE) == ILC_COLOR32 && HasAlpha(px);
  int cells = std::max(1, b->width / std::max(il->cx, 1));
  int first = int(il->images.size());
  for (int c = 0; c < cells; c++) {
    std::vector<uint32_t> img(size_t(il->cx) * il->cy, 0);
    for (int y = 0; y < il->cy && y < b->height; y++)
      for (int x = 0; x < il->cx && c * il->cx + x < b->width; x++) {
        int sx = c * il->cx + x;
        uint32_t v = px[size_t(y) * b->width + sx];
        uint32_t out;
        if (alpha) out = v;
        else if ((il->flags & ILC_MASK) && transparent(sx, y, v & 0xFFFFFF)) out = 0;
        else out = (v & 0xFFFFFF) | 0xFF000000u;
        img[size_t(y) * il->cx + x] = out;
      }
    il->images.push_back(std::move(img));
  }
  return first;
}

cairo_surface_t* Surface(const ImageListObj* il, const std::vector<uint32_t>& px) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, il->cx, il->cy);
  cairo_surface_flush(s);
  auto* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  int stride = cairo_image_surface_get_stride(s) / 4;
  for (int y = 0; y < il->cy; y++) std::memcpy(out + size_t(y) * stride, &px[size_t(y) * il->cx], size_t(il->cx) * 4);
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (cx <= 0 || cy <= 0) return nullptr;
  auto* il = new ImageListObj;
  il->cx = cx;
  il->cy = cy;
  il->flags = flags;
  il->images.reserve(size_t(std::max(initial, 0)));
  std::lock_guard<std::mutex> lock(g_lock);
  Lists().insert(il);
  return reinterpret_cast<HIMAGELIST>(il);
}

BOOL ImageList_Destroy(HIMAGELIST h) {
  ImageListObj* il = Get(h);
  if (!il) return FALSE;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    Lists().erase(il);
  }
  if (il->wrapper) {
    il->wrapper->m_hImageList = nullptr;
    if (il->wrapperTemp) delete il->wrapper;
  }
  delete il;
  return TRUE;
}

int ImageList_Add(HIMAGELIST h, HBITMAP image, HBITMAP mask) {
  ImageListObj* il = Get(h);
  Bitmap* b = As<Bitmap>(image, OBJ_BITMAP);
  if (!il || !b) return -1;
  Bitmap* m = mask ? As<Bitmap>(mask, OBJ_BITMAP) : nullptr;
  std::vector<uint32_t> mp = m ? Pixels(m) : std::vector<uint32_t>();
  return AddStrip(il, b, [&](int x, int y, uint32_t) {
    return m && x < m->width && y < m->height && (mp[size_t(y) * m->width + x] & 0xFFFFFF) != 0;
  });
}

int ImageList_AddMasked(HIMAGELIST h, HBITMAP image, COLORREF mask) {
  ImageListObj* il = Get(h);
  Bitmap* b = As<Bitmap>(image, OBJ_BITMAP);
  if (!il || !b) return -1;
  uint32_t key = ToPixel(mask);
  return AddStrip(il, b, [&](int, int, uint32_t v) { return mask != CLR_NONE && v == key; });
}

int ImageList_ReplaceIcon(HIMAGELIST h, int i, HICON icon) {
  ImageListObj* il = Get(h);
  int w, hh;
  std::vector<uint32_t> px;
  if (!il || !ko::IconPixels(icon, w, hh, px)) return -1;
  std::vector<uint32_t> img(size_t(il->cx) * il->cy);
  for (int y = 0; y < il->cy; y++)
    for (int x = 0; x < il->cx; x++) img[size_t(y) * il->cx + x] = px[size_t(y * hh / il->cy) * w + x * w / il->cx];
  if (i < 0) {
    il->images.push_back(std::move(img));
    return int(il->images.size()) - 1;
  }
  if (i >= int(il->images.size())) return -1;
  il->images[size_t(i)] = std::move(img);
  return i;
}

BOOL ImageList_Replace(HIMAGELIST h, int i, HBITMAP image, HBITMAP mask) {
  ImageListObj* il = Get(h);
  if (!il || i < 0 || i >= int(il->images.size())) return FALSE;
  size_t before = il->images.size();
  if (ImageList_Add(h, image, mask) < 0) return FALSE;
  il->images[size_t(i)] = std::move(il->images[before]);
  il->images.resize(before);
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST h, int i) {
  ImageListObj* il = Get(h);
  if (!il) return FALSE;
  if (i < 0) {
    il->images.clear();
    return TRUE;
  }
  if (i >= int(il->images.size())) return FALSE;
  il->images.erase(il->images.begin() + i);
  return TRUE;
}

BOOL ImageList_DrawEx(HIMAGELIST h, int i, HDC hdc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg,
                      UINT style) {
  ImageListObj* il = Get(h);
  Dc* dc = GetDc(hdc);
  if (!il || !dc || i < 0 || i >= int(il->images.size())) return FALSE;
  int w = dx > 0 ? std::min(dx, il->cx) : il->cx, hh = dy > 0 ? std::min(dy, il->cy) : il->cy;
  RECT r{x, y, x + w, y + hh};
  LogOp(dc, "ImageList_Draw", &r, nullptr, nullptr, DWORD(i));
  std::vector<uint32_t> px = il->images[size_t(i)];
  if (bk == CLR_DEFAULT) bk = il->bk;
  if (style & ILD_MASK) {
    for (uint32_t& v : px) v = (v >> 24) ? 0xFF000000u : 0xFFFFFFFFu;
  } else if (style & (ILD_BLEND25 | ILD_BLEND50)) {
    COLORREF c = fg == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : fg;
    if (c != CLR_NONE) {
      int part = (style & ILD_BLEND50) ? 128 : 64;
      uint32_t hp = ToPixel(c);
      for (uint32_t& v : px) {
        unsigned a = v >> 24;
        if (!a) continue;
        uint32_t out = a << 24;
        for (int sh = 0; sh < 24; sh += 8) {
          unsigned s = (v >> sh) & 255, hc = (((hp >> sh) & 255) * a) / 255;
          out |= ((s * (256 - part) + hc * part) >> 8) << sh;
        }
        v = out;
      }
    }
  }
  bool transparent = (style & ILD_TRANSPARENT) || bk == CLR_NONE || !(il->flags & ILC_MASK);
  if (!transparent && !(style & ILD_MASK)) {
    HBRUSH b = CreateSolidBrush(bk);
    FillRect(hdc, &r, b);
    DeleteObject(b);
  }
  cairo_surface_t* s = Surface(il, px);
  SuppressLog(true);
  CompositeImage(dc, s, 0, 0, w, hh, x, y, w, hh, 255);
  SuppressLog(false);
  cairo_surface_destroy(s);
  int overlay = int((style & ILD_OVERLAYMASK) >> 8);
  if (overlay && il->overlays.count(overlay)) {
    int oi = il->overlays[overlay];
    if (oi >= 0 && oi < int(il->images.size())) {
      cairo_surface_t* o = Surface(il, il->images[size_t(oi)]);
      CompositeImage(dc, o, 0, 0, w, hh, x, y, w, hh, 255);
      cairo_surface_destroy(o);
    }
  }
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST h, int i, HDC hdc, int x, int y, UINT style) {
  return ImageList_DrawEx(h, i, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

int ImageList_GetImageCount(HIMAGELIST h) {
  ImageListObj* il = Get(h);
  return il ? int(il->images.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST h, UINT count) {
  ImageListObj* il = Get(h);
  if (!il) return FALSE;
  il->images.resize(count, std::vector<uint32_t>(size_t(il->cx) * il->cy, 0));
  return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST h, int* cx, int* cy) {
  ImageListObj* il = Get(h);
  if (!il) return FALSE;
  if (cx) *cx = il->cx;
  if (cy) *cy = il->cy;
  return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST h, int cx, int cy) {
  ImageListObj* il = Get(h);
  if (!il || cx <= 0 || cy <= 0) return FALSE;
  il->cx = cx;
  il->cy = cy;
  il->images.clear();  // as Windows: changing the size removes the images
  return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST h, int i, UINT flags) {
  ImageListObj* il = Get(h);
  if (!il || i < 0 || i >= int(il->images.size())) return nullptr;
  const std::vector<uint32_t>& px = il->images[size_t(i)];
  BITMAPINFO bmi{};
  bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), il->cx, -il->cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP color = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::memcpy(bits, px.data(), px.size() * 4);
  HBITMAP mask = CreateBitmap(il->cx, il->cy, 1, 1, nullptr);
  ICONINFO ii{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(color);
  DeleteObject(mask);
  return icon;
}

COLORREF ImageList_SetBkColor(HIMAGELIST h, COLORREF c) {
  ImageListObj* il = Get(h);
  if (!il) return CLR_NONE;
  std::swap(il->bk, c);
  return c;
}

COLORREF ImageList_GetBkColor(HIMAGELIST h) {
  ImageListObj* il = Get(h);
  return il ? il->bk : CLR_NONE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST h, int i, IMAGEINFO* info) {
  ImageListObj* il = Get(h);
  if (!il || !info || i < 0 || i >= int(il->images.size())) return FALSE;
  // The list's images side by side, and the mask (white = transparent).
  int n = int(il->images.size());
  if (il->infoImage) DeleteObject(il->infoImage);
  if (il->infoMask) DeleteObject(il->infoMask);
  Bitmap* img = NewBitmap(il->cx * n, il->cy, 32);
  Bitmap* mask = NewBitmap(il->cx * n, il->cy, 1);
  for (int k = 0; k < n; k++)
    for (int y = 0; y < il->cy; y++)
      for (int x = 0; x < il->cx; x++) {
        uint32_t v = il->images[size_t(k)][size_t(y) * il->cx + x];
        img->Pixels()[size_t(y) * img->Stride32() + k * il->cx + x] = v;
        mask->Pixels()[size_t(y) * mask->Stride32() + k * il->cx + x] = (v >> 24) ? 0 : 0xFFFFFF;
      }
  cairo_surface_mark_dirty(img->surface);
  cairo_surface_mark_dirty(mask->surface);
  il->infoImage = static_cast<HBITMAP>(Register(img));
  il->infoMask = static_cast<HBITMAP>(Register(mask));
  info->hbmImage = il->infoImage;
  info->hbmMask = (il->flags & ILC_MASK) ? il->infoMask : nullptr;
  info->Unused1 = info->Unused2 = 0;
  info->rcImage = RECT{i * il->cx, 0, (i + 1) * il->cx, il->cy};
  return TRUE;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST h, int image, int overlay) {
  ImageListObj* il = Get(h);
  if (!il || overlay < 1 || overlay > 15) return FALSE;
  il->overlays[overlay] = image;
  return TRUE;
}

HIMAGELIST ImageList_LoadImage(HINSTANCE inst, LPCTSTR name, int cx, int grow, COLORREF mask, UINT type, UINT flags) {
  if (type != IMAGE_BITMAP) return nullptr;
  HBITMAP b = static_cast<HBITMAP>(LoadImage(inst ? inst : AfxGetResourceHandle(), name, IMAGE_BITMAP, 0, 0, flags));
  if (!b) return nullptr;
  BITMAP bm{};
  GetObject(b, sizeof(bm), &bm);
  if (cx <= 0) cx = bm.bmHeight;
  HIMAGELIST il = ImageList_Create(cx, bm.bmHeight, (mask != CLR_NONE ? ILC_MASK : 0) | ILC_COLOR32, 0, grow);
  if (mask != CLR_NONE) ImageList_AddMasked(il, b, mask);
  else ImageList_Add(il, b, nullptr);
  DeleteObject(b);
  return il;
}

// ---------------------------------------------------------------- CImageList

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST h) {
  ImageListObj* il = Get(h);
  if (!il) return nullptr;
  if (!il->wrapper) {
    il->wrapper = new CImageList;
    il->wrapper->m_hImageList = h;
    il->wrapperTemp = true;
  }
  return il->wrapper;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  return Create(MAKEINTRESOURCE(bitmapId), cx, grow, mask);
}

BOOL CImageList::Create(LPCTSTR bitmapName, int cx, int grow, COLORREF mask) {
  return Attach(ImageList_LoadImage(AfxGetResourceHandle(), bitmapName, cx, grow, mask, IMAGE_BITMAP, 0));
}

BOOL CImageList::Attach(HIMAGELIST h) {
  ImageListObj* il = Get(h);
  if (!il) return FALSE;
  if (il->wrapper && il->wrapperTemp && il->wrapper != this) {
    il->wrapper->m_hImageList = nullptr;
    delete il->wrapper;
  }
  il->wrapper = this;
  il->wrapperTemp = false;
  m_hImageList = h;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  m_hImageList = nullptr;
  if (ImageListObj* il = Get(h))
    if (il->wrapper == this) il->wrapper = nullptr;
  return h;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  return ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* image, CBitmap* mask) {
  return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr,
                       mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF mask) {
  return ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr, mask);
}

BOOL CImageList::Replace(int i, CBitmap* image, CBitmap* mask) {
  return ImageList_Replace(m_hImageList, i, image ? static_cast<HBITMAP>(*image) : nullptr,
                           mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

BOOL CImageList::Draw(CDC* dc, int i, POINT pt, UINT style) {
  return dc && ImageList_Draw(m_hImageList, i, dc->m_hDC, pt.x, pt.y, style);
}

BOOL CImageList::DrawEx(CDC* dc, int i, POINT pt, SIZE sz, COLORREF bk, COLORREF fg, UINT style) {
  return dc && ImageList_DrawEx(m_hImageList, i, dc->m_hDC, pt.x, pt.y, sz.cx, sz.cy, bk, fg, style);
}
