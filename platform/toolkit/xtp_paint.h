// Drawing helpers of the toolkit: DC helpers (pen, brush, font, buffered
// DCs), window rectangles, work areas, colours by index, the run-time class
// lookup by name, the image manager (icons by command id) and the paint
// manager through which command bars and their controls draw (plainly:
// flat faces, a highlight for the hot control, grey text when disabled).
#pragma once

#include <map>
#include <memory>

#include "base/collections.h"
#include "base/cstring.h"
#include "ui/gdi.h"
#include "ui/image.h"
#include "ui/paintdc.h"
#include "ui/wnd.h"

class CXTPControl;
class CXTPCommandBar;
class CXTPControlComboBox;
class CXTPControlEdit;
class CXTPControlPopup;
class CXTPCommandBars;

// ---- DC helpers ----

// Selects a pen for its lifetime: a given pen, or a solid one-pixel pen of
// a colour that Color() may change.
class CXTPPenDC {
 public:
  CXTPPenDC(CDC* pDC, CPen* pPen);
  CXTPPenDC(HDC hDC, COLORREF crColor);
  ~CXTPPenDC();
  void Color(COLORREF crColor);
  COLORREF GetColor() const { return m_color; }

 private:
  HDC m_hDC;
  HGDIOBJ m_hOldPen = nullptr;
  CPen m_pen;
  COLORREF m_color = 0;
};

class CXTPBrushDC {
 public:
  CXTPBrushDC(HDC hDC, COLORREF crColor);
  ~CXTPBrushDC();
  void Color(COLORREF crColor);

 private:
  HDC m_hDC;
  HGDIOBJ m_hOldBrush = nullptr;
  CBrush m_brush;
};

class CXTPFontDC {
 public:
  CXTPFontDC(CDC* pDC, CFont* pFont);
  CXTPFontDC(CDC* pDC, CFont* pFont, COLORREF clrTextColor);
  ~CXTPFontDC();
  void SetFont(CFont* pFont);
  void SetColor(COLORREF clrTextColor);
  void ReleaseFont();

 private:
  CDC* m_pDC;
  HGDIOBJ m_hOldFont = nullptr;
  COLORREF m_clrOldText = CLR_INVALID;
};

// Paints into a memory DC the size of rcPaint and copies it to the
// destination when it goes (unless discarded).
class CXTPBufferDC : public CDC {
 public:
  CXTPBufferDC(HDC hDestDC, const CRect& rcPaint);
  explicit CXTPBufferDC(CPaintDC& paintDC);
  ~CXTPBufferDC() override;
  void Discard() { m_bDiscard = TRUE; }
  CDC* GetDestDC() { return CDC::FromHandle(m_hDestDC); }
  void TakeSnapshot();

 protected:
  void Init(HDC hDestDC, const CRect& rcPaint);
  HDC m_hDestDC = nullptr;
  CBitmap m_bitmap;
  HGDIOBJ m_hOldBitmap = nullptr;
  CRect m_rect;
  BOOL m_bDiscard = FALSE;
};

// The older buffered DC: filled with a background colour first.
class CXTMemDC : public CDC {
 public:
  CXTMemDC(CDC* pDC, const CRect& rect, COLORREF clrColor = ::GetSysColor(COLOR_3DFACE));
  ~CXTMemDC() override;
  void Discard() { m_bValid = FALSE; }
  CDC* FromDC() { return m_pDC; }

 protected:
  CDC* m_pDC;
  CBitmap m_bitmap;
  HGDIOBJ m_hOldBitmap = nullptr;
  CRect m_rc;
  BOOL m_bValid = TRUE;
};

class CXTPWindowRect : public CRect {
 public:
  explicit CXTPWindowRect(HWND hWnd);
  explicit CXTPWindowRect(const CWnd* pWnd);
};

class CXTPClientRect : public CRect {
 public:
  explicit CXTPClientRect(HWND hWnd);
  explicit CXTPClientRect(const CWnd* pWnd);
};

