// CKOTabCtrl: a one-row tab strip drawn from tag bitmaps. It keeps the tab
// list (caption, width, a flag), the current tab, the scrolled view (first
// visible tab, visible count), three scroll buttons (previous, menu, next)
// and a rotation button, all icon buttons, and the tab font; subclasses
// replace the measuring, layout, drawing, hit-testing and printing through
// the virtual operations.
//
// Selection: a click on a tab (HitTestTab), the menu button's list, the
// scroll buttons' neighbours and the rotation all make it the current tab
// and tell the parent with WM_COMMAND, notification code 1
// (TCN_KOSELCHANGE) and the strip's id; SetCurSel (index, notify) does so
// only when asked.
// The scroll buttons move the view by one tab; the current tab stays in
// view (when it would leave it, the nearest tab in view becomes current).
// Rotation (SetTabRotate on and the rotation button shown or not): every
// 5 seconds (ROTATE_INTERVAL_MS) the next tab becomes current, wrapping.
// The rotation button toggles it.
// Tag bitmaps: one shared table (m_TagBitmap) of 7 styles x 6 tag numbers,
// made in code: 450 x 18 pictures holding the pieces of the table in
// KOTabCtrl.cpp (separators 10 wide, bodies stretched). A strip uses entry
// (style number - 1) x 6 + tag number; the style number is the colour
// style given to SetBKColor plus 1, the tag number that of SetTabBitmap.
// The button bitmap has 18 x 18 cells: 0 unused, 1 previous, 2 menu,
// 3 next, 4 rotation off, 5 rotation on.
#pragma once

#include <vector>

#include "afx.h"
#include "koUI/KOIconButton.h"

class CKOToolTip;

#define TCN_KOSELCHANGE 1
#define ROTATE_INTERVAL_MS 5000

class CKOTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CKOTabCtrl)
 public:
  struct TABITEM {
    CString strText;
    int nWidth = 0;
    int nFlag = 0;
  };
  enum { kBtnPrev = 0, kBtnMenu = 1, kBtnNext = 2, kBtnCount = 3 };

  CKOTabCtrl();
  ~CKOTabCtrl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int InsertTab(int nIndex, LPCTSTR lpszText, int nFlag = 0);
  BOOL DeleteTab(int nIndex);
  void RemoveAllTabs();
  int GetTabCount() const { return int(m_tabs.size()); }
  CString GetTabText(int nIndex) const;
  BOOL SetTabText(int nIndex, LPCTSTR lpszText);
  int SetCurSel(int nIndex, BOOL bNotify = FALSE);
  int GetCurSel() const { return m_nCurSel; }
  void SetTabBitmap(int nTagBitmap);
  int GetTabBitmap() const { return m_nTagBitmap; }
  void SetBKColor(int nColorStyle, COLORREF clrBack);
  COLORREF GetBKColor() const { return m_clrBack[0]; }
  void SetShowRotationBtn(BOOL bShow);
  BOOL GetShowRotationBtn() const { return m_bShowRotation; }
  void SetTabRotate(int bRotate);
  BOOL GetTabRotate() const { return m_bRotate; }
  void SetTabFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetTabFont() { return m_font.GetSafeHandle() ? &m_font : nullptr; }
  // Draws the strip into the DC at its origin.
  void Printing(CDC* pDC);
  // Draws the visible scroll and rotation buttons into the DC at their
  // places (bAtPlace) or at the origin.
  void PrintingScrollControl(CDC* pDC, int bAtPlace);
  CKOIconButton* GetScrollButton(int n) { return n >= 0 && n < kBtnCount ? &m_btnScroll[n] : nullptr; }
  CKOIconButton* GetRotationButton() { return &m_btnRotation; }

  // The tab-control operations, in this order.
  virtual void InitTabCtrl();
  virtual void RecalcTabLayout();
  virtual int GetTabTextWidth(int nIndex, BOOL bCurrent, const CString& strText);
  virtual int GetButtonAreaWidth();
  virtual void GetTabListRect(CRect& rect);
  virtual int HitTestTab(CPoint point, CRect* pRect);
  virtual void DrawTabs(CDC* pDC, CRect rect);
  virtual void DrawTab(CDC* pDC, int nIndex, CRect rect, BOOL bCurrent);
  virtual void OnMenuButton();
  virtual BOOL GetToolTipText(int nIndex, CString& text);
  virtual BOOL GetMenuText(int nIndex, CString& text);
  virtual void PrintStrip(CDC* pDC);
  // What a tab's tooltip and menu entry say (the caption by default).
  virtual void GetTabTipText(int nIndex, CString& text);
  virtual void GetTabMenuText(int nIndex, CString& text);

  // The shared tag-bitmap table (made on first use).
  static CBitmap* m_TagBitmap;
  static int TagBitmapCount();

 protected:
  CBitmap* CurrentTagBitmap() const;
  void LayoutButtons();
  void UpdateToolTips();
  void NotifySelChange();
  void ScrollBy(int n);

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg BOOL OnButton(UINT nID);
  DECLARE_MESSAGE_MAP()

  std::vector<TABITEM> m_tabs;
  int m_nCurSel = -1;
  BOOL m_bScroll = FALSE;
  int m_nFirstVisible = 0;
  int m_nVisibleCount = 0;
  int m_nStyle = 1;       // style number (1 based)
  int m_nTagBitmap = 0;   // tag number
  COLORREF m_clrBack[2] = {RGB(240, 240, 240), RGB(240, 240, 240)};
  CKOIconButton m_btnScroll[kBtnCount];
  CKOIconButton m_btnRotation;
  BOOL m_bShowRotation = FALSE;
  BOOL m_bRotate = FALSE;
  CBitmap m_btnBitmap;  // 18 x 18 cells
  CFont m_font;
  CKOToolTip* m_pTabTip = nullptr;
};
