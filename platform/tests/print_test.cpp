// The printer: device caps, print jobs written as PDF and read back with
// poppler (page count, page size, pixels of what was drawn).
#include <cairo.h>
#include <gtest/gtest.h>
#include <poppler.h>

#include <filesystem>
#include <string>

#include "afx.h"
#include "frame_support.h"
#include "testkit/test_env.h"
#include "ui/commdlg.h"

namespace fs = std::filesystem;

namespace {

// A printed PDF opened with poppler.
class PdfFile {
 public:
  explicit PdfFile(const std::string& path) {
    GError* err = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &err);
    if (uri) m_doc = poppler_document_new_from_file(uri, nullptr, &err);
    g_free(uri);
    if (err) g_error_free(err);
  }
  ~PdfFile() {
    if (m_doc) g_object_unref(m_doc);
  }
  bool ok() const { return m_doc != nullptr; }
  int pages() const { return m_doc ? poppler_document_get_n_pages(m_doc) : 0; }
  // Page size in points.
  std::pair<double, double> size(int page) const {
    double w = 0, h = 0;
    PopplerPage* p = poppler_document_get_page(m_doc, page);
    poppler_page_get_size(p, &w, &h);
    g_object_unref(p);
    return {w, h};
  }
  // The page rendered at `dpi` on white; the caller destroys it.
  cairo_surface_t* render(int page, double dpi) const {
    auto [w, h] = size(page);
    int pw = int(w * dpi / 72.0 + 0.5), ph = int(h * dpi / 72.0 + 0.5);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pw, ph);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, dpi / 72.0, dpi / 72.0);
    PopplerPage* p = poppler_document_get_page(m_doc, page);
    poppler_page_render_for_printing(p, cr);
    g_object_unref(p);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
  }

 private:
  PopplerDocument* m_doc = nullptr;
};

COLORREF PixelAt(cairo_surface_t* s, int x, int y) {
  const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
  uint32_t v = px[size_t(y) * size_t(cairo_image_surface_get_stride(s) / 4) + size_t(x)];
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

bool Near(COLORREF a, COLORREF b, int tol = 40) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tol && std::abs(GetGValue(a) - GetGValue(b)) <= tol &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tol;
}

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = kotest::KoHome() / "print-test" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir_);
  }
  void TearDown() override { ko::SetPrinterOutput(""); }
  fs::path dir_;
};

}  // namespace

TEST_F(PrintTest, PrinterDeviceCapsAreThoseOfAnA4PrinterAt600Dpi) {
  struct Case {
    short orientation;
    int index;
    int value;
  } cases[] = {
      {DMORIENT_PORTRAIT, TECHNOLOGY, DT_RASPRINTER},
      {DMORIENT_PORTRAIT, LOGPIXELSX, 600},
      {DMORIENT_PORTRAIT, LOGPIXELSY, 600},
      {DMORIENT_PORTRAIT, PHYSICALWIDTH, 4961},
      {DMORIENT_PORTRAIT, PHYSICALHEIGHT, 7016},
      {DMORIENT_PORTRAIT, PHYSICALOFFSETX, 150},
      {DMORIENT_PORTRAIT, PHYSICALOFFSETY, 150},
      {DMORIENT_PORTRAIT, HORZRES, 4661},
      {DMORIENT_PORTRAIT, VERTRES, 6716},
      {DMORIENT_PORTRAIT, HORZSIZE, 197},
      {DMORIENT_LANDSCAPE, PHYSICALWIDTH, 7016},
      {DMORIENT_LANDSCAPE, PHYSICALHEIGHT, 4961},
      {DMORIENT_LANDSCAPE, HORZRES, 6716},
      {DMORIENT_LANDSCAPE, VERTRES, 4661},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " index " << c.index);
    DEVMODE dm = ko::DefaultDevMode();
    dm.dmOrientation = c.orientation;
    HDC hdc = ::CreateDC(ko::kPrinterDriver, ko::kPrinterName, nullptr, &dm);
    ASSERT_NE(hdc, nullptr);
    EXPECT_TRUE(ko::IsPrinterDC(hdc));
    EXPECT_EQ(::GetDeviceCaps(hdc, c.index), c.value);
    ::DeleteDC(hdc);
    EXPECT_FALSE(ko::IsPrinterDC(hdc));
  }
}

