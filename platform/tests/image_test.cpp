// Images: BMP depths and orientations, PNG/BMP/JPEG round trips, resource
// bitmaps, icons and cursors, animated GIF frames, image lists, CImage and
// the GDI+ subset, checked on pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/module.h"
#include "testkit/test_env.h"
#include "ui/gdi.h"

#ifndef KO_TEST_DATA
#define KO_TEST_DATA "."
#endif

namespace {

std::string Temp(const std::string& name) { return (kotest::KoHome() / name).string(); }

// A memory DC with a bitmap selected, filled with one colour.
class Mem {
 public:
  Mem(int w, int h, COLORREF bg) {
    m_dc.CreateCompatibleDC(nullptr);
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    m_bmp.Attach(CreateCompatibleBitmap(screen, w, h));
    DeleteDC(screen);
    m_old = m_dc.SelectObject(&m_bmp);
    m_dc.FillSolidRect(0, 0, w, h, bg);
  }
  ~Mem() { m_dc.SelectObject(m_old); }
  CDC& dc() { return m_dc; }
  COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }

 private:
  CDC m_dc;
  CBitmap m_bmp;
  CBitmap* m_old = nullptr;
};

COLORREF PixelOf(HBITMAP b, int x, int y) {
  HDC m = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(m, b);
  COLORREF c = GetPixel(m, x, y);
  SelectObject(m, old);
  DeleteDC(m);
  return c;
}

SIZE SizeOf(HBITMAP b) {
  BITMAP bm{};
  GetObject(b, sizeof(bm), &bm);
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// Writes a 3x2 BMP: row 0 = red, green, blue; row 1 = white, black, grey.
void WriteBmp(const std::string& path, int bpp, bool topDown) {
  const uint8_t rgb[2][3][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {{255, 255, 255}, {0, 0, 0}, {128, 128, 128}}};
  int stride = ((3 * bpp + 31) / 32) * 4;
  int npal = bpp <= 8 ? (1 << bpp) : 0;
  std::vector<uint8_t> pal;
  auto index = [&](const uint8_t* c) {
    for (int i = 0; i < npal; i++)
      if (pal[i * 4 + 2] == c[0] && pal[i * 4 + 1] == c[1] && pal[i * 4] == c[2]) return i;
    return 0;
  };
  if (bpp == 1) pal = {0, 0, 0, 0, 255, 255, 255, 0};
  else if (npal) {
    pal.assign(size_t(npal) * 4, 0);
    int k = 0;
    for (auto& row : rgb)
      for (auto& c : row) {
        pal[k * 4] = c[2];
        pal[k * 4 + 1] = c[1];
        pal[k * 4 + 2] = c[0];
        k++;
      }
  }
  std::vector<uint8_t> bits(size_t(stride) * 2, 0);
  for (int y = 0; y < 2; y++) {
    int row = topDown ? y : 1 - y;
    uint8_t* r = bits.data() + row * stride;
    for (int x = 0; x < 3; x++) {
      const uint8_t* c = rgb[y][x];
      switch (bpp) {
        case 32: r[x * 4] = c[2]; r[x * 4 + 1] = c[1]; r[x * 4 + 2] = c[0]; r[x * 4 + 3] = 255; break;
        case 24: r[x * 3] = c[2]; r[x * 3 + 1] = c[1]; r[x * 3 + 2] = c[0]; break;
        case 8: r[x] = uint8_t(index(c)); break;
        case 4: r[x / 2] |= uint8_t(index(c) << ((x & 1) ? 0 : 4)); break;
        case 1: if (c[0] + c[1] + c[2] > 383) r[0] |= uint8_t(0x80 >> x); break;
      }
    }
  }
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  ih.biSize = sizeof(ih);
  ih.biWidth = 3;
  ih.biHeight = topDown ? -2 : 2;
  ih.biPlanes = 1;
  ih.biBitCount = WORD(bpp);
  fh.bfType = 0x4D42;
  fh.bfOffBits = DWORD(sizeof(fh) + sizeof(ih) + pal.size());
  fh.bfSize = DWORD(fh.bfOffBits + bits.size());
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<char*>(&fh), sizeof(fh));
  f.write(reinterpret_cast<char*>(&ih), sizeof(ih));
  f.write(reinterpret_cast<char*>(pal.data()), std::streamsize(pal.size()));
  f.write(reinterpret_cast<char*>(bits.data()), std::streamsize(bits.size()));
}