class CXTPDrawHelpers {
 public:
  // The work area of the monitor nearest to the point, rectangle or window
  // (the primary monitor for none).
  static CRect GetWorkArea();
  static CRect GetWorkArea(const POINT& point);
  static CRect GetWorkArea(LPCRECT rect);
  static CRect GetWorkArea(const CWnd* pWnd);
  static CRect GetScreenArea(const CWnd* pWnd);
  // The face name used for vertical text (an '@' face).
  static CString GetVerticalFontName(BOOL bUseOfficeFont);
  static void GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz);
  static COLORREF BlendColors(COLORREF crA, COLORREF crB, double fAmountA);
  static void Triangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clr);
};

// Run-time classes by name (the dynamically creatable classes).
class CXTPPropExchange {
 public:
  static CRuntimeClass* FindRuntimeClass(LPCSTR szClassName);
};

// ---- Colours ----

// Colour indexes: below 31 the system colours (COLOR_*), from 31 the
// toolkit's own (XPCOLOR_*), each a plain system colour here.
#define XPCOLOR_BASE 30
#define XPCOLOR_TOOLBAR_FACE (XPCOLOR_BASE + 0)
#define XPCOLOR_HIGHLIGHT (XPCOLOR_BASE + 1)
#define XPCOLOR_HIGHLIGHT_BORDER (XPCOLOR_BASE + 2)
#define XPCOLOR_HIGHLIGHT_PUSHED (XPCOLOR_BASE + 3)
#define XPCOLOR_HIGHLIGHT_CHECKED (XPCOLOR_BASE + 4)
#define XPCOLOR_HIGHLIGHT_CHECKED_BORDER (XPCOLOR_BASE + 5)
#define XPCOLOR_ICONSHADDOW (XPCOLOR_BASE + 6)
#define XPCOLOR_GRAYTEXT (XPCOLOR_BASE + 7)
#define XPCOLOR_TOOLBAR_GRIPPER (XPCOLOR_BASE + 8)
#define XPCOLOR_SEPARATOR (XPCOLOR_BASE + 9)
#define XPCOLOR_DISABLED (XPCOLOR_BASE + 10)
#define XPCOLOR_MENUBAR_FACE (XPCOLOR_BASE + 11)
#define XPCOLOR_MENUBAR_EXPANDED (XPCOLOR_BASE + 12)
#define XPCOLOR_MENUBAR_BORDER (XPCOLOR_BASE + 13)
#define XPCOLOR_MENUBAR_TEXT (XPCOLOR_BASE + 14)
#define XPCOLOR_HIGHLIGHT_TEXT (XPCOLOR_BASE + 15)
#define XPCOLOR_TOOLBAR_TEXT (XPCOLOR_BASE + 16)
#define XPCOLOR_PUSHED_TEXT (XPCOLOR_BASE + 17)
#define XPCOLOR_TAB_INACTIVE_BACK (XPCOLOR_BASE + 18)
#define XPCOLOR_TAB_INACTIVE_TEXT (XPCOLOR_BASE + 19)
#define XPCOLOR_HIGHLIGHT_PUSHED_BORDER (XPCOLOR_BASE + 20)
#define XPCOLOR_CHECKED_TEXT (XPCOLOR_BASE + 21)
#define XPCOLOR_3DFACE (XPCOLOR_BASE + 22)
#define XPCOLOR_3DSHADOW (XPCOLOR_BASE + 23)
#define XPCOLOR_EDITCTRLBORDER (XPCOLOR_BASE + 24)
#define XPCOLOR_FRAME (XPCOLOR_BASE + 25)
#define XPCOLOR_SPLITTER_FACE (XPCOLOR_BASE + 26)
#define XPCOLOR_LABEL (XPCOLOR_BASE + 27)
#define XPCOLOR_STATICFRAME (XPCOLOR_BASE + 28)
#define XPCOLOR_LAST (XPCOLOR_BASE + 40)