TEST_F(PrintTest, OtherDevicesAreNotPrinters) {
  EXPECT_EQ(::CreateDC("winspool", "Some Other Printer", nullptr, nullptr), nullptr);
  HDC screen = ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(ko::IsPrinterDC(screen));
  EXPECT_NE(::GetDeviceCaps(screen, TECHNOLOGY), DT_RASPRINTER);
  ::DeleteDC(screen);
}

TEST_F(PrintTest, AJobOfTwoPagesIsAPdfWhosePagesShowWhatWasDrawn) {
  std::string out = (dir_ / "job.pdf").string();
  CDC dc;
  ASSERT_TRUE(dc.CreateDC(ko::kPrinterDriver, ko::kPrinterName, nullptr, nullptr));
  DOCINFO di{};
  di.cbSize = sizeof di;
  di.lpszDocName = "報價表";
  di.lpszOutput = out.c_str();
  EXPECT_GT(dc.StartDoc(&di), 0);
  // Page 1: a red block one inch square, one inch into the printable area.
  EXPECT_GT(dc.StartPage(), 0);
  dc.FillSolidRect(600, 600, 600, 600, RGB(255, 0, 0));
  CFont font;
  font.CreatePointFont(240, "Arial", &dc);
  CFont* old = dc.SelectObject(&font);
  dc.TextOut(600, 1500, CString("Printed page one"));
  dc.SelectObject(old);
  EXPECT_GT(dc.EndPage(), 0);
  // Page 2: a blue block at the far corner of the printable area.
  EXPECT_GT(dc.StartPage(), 0);
  int w = dc.GetDeviceCaps(HORZRES), h = dc.GetDeviceCaps(VERTRES);
  dc.FillSolidRect(w - 600, h - 600, 600, 600, RGB(0, 0, 255));
  EXPECT_GT(dc.EndPage(), 0);
  EXPECT_GT(dc.EndDoc(), 0);
  dc.DeleteDC();

  ASSERT_TRUE(fs::exists(out));
  EXPECT_EQ(ko::PrintedFiles().back(), out);
  PdfFile pdf(out);
  ASSERT_TRUE(pdf.ok());
  ASSERT_EQ(pdf.pages(), 2);
  auto [pw, ph] = pdf.size(0);
  EXPECT_NEAR(pw, 595.3, 0.5);
  EXPECT_NEAR(ph, 841.9, 0.5);

  // At 60 dpi a printer pixel is a tenth: the block of page 1 spans
  // (150+600)/10 .. (150+1200)/10 = 75..135 on both axes.
  cairo_surface_t* p1 = pdf.render(0, 60);
  EXPECT_TRUE(Near(PixelAt(p1, 105, 105), RGB(255, 0, 0)));
  EXPECT_TRUE(Near(PixelAt(p1, 70, 105), RGB(255, 255, 255)));
  EXPECT_TRUE(Near(PixelAt(p1, 140, 105), RGB(255, 255, 255)));
  EXPECT_TRUE(Near(PixelAt(p1, 400, 600), RGB(255, 255, 255)));
  // The line of text below it (24 pt at 60 dpi is 20 pixels high) has ink.
  int dark = 0;
  for (int y = 165; y < 195; ++y)
    for (int x = 75; x < 300; ++x)
      if (GetRValue(PixelAt(p1, x, y)) < 128) ++dark;
  EXPECT_GT(dark, 100);
  cairo_surface_destroy(p1);
  cairo_surface_t* p2 = pdf.render(1, 60);
  int bx = (150 + w - 300) / 10, by = (150 + h - 300) / 10;
  EXPECT_TRUE(Near(PixelAt(p2, bx, by), RGB(0, 0, 255)));
  EXPECT_TRUE(Near(PixelAt(p2, 105, 105), RGB(255, 255, 255)));
  cairo_surface_destroy(p2);
}