TEST(ImageLoad, BmpDepthsAndOrientations) {
  for (int bpp : {1, 4, 8, 24, 32})
    for (bool topDown : {false, true}) {
      std::string path = Temp("t" + std::to_string(bpp) + (topDown ? "td" : "bu") + ".bmp");
      WriteBmp(path, bpp, topDown);
      HBITMAP b = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
      ASSERT_NE(b, nullptr) << bpp << " " << topDown;
      EXPECT_EQ(SizeOf(b).cx, 3);
      EXPECT_EQ(SizeOf(b).cy, 2);
      if (bpp == 1) {
        EXPECT_EQ(PixelOf(b, 0, 1), RGB(255, 255, 255));
        EXPECT_EQ(PixelOf(b, 1, 1), RGB(0, 0, 0));
      } else {
        EXPECT_EQ(PixelOf(b, 0, 0), RGB(255, 0, 0)) << bpp << " " << topDown;
        EXPECT_EQ(PixelOf(b, 2, 0), RGB(0, 0, 255)) << bpp << " " << topDown;
        EXPECT_EQ(PixelOf(b, 2, 1), RGB(128, 128, 128)) << bpp << " " << topDown;
      }
      DeleteObject(b);
    }
}

TEST(ImageLoad, ExportRoundTrips) {
  Mem m(5, 4, RGB(10, 20, 30));
  m.dc().SetPixelV(4, 3, RGB(200, 100, 50));
  HBITMAP b = static_cast<HBITMAP>(m.dc().GetCurrentBitmap()->m_hObject);
  ASSERT_TRUE(ko::SaveBitmapPng(b, Temp("x.png")));
  ASSERT_TRUE(ko::SaveBitmapBmp(b, Temp("x.bmp")));
  ASSERT_TRUE(ko::SaveBitmapJpeg(b, Temp("x.jpg"), 100));
  for (const char* name : {"x.png", "x.bmp"}) {
    HBITMAP back = ko::LoadImageFile(Temp(name));
    ASSERT_NE(back, nullptr) << name;
    EXPECT_EQ(SizeOf(back).cx, 5);
    EXPECT_EQ(PixelOf(back, 0, 0), RGB(10, 20, 30)) << name;
    EXPECT_EQ(PixelOf(back, 4, 3), RGB(200, 100, 50)) << name;
    DeleteObject(back);
  }
  HBITMAP jpg = ko::LoadImageFile(Temp("x.jpg"));
  ASSERT_NE(jpg, nullptr);
  COLORREF c = PixelOf(jpg, 0, 0);
  EXPECT_NEAR(GetBValue(c), 30, 12);
  DeleteObject(jpg);
  // The BMP file is a plain 24-bit bottom-up bitmap.
  std::ifstream f(Temp("x.bmp"), std::ios::binary);
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  f.read(reinterpret_cast<char*>(&fh), sizeof(fh));
  f.read(reinterpret_cast<char*>(&ih), sizeof(ih));
  EXPECT_EQ(fh.bfType, 0x4D42);
  EXPECT_EQ(ih.biBitCount, 24);
  EXPECT_EQ(ih.biHeight, 4);
}

