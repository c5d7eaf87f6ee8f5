// CBaseMultiDocTabCtrl / CMultiDocTabCtrl: the tab strip of the page view
// and of the pane frames. Tabs run left to right (or top to bottom with
// TCS_VERTICAL); when they do not fit, two arrow buttons at the end scroll
// them.
//
// Notices to the owner (SetOwner; the parent when none):
//   WM_USER+605 (MDTN_SELCHANGE) when the user picks a tab (wParam the new
//     tab, lParam the old one; the owner may read GetCurSel);
//   WM_USER+608 (MDTN_TABMENU) on a right click on a tab and WM_USER+609
//     (MDTN_BARMENU) on a right click elsewhere on the strip, wParam
//     pointing to the click point in the owner's client coordinates (valid
//     while the message is handled).
// Colours (SetColorStyle, five entries): current tab face, current tab text,
//   other tab face, other tab text, strip background. SetSysColorStyle
//   (0, 1 or 2) picks the line colours: 0 dark, 1 light, 2 blue.
// The constructor's value: 0 tabs hang from the top edge of the strip
//   (their open side up, as under a page), 1 tabs stand on the bottom edge
//   (their open side down, as over a pane).
// Tooltips give GetToolTipText of the tab under the mouse (its caption).
// Printing (dc, scale): the strip drawn at its place in the parent's client
//   coordinates, multiplied by scale.
#pragma once

#include <vector>

#include "afx.h"

class CKOToolTip;

#define MDTN_SELCHANGE (WM_USER + 605)
#define MDTN_TABMENU (WM_USER + 608)
#define MDTN_BARMENU (WM_USER + 609)

class CBaseMultiDocTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CBaseMultiDocTabCtrl)
 public:
  explicit CBaseMultiDocTabCtrl(int nType = 0);
  ~CBaseMultiDocTabCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetTabFont(CFont* pFont, BOOL bRedraw = TRUE);
  void SetColorStyle(const COLORREF* colours, int count);
  BOOL IsHorizontalTab() const;
  int InsertTab(int nIndex, LPCTSTR lpszCaption);
  BOOL DeleteTab(int nIndex);
  void DeleteAllTabs();
  BOOL ChangeName(int nIndex, LPCTSTR lpszCaption);
  BOOL ChangeName(LPCTSTR lpszCaption, int nIndex) { return ChangeName(nIndex, lpszCaption); }
  int SetCurSel(int nIndex, BOOL bRedraw = TRUE);
  // Makes the tab current and scrolls it into view.
  void SetActiveTab(int nIndex);
  int GetCurSel() const { return m_nCurSel; }
  int GetTabItemCount() const { return int(m_tabs.size()); }
  CString GetTabItem(int nIndex) const;
  virtual BOOL GetToolTipText(int nIndex, CString& text);
  void RecalcLayout();
  void Printing(CDC* pDC, double scale);
  // The tab under a point (client coordinates), -1 when none.
  int HitTest(CPoint pt) const;
  // Where tab n is drawn (client coordinates); empty when it is out of view.
  CRect GetTabRect(int nIndex) const;

 protected:
  struct Tab {
    CString caption;
    CRect rect;  // client coordinates; empty while scrolled out
  };
  void Draw(CDC* pDC, const CRect& client);
  CWnd* NotifyTarget() const;
  CRect ArrowRect(int which) const;  // 0 back, 1 forward

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  int m_nType;
  std::vector<Tab> m_tabs;
  int m_nCurSel = -1;
  int m_nFirst = 0;
  BOOL m_bArrows = FALSE;
  CFont m_font;
  COLORREF m_colours[5];
  COLORREF m_clrLine;
  CKOToolTip* m_pTip = nullptr;
};

class CMultiDocTabCtrl : public CBaseMultiDocTabCtrl {
  DECLARE_DYNAMIC(CMultiDocTabCtrl)
 public:
  explicit CMultiDocTabCtrl(int nType = 0) : CBaseMultiDocTabCtrl(nType) {}
  void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }
  CWnd* GetNoticeOwner() const { return m_pOwner; }
  void SetSysColorStyle(int nStyle);

 protected:
  CWnd* m_pOwner = nullptr;
  friend class CBaseMultiDocTabCtrl;
};
