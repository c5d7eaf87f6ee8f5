// The printer: printer DCs over a page raster, print jobs written as PDF.
#include "ui/print.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "base/memory.h"
#include "base/paths.h"
#include "ui/commdlg.h"
#include "ui/dc_target.h"
#include "ui/gdi.h"

namespace ko {

const char kPrinterName[] = "KO PDF Printer";
const char kPrinterDriver[] = "winspool";
const char kPrinterPort[] = "PDF:";

namespace {

// A4 at 600 dpi, a quarter inch that the printer cannot reach on each side.
constexpr int kDpi = 600;
constexpr int kSheetW = 4961;  // 210 mm
constexpr int kSheetH = 7016;  // 297 mm
constexpr int kMargin = 150;

struct Job {
  PrinterPage page;
  DEVMODE dm{};
  std::string output;  // CreateDC's output (a file), if any
  cairo_surface_t* raster = nullptr;
  cairo_surface_t* pdf = nullptr;
  std::string pdfPath;
  std::string docName;
  bool inDoc = false;
  bool inPage = false;
  int pages = 0;
  ABORTPROC abort = nullptr;
};

std::mutex g_mutex;
std::map<HDC, Job>& Jobs() {
  static auto* m = new std::map<HDC, Job>;
  return *m;
}
std::string& OutputOverride() {
  static auto* s = new std::string;
  return *s;
}
std::vector<std::string>& Printed() {
  static auto* v = new std::vector<std::string>;
  return *v;
}
std::atomic<int> g_jobNumber{0};

Job* FindJob(HDC hdc) {
  auto it = Jobs().find(hdc);
  return it == Jobs().end() ? nullptr : &it->second;
}

bool IsOurPrinter(const char* name) {
  return name && (strcasecmp(name, kPrinterName) == 0);
}

std::string SafeName(const std::string& name) {
  std::string out;
  for (char c : name) out += (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
                              c == '<' || c == '>' || c == '|' || (c > 0 && c < ' '))
                                 ? '_'
                                 : c;
  return out.empty() ? std::string("Document") : out;
}

std::string DefaultPath(const std::string& docName) {
  std::filesystem::path dir = std::filesystem::path(HomeFolder()) / "Print";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string base = SafeName(docName);
  std::filesystem::path p = dir / (base + ".pdf");
  for (int n = 2; std::filesystem::exists(p, ec); ++n) p = dir / (base + " (" + std::to_string(n) + ").pdf");
  return p.string();
}

// The smallest rectangle holding every pixel the page drew (alpha not 0).
bool InkBounds(cairo_surface_t* s, RECT* out) {
  cairo_surface_flush(s);
  const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s) / 4;
  int top = -1, bottom = -1, left = w, right = -1;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = px + size_t(y) * size_t(stride);
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x)
      if (row[x] >> 24) {
        first = x;
        break;
      }
    if (first < 0) continue;
    for (int x = w - 1; x >= first; --x)
      if (row[x] >> 24) {
        last = x;
        break;
      }
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return false;
  *out = RECT{left, top, right + 1, bottom + 1};
  return true;
}

// A standalone copy of part of a raster (the PDF keeps it until written).
cairo_surface_t* CopyInk(cairo_surface_t* s, const RECT& r) {
  int w = r.right - r.left, h = r.bottom - r.top;
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  const auto* src = cairo_image_surface_get_data(s);
  int ss = cairo_image_surface_get_stride(s);
  auto* dst = cairo_image_surface_get_data(out);
  int ds = cairo_image_surface_get_stride(out);
  for (int y = 0; y < h; ++y)
    std::memcpy(dst + size_t(y) * size_t(ds), src + size_t(r.top + y) * size_t(ss) + size_t(r.left) * 4, size_t(w) * 4);
  cairo_surface_mark_dirty(out);
  return out;
}

void ClearRaster(cairo_surface_t* s) {
  cairo_surface_flush(s);
  std::memset(cairo_image_surface_get_data(s), 0,
              size_t(cairo_image_surface_get_stride(s)) * size_t(cairo_image_surface_get_height(s)));
  cairo_surface_mark_dirty(s);
}

void CloseJob(Job& job, bool keep) {
  if (job.pdf) {
    cairo_surface_finish(job.pdf);
    cairo_surface_destroy(job.pdf);
    job.pdf = nullptr;
    if (keep) Printed().push_back(job.pdfPath);
    else std::filesystem::remove(job.pdfPath);
  }
  job.inDoc = job.inPage = false;
}

}  // namespace

