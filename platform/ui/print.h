// Printing: the printer of this system and its device context, the Win32
// print-job calls (StartDoc, StartPage, EndPage, EndDoc, AbortDoc), DEVMODE
// and DEVNAMES, and the class library's CPrintInfo and print preview state.
//
// There is one printer, ko::kPrinterName, an A4 page printer at 600 dpi with
// a 1/4 inch unprintable margin all round (GetDeviceCaps: HORZRES 4661,
// VERTRES 6716, PHYSICALWIDTH 4961, PHYSICALHEIGHT 7016, PHYSICALOFFSETX/Y
// 150, LOGPIXELSX/Y 600, TECHNOLOGY DT_RASPRINTER; landscape swaps the
// axes). The page raster starts transparent: what was not drawn is paper. A printer DC draws on a
// page raster of the printable area with the GDI rules of any DC; each
// EndPage adds the page to a PDF file (cairo), written when EndDoc ends the
// job. The file is DOCINFO's lpszOutput when given, else the output path of
// CreateDC, else ko::SetPrinterOutput's, else
// "<KO_HOME>/Print/<document name>.pdf" (a number added when it exists).
#pragma once

#include <string>
#include <vector>

#include "base/cstring.h"
#include "base/geometry.h"
#include "base/wintypes.h"

class CDC;
class CPrintDialog;

// ---- DEVMODE ----

#define CCHDEVICENAME_DM 32
#define CCHFORMNAME 32

struct POINTL {
  LONG x;
  LONG y;
};

struct DEVMODE {
  BYTE dmDeviceName[CCHDEVICENAME_DM];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  union {
    struct {
      short dmOrientation;
      short dmPaperSize;
      short dmPaperLength;
      short dmPaperWidth;
      short dmScale;
      short dmCopies;
      short dmDefaultSource;
      short dmPrintQuality;
    };
    struct {
      POINTL dmPosition;
      DWORD dmDisplayOrientation;
      DWORD dmDisplayFixedOutput;
    };
  };
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  BYTE dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  union {
    DWORD dmDisplayFlags;
    DWORD dmNup;
  };
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
};
typedef DEVMODE DEVMODEA;
typedef DEVMODE* PDEVMODE;
typedef DEVMODE* LPDEVMODE;
typedef DEVMODE* LPDEVMODEA;

#define DM_SPECVERSION 0x0401
#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_SCALE 0x00000010L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L
#define DM_YRESOLUTION 0x00002000L
#define DM_COLLATE 0x00008000L
#define DM_FORMNAME 0x00010000L

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_A4 9
#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2
#define DMRES_HIGH (-4)
#define DMDUP_SIMPLEX 1

// ---- DEVNAMES ----

struct DEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
};
typedef DEVNAMES* LPDEVNAMES;
#define DN_DEFAULTPRN 0x0001

// ---- Print jobs ----

typedef BOOL (*ABORTPROC)(HDC, int);

struct DOCINFO {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
  LPCSTR lpszDatatype;
  DWORD fwType;
};
typedef DOCINFO DOCINFOA;
typedef DOCINFO* LPDOCINFO;

#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

#ifndef DT_RASPRINTER
#define DT_RASPRINTER 2
#endif
#ifndef GETPHYSPAGESIZE
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13
#endif

// Job number (> 0) or SP_ERROR.
int StartDoc(HDC hdc, const DOCINFO* lpdi);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int SetAbortProc(HDC hdc, ABORTPROC proc);
// GETPHYSPAGESIZE and GETPRINTINGOFFSET (a POINT out) on printer DCs.
int Escape(HDC hdc, int nEscape, int cbInput, LPCSTR lpvInData, LPVOID lpvOutData);
// The DEVMODE of a printer: with fMode 0 the size needed; DM_OUT_BUFFER
// copies the defaults merged with pDevModeInput's fields (DM_IN_BUFFER).
LONG DocumentProperties(HWND hWnd, HANDLE hPrinter, LPCSTR pDeviceName, DEVMODE* pDevModeOutput,
                        const DEVMODE* pDevModeInput, DWORD fMode);