TEST_F(PrintTest, LandscapePagesAreWide) {
  std::string out = (dir_ / "wide.pdf").string();
  DEVMODE dm = ko::DefaultDevMode();
  dm.dmOrientation = DMORIENT_LANDSCAPE;
  HDC hdc = ::CreateDC(nullptr, ko::kPrinterName, out.c_str(), &dm);
  ASSERT_NE(hdc, nullptr);
  DOCINFO di{sizeof(DOCINFO), "wide", nullptr, nullptr, 0};
  ASSERT_GT(::StartDoc(hdc, &di), 0);
  ::StartPage(hdc);
  ::EndPage(hdc);
  ::EndDoc(hdc);
  ::DeleteDC(hdc);
  PdfFile pdf(out);
  ASSERT_EQ(pdf.pages(), 1);
  auto [pw, ph] = pdf.size(0);
  EXPECT_NEAR(pw, 841.9, 0.5);
  EXPECT_NEAR(ph, 595.3, 0.5);
}

TEST_F(PrintTest, WithoutAFileTheJobGoesToThePrintFolderByDocumentName) {
  HDC hdc = ::CreateDC(ko::kPrinterDriver, ko::kPrinterName, nullptr, nullptr);
  ASSERT_NE(hdc, nullptr);
  for (int i = 0; i < 2; ++i) {
    DOCINFO di{sizeof(DOCINFO), "自選股: 1/2", nullptr, nullptr, 0};
    ASSERT_GT(::StartDoc(hdc, &di), 0);
    ::StartPage(hdc);
    ::EndPage(hdc);
    ::EndDoc(hdc);
  }
  ::DeleteDC(hdc);
  auto files = ko::PrintedFiles();
  ASSERT_GE(files.size(), 2u);
  fs::path folder = kotest::KoHome() / "Print";
  EXPECT_EQ(fs::path(files[files.size() - 2]), folder / "自選股_ 1_2.pdf");
  EXPECT_EQ(fs::path(files.back()), folder / "自選股_ 1_2 (2).pdf");
}

TEST_F(PrintTest, AbortDocLeavesNoFileAndPageCallsOutsideAJobFail) {
  std::string out = (dir_ / "aborted.pdf").string();
  HDC hdc = ::CreateDC(ko::kPrinterDriver, ko::kPrinterName, out.c_str(), nullptr);
  ASSERT_NE(hdc, nullptr);
  EXPECT_EQ(::StartPage(hdc), SP_ERROR);
  EXPECT_EQ(::EndDoc(hdc), SP_ERROR);
  DOCINFO di{sizeof(DOCINFO), "x", nullptr, nullptr, 0};
  ASSERT_GT(::StartDoc(hdc, &di), 0);
  EXPECT_EQ(::StartDoc(hdc, &di), SP_ERROR);
  ::StartPage(hdc);
  EXPECT_EQ(::StartPage(hdc), SP_ERROR);
  ::EndPage(hdc);
  EXPECT_GT(::AbortDoc(hdc), 0);
  EXPECT_FALSE(fs::exists(out));
  ::DeleteDC(hdc);
}

TEST_F(PrintTest, AnAbortProcThatSaysStopEndsTheJob) {
  std::string out = (dir_ / "stopped.pdf").string();
  HDC hdc = ::CreateDC(ko::kPrinterDriver, ko::kPrinterName, out.c_str(), nullptr);
  ASSERT_NE(hdc, nullptr);
  ::SetAbortProc(hdc, [](HDC, int) -> BOOL { return FALSE; });
  DOCINFO di{sizeof(DOCINFO), "x", nullptr, nullptr, 0};
  ASSERT_GT(::StartDoc(hdc, &di), 0);
  ::StartPage(hdc);
  EXPECT_EQ(::EndPage(hdc), SP_APPABORT);
  EXPECT_EQ(::EndDoc(hdc), SP_ERROR);
  EXPECT_FALSE(fs::exists(out));
  ::DeleteDC(hdc);
}

