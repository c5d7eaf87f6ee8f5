// Image decoding (own BMP and ICO/CUR readers, gdk-pixbuf for the rest),
// icons and cursors, resource bitmaps and icons, and PNG/BMP/JPEG export.
#include "ui/image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <unordered_set>

#include "base/module.h"
#include "base/paths.h"
#include "ui/gdi.h"
#include "ui/gdi_internal.h"

using namespace ko::gdi;

namespace ko::gdi {

Icon::~Icon() {
  if (image) cairo_surface_destroy(image);
}

namespace {
std::mutex g_iconLock;
std::unordered_set<Icon*>& Icons() {
  static auto* s = new std::unordered_set<Icon*>;
  return *s;
}
}  // namespace

Icon* LookupIcon(HICON h) {
  std::lock_guard<std::mutex> lock(g_iconLock);
  auto* i = reinterpret_cast<Icon*>(h);
  return Icons().count(i) ? i : nullptr;
}

HICON RegisterIcon(Icon* icon) {
  std::lock_guard<std::mutex> lock(g_iconLock);
  Icons().insert(icon);
  return reinterpret_cast<HICON>(icon);
}

static void UnregisterIcon(Icon* icon) {
  std::lock_guard<std::mutex> lock(g_iconLock);
  Icons().erase(icon);
}

}  // namespace ko::gdi

