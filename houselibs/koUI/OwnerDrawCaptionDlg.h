// CCaptionRect: the caption bar of a window, in window coordinates (inside
// the frame border, the height of the caption of its style and DPI; empty
// for a window without a caption).
//
// COwnerDrawCaptionDlg: a resizable dialog (CXTResizeDialog) that paints its
// own caption after the system's: a flat bar in the library's caption
// colours (active and inactive), the small icon, the title in the
// rectangle AdjustCaptionRect gives, then DrawTitleBarDetail, which
// subclasses extend to draw buttons of their own. It owns a tooltip
// control (m_toolTip, a CKOToolTip made in OnInitDialog) whose tools
// SetToolTips sets again; the base clears them. It follows DPI changes
// (WM_DPICHANGED): it takes the suggested window rectangle unless
// SetDialogDpiOff turned resizing off, lays controls without anchors out
// again (DialogSizeChange) unless relayout is off, and sets its tooltips
// again. GetDpi is the DPI of its monitor.
#pragma once

#include "afx.h"
#include "koUI/KOToolTip.h"
#include "toolkit/xt_controls.h"

class CCaptionRect : public CRect {
 public:
  explicit CCaptionRect(HWND hWnd);
  explicit CCaptionRect(const CWnd& wnd) : CCaptionRect(wnd.GetSafeHwnd()) {}
};

class COwnerDrawCaptionDlg : public CXTResizeDialog {
  DECLARE_DYNAMIC(COwnerDrawCaptionDlg)
 public:
  explicit COwnerDrawCaptionDlg(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

  BOOL OnInitDialog() override;

  UINT GetDpi() const { return m_nDpi; }
  BOOL IsCaptionActive() const { return m_bActive; }
  // Paints the caption now (in the window DC).
  void RedrawCaption();

  static const COLORREF clrCaptionActive;
  static const COLORREF clrCaptionInactive;
  static const COLORREF clrCaptionText;

 protected:
  // The caption's detail after its bar: the base draws the icon and the
  // title. bActive: the caption shows the active state.
  virtual void DrawTitleBarDetail(int bActive, CDC* pDC);
  // The rectangle of the title (window coordinates) inside the caption:
  // the base leaves out the icon and two caption heights at the right end.
  virtual void AdjustCaptionRect(CRect& rect);
  virtual void SetToolTips();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CKOToolTip m_toolTip;
  UINT m_nDpi = 96;
  BOOL m_bActive = FALSE;
};