TEST_F(PrintTest, EscapesGiveThePhysicalPageAndItsOffset) {
  HDC hdc = ::CreateDC(ko::kPrinterDriver, ko::kPrinterName, nullptr, nullptr);
  POINT size{}, offset{};
  EXPECT_EQ(::Escape(hdc, GETPHYSPAGESIZE, 0, nullptr, &size), 1);
  EXPECT_EQ(::Escape(hdc, GETPRINTINGOFFSET, 0, nullptr, &offset), 1);
  EXPECT_EQ(size.x, 4961);
  EXPECT_EQ(size.y, 7016);
  EXPECT_EQ(offset.x, 150);
  ::DeleteDC(hdc);
}

TEST_F(PrintTest, DevModeAndDevNamesDescribeThePrinter) {
  EXPECT_EQ(::DocumentProperties(nullptr, nullptr, ko::kPrinterName, nullptr, nullptr, 0), LONG(sizeof(DEVMODE)));
  DEVMODE in = ko::DefaultDevMode(), out{};
  in.dmOrientation = DMORIENT_LANDSCAPE;
  in.dmCopies = 3;
  EXPECT_EQ(::DocumentProperties(nullptr, nullptr, ko::kPrinterName, &out, &in, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
  EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(out.dmCopies, 3);
  EXPECT_EQ(out.dmPaperSize, DMPAPER_A4);
  HGLOBAL names = ko::NewDevNamesBlock();
  auto* dn = static_cast<DEVNAMES*>(GlobalLock(names));
  const char* base = reinterpret_cast<const char*>(dn);
  EXPECT_STREQ(base + dn->wDeviceOffset, ko::kPrinterName);
  EXPECT_STREQ(base + dn->wDriverOffset, "winspool");
  EXPECT_EQ(dn->wDefault, DN_DEFAULTPRN);
  GlobalUnlock(names);
  GlobalFree(names);
  char buf[64];
  DWORD n = sizeof buf;
  EXPECT_TRUE(::GetDefaultPrinter(buf, &n));
  EXPECT_STREQ(buf, ko::kPrinterName);
}

// ---- Printing from views ----

using namespace frametest;
using namespace kotest;

namespace {

// A view of two pages: page 1 a red block, page 2 a blue one, one inch
// square and one inch into the printable area.
class CPagesView : public CTestView {
  DECLARE_DYNCREATE(CPagesView)
 public:
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
    pInfo->SetMaxPage(2);
    return DoPreparePrinting(pInfo);
  }
  void OnBeginPrinting(CDC*, CPrintInfo*) override { Note("begin"); }
  void OnEndPrinting(CDC*, CPrintInfo*) override { Note("end"); }
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
    if (!pInfo->m_bPreview) Note("page:" + std::to_string(pInfo->m_nCurPage));
    CRect r = pInfo->m_rectDraw;
    pDC->FillSolidRect(r.left + 600, r.top + 600, 600, 600, pInfo->m_nCurPage == 1 ? RGB(255, 0, 0) : RGB(0, 0, 255));
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CPagesView, CTestView)
BEGIN_MESSAGE_MAP(CPagesView, CTestView)
ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

class PrintViewTest : public ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    dir_ = kotest::KoHome() / "print-test" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir_);
  }
  void TearDown() override {
    ko::SetPrinterOutput("");
    ResourceFixture::TearDown();
  }
  // A main frame with one child showing a CPagesView.
  CTestMain* Open(CWinApp& app) {
    CTestMain* main = MakeMainFrame(app);
    auto* tmpl = new CMultiDocTemplate(IDR_TESTDOC, RUNTIME_CLASS(CTestDoc),
                                       RUNTIME_CLASS(CTestChild), RUNTIME_CLASS(CPagesView));
    app.AddDocTemplate(tmpl);
    tmpl->OpenDocumentFile(nullptr);
    kotest::pump();
    Log().clear();
    return main;
  }
  fs::path dir_;
};

}  // namespace