class CXTPColorManager {
 public:
  CXTPColorManager();
  COLORREF GetColor(int nIndex) const;
  // A colour of one's own for an index (CLR_DEFAULT takes it back).
  void SetColor(int nIndex, COLORREF clr);
  void RefreshColors();

 private:
  std::map<int, COLORREF> m_custom;
};
CXTPColorManager* XTPColorManager();
COLORREF GetXtremeColor(UINT nIndex);

// ---- Images ----

enum XTPImageState { xtpImageNormal = 0, xtpImageDisabled = 1, xtpImageHot = 2, xtpImageChecked = 3, xtpImagePressed = 4 };

// An icon or a 32-bit bitmap with alpha, owned by the handle (destroyed
// with it).
class CXTPImageManagerIconHandle {
 public:
  CXTPImageManagerIconHandle() = default;
  explicit CXTPImageManagerIconHandle(HICON hIcon) : m_hIcon(hIcon) {}
  explicit CXTPImageManagerIconHandle(HBITMAP hBitmap) : m_hBitmap(hBitmap) {}
  ~CXTPImageManagerIconHandle();
  CXTPImageManagerIconHandle(const CXTPImageManagerIconHandle&) = delete;
  CXTPImageManagerIconHandle& operator=(const CXTPImageManagerIconHandle&) = delete;
  HICON GetIcon() const { return m_hIcon; }
  HBITMAP GetBitmap() const { return m_hBitmap; }
  BOOL IsEmpty() const { return !m_hIcon && !m_hBitmap; }
  BOOL IsAlpha() const { return m_hBitmap != nullptr; }
  CSize GetExtent() const;
  // A new icon of the same picture (the caller destroys it); null when empty.
  HICON CreateIcon() const;

 private:
  HICON m_hIcon = nullptr;
  HBITMAP m_hBitmap = nullptr;
};

// A bitmap whose top-left pixel's colour is transparent.
class CXTPTransparentBitmap {
 public:
  explicit CXTPTransparentBitmap(HBITMAP hBitmap) : m_hBitmap(hBitmap) {}
  BOOL GetTransparentColor(COLORREF& clrTransparent) const;
  // A new icon of the bitmap with that colour left out (the caller destroys
  // it); null without a bitmap.
  HICON ConvertToIcon() const;

 private:
  HBITMAP m_hBitmap;
};

// One command's icon at one width, in its states.
class CXTPImageManagerIcon : public CCmdTarget {
 public:
  CXTPImageManagerIcon(UINT nID, int nWidth, int nHeight);
  ~CXTPImageManagerIcon() override;

  UINT GetID() const { return m_nID; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  CSize GetExtent() const { return CSize(m_nWidth, m_nHeight); }
  // Takes over the icon (destroyed with this object).
  void SetIcon(HICON hIcon, XTPImageState state = xtpImageNormal);
  // A copy of the handle's picture.
  void SetIcon(const CXTPImageManagerIconHandle& hHandle, XTPImageState state = xtpImageNormal);
  HICON GetIcon(XTPImageState state = xtpImageNormal) const;
  BOOL HasState(XTPImageState state) const;
  // Draws the state's icon; a disabled state without its own icon is the
  // normal one drawn grey.
  void Draw(CDC* pDC, CPoint pt, XTPImageState state = xtpImageNormal);
  void Draw(CDC* pDC, CPoint pt, CSize szIcon, XTPImageState state = xtpImageNormal);

  // A bitmap resource with an alpha channel (32 bits per pixel).
  static HBITMAP LoadAlphaBitmap(UINT nIDResource);
  static HBITMAP LoadBitmapFromResource(LPCTSTR lpszResource, BOOL* lbAlphaBitmap);

 private:
  UINT m_nID;
  int m_nWidth, m_nHeight;
  std::map<int, HICON> m_icons;
};

// Icons by command id, in sizes (the width of the strip they came from).
class CXTPImageManager : public CCmdTarget {
 public:
  CXTPImageManager();
  ~CXTPImageManager() override;