PrinterPage PrinterPageFor(int orientation) {
  PrinterPage p;
  p.dpi = kDpi;
  p.physicalWidth = kSheetW;
  p.physicalHeight = kSheetH;
  if (orientation == DMORIENT_LANDSCAPE) std::swap(p.physicalWidth, p.physicalHeight);
  p.offsetX = p.offsetY = kMargin;
  p.width = p.physicalWidth - 2 * kMargin;
  p.height = p.physicalHeight - 2 * kMargin;
  return p;
}

DEVMODE DefaultDevMode() {
  DEVMODE dm{};
  std::strncpy(reinterpret_cast<char*>(dm.dmDeviceName), kPrinterName, sizeof dm.dmDeviceName - 1);
  dm.dmSpecVersion = DM_SPECVERSION;
  dm.dmSize = sizeof(DEVMODE);
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION | DM_COLLATE;
  dm.dmOrientation = DMORIENT_PORTRAIT;
  dm.dmPaperSize = DMPAPER_A4;
  dm.dmCopies = 1;
  dm.dmPrintQuality = kDpi;
  dm.dmYResolution = kDpi;
  dm.dmColor = DMCOLOR_COLOR;
  dm.dmCollate = 1;
  dm.dmDuplex = DMDUP_SIMPLEX;
  return dm;
}

HGLOBAL NewDevModeBlock(const DEVMODE* dm) {
  HGLOBAL h = GlobalAlloc(GHND, sizeof(DEVMODE));
  if (!h) return nullptr;
  DEVMODE value = dm ? *dm : DefaultDevMode();
  std::memcpy(GlobalLock(h), &value, sizeof value);
  GlobalUnlock(h);
  return h;
}

HGLOBAL NewDevNamesBlock() {
  std::string strings;
  DEVNAMES names{};
  names.wDriverOffset = WORD(sizeof(DEVNAMES));
  strings += kPrinterDriver;
  strings += '\0';
  names.wDeviceOffset = WORD(sizeof(DEVNAMES) + strings.size());
  strings += kPrinterName;
  strings += '\0';
  names.wOutputOffset = WORD(sizeof(DEVNAMES) + strings.size());
  strings += kPrinterPort;
  strings += '\0';
  names.wDefault = DN_DEFAULTPRN;
  HGLOBAL h = GlobalAlloc(GHND, sizeof(DEVNAMES) + strings.size());
  if (!h) return nullptr;
  auto* p = static_cast<char*>(GlobalLock(h));
  std::memcpy(p, &names, sizeof names);
  std::memcpy(p + sizeof names, strings.data(), strings.size());
  GlobalUnlock(h);
  return h;
}

void InstallPrinterDialogSupport() {
  PrinterDialogSupport support;
  support.defaults = [](HGLOBAL* devMode, HGLOBAL* devNames) {
    *devMode = NewDevModeBlock();
    *devNames = NewDevNamesBlock();
    return *devMode && *devNames;
  };
  support.createDC = [](HGLOBAL devMode, HGLOBAL devNames) -> HDC {
    std::string driver = kPrinterDriver, device = kPrinterName, output;
    if (auto* names = static_cast<DEVNAMES*>(devNames ? ::GlobalLock(devNames) : nullptr)) {
      const char* base = reinterpret_cast<const char*>(names);
      driver = base + names->wDriverOffset;
      device = base + names->wDeviceOffset;
      output = base + names->wOutputOffset;
      ::GlobalUnlock(devNames);
    }
    auto* dm = static_cast<DEVMODE*>(devMode ? ::GlobalLock(devMode) : nullptr);
    HDC hdc = ::CreateDC(driver.c_str(), device.c_str(), output.empty() ? nullptr : output.c_str(), dm);
    if (dm) ::GlobalUnlock(devMode);
    return hdc;
  };
  support.copies = [](HGLOBAL devMode) {
    auto* dm = static_cast<DEVMODE*>(::GlobalLock(devMode));
    int n = dm ? dm->dmCopies : 1;
    if (dm) ::GlobalUnlock(devMode);
    return n;
  };
  support.setCopies = [](HGLOBAL devMode, int copies) {
    if (auto* dm = static_cast<DEVMODE*>(::GlobalLock(devMode))) {
      dm->dmCopies = short(copies);
      dm->dmFields |= DM_COPIES;
      ::GlobalUnlock(devMode);
    }
  };
  SetPrinterDialogSupport(std::move(support));
}