TEST_F(PrintViewTest, FilePrintAsksThePrintDialogAndPrintsEveryPageToPdf) {
  CTestApp app;
  CTestMain* main = Open(app);
  std::string out = (dir_ / "view.pdf").string();
  ko::SetPrinterOutput(out);
  bool asked = false;
  ScriptDialog(PRINTDLGORD, [&](HWND h) {
    asked = true;
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
  });
  main->SendMessage(WM_COMMAND, ID_FILE_PRINT);
  EXPECT_TRUE(asked);
  EXPECT_EQ(Log(), (std::vector<std::string>{"begin", "page:1", "page:2", "end"}));
  PdfFile pdf(out);
  ASSERT_TRUE(pdf.ok());
  ASSERT_EQ(pdf.pages(), 2);
  cairo_surface_t* p1 = pdf.render(0, 60);
  cairo_surface_t* p2 = pdf.render(1, 60);
  EXPECT_TRUE(Near(PixelAt(p1, 105, 105), RGB(255, 0, 0)));
  EXPECT_TRUE(Near(PixelAt(p2, 105, 105), RGB(0, 0, 255)));
  cairo_surface_destroy(p1);
  cairo_surface_destroy(p2);
  main->DestroyWindow();
}

TEST_F(PrintViewTest, CancellingThePrintDialogPrintsNothingAndDirectPrintingAsksNothing) {
  CTestApp app;
  CTestMain* main = Open(app);
  std::string out = (dir_ / "direct.pdf").string();
  ko::SetPrinterOutput(out);
  ScriptDialog(PRINTDLGORD, [](HWND h) { ::SendMessage(h, WM_COMMAND, IDCANCEL, 0); });
  main->SendMessage(WM_COMMAND, ID_FILE_PRINT);
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(fs::exists(out));
  main->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
  EXPECT_EQ(Log(), (std::vector<std::string>{"begin", "page:1", "page:2", "end"}));
  EXPECT_EQ(PdfFile(out).pages(), 2);
  main->DestroyWindow();
}

TEST_F(PrintViewTest, PreviewShowsThePagesInTheFrameAndClosesBackToTheView) {
  CTestApp app;
  CTestMain* main = Open(app);
  CFrameWnd* child = main->GetActiveFrame();
  CView* view = child->GetActiveView();
  main->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
  kotest::pump();
  auto* preview = dynamic_cast<CPreviewView*>(main->GetActiveView());
  ASSERT_NE(preview, nullptr);
  CWnd* bar = main->GetDlgItem(AFX_IDW_PREVIEW_BAR);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsWindowVisible());
  EXPECT_FALSE(child->IsWindowVisible() && ::IsWindowVisible(main->m_hWndMDIClient));
  // The page: white paper with the red block of page 1 on it.
  CRect rc;
  preview->GetClientRect(&rc);
  snapshot(main->m_hWnd, std::string(KO_BUILD_DIR) + "/print_preview.png");
  int red = 0, blue = 0, white = 0;
  for (int y = 0; y < rc.Height(); y += 2)
    for (int x = 0; x < rc.Width(); x += 2) {
      COLORREF c = pixel(preview->m_hWnd, x, y);
      if (c == RGB(255, 0, 0)) ++red;
      if (c == RGB(0, 0, 255)) ++blue;
      if (c == RGB(255, 255, 255)) ++white;
    }
  EXPECT_GT(red, 10);
  EXPECT_EQ(blue, 0);
  EXPECT_GT(white, 1000);
  // Next page: the blue block.
  main->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
  kotest::pump();
  red = blue = 0;
  for (int y = 0; y < rc.Height(); y += 2)
    for (int x = 0; x < rc.Width(); x += 2) {
      COLORREF c = pixel(preview->m_hWnd, x, y);
      if (c == RGB(255, 0, 0)) ++red;
      if (c == RGB(0, 0, 255)) ++blue;
    }
  EXPECT_EQ(red, 0);
  EXPECT_GT(blue, 10);
  // Close: the preview goes, the view is back.
  main->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
  kotest::pump();
  EXPECT_EQ(main->GetDlgItem(AFX_IDW_PREVIEW_BAR), nullptr);
  EXPECT_EQ(main->GetActiveFrame(), child);
  EXPECT_EQ(child->GetActiveView(), view);
  EXPECT_TRUE(::IsWindowVisible(main->m_hWndMDIClient));
  main->DestroyWindow();
}
