// The toolkit's plain window helpers: CXTButton (an owner-drawn push
// button with an icon, flat styles, its own face and text colours), the
// resizing of a dialog's controls by anchors (CXTResize, CXTResizeDialog).
#pragma once

#include <vector>

#include "ui/controls.h"
#include "ui/dialog.h"

// ---- CXTButton ----

// Button styles (SetXButtonStyle).
#define BS_XT_FLAT 0x0001          // no border until the mouse is over it
#define BS_XT_SEMIFLAT 0x0002      // a thin border always
#define BS_XT_TWOROWS 0x0004       // the text under the image
#define BS_XT_SHOWFOCUS 0x0010     // a focus rectangle
#define BS_XT_XPFLAT 0x0020        // flat with a highlighted face when hot
#define BS_XT_HILITEPRESSED 0x0040 // the pressed (checked) state shows highlighted
#define BS_XT_WINXP_COMPAT 0x1000  // the system look for plain buttons

class CXTButton : public CButton {
  DECLARE_DYNAMIC(CXTButton)
 public:
  CXTButton();
  ~CXTButton() override;

  DWORD GetXButtonStyle() const { return m_dwxStyle; }
  DWORD SetXButtonStyle(DWORD dwxStyle, BOOL bRedraw = TRUE);
  // The image: an icon (and one for the hot state) drawn at `size`. The
  // button keeps copies.
  BOOL SetIcon(CSize size, HICON hIcon, HICON hIconHot = nullptr, BOOL bRedraw = TRUE);
  BOOL SetIcon(CSize size, UINT nID, UINT nHotID = 0, BOOL bRedraw = TRUE);
  // A bitmap (resource or handle) as the image; the button keeps a copy.
  BOOL SetBitmap(CSize size, UINT nID, BOOL bRedraw = TRUE);
  BOOL SetBitmap(CSize size, HBITMAP hBitmap, BOOL bRedraw = TRUE);
  CSize GetImageSize() const { return m_sizeImage; }
  // Space between the border and the contents, and between image and text.
  int SetBorderGap(int nGap);
  int GetBorderGap() const { return m_nBorderGap; }
  int SetImageGap(int nGap);
  int GetImageGap() const { return m_nImageGap; }
  // Where the image and the text go (client coordinates); (0,0) for both
  // puts them back to the automatic layout.
  void SetButtonPoints(CPoint ptImage, CPoint ptText, BOOL bRedraw = TRUE);
  CPoint GetImagePoint() const;
  CPoint GetTextPoint() const;
  // BS_LEFT, BS_CENTER or BS_RIGHT.
  DWORD SetTextAlignment(DWORD dwTextAlign);
  void SetColorFace(COLORREF clrFace);
  void SetColorText(COLORREF clrText);
  COLORREF GetColorFace() const;
  COLORREF GetColorText() const;
  void ResetImage();

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void PreSubclassWindow() override;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);

 protected:
  // The automatic places of image and text for a client rectangle.
  void Layout(CDC* pDC, CRect rc, CPoint* image, CPoint* text, CSize* textSize) const;
  BOOL IsChecked() const;
  DWORD m_dwxStyle = 0;
  HICON m_hIcon = nullptr;
  HICON m_hIconHot = nullptr;
  HBITMAP m_hBitmap = nullptr;
  CSize m_sizeImage;
  int m_nBorderGap = 4;
  int m_nImageGap = 3;
  CPoint m_ptImage;
  CPoint m_ptText;
  BOOL m_bUserPoints = FALSE;
  DWORD m_dwTextAlign = BS_CENTER;
  COLORREF m_clrFace = CLR_DEFAULT;
  COLORREF m_clrText = CLR_DEFAULT;
  BOOL m_bHot = FALSE;
  BOOL m_bCheckBox = FALSE;  // created as a check box or radio: a toggle
  DECLARE_MESSAGE_MAP()
};

// ---- Resizing ----

// An anchor: how much of the parent's growth (0 to 1, across and down) an
// edge of a control follows.
struct XT_RESIZEPOINT {
  float x = 0, y = 0;
  XT_RESIZEPOINT() = default;
  XT_RESIZEPOINT(float cx, float cy) : x(cx), y(cy) {}
};
typedef float XT_RESIZE;

