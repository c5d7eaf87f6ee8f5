// Buttons of the UI library, all on the toolkit's CXTButton (owner-drawn):
//
// CKOIconButton: an icon push button.
//   SetBitmap2 (bitmap id, cell width, cell height, width, height, index,
//     transparent): cell `index` of a strip bitmap of the resource chain
//     (cells left to right), drawn at width x height with the transparent
//     colour clear. SetBitmap (id, cw, ch, index, transparent): the same at
//     the cell's own size. SetIcon2 (size, icon): an icon at that size (the
//     button keeps a copy). SetActiveIcon (size, active, size, normal): the
//     normal icon, and the active one shown while the mouse is over the
//     button or it is checked (SetUseActiveIcon(FALSE) keeps the normal one).
//   SetNoFocus (on by default): a click does not take the focus from the
//     window that has it.
//   SetStyle (koUI style): 0 the toolkit's drawing; 1 flat: a border only
//     while the mouse is over it or it is pressed or checked; 2 no border at
//     all, a pressed or checked button shows a darker face.
//   SetShowOption (option, redraw): 1 the image left of the caption; 2 the
//     image alone, centred, the caption serving as the accessible name.
//   AdjustBtnSize (bitmap id, cell size, button size, index, option): the
//     cell scaled to fit the button less 3 pixels on each side (square), and
//     the show option.
//   SetCheck/GetCheck keep a checked state (drawn pressed) for any style.
//   Printing (dc, bitmap id, cw, ch, index) and Printing2 (..., w, h, ...):
//     the button's face with that cell drawn into the DC at its origin (the
//     caller moves the origin to the button's place).
// CKOTwoStateBtn: an icon button with an unchecked and a checked image
//   (InitBitmapByIdx (bitmap id, cell size, drawn size, first cell,
//   bAutoCheck): cells first and first + 1 of the strip; with bAutoCheck a
//   click toggles the state, else the owner sets it; the short form (id,
//   drawn size, first) takes cells of the bitmap's height in the drawn
//   size's proportions; InitBitmapByColorStyle (id, size, colour style):
//   cells 2 x style and 2 x style + 1). Printing (dc) draws it.
// CKOTwoStateTextBtn: a text button in two colour sets (face, text, border),
//   the second while checked.
// CKOModeIcon: a picture button for a choice among several: SetImage (image
//   list, index, size) and SetCheck; checked draws a highlight frame. Its
//   clicks reach the parent as BN_CLICKED.
// CKotButtonTheme: the button colours the program's tab strips take.
#pragma once

#include "afx.h"
#include "toolkit/toolkit.h"

class CKOIconButton : public CXTButton {
  DECLARE_DYNAMIC(CKOIconButton)
 public:
  CKOIconButton();
  ~CKOIconButton() override;

  BOOL SetBitmap(UINT nBitmapID, int nCellWidth, int nCellHeight, int nIndex, COLORREF clrTransparent);
  BOOL SetBitmap2(UINT nBitmapID, int nCellWidth, int nCellHeight, int nWidth, int nHeight, int nIndex,
                  COLORREF clrTransparent);
  BOOL SetIcon2(CSize size, HICON hIcon);
  BOOL SetActiveIcon(CSize sizeActive, HICON hActive, CSize sizeNormal, HICON hNormal);
  void SetUseActiveIcon(BOOL bUse);
  void SetNoFocus(BOOL bNoFocus) { m_bNoFocus = bNoFocus; }
  BOOL GetNoFocus() const { return m_bNoFocus; }
  void SetStyle(int nStyle);
  int GetStyle() const { return m_nStyle; }
  virtual void SetShowOption(int nOption, BOOL bRedraw = TRUE);
  int GetShowOption() const { return m_nShowOption; }
  BOOL AdjustBtnSize(UINT nBitmapID, CSize sizeCell, CSize sizeButton, int nIndex, int nOption);
  void SetCheck(int nCheck);
  int GetCheck() const { return m_nCheck; }
  void Printing(CDC* pDC, UINT nBitmapID, int nCellWidth, int nCellHeight, int nIndex);
  void Printing2(CDC* pDC, UINT nBitmapID, int nCellWidth, int nCellHeight, int nWidth, int nHeight, int nIndex);

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

 protected:
  // Face, border, image and caption of the button in a rectangle.
  virtual void DrawButton(CDC* pDC, CRect rc, BOOL pressed, BOOL disabled, BOOL hot, HICON icon, CSize size);
  virtual HICON CurrentIcon(BOOL hot) const;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

  HICON m_hActive = nullptr;  // our copies; the base keeps its own of the normal one
  HICON m_hNormal = nullptr;
  CSize m_sizeActive{0, 0};
  BOOL m_bUseActive = TRUE;
  BOOL m_bNoFocus = TRUE;
  int m_nStyle = 0;
  int m_nShowOption = 1;
  int m_nCheck = 0;
  HWND m_hFocusBefore = nullptr;
};

class CKOTwoStateBtn : public CKOIconButton {
  DECLARE_DYNAMIC(CKOTwoStateBtn)
 public:
  BOOL InitBitmapByIdx(UINT nBitmapID, CSize sizeCell, CSize sizeDrawn, int nFirst, bool bAutoCheck = false);
  BOOL InitBitmapByIdx(UINT nBitmapID, CSize sizeDrawn, int nFirst);
  BOOL InitBitmapByColorStyle(UINT nBitmapID, CSize size, int nColorStyle);
  void Printing(CDC* pDC);

 protected:
  HICON CurrentIcon(BOOL hot) const override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool m_bAutoCheck = false;
};

class CKOTwoStateTextBtn : public CKOIconButton {
  DECLARE_DYNAMIC(CKOTwoStateTextBtn)
 public:
  CKOTwoStateTextBtn();
  void SetCheck(bool bCheck) { CKOIconButton::SetCheck(bCheck ? 1 : 0); }
  bool GetCheck() const { return CKOIconButton::GetCheck() != 0; }
  // (normal, checked) pairs.
  void SetTowStateFaceColor(DWORD clrNormal, DWORD clrChecked);
  void SetTwoStateTextColor(DWORD clrNormal, DWORD clrChecked);
  void SetTowStateBorderColor(DWORD clrNormal, DWORD clrChecked);

 protected:
  void DrawButton(CDC* pDC, CRect rc, BOOL pressed, BOOL disabled, BOOL hot, HICON icon, CSize size) override;
  COLORREF m_face[2], m_text[2], m_border[2];
};

class CKOModeIcon : public CKOIconButton {
  DECLARE_DYNAMIC(CKOModeIcon)
 public:
  CKOModeIcon();
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;
  BOOL SetImage(CImageList* pList, int nIndex, CSize size);

 protected:
  void DrawButton(CDC* pDC, CRect rc, BOOL pressed, BOOL disabled, BOOL hot, HICON icon, CSize size) override;
};

class CKotButtonTheme {
 public:
  // Face colours of buttons: normal, pushed, highlighted, checked; the
  // second set for the sub-tab strips.
  static COLORREF clrBack, clrBackPushed, clrBackHilite, clrChecked;
  static COLORREF clrBack2, clrBackPushed2, clrBackHilite2, clrChecked2;
};