void SetPrinterOutput(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  OutputOverride() = path;
}

std::vector<std::string> PrintedFiles() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Printed();
}

HDC CreatePrinterDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* dm) {
  bool ours = IsOurPrinter(device) || (!device && IsOurPrinter(driver)) ||
              (driver && strcasecmp(driver, kPrinterDriver) == 0 && (!device || !*device || IsOurPrinter(device)));
  if (!ours) return nullptr;
  Job job;
  job.dm = DefaultDevMode();
  if (dm && dm->dmSize >= offsetof(DEVMODE, dmColor)) {
    if (dm->dmOrientation == DMORIENT_LANDSCAPE || dm->dmOrientation == DMORIENT_PORTRAIT)
      job.dm.dmOrientation = dm->dmOrientation;
    if (dm->dmCopies > 0) job.dm.dmCopies = dm->dmCopies;
  }
  job.page = PrinterPageFor(job.dm.dmOrientation);
  if (output && *output && strcasecmp(output, kPrinterPort) != 0) job.output = output;
  job.raster = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, job.page.width, job.page.height);
  if (cairo_surface_status(job.raster) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(job.raster);
    return nullptr;
  }
  DrawTarget target;
  target.surface = job.raster;
  target.dpiX = target.dpiY = job.page.dpi;
  HDC hdc = CreateTargetDC(target);
  if (!hdc) {
    cairo_surface_destroy(job.raster);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  Jobs()[hdc] = std::move(job);
  return hdc;
}

bool IsPrinterDC(HDC hdc) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return FindJob(hdc) != nullptr;
}

bool ClearPrinterPage(HDC hdc) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Job* job = FindJob(hdc);
  if (!job) return false;
  ClearRaster(job->raster);
  return true;
}

HBITMAP PrinterPageBitmap(HDC hdc, SIZE size) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Job* job = FindJob(hdc);
  if (!job || size.cx <= 0 || size.cy <= 0) return nullptr;
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.cx, size.cy);
  cairo_t* cr = cairo_create(out);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  double sx = double(size.cx) / job->page.physicalWidth, sy = double(size.cy) / job->page.physicalHeight;
  cairo_scale(cr, sx, sy);
  cairo_surface_flush(job->raster);
  cairo_set_source_surface(cr, job->raster, job->page.offsetX, job->page.offsetY);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(out);
  // Rows of 32-bit pixels, as CreateBitmap takes them.
  int stride = cairo_image_surface_get_stride(out);
  std::vector<uint32_t> bits(size_t(size.cx) * size_t(size.cy));
  const unsigned char* src = cairo_image_surface_get_data(out);
  for (int y = 0; y < size.cy; ++y)
    std::memcpy(&bits[size_t(y) * size_t(size.cx)], src + size_t(y) * size_t(stride), size_t(size.cx) * 4);
  cairo_surface_destroy(out);
  return ::CreateBitmap(size.cx, size.cy, 1, 32, bits.data());
}

HDC CreatePrinterTargetDC(const char* driver, const char* device, const char* output, const void* devmode) {
  return CreatePrinterDC(driver, device, output, static_cast<const DEVMODE*>(devmode));
}

bool PrinterDeviceCaps(HDC hdc, int index, int* value) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Job* job = FindJob(hdc);
  if (!job) return false;
  const PrinterPage& p = job->page;
  switch (index) {
    case TECHNOLOGY: *value = DT_RASPRINTER; return true;
    case HORZRES: *value = p.width; return true;
    case VERTRES: *value = p.height; return true;
    case HORZSIZE: *value = MulDiv(p.width, 254, p.dpi * 10); return true;
    case VERTSIZE: *value = MulDiv(p.height, 254, p.dpi * 10); return true;
    case LOGPIXELSX:
    case LOGPIXELSY: *value = p.dpi; return true;
    case PHYSICALWIDTH: *value = p.physicalWidth; return true;
    case PHYSICALHEIGHT: *value = p.physicalHeight; return true;
    case PHYSICALOFFSETX: *value = p.offsetX; return true;
    case PHYSICALOFFSETY: *value = p.offsetY; return true;
    case SCALINGFACTORX:
    case SCALINGFACTORY: *value = 0; return true;
    case NUMCOLORS: *value = -1; return true;
    default: return false;
  }
}