#define DM_OUT_BUFFER 2
#define DM_IN_BUFFER 8
#define DM_IN_PROMPT 4
BOOL GetDefaultPrinter(LPSTR pszBuffer, LPDWORD pcchBuffer);

namespace ko {

extern const char kPrinterName[];   // "KO PDF Printer"
extern const char kPrinterDriver[]; // "winspool"
extern const char kPrinterPort[];   // "PDF:"

// Page geometry of the printer at an orientation, in device pixels.
struct PrinterPage {
  int dpi = 600;
  int physicalWidth = 0, physicalHeight = 0;  // the sheet
  int offsetX = 0, offsetY = 0;               // the unprintable margin
  int width = 0, height = 0;                  // HORZRES, VERTRES
};
PrinterPage PrinterPageFor(int orientation);
// The printer's DEVMODE defaults (portrait A4, one copy, colour).
DEVMODE DefaultDevMode();
// New GlobalAlloc'ed DEVMODE and DEVNAMES blocks of the printer.
HGLOBAL NewDevModeBlock(const DEVMODE* dm = nullptr);
HGLOBAL NewDevNamesBlock();

// Where printer DCs write when neither the DOCINFO nor CreateDC names a
// file ("" for the default folder).
void SetPrinterOutput(const std::string& path);
// The PDF files of the jobs that ended (EndDoc) in this process, in order.
std::vector<std::string> PrintedFiles();

// Creates a printer DC (CreateDC with the printer's device name or the
// "WINSPOOL" driver); nullptr for another device.
HDC CreatePrinterDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* dm);
// Whether hdc is a printer DC (from CreatePrinterDC).
bool IsPrinterDC(HDC hdc);
// The print preview draws pages on a printer DC outside a job: the page
// raster is cleared, drawn, then taken as a bitmap of the whole sheet
// (white paper, the printable area at its offset) scaled to `size`.
bool ClearPrinterPage(HDC hdc);
HBITMAP PrinterPageBitmap(HDC hdc, SIZE size);
// Makes the print dialog know the printer (its defaults, DCs and copies).
void InstallPrinterDialogSupport();

}  // namespace ko

// ---- The class library ----

struct CPrintInfo {
  CPrintInfo();
  ~CPrintInfo();

  CPrintDialog* m_pPD = nullptr;  // the print dialog (made by the dialog layer)
  BOOL m_bDocObject = FALSE;
  BOOL m_bPreview = FALSE;
  BOOL m_bDirect = FALSE;
  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  UINT m_nNumPreviewPages = 0;
  CString m_strPageDesc;
  LPVOID m_lpUserData = nullptr;
  CRect m_rectDraw;
  int m_nJobNumber = 0;
  DWORD m_dwFlags = 0;
  UINT m_nOffsetPage = 0;

  // Page range: the print dialog's (m_pPD->m_pd).
  void SetMinPage(UINT nMinPage);
  void SetMaxPage(UINT nMaxPage);
  UINT GetMinPage() const;
  UINT GetMaxPage() const;
  UINT GetFromPage() const;
  UINT GetToPage() const;
  void SetFromPage(UINT nFromPage);
  void SetToPage(UINT nToPage);
  UINT GetOffsetPage() const { return m_nOffsetPage; }
};

class CView;
class CFrameWnd;
class CWnd;

// What the frame keeps while a print preview runs in it.
struct CPrintPreviewState {
  CPrintPreviewState();
  UINT nIDMainPane = 0xE900;  // AFX_IDW_PANE_FIRST
  HMENU hMenu = nullptr;
  DWORD dwStates = 0;  // visible control bars, one bit per id from AFX_IDW_CONTROLBAR_FIRST
  CView* pViewActiveOld = nullptr;
  BOOL (*lpfnCloseProc)(CFrameWnd* pFrameWnd) = nullptr;
  HACCEL hAccelTable = nullptr;
};