#define SZ_TOP_LEFT XT_RESIZEPOINT(0.0f, 0.0f)
#define SZ_TOP_CENTER XT_RESIZEPOINT(0.5f, 0.0f)
#define SZ_TOP_RIGHT XT_RESIZEPOINT(1.0f, 0.0f)
#define SZ_MIDDLE_LEFT XT_RESIZEPOINT(0.0f, 0.5f)
#define SZ_MIDDLE_CENTER XT_RESIZEPOINT(0.5f, 0.5f)
#define SZ_MIDDLE_RIGHT XT_RESIZEPOINT(1.0f, 0.5f)
#define SZ_BOTTOM_LEFT XT_RESIZEPOINT(0.0f, 1.0f)
#define SZ_BOTTOM_CENTER XT_RESIZEPOINT(0.5f, 1.0f)
#define SZ_BOTTOM_RIGHT XT_RESIZEPOINT(1.0f, 1.0f)
#define XTP_ANCHOR_TOPLEFT SZ_TOP_LEFT
#define XTP_ANCHOR_TOPCENTER SZ_TOP_CENTER
#define XTP_ANCHOR_TOPRIGHT SZ_TOP_RIGHT
#define XTP_ANCHOR_MIDDLELEFT SZ_MIDDLE_LEFT
#define XTP_ANCHOR_MIDDLECENTER SZ_MIDDLE_CENTER
#define XTP_ANCHOR_MIDDLERIGHT SZ_MIDDLE_RIGHT
#define XTP_ANCHOR_BOTTOMLEFT SZ_BOTTOM_LEFT
#define XTP_ANCHOR_BOTTOMCENTER SZ_BOTTOM_CENTER
#define XTP_ANCHOR_BOTTOMRIGHT SZ_BOTTOM_RIGHT

enum XTResize {
  xtResizeNoSizeIcon = 0x01,   // no size grip in the corner
  xtResizeNoHorizontal = 0x02, // the width stays
  xtResizeNoVertical = 0x04,   // the height stays
  xtResizeNoMinsize = 0x08,    // no smaller than the first size: off
  xtResizeNoClipChildren = 0x10,
  xtResizeNoTransparentGroup = 0x20,
};

// The anchors of a window's children and their layout when it is sized.
class CXTResize {
 public:
  CXTResize(CWnd* pWnd, UINT nFlags = 0);
  virtual ~CXTResize();

  // Anchors of a control (by id or window): its left/top and right/bottom
  // edges follow the given fractions of the parent's growth.
  BOOL SetResize(int nID, XT_RESIZE left, XT_RESIZE top, XT_RESIZE right, XT_RESIZE bottom);
  BOOL SetResize(int nID, const XT_RESIZEPOINT& rpTopLeft, const XT_RESIZEPOINT& rpBottomRight);
  BOOL SetResize(CWnd* pWnd, const XT_RESIZEPOINT& rpTopLeft, const XT_RESIZEPOINT& rpBottomRight);
  BOOL RemoveResize(int nID);
  void RemoveAllControls();
  // Limits of the window's size (0: none; the first size is the default minimum).
  void SetMinSize(CSize size);
  void SetMaxSize(CSize size);
  void SetFlag(XTResize eFlag) { m_nFlags |= UINT(eFlag); }
  void ClearFlag(XTResize eFlag) { m_nFlags &= ~UINT(eFlag); }
  BOOL HasFlag(XTResize eFlag) const { return (m_nFlags & UINT(eFlag)) != 0; }
  // Takes the window's present size as the one anchors are measured from.
  virtual void Init();
  // Lays the anchored controls out for the window's present size.
  void Size();
  // The window's place saved in (and restored from) the profile section.
  void AutoLoadPlacement(LPCTSTR pszSection);
  BOOL LoadPlacement(LPCTSTR pszSection);
  BOOL SavePlacement(LPCTSTR pszSection);

 protected:
  struct Item {
    HWND hwnd = nullptr;
    int nID = 0;
    XT_RESIZEPOINT topLeft, bottomRight;
    CRect rcInit;      // in the parent's client area when anchored
    CSize sizeParent;  // the parent's client size then
  };
  void GetMinMaxInfo(MINMAXINFO* pMMI) const;
  void DrawSizeIcon(CDC* pDC) const;
  CRect SizeIconRect() const;
  CWnd* m_pWnd;
  UINT m_nFlags;
  std::vector<Item> m_items;
  CSize m_szMin;
  CSize m_szMax;
  CSize m_szInitWindow;
  CString m_strSection;
  BOOL m_bInit = FALSE;
};

class CXTResizeDialog : public CDialog, public CXTResize {
  DECLARE_DYNAMIC(CXTResizeDialog)
 public:
  CXTResizeDialog();
  explicit CXTResizeDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr, UINT nFlags = 0);
  explicit CXTResizeDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr, UINT nFlags = 0);

  BOOL OnInitDialog() override;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnPaint();
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnDestroy();

 protected:
  DECLARE_MESSAGE_MAP()
};