void ReleasePrinterDC(HDC hdc) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Job* job = FindJob(hdc);
  if (!job) return;
  // A job left open is ended as the system ends it: what was printed stays.
  if (job->inDoc) CloseJob(*job, true);
  if (job->raster) cairo_surface_destroy(job->raster);
  Jobs().erase(hdc);
}

}  // namespace ko

using ko::Jobs;

// ---- Print jobs ----

int StartDoc(HDC hdc, const DOCINFO* lpdi) {
  std::lock_guard<std::mutex> lock(ko::g_mutex);
  ko::Job* job = ko::FindJob(hdc);
  if (!job || job->inDoc) return SP_ERROR;
  job->docName = lpdi && lpdi->lpszDocName ? lpdi->lpszDocName : "";
  std::string path;
  if (lpdi && lpdi->lpszOutput && *lpdi->lpszOutput) path = ko::HostPath(lpdi->lpszOutput);
  else if (!job->output.empty()) path = ko::HostPath(job->output);
  else if (!ko::OutputOverride().empty()) path = ko::OutputOverride();
  else path = ko::DefaultPath(job->docName);
  double wPt = job->page.physicalWidth * 72.0 / job->page.dpi;
  double hPt = job->page.physicalHeight * 72.0 / job->page.dpi;
  cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), wPt, hPt);
  if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pdf);
    SetLastError(ERROR_ACCESS_DENIED);
    return SP_ERROR;
  }
  if (!job->docName.empty()) cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, job->docName.c_str());
  job->pdf = pdf;
  job->pdfPath = path;
  job->inDoc = true;
  job->pages = 0;
  return ++ko::g_jobNumber;
}

int StartPage(HDC hdc) {
  std::lock_guard<std::mutex> lock(ko::g_mutex);
  ko::Job* job = ko::FindJob(hdc);
  if (!job || !job->inDoc || job->inPage) return SP_ERROR;
  ko::ClearRaster(job->raster);
  job->inPage = true;
  return 1;
}