  // A toolbar resource and its bitmap strip: one icon per button id.
  BOOL SetIcons(UINT nIDResourceToolBar, XTPImageState imageState = xtpImageNormal);
  // A bitmap strip of cells cx wide for the commands in order (0 skips a cell).
  BOOL SetIcons(UINT nIDResourceBitmap, const UINT* pCommands, int nCount, CSize szIcon,
                XTPImageState imageState = xtpImageNormal);
  BOOL SetIcons(CBitmap& bmpIcons, const UINT* pCommands, int nCount, CSize szIcon,
                XTPImageState imageState = xtpImageNormal, BOOL bAlpha = FALSE);
  BOOL SetIconsByBitmap(HBITMAP hBitmap, const UINT* pCommands, int nCount, CSize szIcon,
                        XTPImageState imageState = xtpImageNormal);
  BOOL SetIcons(CImageList& imlIcons, const UINT* pCommands, int nCount, CSize szIcon,
                XTPImageState imageState = xtpImageNormal);
  BOOL SetIcon(HICON hIcon, UINT nIDCommand, CSize szIcon = CSize(0, 0), XTPImageState imageState = xtpImageNormal);
  BOOL SetIcon(UINT nIDResourceIcon, UINT nIDCommand, CSize szIcon = CSize(0, 0),
               XTPImageState imageState = xtpImageNormal);
  // The icon of a command nearest to the width (0: the first one).
  CXTPImageManagerIcon* GetImage(UINT nCommand, int nWidth = 16) const;
  BOOL Lookup(UINT nCommand) const;
  void RemoveIcon(UINT nIDCommand);
  void RemoveAll();
  COLORREF SetMaskColor(COLORREF clrMask);
  COLORREF GetMaskColor() const { return m_clrMask; }
  int GetCount() const { return int(m_icons.size()); }

  static BOOL IsAlphaBitmapResource(UINT nIDResourceBitmap);

  // References (the command bars and docking panes may share one).
  DWORD InternalAddRef() { return ++m_dwRefCount; }
  DWORD InternalRelease();

  // The shared image manager (XTPImageManager()).
  static CXTPImageManager* s_managerInstance;

 private:
  std::map<UINT, std::map<int, std::unique_ptr<CXTPImageManagerIcon>>> m_icons;
  COLORREF m_clrMask = RGB(192, 192, 192);
  DWORD m_dwRefCount = 1;
};
CXTPImageManager* XTPImageManager();

// ---- The paint manager ----

enum XTPBarType { xtpBarTypeNormal = 0, xtpBarTypeMenuBar = 1, xtpBarTypePopup = 2 };
enum XTPBarPosition { xtpBarTop = 0, xtpBarBottom = 1, xtpBarLeft = 2, xtpBarRight = 3, xtpBarFloating = 4,
                      xtpBarPopup = 5, xtpBarListBox = 6, xtpBarNone = 7 };
enum XTPPaintTheme { xtpThemeOfficeXP = 0, xtpThemeOffice2000 = 1, xtpThemeOffice2003 = 2, xtpThemeNativeWinXP = 3,
                     xtpThemeWhidbey = 4, xtpThemeOffice2007 = 5, xtpThemeRibbon = 6, xtpThemeCustom = 7 };

class CXTPPaintManagerFont {
 public:
  CXTPPaintManagerFont();
  ~CXTPPaintManagerFont();
  // The face given by the program wins over the default one.
  void SetStandardFont(const LOGFONT* lf);
  void SetCustomFont(const LOGFONT* lf);
  CFont* GetFont();
  operator CFont*() { return GetFont(); }
  operator HFONT() { return static_cast<HFONT>(GetFont()->GetSafeHandle()); }
  BOOL GetLogFont(LOGFONT* lf);

 private:
  LOGFONT m_lf{};
  BOOL m_bCustom = FALSE;
  CFont m_font;
};

// Draws the bars and controls; a program derives from it (or from
// CXTPOfficeTheme) and hands it to the command bars or one bar.
class CXTPPaintManager : public CCmdTarget {
 public:
  CXTPPaintManager();
  ~CXTPPaintManager() override;

