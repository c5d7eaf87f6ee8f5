// A static text that looks and acts as a link: drawn underlined in the link
// colour (the hover colour under the mouse, the visited colour once
// clicked), the hand cursor over it, and a click told to the parent as
// STN_CLICKED (BN_CLICKED), which opens whatever the parent opens.
#pragma once

#include "ui/ctl_static.h"

class CXTHyperLink : public CStatic {
  DECLARE_DYNAMIC(CXTHyperLink)
 public:
  CXTHyperLink() = default;

  void SetColors(COLORREF clrLink, COLORREF clrVisited, COLORREF clrHover);
  COLORREF GetLinkColor() const { return m_clrLink; }
  void SetVisited(BOOL bVisited = TRUE);
  BOOL IsVisited() const { return m_bVisited; }
  void SetUnderline(BOOL bUnderline = TRUE);

  BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff) override;
  void PreSubclassWindow() override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg BOOL OnClicked();

 protected:
  COLORREF m_clrLink = RGB(0, 0, 255);
  COLORREF m_clrVisited = RGB(128, 0, 128);
  COLORREF m_clrHover = RGB(255, 0, 0);
  BOOL m_bVisited = FALSE;
  BOOL m_bHover = FALSE;
  BOOL m_bUnderline = TRUE;
  DECLARE_MESSAGE_MAP()
};