namespace {

uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// A surface (RGB24 for bitmaps) from premultiplied ARGB pixels.
Bitmap* BitmapFromArgb(int w, int h, const uint32_t* px) {
  Bitmap* b = NewBitmap(w, h, 32);
  cairo_surface_flush(b->surface);
  uint32_t* out = b->Pixels();
  int s = b->Stride32();
  for (int y = 0; y < h; y++) std::memcpy(out + size_t(y) * s, px + size_t(y) * w, size_t(w) * 4);
  cairo_surface_mark_dirty(b->surface);
  return b;
}

// Premultiplied ARGB from a pixbuf.
std::vector<uint32_t> PixbufArgb(GdkPixbuf* pb, int& w, int& h) {
  w = gdk_pixbuf_get_width(pb);
  h = gdk_pixbuf_get_height(pb);
  int n = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
  bool alpha = gdk_pixbuf_get_has_alpha(pb);
  const guchar* src = gdk_pixbuf_read_pixels(pb);
  std::vector<uint32_t> out(size_t(w) * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const guchar* p = src + size_t(y) * stride + size_t(x) * n;
      unsigned a = alpha ? p[3] : 255;
      unsigned r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255, b = (p[2] * a + 127) / 255;
      out[size_t(y) * w + x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  return out;
}

GdkPixbuf* PixbufFromBytes(const unsigned char* data, size_t size) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GError* err = nullptr;
  GdkPixbuf* pb = nullptr;
  if (gdk_pixbuf_loader_write(loader, data, size, &err) && gdk_pixbuf_loader_close(loader, &err)) {
    pb = gdk_pixbuf_loader_get_pixbuf(loader);
    if (pb) g_object_ref(pb);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  if (err) g_error_free(err);
  g_object_unref(loader);
  return pb;
}

// BMP: file header optional (resources may hold the packed DIB only).
Bitmap* DecodeBmp(const unsigned char* data, size_t size) {
  size_t off = 0, bitsOff = 0;
  if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
    bitsOff = U32(data + 10);
    off = 14;
  }
  if (size < off + 12) return nullptr;
  uint32_t hsize = U32(data + off);
  BITMAPINFOHEADER h{};
  if (hsize == 12) {  // OS/2 core header
    h.biWidth = U16(data + off + 4);
    h.biHeight = int16_t(U16(data + off + 6));
    h.biBitCount = U16(data + off + 10);
    h.biCompression = BI_RGB;
  } else if (hsize >= 40 && size >= off + 40) {
    std::memcpy(&h, data + off, sizeof(h));
  } else {
    return nullptr;
  }
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return nullptr;  // RLE etc.: pixbuf
  int npal = h.biBitCount <= 8 ? (h.biClrUsed ? int(h.biClrUsed) : 1 << h.biBitCount) : 0;
  size_t palOff = off + hsize;
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * size_t(std::max(npal, 3)));
  h.biSize = sizeof(BITMAPINFOHEADER);
  std::memcpy(info.data(), &h, sizeof(h));
  auto* colors = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
  if (h.biCompression == BI_BITFIELDS) {
    size_t mOff = hsize >= 52 ? off + 40 : palOff;
    if (mOff + 12 > size) return nullptr;
    std::memcpy(colors, data + mOff, 12);
    if (hsize < 52) palOff += 12;
  }
  for (int i = 0; i < npal; i++) {
    if (hsize == 12) {
      if (palOff + i * 3 + 3 > size) return nullptr;
      colors[i] = RGBQUAD{data[palOff + i * 3], data[palOff + i * 3 + 1], data[palOff + i * 3 + 2], 0};
    } else {
      if (palOff + i * 4 + 4 > size) return nullptr;
      std::memcpy(&colors[i], data + palOff + i * 4, 4);
    }
  }
  if (!bitsOff) bitsOff = palOff + size_t(npal) * (hsize == 12 ? 3 : 4);
  size_t stride = ((size_t(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  if (h.biWidth <= 0 || h.biHeight == 0 || bitsOff + stride * size_t(std::abs(h.biHeight)) > size) return nullptr;
  Bitmap* b = DecodeDib(reinterpret_cast<const BITMAPINFO*>(info.data()), data + bitsOff);
  if (b && h.biBitCount != 32) {
    // Opaque: the high byte is full alpha.
    cairo_surface_flush(b->surface);
    uint32_t* px = b->Pixels();
    for (int y = 0; y < b->height; y++)
      for (int x = 0; x < b->width; x++) px[size_t(y) * b->Stride32() + x] |= 0xFF000000u;
    cairo_surface_mark_dirty(b->surface);
  }
  return b;
}

struct IcoEntry {
  int w, h, bpp;
  uint16_t hotX, hotY;
  uint32_t size, offset;
};

std::vector<IcoEntry> IcoEntries(const unsigned char* d, size_t size, bool& cursor) {
  std::vector<IcoEntry> out;
  if (size < 6 || U16(d) != 0 || (U16(d + 2) != 1 && U16(d + 2) != 2)) return out;
  cursor = U16(d + 2) == 2;
  int n = U16(d + 4);
  for (int i = 0; i < n; i++) {
    const unsigned char* e = d + 6 + 16 * i;
    if (size_t(e - d) + 16 > size) break;
    IcoEntry x{e[0] ? e[0] : 256, e[1] ? e[1] : 256, cursor ? 32 : U16(e + 6), U16(e + 4), U16(e + 6), U32(e + 8),
               U32(e + 12)};
    if (!cursor && x.bpp == 0) x.bpp = 32;
    if (size_t(x.offset) + x.size <= size) out.push_back(x);
  }
  return out;
}

// One icon image: PNG, or a DIB of doubled height (colour, then the AND mask).
std::vector<uint32_t> DecodeIconImage(const unsigned char* p, size_t size, int& w, int& h) {
  std::vector<uint32_t> out;
  if (size >= 8 && std::memcmp(p, "\x89PNG", 4) == 0) {
    GdkPixbuf* pb = PixbufFromBytes(p, size);
    if (!pb) return out;
    out = PixbufArgb(pb, w, h);
    g_object_unref(pb);
    return out;
  }
  if (size < 40) return out;
  BITMAPINFOHEADER bh;
  std::memcpy(&bh, p, sizeof(bh));
  w = bh.biWidth;
  h = std::abs(bh.biHeight) / 2;
  int bpp = bh.biBitCount;
  if (w <= 0 || h <= 0) return out;
  int npal = bpp <= 8 ? (bh.biClrUsed ? int(bh.biClrUsed) : 1 << bpp) : 0;
  size_t palOff = bh.biSize, bitsOff = palOff + size_t(npal) * 4;
  size_t stride = ((size_t(w) * bpp + 31) / 32) * 4, mstride = ((size_t(w) + 31) / 32) * 4;
  if (bitsOff + stride * h + mstride * h > size + mstride * h && bitsOff + stride * h > size) return out;
  out.assign(size_t(w) * h, 0);
  bool anyAlpha = false;
  const unsigned char* mask = p + bitsOff + stride * h;
  bool haveMask = bitsOff + stride * h + mstride * h <= size;
  for (int y = 0; y < h; y++) {
    const unsigned char* row = p + bitsOff + stride * size_t(h - 1 - y);
    for (int x = 0; x < w; x++) {
      uint32_t c = 0, a = 255;
      switch (bpp) {
        case 32: c = U32(row + x * 4) & 0xFFFFFF; a = row[x * 4 + 3]; if (a) anyAlpha = true; break;
        case 24: c = row[x * 3] | (row[x * 3 + 1] << 8) | (uint32_t(row[x * 3 + 2]) << 16); break;
        default: {
          int idx = bpp == 8 ? row[x] : bpp == 4 ? (row[x / 2] >> ((x & 1) ? 0 : 4)) & 15 : (row[x / 8] >> (7 - (x & 7))) & 1;
          if (idx < npal) {
            const unsigned char* q = p + palOff + idx * 4;
            c = q[0] | (q[1] << 8) | (uint32_t(q[2]) << 16);
          }
        }
      }
      out[size_t(y) * w + x] = (a << 24) | c;
    }
  }
  for (int y = 0; y < h; y++) {
    const unsigned char* mrow = mask + mstride * size_t(h - 1 - y);
    for (int x = 0; x < w; x++) {
      uint32_t& v = out[size_t(y) * w + x];
      unsigned a = v >> 24;
      if (bpp != 32 || !anyAlpha) a = (haveMask && ((mrow[x / 8] >> (7 - (x & 7))) & 1)) ? 0 : 255;
      unsigned r = ((v >> 16) & 255) * a / 255, g = ((v >> 8) & 255) * a / 255, b = (v & 255) * a / 255;
      v = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return out;
}

Icon* NewIcon(int w, int h, const uint32_t* argb) {
  auto* icon = new Icon;
  icon->width = w;
  icon->height = h;
  icon->image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1));
  cairo_surface_flush(icon->image);
  auto* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(icon->image));
  int s = cairo_image_surface_get_stride(icon->image) / 4;
  for (int y = 0; y < h; y++) std::memcpy(out + size_t(y) * s, argb + size_t(y) * w, size_t(w) * 4);
  cairo_surface_mark_dirty(icon->image);
  return icon;
}

std::vector<uint32_t> Scale(const std::vector<uint32_t>& px, int w, int h, int nw, int nh) {
  if (nw == w && nh == h) return px;
  std::vector<uint32_t> out(size_t(nw) * nh);
  for (int y = 0; y < nh; y++)
    for (int x = 0; x < nw; x++) out[size_t(y) * nw + x] = px[size_t(y * h / nh) * w + x * w / nw];
  return out;
}

std::string WindowsPath(const char* p) { return ko::HostPath(p ? p : ""); }

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

// The premultiplied ARGB pixels of any bitmap (alpha byte as stored; 0 treated as opaque when asked).
std::vector<uint32_t> BitmapArgb(Bitmap* b, bool keepAlpha) {
  b->SyncIn();
  cairo_surface_flush(b->surface);
  std::vector<uint32_t> out(size_t(b->width) * b->height);
  const uint32_t* px = b->Pixels();
  for (int y = 0; y < b->height; y++)
    for (int x = 0; x < b->width; x++) {
      uint32_t v = px[size_t(y) * b->Stride32() + x];
      out[size_t(y) * b->width + x] = keepAlpha ? v : (v | 0xFF000000u);
    }
  return out;
}

}  // namespace

namespace ko {

HBITMAP DecodeImage(const unsigned char* data, size_t size, bool withAlpha) {
  if (!data || size < 4) return nullptr;
  Bitmap* b = nullptr;
  bool cursor = false;
  if (!IcoEntries(data, size, cursor).empty()) {
    HICON ic = DecodeIcon(data, size, 0, 0, cursor);
    int w, h;
    std::vector<uint32_t> px;
    if (ic && IconPixels(ic, w, h, px)) b = BitmapFromArgb(w, h, px.data());
    DestroyIcon(ic);
  } else if (data[0] == 'B' && data[1] == 'M') {
    b = DecodeBmp(data, size);
  }
  if (!b) {
    GdkPixbuf* pb = PixbufFromBytes(data, size);
    if (!pb && data[0] != 'B') {
      // A packed DIB without its file header.
      b = DecodeBmp(data, size);
    } else if (pb) {
      int w, h;
      std::vector<uint32_t> px = PixbufArgb(pb, w, h);
      g_object_unref(pb);
      b = BitmapFromArgb(w, h, px.data());
    }
  }
  if (!b) return nullptr;
  (void)withAlpha;
  return static_cast<HBITMAP>(Register(b));
}

HBITMAP LoadImageFile(const std::string& path, bool withAlpha) {
  std::vector<unsigned char> bytes;
  if (!ReadFile(WindowsPath(path.c_str()), bytes)) return nullptr;
  return DecodeImage(bytes.data(), bytes.size(), withAlpha);
}

// Number of images in a GIF, by walking its blocks.
static int GifFrameCount(const unsigned char* d, size_t n) {
  if (n < 13 || std::memcmp(d, "GIF8", 4) != 0) return 0;
  size_t i = 13;
  if (d[10] & 0x80) i += 3u * (1u << ((d[10] & 7) + 1));
  int frames = 0;
  auto skipSubBlocks = [&]() {
    while (i < n && d[i] != 0) i += 1 + d[i];
    i++;
  };
  while (i < n) {
    unsigned char b = d[i];
    if (b == 0x3B) break;
    if (b == 0x21) {
      i += 2;
      skipSubBlocks();
    } else if (b == 0x2C) {
      if (i + 10 > n) break;
      unsigned char flags = d[i + 9];
      i += 10;
      if (flags & 0x80) i += 3u * (1u << ((flags & 7) + 1));
      i++;  // LZW minimum code size
      skipSubBlocks();
      frames++;
    } else {
      break;
    }
  }
  return frames;
}

bool DecodeAnimation(const unsigned char* data, size_t size, ImageFrames& out) {
  out = ImageFrames();
  int count = GifFrameCount(data, size);
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GError* err = nullptr;
  GdkPixbufAnimation* anim = nullptr;
  if (gdk_pixbuf_loader_write(loader, data, size, &err) && gdk_pixbuf_loader_close(loader, &err)) {
    anim = gdk_pixbuf_loader_get_animation(loader);
    if (anim) g_object_ref(anim);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  if (err) g_error_free(err);
  g_object_unref(loader);
  if (!anim) return false;
  if (count <= 0) count = 1;
  out.width = gdk_pixbuf_animation_get_width(anim);
  out.height = gdk_pixbuf_animation_get_height(anim);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GTimeVal t{0, 0};
  GdkPixbufAnimationIter* it = gdk_pixbuf_animation_get_iter(anim, &t);
  for (int i = 0; i < count; i++) {
    GdkPixbuf* pb = gdk_pixbuf_animation_iter_get_pixbuf(it);
    if (!pb) break;
    int w, h;
    std::vector<uint32_t> px = PixbufArgb(pb, w, h);
    out.frames.push_back(static_cast<HBITMAP>(Register(BitmapFromArgb(w, h, px.data()))));
    int delay = gdk_pixbuf_animation_iter_get_delay_time(it);
    out.delays.push_back(delay < 0 ? 0 : delay);
    if (delay < 0) break;
    g_time_val_add(&t, glong(std::max(delay, 1)) * 1000);
    gdk_pixbuf_animation_iter_advance(it, &t);
  }
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_object_unref(it);
  g_object_unref(anim);
  return !out.frames.empty();
}

static GdkPixbuf* PixbufOf(HBITMAP bmp, bool withAlpha) {
  Bitmap* b = As<Bitmap>(bmp, OBJ_BITMAP);
  if (!b) return nullptr;
  std::vector<uint32_t> px = BitmapArgb(b, withAlpha);
  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, withAlpha, 8, b->width, b->height);
  if (!pb) return nullptr;
  int stride = gdk_pixbuf_get_rowstride(pb), n = gdk_pixbuf_get_n_channels(pb);
  guchar* out = gdk_pixbuf_get_pixels(pb);
  for (int y = 0; y < b->height; y++)
    for (int x = 0; x < b->width; x++) {
      uint32_t v = px[size_t(y) * b->width + x];
      unsigned a = v >> 24;
      guchar* q = out + size_t(y) * stride + size_t(x) * n;
      unsigned r = (v >> 16) & 255, g = (v >> 8) & 255, bl = v & 255;
      if (withAlpha && a && a < 255) {
        r = std::min(255u, r * 255 / a);
        g = std::min(255u, g * 255 / a);
        bl = std::min(255u, bl * 255 / a);
      }
      q[0] = guchar(r);
      q[1] = guchar(g);
      q[2] = guchar(bl);
      if (withAlpha) q[3] = guchar(a);
    }
  return pb;
}

bool SaveBitmapPng(HBITMAP bmp, const std::string& path, bool withAlpha) {
  GdkPixbuf* pb = PixbufOf(bmp, withAlpha);
  if (!pb) return false;
  GError* err = nullptr;
  bool ok = gdk_pixbuf_save(pb, WindowsPath(path.c_str()).c_str(), "png", &err, nullptr);
  if (err) g_error_free(err);
  g_object_unref(pb);
  return ok;
}

bool SaveBitmapJpeg(HBITMAP bmp, const std::string& path, int quality) {
  GdkPixbuf* pb = PixbufOf(bmp, false);
  if (!pb) return false;
  GError* err = nullptr;
  std::string q = std::to_string(std::clamp(quality, 1, 100));
  bool ok = gdk_pixbuf_save(pb, WindowsPath(path.c_str()).c_str(), "jpeg", &err, "quality", q.c_str(), nullptr);
  if (err) g_error_free(err);
  g_object_unref(pb);
  return ok;
}

bool SaveBitmapBmp(HBITMAP bmp, const std::string& path, bool withAlpha) {
  Bitmap* b = As<Bitmap>(bmp, OBJ_BITMAP);
  if (!b) return false;
  std::vector<uint32_t> px = BitmapArgb(b, true);
  int bpp = withAlpha ? 32 : 24;
  uint32_t stride = ((uint32_t(b->width) * bpp + 31) / 32) * 4;
  uint32_t imageSize = stride * uint32_t(b->height);
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  fh.bfSize = fh.bfOffBits + imageSize;
  BITMAPINFOHEADER ih{};
  ih.biSize = sizeof(ih);
  ih.biWidth = b->width;
  ih.biHeight = b->height;
  ih.biPlanes = 1;
  ih.biBitCount = WORD(bpp);
  ih.biCompression = BI_RGB;
  ih.biSizeImage = imageSize;
  ih.biXPelsPerMeter = ih.biYPelsPerMeter = 3780;
  std::ofstream f(WindowsPath(path.c_str()), std::ios::binary);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(&fh), sizeof(fh));
  f.write(reinterpret_cast<const char*>(&ih), sizeof(ih));
  std::vector<unsigned char> row(stride);
  for (int y = b->height - 1; y >= 0; y--) {
    std::fill(row.begin(), row.end(), 0);
    for (int x = 0; x < b->width; x++) {
      uint32_t v = px[size_t(y) * b->width + x];
      row[size_t(x) * (bpp / 8)] = v & 255;
      row[size_t(x) * (bpp / 8) + 1] = (v >> 8) & 255;
      row[size_t(x) * (bpp / 8) + 2] = (v >> 16) & 255;
      if (bpp == 32) row[size_t(x) * 4 + 3] = (v >> 24) & 255;
    }
    f.write(reinterpret_cast<const char*>(row.data()), stride);
  }
  return bool(f);
}

HICON DecodeIcon(const unsigned char* data, size_t size, int cx, int cy, bool cursor) {
  if (!data) return nullptr;
  bool isCur = false;
  std::vector<IcoEntry> entries = IcoEntries(data, size, isCur);
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  POINT hot{0, 0};
  if (!entries.empty()) {
    // Best size: exact match, else the smallest larger one, else the largest; then the deepest colour.
    const IcoEntry* best = &entries[0];
    if (cx > 0 || cy > 0) {
      int tw = cx > 0 ? cx : cy, th = cy > 0 ? cy : cx;
      auto score = [&](const IcoEntry& e) {
        long d = long(e.w - tw) * (e.w - tw) + long(e.h - th) * (e.h - th);
        bool larger = e.w >= tw && e.h >= th;
        return std::make_tuple(d == 0 ? 0 : larger ? 1 : 2, d, -e.bpp);
      };
      for (const IcoEntry& e : entries)
        if (score(e) < score(*best)) best = &e;
    } else {
      for (const IcoEntry& e : entries)
        if (e.w == best->w && e.h == best->h && e.bpp > best->bpp) best = &e;
    }
    px = DecodeIconImage(data + best->offset, best->size, w, h);
    if (isCur) hot = POINT{best->hotX, best->hotY};
  } else {
    GdkPixbuf* pb = PixbufFromBytes(data, size);
    if (!pb) return nullptr;
    px = PixbufArgb(pb, w, h);
    g_object_unref(pb);
  }
  if (px.empty()) return nullptr;
  if ((cx > 0 && cx != w) || (cy > 0 && cy != h)) {
    int nw = cx > 0 ? cx : w, nh = cy > 0 ? cy : h;
    hot = POINT{hot.x * nw / std::max(w, 1), hot.y * nh / std::max(h, 1)};
    px = Scale(px, w, h, nw, nh);
    w = nw;
    h = nh;
  }
  Icon* icon = NewIcon(w, h, px.data());
  icon->isIcon = !(cursor || isCur);
  icon->hotX = hot.x;
  icon->hotY = hot.y;
  return RegisterIcon(icon);
}

int StandardIconId(HICON h) {
  Icon* i = LookupIcon(h);
  return i ? i->standardId : 0;
}

bool IconPixels(HICON h, int& width, int& height, std::vector<uint32_t>& argb, POINT* hotspot) {
  Icon* i = LookupIcon(h);
  if (!i) return false;
  width = i->width;
  height = i->height;
  argb.resize(size_t(width) * height);
  cairo_surface_flush(i->image);
  const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(i->image));
  int s = cairo_image_surface_get_stride(i->image) / 4;
  for (int y = 0; y < height; y++) std::memcpy(&argb[size_t(y) * width], px + size_t(y) * s, size_t(width) * 4);
  if (hotspot) *hotspot = POINT{i->hotX, i->hotY};
  return true;
}

}  // namespace ko