int EndPage(HDC hdc) {
  ABORTPROC abort = nullptr;
  {
    std::lock_guard<std::mutex> lock(ko::g_mutex);
    ko::Job* job = ko::FindJob(hdc);
    if (!job || !job->inPage) return SP_ERROR;
    cairo_t* cr = cairo_create(job->pdf);
    RECT ink;
    if (ko::InkBounds(job->raster, &ink)) {
      // The printable area sits at the margin; only what was drawn is embedded.
      cairo_surface_t* part = ko::CopyInk(job->raster, ink);
      double scale = 72.0 / job->page.dpi;
      cairo_scale(cr, scale, scale);
      cairo_translate(cr, job->page.offsetX + ink.left, job->page.offsetY + ink.top);
      cairo_set_source_surface(cr, part, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_paint(cr);
      cairo_surface_destroy(part);
    }
    cairo_show_page(cr);
    cairo_destroy(cr);
    job->inPage = false;
    job->pages++;
    abort = job->abort;
  }
  if (abort && !abort(hdc, 0)) {
    AbortDoc(hdc);
    return SP_APPABORT;
  }
  return 1;
}

int EndDoc(HDC hdc) {
  std::lock_guard<std::mutex> lock(ko::g_mutex);
  ko::Job* job = ko::FindJob(hdc);
  if (!job || !job->inDoc) return SP_ERROR;
  if (job->inPage) return SP_ERROR;
  ko::CloseJob(*job, true);
  return 1;
}

int AbortDoc(HDC hdc) {
  std::lock_guard<std::mutex> lock(ko::g_mutex);
  ko::Job* job = ko::FindJob(hdc);
  if (!job || !job->inDoc) return SP_ERROR;
  ko::CloseJob(*job, false);
  return 1;
}

int SetAbortProc(HDC hdc, ABORTPROC proc) {
  std::lock_guard<std::mutex> lock(ko::g_mutex);
  ko::Job* job = ko::FindJob(hdc);
  if (!job) return SP_ERROR;
  job->abort = proc;
  return 1;
}

int Escape(HDC hdc, int nEscape, int, LPCSTR, LPVOID lpvOutData) {
  std::lock_guard<std::mutex> lock(ko::g_mutex);
  ko::Job* job = ko::FindJob(hdc);
  if (!job) return 0;
  auto* pt = static_cast<POINT*>(lpvOutData);
  switch (nEscape) {
    case GETPHYSPAGESIZE:
      if (pt) *pt = POINT{job->page.physicalWidth, job->page.physicalHeight};
      return 1;
    case GETPRINTINGOFFSET:
      if (pt) *pt = POINT{job->page.offsetX, job->page.offsetY};
      return 1;
    default:
      return 0;
  }
}

LONG DocumentProperties(HWND, HANDLE, LPCSTR pDeviceName, DEVMODE* pDevModeOutput, const DEVMODE* pDevModeInput,
                        DWORD fMode) {
  if (pDeviceName && *pDeviceName && !ko::IsOurPrinter(pDeviceName)) return -1;
  if (fMode == 0) return LONG(sizeof(DEVMODE));
  DEVMODE dm = ko::DefaultDevMode();
  if ((fMode & DM_IN_BUFFER) && pDevModeInput) {
    if (pDevModeInput->dmFields & DM_ORIENTATION) dm.dmOrientation = pDevModeInput->dmOrientation;
    if (pDevModeInput->dmFields & DM_COPIES) dm.dmCopies = pDevModeInput->dmCopies;
    if (pDevModeInput->dmFields & DM_COLOR) dm.dmColor = pDevModeInput->dmColor;
  }
  if ((fMode & DM_OUT_BUFFER) && pDevModeOutput) *pDevModeOutput = dm;
  return 1;  // IDOK
}

BOOL GetDefaultPrinter(LPSTR pszBuffer, LPDWORD pcchBuffer) {
  if (!pcchBuffer) return FALSE;
  DWORD need = DWORD(std::strlen(ko::kPrinterName) + 1);
  if (!pszBuffer || *pcchBuffer < need) {
    *pcchBuffer = need;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(pszBuffer, ko::kPrinterName, need);
  *pcchBuffer = need;
  return TRUE;
}

// ---- CDC ----

int CDC::StartDoc(DOCINFO* lpDocInfo) { return ::StartDoc(m_hDC, lpDocInfo); }
int CDC::StartDoc(LPCTSTR lpszDocName) {
  DOCINFO di{};
  di.cbSize = sizeof di;
  di.lpszDocName = lpszDocName;
  return ::StartDoc(m_hDC, &di);
}
int CDC::StartPage() { return ::StartPage(m_hDC); }
int CDC::EndPage() { return ::EndPage(m_hDC); }
int CDC::EndDoc() { return ::EndDoc(m_hDC); }
int CDC::AbortDoc() { return ::AbortDoc(m_hDC); }
int CDC::SetAbortProc(BOOL (*lpfn)(HDC, int)) { return ::SetAbortProc(m_hDC, lpfn); }
int CDC::Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData) {
  return ::Escape(m_hDC, nEscape, nCount, lpszInData, lpOutData);
}

// ---- CPrintInfo ----

// The print dialog of a print job: every page, copies in the DEVMODE, no
// selection; the range 1 to 0xFFFF until the view says otherwise.
CPrintInfo::CPrintInfo() {
  ko::InstallPrinterDialogSupport();
  m_pPD = new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION);
  m_pPD->m_pd.nMinPage = 1;
  m_pPD->m_pd.nMaxPage = 0xFFFF;
  SetFromPage(1);
  SetToPage(0xFFFF);
}

CPrintInfo::~CPrintInfo() {
  if (m_pPD && m_pPD->m_pd.hDC) {
    ::DeleteDC(m_pPD->m_pd.hDC);
    m_pPD->m_pd.hDC = nullptr;
  }
  delete m_pPD;
}

void CPrintInfo::SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = WORD(nMinPage); }
void CPrintInfo::SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = WORD(nMaxPage); }
UINT CPrintInfo::GetMinPage() const { return m_pPD->m_pd.nMinPage; }
UINT CPrintInfo::GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
// A range the user did not choose is the whole document.
UINT CPrintInfo::GetFromPage() const { return m_pPD->m_pd.nFromPage; }
UINT CPrintInfo::GetToPage() const { return m_pPD->m_pd.nToPage; }
void CPrintInfo::SetFromPage(UINT nFromPage) { m_pPD->m_pd.nFromPage = WORD(nFromPage); }
void CPrintInfo::SetToPage(UINT nToPage) { m_pPD->m_pd.nToPage = WORD(nToPage); }

CPrintPreviewState::CPrintPreviewState() {
  // The status bar stays during a preview.
  dwStates = 1u << (0xE801 - 0xE800);
}