TEST(ImageLoad, LoadImageOptions) {
  std::string path = Temp("opt.bmp");
  WriteBmp(path, 24, false);
  HBITMAP t = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_LOADTRANSPARENT));
  EXPECT_EQ(PixelOf(t, 0, 0), GetSysColor(COLOR_WINDOW));  // the first pixel's colour becomes the window colour
  EXPECT_EQ(PixelOf(t, 1, 0), RGB(0, 255, 0));
  HBITMAP d = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  DIBSECTION ds{};
  ASSERT_EQ(GetObject(d, sizeof(ds), &ds), int(sizeof(ds)));
  EXPECT_NE(ds.dsBm.bmBits, nullptr);
  HBITMAP s = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 6, 4, LR_LOADFROMFILE));
  EXPECT_EQ(SizeOf(s).cx, 6);
  EXPECT_EQ(PixelOf(s, 5, 3), RGB(128, 128, 128));
  EXPECT_EQ(LoadImage(nullptr, Temp("missing.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  DeleteObject(t);
  DeleteObject(d);
  DeleteObject(s);
}

class ImageResources : public ::testing::Test {
 protected:
  void SetUp() override {
    m_lib = LoadLibrary(KO_BUILD_DIR "/libkoTestRes.so");
    ASSERT_NE(m_lib, nullptr) << KoLastModuleError();
    AfxSetResourceHandle(m_lib);
  }
  void TearDown() override {
    AfxSetResourceHandle(nullptr);
    FreeLibrary(m_lib);
  }
  HINSTANCE m_lib = nullptr;
};

TEST_F(ImageResources, BitmapStripCutIntoCellsWithATransparentColour) {
  CBitmap strip;
  ASSERT_TRUE(strip.LoadBitmap(2003));
  BITMAP bm{};
  strip.GetBitmap(&bm);
  EXPECT_EQ(bm.bmWidth, 48);
  EXPECT_EQ(bm.bmHeight, 16);
  CImageList il;
  ASSERT_TRUE(il.Create(2003, 16, 0, RGB(192, 192, 192)));
  EXPECT_EQ(il.GetImageCount(), 3);
  Mem m(20, 20, RGB(0, 0, 0));
  il.Draw(&m.dc(), 2, CPoint(2, 2), ILD_TRANSPARENT);
  EXPECT_EQ(m.At(2 + 5, 2 + 5), RGB(0, 0, 255));  // the third cell is blue
  EXPECT_EQ(m.At(2 + 0, 2 + 0), RGB(0, 0, 0));    // grey is transparent
  // ILD_NORMAL with a background colour paints it where the mask is.
  il.SetBkColor(RGB(255, 255, 0));
  il.Draw(&m.dc(), 0, CPoint(2, 2), ILD_NORMAL);
  EXPECT_EQ(m.At(2, 2), RGB(255, 255, 0));
  EXPECT_EQ(m.At(2 + 5, 2 + 5), RGB(255, 0, 0));
  // Selected: blended half with the highlight colour.
  il.SetBkColor(CLR_NONE);
  il.Draw(&m.dc(), 1, CPoint(2, 2), ILD_SELECTED);
  COLORREF sel = m.At(7, 7), hi = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_NEAR(GetGValue(sel), (255 + GetGValue(hi)) / 2, 2);
  EXPECT_NEAR(GetBValue(sel), GetBValue(hi) / 2, 2);
}

TEST_F(ImageResources, PicturesComeFromTheModuleGivenWhenItIsNotTheResourceHandle) {
  AfxSetResourceHandle(nullptr);
  HBITMAP strip = LoadBitmap(m_lib, MAKEINTRESOURCE(2003));
  ASSERT_NE(strip, nullptr);
  BITMAP bm{};
  GetObject(strip, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 48);
  DeleteObject(strip);
  EXPECT_NE(LoadIcon(m_lib, MAKEINTRESOURCE(2005)), nullptr);
  EXPECT_NE(LoadImage(m_lib, MAKEINTRESOURCE(2003), IMAGE_BITMAP, 0, 0, 0), nullptr);
  AfxSetResourceHandle(m_lib);
}

TEST_F(ImageResources, IconsAndCursorsFromTheModule) {
  HICON icon = LoadIcon(m_lib, MAKEINTRESOURCE(2005));
  ASSERT_NE(icon, nullptr);
  ICONINFO ii{};
  ASSERT_TRUE(GetIconInfo(icon, &ii));
  EXPECT_TRUE(ii.fIcon);
  EXPECT_EQ(SizeOf(ii.hbmColor).cx, 32);  // LoadIcon gives the system icon size
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  HICON small = static_cast<HICON>(LoadImage(m_lib, MAKEINTRESOURCE(2005), IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(small, nullptr);
  Mem m(20, 20, RGB(0, 255, 0));
  ASSERT_TRUE(DrawIconEx(m.dc(), 2, 2, small, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(m.At(2, 2), RGB(0, 255, 0));      // transparent corner
  EXPECT_EQ(m.At(2 + 8, 2 + 8), RGB(255, 0, 0));  // opaque red middle
  HCURSOR cur = static_cast<HCURSOR>(LoadImage(m_lib, MAKEINTRESOURCE(2006), IMAGE_CURSOR, 0, 0, 0));
  ASSERT_NE(cur, nullptr);
  ASSERT_TRUE(GetIconInfo(cur, &ii));
  EXPECT_FALSE(ii.fIcon);
  EXPECT_EQ(ii.xHotspot, 7u);
  EXPECT_EQ(ii.yHotspot, 8u);
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  HICON copy = CopyIcon(small);
  EXPECT_NE(copy, small);
  EXPECT_TRUE(DestroyIcon(copy));
  EXPECT_FALSE(DestroyIcon(copy));
  // System cursors are shared objects that keep their id.
  HCURSOR arrow = LoadCursor(nullptr, MAKEINTRESOURCE(32512));
  EXPECT_EQ(arrow, LoadCursor(nullptr, MAKEINTRESOURCE(32512)));
  EXPECT_EQ(ko::StandardIconId(arrow), 32512);
  DestroyIcon(icon);
  DestroyIcon(small);
  DestroyCursor(cur);
}

TEST_F(ImageResources, AnimatedGifFramesAndDelays) {
  const unsigned char* data = nullptr;
  size_t size = 0;
  ASSERT_TRUE(ko::FindResourceBytes(MAKEINTRESOURCE(1000), "ANIGIF", &data, &size));
  ko::ImageFrames frames;
  ASSERT_TRUE(ko::DecodeAnimation(data, size, frames));
  ASSERT_EQ(frames.frames.size(), 2u);
  EXPECT_EQ(frames.delays, std::vector<int>({100, 100}));
  EXPECT_EQ(frames.width, 24);
  EXPECT_EQ(PixelOf(frames.frames[0], 12, 12), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(frames.frames[1], 12, 12), RGB(0, 128, 0));
  for (HBITMAP b : frames.frames) DeleteObject(b);
  // The first frame also loads as a plain image.
  HBITMAP first = ko::DecodeImage(data, size);
  EXPECT_EQ(PixelOf(first, 12, 12), RGB(255, 0, 0));
  DeleteObject(first);
}

TEST(ImageList, AddReplaceRemoveAndIcons) {
  CImageList il;
  ASSERT_TRUE(il.Create(4, 4, ILC_COLOR32 | ILC_MASK, 2, 2));
  Mem strip(8, 4, RGB(255, 0, 255));
  strip.dc().FillSolidRect(1, 1, 2, 2, RGB(0, 0, 255));
  strip.dc().FillSolidRect(5, 1, 2, 2, RGB(0, 255, 0));
  CBitmap* b = strip.dc().GetCurrentBitmap();
  EXPECT_EQ(il.Add(b, RGB(255, 0, 255)), 0);
  EXPECT_EQ(il.GetImageCount(), 2);
  IMAGEINFO info{};
  ASSERT_TRUE(il.GetImageInfo(1, &info));
  EXPECT_EQ(CRect(info.rcImage), CRect(4, 0, 8, 4));
  EXPECT_EQ(PixelOf(info.hbmMask, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(PixelOf(info.hbmMask, 1, 1), RGB(0, 0, 0));
  HICON icon = il.ExtractIcon(1);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(il.Add(icon), 2);
  Mem out(4, 4, RGB(0, 0, 0));
  il.Draw(&out.dc(), 2, CPoint(0, 0), ILD_TRANSPARENT);
  EXPECT_EQ(out.At(1, 1), RGB(0, 255, 0));
  EXPECT_EQ(out.At(0, 0), RGB(0, 0, 0));
  EXPECT_TRUE(il.Remove(0));
  EXPECT_EQ(il.GetImageCount(), 2);
  EXPECT_TRUE(il.Remove(-1));
  EXPECT_EQ(il.GetImageCount(), 0);
  HIMAGELIST h = il.Detach();
  EXPECT_EQ(il.GetSafeHandle(), nullptr);
  EXPECT_TRUE(ImageList_Destroy(h));
  DestroyIcon(icon);
}

TEST(ImageCImage, CreateDrawSaveLoad) {
  CImage img;
  ASSERT_TRUE(img.Create(6, 4, 32));
  EXPECT_EQ(img.GetWidth(), 6);
  EXPECT_EQ(img.GetBPP(), 32);
  HDC dc = img.GetDC();
  FillRect(dc, CRect(0, 0, 6, 4), static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetPixelV(dc, 5, 3, RGB(1, 2, 3));
  img.ReleaseDC();
  EXPECT_EQ(img.GetPixel(5, 3), RGB(1, 2, 3));
  img.SetPixel(0, 0, RGB(9, 8, 7));
  auto* p = static_cast<uint32_t*>(img.GetPixelAddress(0, 0));
  EXPECT_EQ(*p & 0xFFFFFF, 0x090807u);
  ASSERT_EQ(img.Save(Temp("ci.png").c_str()), S_OK);
  ASSERT_EQ(img.Save(Temp("ci.bmp").c_str(), Gdiplus::ImageFormatBMP), S_OK);
  CImage back;
  ASSERT_EQ(back.Load(Temp("ci.png").c_str()), S_OK);
  EXPECT_EQ(back.GetPixel(0, 0), RGB(9, 8, 7));
  EXPECT_EQ(back.GetPixel(5, 3), RGB(1, 2, 3));
  Mem m(12, 8, RGB(0, 0, 0));
  back.Draw(m.dc(), CRect(0, 0, 12, 8));  // scaled x2
  EXPECT_EQ(m.At(1, 1), RGB(9, 8, 7));
  EXPECT_EQ(m.At(11, 7), RGB(1, 2, 3));
  EXPECT_EQ(CImage().Load(Temp("none.png").c_str()), E_FAIL);
}

// ---------------------------------------------------------------- GDI+

CLSID EncoderFor(const wchar_t* mime) {
  UINT n = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&n, &size);
  std::vector<unsigned char> buf(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buf.data());
  Gdiplus::GetImageEncoders(n, size, codecs);
  for (UINT i = 0; i < n; i++)
    if (std::wcscmp(codecs[i].MimeType, mime) == 0) return codecs[i].Clsid;
  return CLSID{};
}

TEST(ImageGdiplus, AntiAliasedPieAndSmoothingOff) {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput in;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &in, nullptr), Gdiplus::Ok);
  for (bool aa : {false, true}) {
    Mem m(40, 40, RGB(255, 255, 255));
    Gdiplus::Graphics g(m.dc().m_hDC);
    g.SetSmoothingMode(aa ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone);
    Gdiplus::SolidBrush red(Gdiplus::Color(255, 255, 0, 0));
    // Nine slices of 40 degrees: slice 0 from 3 o'clock clockwise.
    ASSERT_EQ(g.FillPie(&red, 0, 0, 39, 39, 0.0f, 40.0f), Gdiplus::Ok);
    int partial = 0, full = 0;
    for (int y = 0; y < 40; y++)
      for (int x = 0; x < 40; x++) {
        COLORREF c = m.At(x, y);
        if (c == RGB(255, 0, 0)) full++;
        else if (c != RGB(255, 255, 255)) partial++;
      }
    EXPECT_GT(full, 50);
    EXPECT_EQ(partial > 0, aa) << partial;
    EXPECT_EQ(m.At(30, 24), RGB(255, 0, 0));  // inside the slice (below the x axis: clockwise)
    EXPECT_EQ(m.At(30, 14), RGB(255, 255, 255));
  }
  Gdiplus::GdiplusShutdown(token);
}

TEST(ImageGdiplus, RoundedRectanglePathAndImages) {
  Mem m(30, 30, RGB(255, 255, 255));
  Gdiplus::Graphics g(m.dc().m_hDC);
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  Gdiplus::GraphicsPath path;
  const float r = 4, x = 2, y = 2, w = 20, h = 20;
  path.AddArc(x, y, 2 * r, 2 * r, 180, 90);
  path.AddArc(x + w - 2 * r, y, 2 * r, 2 * r, 270, 90);
  path.AddArc(x + w - 2 * r, y + h - 2 * r, 2 * r, 2 * r, 0, 90);
  path.AddArc(x, y + h - 2 * r, 2 * r, 2 * r, 90, 90);
  path.CloseFigure();
  Gdiplus::SolidBrush blue(Gdiplus::Color(0, 0, 255));
  ASSERT_EQ(g.FillPath(&blue, &path), Gdiplus::Ok);
  EXPECT_EQ(m.At(12, 12), RGB(0, 0, 255));
  EXPECT_EQ(m.At(2, 2), RGB(255, 255, 255));  // the corner is rounded off
  EXPECT_EQ(m.At(12, 3), RGB(0, 0, 255));
  // A picture drawn scaled with its aspect kept, saved through the PNG encoder.
  Gdiplus::Bitmap pic(4, 2);
  Gdiplus::Graphics pg(&pic);
  pg.Clear(Gdiplus::Color(255, 0, 128, 0));
  CLSID png = EncoderFor(L"image/png");
  ASSERT_EQ(pic.Save(Temp("gp.png").c_str(), &png), Gdiplus::Ok);
  Gdiplus::Bitmap loaded(Temp("gp.png").c_str());
  ASSERT_EQ(loaded.GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(loaded.GetWidth(), 4u);
  GUID fmt;
  loaded.GetRawFormat(&fmt);
  EXPECT_EQ(std::memcmp(&fmt, &Gdiplus::ImageFormatPNG, sizeof(GUID)), 0);
  Mem box(20, 20, RGB(255, 255, 255));
  Gdiplus::Graphics bg(box.dc().m_hDC);
  // 20 wide box: scale 5, height 10, centred vertically at y 5.
  ASSERT_EQ(bg.DrawImage(&loaded, 0, 5, 20, 10), Gdiplus::Ok);
  EXPECT_EQ(box.At(10, 10), RGB(0, 128, 0));
  EXPECT_EQ(box.At(10, 2), RGB(255, 255, 255));
  EXPECT_EQ(box.At(10, 16), RGB(255, 255, 255));
  Gdiplus::CachedBitmap cached(&loaded, &bg);
  EXPECT_EQ(bg.DrawCachedBitmap(&cached, 0, 0), Gdiplus::Ok);
  EXPECT_EQ(box.At(1, 1), RGB(0, 128, 0));
  // HBITMAP both ways.
  HBITMAP hb = nullptr;
  ASSERT_EQ(loaded.GetHBITMAP(Gdiplus::Color(255, 255, 255), &hb), Gdiplus::Ok);
  EXPECT_EQ(PixelOf(hb, 3, 1), RGB(0, 128, 0));
  Gdiplus::Bitmap fromH(hb, nullptr);
  Gdiplus::Color c;
  fromH.GetPixel(0, 0, &c);
  EXPECT_EQ(c.ToCOLORREF(), RGB(0, 128, 0));
  DeleteObject(hb);
  Gdiplus::Bitmap missing(Temp("nothing.png").c_str());
  EXPECT_EQ(missing.GetLastStatus(), Gdiplus::FileNotFound);
}

}  // namespace