// ---------------------------------------------------------------- Win32

HICON CreateIconIndirect(PICONINFO info) {
  if (!info || !info->hbmMask) return nullptr;
  Bitmap* mask = As<Bitmap>(info->hbmMask, OBJ_BITMAP);
  Bitmap* color = info->hbmColor ? As<Bitmap>(info->hbmColor, OBJ_BITMAP) : nullptr;
  if (!mask) return nullptr;
  int w = color ? color->width : mask->width;
  int h = color ? color->height : mask->height / 2;
  std::vector<uint32_t> m = BitmapArgb(mask, false);
  std::vector<uint32_t> px(size_t(w) * h);
  bool alpha = false;
  std::vector<uint32_t> c;
  if (color) {
    c = BitmapArgb(color, true);
    if (color->dib && color->bpp == 32)
      for (uint32_t v : c)
        if (v >> 24) alpha = true;
  }
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      bool transparent = (m[size_t(y) * mask->width + x] & 0xFFFFFF) != 0;
      uint32_t v;
      if (color) v = c[size_t(y) * w + x];
      else v = (m[size_t(y + h) * mask->width + x] & 0xFFFFFF) ? 0xFFFFFF : 0;
      unsigned a = alpha ? (v >> 24) : (transparent ? 0 : 255);
      unsigned r = ((v >> 16) & 255) * a / 255, g = ((v >> 8) & 255) * a / 255, b = (v & 255) * a / 255;
      if (alpha) { r = (v >> 16) & 255; g = (v >> 8) & 255; b = v & 255; }
      px[size_t(y) * w + x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  Icon* icon = NewIcon(w, h, px.data());
  icon->isIcon = info->fIcon;
  icon->hotX = int(info->xHotspot);
  icon->hotY = int(info->yHotspot);
  return RegisterIcon(icon);
}

BOOL GetIconInfo(HICON h, PICONINFO info) {
  Icon* i = LookupIcon(h);
  if (!i || !info) return FALSE;
  int w, hh;
  std::vector<uint32_t> px;
  ko::IconPixels(h, w, hh, px);
  Bitmap* color = BitmapFromArgb(w, hh, px.data());
  color->dib = false;
  Bitmap* mask = NewBitmap(w, hh, 1);
  cairo_surface_flush(mask->surface);
  for (int y = 0; y < hh; y++)
    for (int x = 0; x < w; x++)
      mask->Pixels()[size_t(y) * mask->Stride32() + x] = (px[size_t(y) * w + x] >> 24) ? 0 : 0xFFFFFF;
  cairo_surface_mark_dirty(mask->surface);
  info->fIcon = i->isIcon;
  info->xHotspot = DWORD(i->hotX);
  info->yHotspot = DWORD(i->hotY);
  info->hbmColor = static_cast<HBITMAP>(Register(color));
  info->hbmMask = static_cast<HBITMAP>(Register(mask));
  return TRUE;
}

BOOL DestroyIcon(HICON h) {
  Icon* i = LookupIcon(h);
  if (!i) return FALSE;
  if (i->shared) return TRUE;
  UnregisterIcon(i);
  delete i;
  return TRUE;
}

BOOL DestroyCursor(HCURSOR c) { return DestroyIcon(c); }

HICON CopyIcon(HICON h) {
  int w, hh;
  std::vector<uint32_t> px;
  POINT hot;
  if (!ko::IconPixels(h, w, hh, px, &hot)) return nullptr;
  Icon* src = LookupIcon(h);
  Icon* icon = NewIcon(w, hh, px.data());
  icon->isIcon = src->isIcon;
  icon->hotX = hot.x;
  icon->hotY = hot.y;
  icon->standardId = src->standardId;
  return RegisterIcon(icon);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON h, int cx, int cy, UINT step, HBRUSH flicker, UINT flags) {
  Dc* dc = GetDc(hdc);
  Icon* i = LookupIcon(h);
  if (!dc || !i) return FALSE;
  if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? 32 : i->width;
  if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? 32 : i->height;
  RECT r{x, y, x + cx, y + cy};
  LogOp(dc, "DrawIcon", &r, nullptr, nullptr, flags);
  if (flicker) {
    // Drawn off-screen on the brush first, as Windows does.
    FillRect(hdc, &r, flicker);
  }
  if ((flags & DI_NORMAL) == DI_MASK) {
    // The mask alone: black where the icon is opaque.
    int w, hh;
    std::vector<uint32_t> px;
    ko::IconPixels(h, w, hh, px);
    for (auto& v : px) v = (v >> 24) ? 0xFF000000u : 0u;
    Icon* m = NewIcon(w, hh, px.data());
    CompositeImage(dc, m->image, 0, 0, w, hh, x, y, cx, cy, 255);
    delete m;
    return TRUE;
  }
  CompositeImage(dc, i->image, 0, 0, i->width, i->height, x, y, cx, cy, 255);
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

namespace {

// The module given first, as Windows loads from it; then the resource chain,
// which callers that pass the program's own handle rely on.
bool ResourceBytes(HINSTANCE inst, LPCTSTR name, UINT type, const unsigned char** data, size_t* size) {
  if (inst) {
    if (HRSRC res = FindResource(inst, name, MAKEINTRESOURCE(type))) {
      *data = static_cast<const unsigned char*>(LockResource(LoadResource(inst, res)));
      *size = SizeofResource(inst, res);
      if (*data) return true;
    }
  }
  return ko::FindResourceBytes(name, MAKEINTRESOURCE(type), data, size);
}

// Bitmap loading options.
HBITMAP FinishBitmap(HBITMAP bmp, UINT flags) {
  Bitmap* b = As<Bitmap>(bmp, OBJ_BITMAP);
  if (!b) return bmp;
  cairo_surface_flush(b->surface);
  uint32_t* px = b->Pixels();
  int s = b->Stride32();
  if (flags & LR_LOADTRANSPARENT) {
    uint32_t key = px[0] & 0xFFFFFF, win = ToPixel(GetSysColor(COLOR_WINDOW));
    for (int y = 0; y < b->height; y++)
      for (int x = 0; x < b->width; x++)
        if ((px[size_t(y) * s + x] & 0xFFFFFF) == key) px[size_t(y) * s + x] = win | 0xFF000000u;
  }
  if (flags & LR_LOADMAP3DCOLORS) {
    const std::pair<uint32_t, int> maps[] = {{0x808080, COLOR_3DSHADOW}, {0xC0C0C0, COLOR_3DFACE}, {0xDFDFDF, COLOR_3DLIGHT}};
    for (int y = 0; y < b->height; y++)
      for (int x = 0; x < b->width; x++)
        for (auto& m : maps)
          if ((px[size_t(y) * s + x] & 0xFFFFFF) == m.first) px[size_t(y) * s + x] = ToPixel(GetSysColor(m.second)) | 0xFF000000u;
  }
  if (flags & LR_CREATEDIBSECTION) {
    b->dib = true;
    b->bpp = 32;
    b->bih = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), b->width, -b->height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    b->dibShared = true;
    b->bits = px;
  }
  cairo_surface_mark_dirty(b->surface);
  return bmp;
}

std::mutex g_stdLock;
std::map<std::pair<int, int>, HICON>& Standard() {
  static auto* m = new std::map<std::pair<int, int>, HICON>;
  return *m;
}

// The system icons and cursors: one shared object per id, drawn as a simple arrow or frame.
HICON StandardIcon(int id, bool cursor) {
  std::lock_guard<std::mutex> lock(g_stdLock);
  auto key = std::make_pair(id, cursor ? 1 : 0);
  auto it = Standard().find(key);
  if (it != Standard().end()) return it->second;
  int n = cursor ? 32 : 32;
  std::vector<uint32_t> px(size_t(n) * n, 0);
  if (cursor) {
    for (int y = 0; y < 16; y++)
      for (int x = 0; x <= y / 2 + 1 && x < 12; x++) px[size_t(y) * n + x] = (x == 0 || x == y / 2 + 1 || y == 15) ? 0xFF000000u : 0xFFFFFFFFu;
  } else {
    for (int y = 4; y < 28; y++)
      for (int x = 4; x < 28; x++) px[size_t(y) * n + x] = (x == 4 || y == 4 || x == 27 || y == 27) ? 0xFF000000u : 0xFFFFFFFFu;
  }
  Icon* icon = NewIcon(n, n, px.data());
  icon->standardId = id;
  icon->isIcon = !cursor;
  icon->shared = true;
  HICON h = RegisterIcon(icon);
  Standard()[key] = h;
  return h;
}

}  // namespace

HBITMAP LoadBitmap(HINSTANCE inst, LPCTSTR name) {
  const unsigned char* data;
  size_t size;
  if (!ResourceBytes(inst, name, RT_BITMAP, &data, &size)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return ko::DecodeImage(data, size);
}

HANDLE LoadImage(HINSTANCE inst, LPCTSTR name, UINT type, int cx, int cy, UINT flags) {
  if (!name) return nullptr;
  if ((flags & LR_DEFAULTSIZE) && type != IMAGE_BITMAP) {
    if (cx == 0) cx = 32;
    if (cy == 0) cy = 32;
  }
  std::vector<unsigned char> fileBytes;
  const unsigned char* data = nullptr;
  size_t size = 0;
  if (flags & LR_LOADFROMFILE) {
    if (!ReadFile(WindowsPath(name), fileBytes)) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return nullptr;
    }
    data = fileBytes.data();
    size = fileBytes.size();
  } else if (!inst && IS_INTRESOURCE(name) && type != IMAGE_BITMAP) {
    return StandardIcon(int(reinterpret_cast<uintptr_t>(name)), type == IMAGE_CURSOR);
  } else {
    bool found = false;
    if (type == IMAGE_BITMAP) found = ResourceBytes(inst, name, RT_BITMAP, &data, &size);
    else if (type == IMAGE_ICON)
      found = ResourceBytes(inst, name, RT_GROUP_ICON, &data, &size) || ResourceBytes(inst, name, RT_ICON, &data, &size);
    else if (type == IMAGE_CURSOR)
      found = ResourceBytes(inst, name, RT_GROUP_CURSOR, &data, &size) || ResourceBytes(inst, name, RT_CURSOR, &data, &size);
    if (!found) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
  }
  if (type == IMAGE_BITMAP) {
    HBITMAP b = ko::DecodeImage(data, size);
    if (b && (cx > 0 || cy > 0)) {
      Bitmap* bm = As<Bitmap>(b, OBJ_BITMAP);
      int nw = cx > 0 ? cx : bm->width, nh = cy > 0 ? cy : bm->height;
      if (nw != bm->width || nh != bm->height) {
        std::vector<uint32_t> px = Scale(BitmapArgb(bm, true), bm->width, bm->height, nw, nh);
        DeleteObject(b);
        b = static_cast<HBITMAP>(Register(BitmapFromArgb(nw, nh, px.data())));
      }
    }
    return b ? FinishBitmap(b, flags) : nullptr;
  }
  return ko::DecodeIcon(data, size, cx, cy, type == IMAGE_CURSOR);
}

HICON LoadIcon(HINSTANCE inst, LPCTSTR name) {
  if (!inst && IS_INTRESOURCE(name)) return StandardIcon(int(reinterpret_cast<uintptr_t>(name)), false);
  return static_cast<HICON>(LoadImage(inst, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HCURSOR LoadCursor(HINSTANCE inst, LPCTSTR name) {
  if (!inst && IS_INTRESOURCE(name)) return StandardIcon(int(reinterpret_cast<uintptr_t>(name)), true);
  return static_cast<HCURSOR>(LoadImage(inst, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HANDLE CopyImage(HANDLE h, UINT type, int cx, int cy, UINT flags) {
  if (type == IMAGE_BITMAP) {
    Bitmap* b = As<Bitmap>(h, OBJ_BITMAP);
    if (!b) return nullptr;
    std::vector<uint32_t> px = BitmapArgb(b, true);
    int nw = cx > 0 ? cx : b->width, nh = cy > 0 ? cy : b->height;
    px = Scale(px, b->width, b->height, nw, nh);
    HBITMAP out = static_cast<HBITMAP>(Register(BitmapFromArgb(nw, nh, px.data())));
    if (flags & LR_COPYDELETEORG) DeleteObject(h);
    return FinishBitmap(out, flags & LR_CREATEDIBSECTION);
  }
  HICON icon = static_cast<HICON>(h);
  int w, hh;
  std::vector<uint32_t> px;
  POINT hot;
  if (!ko::IconPixels(icon, w, hh, px, &hot)) return nullptr;
  int nw = cx > 0 ? cx : w, nh = cy > 0 ? cy : hh;
  px = Scale(px, w, hh, nw, nh);
  Icon* n = NewIcon(nw, nh, px.data());
  n->isIcon = type == IMAGE_ICON;
  n->hotX = hot.x * nw / std::max(w, 1);
  n->hotY = hot.y * nh / std::max(hh, 1);
  if (flags & LR_COPYDELETEORG) DestroyIcon(icon);
  return RegisterIcon(n);
}