  // Fonts: the regular one (menus and bars), bold, and the one of icon captions.
  CFont* GetRegularFont() { return m_fontRegular.GetFont(); }
  CFont* GetRegularBoldFont() { return m_fontRegularBold.GetFont(); }
  CFont* GetIconFont() { return m_fontIcon.GetFont(); }
  CXTPPaintManagerFont m_fontRegular;
  CXTPPaintManagerFont m_fontRegularBold;
  CXTPPaintManagerFont m_fontIcon;
  virtual void RefreshMetrics();
  virtual void UpdateFonts() {}

  COLORREF GetXtremeColor(UINT nIndex) const { return ::GetXtremeColor(nIndex); }
  // Text without '&' mnemonic markers ("&&" stays as one '&').
  static void StripMnemonics(CString& strClear);
  static CString StripMnemonics(LPCTSTR lpszText);

  // Bars.
  virtual void FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar);
  virtual CSize DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw = TRUE);
  virtual CRect GetCommandBarBorders(CXTPCommandBar* pBar);
  virtual void DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl, BOOL bDraw = TRUE);

  // Controls: with bDraw FALSE only the size is computed.
  virtual CSize DrawControl(CDC* pDC, CXTPControl* pButton, BOOL bDraw = TRUE);
  // A control's image in the state its flags give: disabled (grey unless it
  // has its own icon); else the first of pressed (or popped), hot and
  // checked that applies and has an icon; else normal.
  virtual void DrawImage(CDC* pDC, CPoint pt, CSize sz, CXTPImageManagerIcon* pImage, BOOL bSelected, BOOL bPressed,
                         BOOL bEnabled = TRUE, BOOL bChecked = FALSE, BOOL bPopuped = FALSE,
                         BOOL bToolBarImage = TRUE);
  virtual CSize DrawControlToolBarParent(CDC* pDC, CXTPControl* pButton, BOOL bDraw);
  virtual CSize DrawControlPopupParent(CDC* pDC, CXTPControl* pButton, BOOL bDraw);
  virtual CSize DrawControlComboBox(CDC* pDC, CXTPControlComboBox* pComboBox, BOOL bDraw);
  virtual CSize DrawControlEdit(CDC* pDC, CXTPControlEdit* pEdit, BOOL bDraw);
  virtual void DrawControlEntry(CDC* pDC, CXTPControl* pButton);
  virtual void DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                             BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition);
  virtual COLORREF GetRectangleTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                         BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition);
  virtual COLORREF GetControlEditBackColor(CXTPControl* pControl);
  virtual void DrawPopupBarText(CDC* pDC, const CString& strText, CRect& rcText, UINT nFlags, BOOL bDraw,
                                BOOL bSelected, BOOL bEnabled);
  virtual void DrawListBoxControl(CDC* pDC, CXTPControl* pButton, CRect rcButton, BOOL bSelected, BOOL bDraw,
                                  CXTPCommandBars* pCommandBars = nullptr);

  // The shared manager (null: a plain one), and a program's own in its place.
  static CXTPPaintManager* AFX_CDECL GetInstance();
  static void AFX_CDECL SetCustomTheme(CXTPPaintManager* pTheme);
  static void AFX_CDECL SetTheme(XTPPaintTheme paintTheme);
  XTPPaintTheme BaseTheme() const { return m_themeCurrent; }

  int m_nTextHeight = 0;
  BOOL m_bShowShadow = FALSE;

 protected:
  void DrawIconOf(CDC* pDC, CXTPControl* pControl, CPoint pt, CSize szIcon);
  XTPPaintTheme m_themeCurrent = xtpThemeOffice2003;
};

// The Office look of the toolkit: the plain paint manager here.
class CXTPOfficeTheme : public CXTPPaintManager {
 public:
  CXTPOfficeTheme();
};

CXTPPaintManager* XTPPaintManager();

namespace XTPPaintThemes {
using ::CXTPOfficeTheme;
}
