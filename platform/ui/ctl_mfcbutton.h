// CMFCButton: an owner-drawn button with face and text colours, flat
// styles that show their border under the mouse, an image beside the text,
// check and radio behaviour kept by the object, a tooltip and a cursor.
// Classes derived from it change the drawing through its virtual steps
// (background, border, image and text, focus).
#pragma once

#include "ui/ctl_button.h"

class CToolTipCtrl;

class CMFCButton : public CButton {
  DECLARE_DYNCREATE(CMFCButton)
 public:
  enum FlatStyle { BUTTONSTYLE_3D, BUTTONSTYLE_FLAT, BUTTONSTYLE_SEMIFLAT, BUTTONSTYLE_NOBORDERS };
  enum AlignStyle { ALIGN_LEFT, ALIGN_RIGHT, ALIGN_CENTER };

  CMFCButton() = default;
  ~CMFCButton() override;

  FlatStyle m_nFlatStyle = BUTTONSTYLE_3D;
  AlignStyle m_nAlignStyle = ALIGN_CENTER;
  BOOL m_bRightImage = FALSE;
  BOOL m_bTopImage = FALSE;
  BOOL m_bTransparent = FALSE;
  BOOL m_bDrawFocus = TRUE;
  BOOL m_bHighlightChecked = TRUE;
  BOOL m_bGrayDisabled = TRUE;
  BOOL m_bResponseOnButtonDown = FALSE;
  BOOL m_bWasDblClk = FALSE;

  // (COLORREF)-1 restores the system colour.
  void SetFaceColor(COLORREF crFace, BOOL bRedraw = TRUE);
  void SetTextColor(COLORREF clrText) { m_clrText = clrText; }
  void SetTextHotColor(COLORREF clrTextHot) { m_clrTextHot = clrTextHot; }
  void SetImage(HICON hIcon, BOOL bAutoDestroy = TRUE, HICON hIconHot = nullptr, HICON hIconDisabled = nullptr,
                BOOL bAlphaBlend = FALSE);
  void SetImage(HBITMAP hBitmap, BOOL bAutoDestroy = TRUE, HBITMAP hBitmapHot = nullptr, BOOL bMap3dColors = TRUE,
                HBITMAP hBitmapDisabled = nullptr);
  void SetImage(UINT uiBmpResId, UINT uiBmpHotResId = 0, UINT uiBmpDsblResID = 0);
  void SetCheckedImage(HICON hIcon, BOOL bAutoDestroy = TRUE, HICON hIconHot = nullptr, HICON hIconDisabled = nullptr,
                       BOOL bAlphaBlend = FALSE);
  void SetCheckedImage(UINT uiBmpResId, UINT uiBmpHotResId = 0, UINT uiBmpDsblResID = 0);
  // An empty text removes the tooltip.
  void SetTooltip(LPCTSTR lpszToolTipText);
  void SetMouseCursor(HCURSOR hcursor) { m_hCursor = hcursor; }
  void SetMouseCursorHand();
  // The size text and image need (the window is resized unless bCalcOnly).
  virtual CSize SizeToContent(BOOL bCalcOnly = FALSE);

  BOOL IsPressed() const { return m_bPushed && m_bClickedInside; }
  BOOL IsPushed() const { return m_bPushed; }
  BOOL IsHighlighted() const { return m_bHighlighted; }
  BOOL IsChecked() const { return m_bChecked; }
  BOOL IsCheckBox() const { return m_bCheckButton; }
  BOOL IsRadioButton() const { return m_bRadioButton; }
  BOOL IsAutoCheck() const { return m_bAutoCheck; }

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  // The drawing steps, in order: background, border (the rectangle comes
  // back without it), image and text, focus.
  virtual void OnFillBackground(CDC* pDC, const CRect& rectClient);
  virtual void OnDrawBorder(CDC* pDC, CRect& rectClient, UINT uiState);
  virtual void OnDraw(CDC* pDC, const CRect& rect, UINT uiState);
  virtual void OnDrawText(CDC* pDC, const CRect& rect, const CString& strText, UINT uiDTFlags, UINT uiState);
  virtual void OnDrawFocusRect(CDC* pDC, const CRect& rectClient);
  virtual void OnDrawParentBackground(CDC* pDC, CRect rectClient);
  virtual CSize GetImageSize() const;

  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnCancelMode();
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnSetCheck(WPARAM fCheck, LPARAM);
  afx_msg LRESULT OnGetCheck(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  COLORREF m_clrFace = COLORREF(-1);
  COLORREF m_clrText = COLORREF(-1);
  COLORREF m_clrTextHot = COLORREF(-1);
  BOOL m_bPushed = FALSE;
  BOOL m_bClickedInside = FALSE;
  BOOL m_bHighlighted = FALSE;
  BOOL m_bChecked = FALSE;
  BOOL m_bCheckButton = FALSE;
  BOOL m_bRadioButton = FALSE;
  BOOL m_bAutoCheck = FALSE;
  BOOL m_bTracking = FALSE;
  HCURSOR m_hCursor = nullptr;
  CToolTipCtrl* m_pToolTip = nullptr;

 private:
  struct Images {
    HICON icon = nullptr, iconHot = nullptr, iconDisabled = nullptr;
    HBITMAP bitmap = nullptr, bitmapHot = nullptr, bitmapDisabled = nullptr;
    BOOL autoDestroy = FALSE;
    void Clear();
  };
  Images m_images, m_checkedImages;
  void DrawImage(CDC* pDC, const CRect& r, UINT uiState) const;
  void UncheckRadioSiblings();
};
