// The toolkit's status bar: a control bar of panes (CXTPStatusBarPane)
// with text, an icon from the bar's image manager, a tooltip, a width or a
// best fit, styles (SBPS_*), and optionally a window of their own
// (AddControl, e.g. a CXTPStatusBarPaneWnd). Stretch panes share the room
// the others leave. The pane of ID_SEPARATOR shows the frame's message
// line (WM_SETTEXT). At idle the panes' command UI enables or disables
// them and sets their text.
#pragma once

#include <vector>

#include "toolkit/xtp_paint.h"
#include "ui/frame.h"

class CXTPStatusBar;
class CXTPCommandBars;

class CXTPStatusBarPane : public CCmdTarget {
  DECLARE_DYNAMIC(CXTPStatusBarPane)
 public:
  CXTPStatusBarPane();
  ~CXTPStatusBarPane() override;

  UINT GetID() const { return m_nID; }
  int GetIndex() const;
  CXTPStatusBar* GetStatusBar() const { return m_pStatusBar; }
  CString GetText() const { return m_strText; }
  void SetText(LPCTSTR lpszText);
  // Width of the text part (the borders come on top); a negative width
  // fits the text and icon.
  int GetWidth() const { return m_cxText; }
  void SetWidth(int nWidth);
  // The width that shows the whole text and icon.
  int GetBestFit() const;
  void BestFit();
  UINT GetStyle() const { return m_nStyle; }
  void SetStyle(UINT nStyle);
  BOOL IsEnabled() const { return !(m_nStyle & SBPS_DISABLED); }
  void SetEnabled(BOOL bEnabled);
  BOOL IsVisible() const { return m_bVisible; }
  void SetVisible(BOOL bVisible);
  // The icon: the image of this id in the bar's image manager (-1: none).
  int GetIconIndex() const { return m_nIconIndex; }
  void SetIconIndex(int nIndex);
  CString GetTooltip() const { return m_strToolTip; }
  void SetTooltip(LPCTSTR lpszTooltip) { m_strToolTip = lpszTooltip; }
  void SetTextColor(COLORREF clrText);
  COLORREF GetTextColor() const { return m_clrText; }
  void SetBackgroundColor(COLORREF clrBackground);
  COLORREF GetBackgroundColor() const { return m_clrBackground; }
  // DT_LEFT, DT_CENTER or DT_RIGHT.
  void SetTextAlignment(int nAlign);
  int GetTextAlignment() const { return m_nAlignment; }
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCTSTR lpszCaption) { m_strCaption = lpszCaption; }
  // The pane's window (AddControl).
  HWND GetChild() const { return m_hWndPane; }
  CRect GetRect() const { return m_rcPane; }
  void Redraw() const;

 protected:
  friend class CXTPStatusBar;
  CXTPStatusBar* m_pStatusBar = nullptr;
  UINT m_nID = 0;
  CString m_strText;
  CString m_strToolTip;
  CString m_strCaption;
  int m_cxText = 0;
  UINT m_nStyle = 0;
  BOOL m_bVisible = TRUE;
  int m_nIconIndex = -1;
  COLORREF m_clrText = CLR_DEFAULT;
  COLORREF m_clrBackground = CLR_DEFAULT;
  int m_nAlignment = DT_LEFT;
  HWND m_hWndPane = nullptr;
  BOOL m_bAutoDeleteWnd = FALSE;
  CRect m_rcPane;
};

class CXTPStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CXTPStatusBar)
 public:
  CXTPStatusBar();
  ~CXTPStatusBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
  // Panes for the ids (ID_SEPARATOR: the stretching message pane); texts
  // from the string of each id.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  // A new pane at an index (-1: the end).
  CXTPStatusBarPane* AddIndicator(UINT nID, int nIndex = -1);
  // Adds a pane made by the caller (the bar owns it).
  CXTPStatusBarPane* AddIndicator(CXTPStatusBarPane* pPane, UINT nID, int nIndex = -1);
  BOOL RemoveIndicator(UINT nID);
  BOOL RemoveAt(int nIndex);
  void RemoveAll();
  int GetPaneCount() const { return int(m_arrPanes.size()); }
  CXTPStatusBarPane* GetPane(int nIndex) const;
  CXTPStatusBarPane* FindPane(UINT nID) const;
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;

  CString GetPaneText(int nIndex) const;
  void GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }
  BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  UINT GetPaneStyle(int nIndex) const;
  void SetPaneStyle(int nIndex, UINT nStyle);
  int GetPaneWidth(int nIndex) const;
  void SetPaneWidth(int nIndex, int cxText);

  // A window shown in the pane of an id (moved with it); the bar destroys
  // and deletes it with itself when bAutoDestroy.
  BOOL AddControl(CWnd* pWnd, UINT nID, BOOL bAutoDestroy = TRUE);
  CWnd* GetControl(UINT nID) const;

  CXTPImageManager* GetImageManager() const;
  // Takes over one reference of the image manager.
  void SetImageManager(CXTPImageManager* pImageManager);
  CXTPPaintManager* GetPaintManager() const;
  void SetCommandBars(CXTPCommandBars* pCommandBars);
  CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
  // The message pane keeps its text when the frame shows prompts (off by default).
  void SetDrawDisabledText(BOOL bDraw) { m_bDrawDisabledText = bDraw; }

  // Drawing of one pane (its background, icon and text); the program may draw its own.
  virtual void DrawPaneEntry(CDC* pDC, int nIndex, CRect rcItem);
  // Places the panes (and their windows) in the client area.
  void PositionControls();

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void DoPaint(CDC* pDC) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
  // The bar keeps a copy of the font it is given.
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();

 protected:
  // Pane rectangles for the present client area.
  std::vector<CRect> Layout() const;
  int PaneWidth(const CXTPStatusBarPane* pane, CDC* pDC) const;
  std::vector<CXTPStatusBarPane*> m_arrPanes;
  CXTPImageManager* m_pImageManager = nullptr;
  CXTPCommandBars* m_pCommandBars = nullptr;
  CFont m_font;
  BOOL m_bDrawDisabledText = FALSE;
  DECLARE_MESSAGE_MAP()
};

// A window for a status-bar pane: it paints its parent bar's background
// and its own text.
class CXTPStatusBarPaneWnd : public CWnd {
  DECLARE_DYNAMIC(CXTPStatusBarPaneWnd)
 public:
  CXTPStatusBarPaneWnd();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();

 protected:
  DECLARE_MESSAGE_MAP()
};
