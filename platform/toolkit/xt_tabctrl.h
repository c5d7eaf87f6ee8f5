// The toolkit's tab control that hosts a window per tab (CXTTabCtrl and its
// tab base), the plain paint manager that draws such a control, the shared
// font data of the toolkit's classic controls (CXTAuxData) and the month
// calendar (CXTMonthCalCtrl).
#pragma once

#include <vector>

#include "ui/ctl_datetime.h"
#include "ui/ctl_tab.h"
#include "ui/gdi.h"
#include "ui/wnd.h"

class CXTTabBase;

// Fonts the classic controls draw with: the global font (and its bold
// form), by default the GUI font.
class CXTAuxData {
 public:
  CXTAuxData();
  // Back to the default fonts; a face name replaces the default face.
  BOOL LoadSysFonts(LPCTSTR lpszFaceName = nullptr, LPCTSTR lpszMarlettFaceName = nullptr);
  void FreeSysFonts();
  // The global font becomes a copy of pFont (pVertFont is not used here).
  BOOL SetGlobalFont(CFont* pFont, CFont* pVertFont = nullptr);
  CFont font;
  CFont fontBold;
};

CXTAuxData& XTAuxData();

// Draws a tab base's control: the header of tabs (the selected one raised
// and joined to the display area, texts in the global font, greyed when
// disabled) and the frame of the display area.
class CXTTabPaintManager {
 public:
  virtual ~CXTTabPaintManager() = default;
  virtual void DrawTabControl(CDC* pDC, CXTTabBase* pTabBase);
  COLORREF m_clrFace = ::GetSysColor(COLOR_BTNFACE);
  COLORREF m_clrText = ::GetSysColor(COLOR_BTNTEXT);
  COLORREF m_clrLight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF m_clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
};

// The part of the toolkit's tab controls that gives their paint manager and
// the window painted. The navigation buttons (flags) are kept; the plain
// drawing shows none.
class CXTTabBase {
 public:
  CXTTabBase() = default;
  virtual ~CXTTabBase() = default;
  void ShowNavButtons(DWORD dwFlags) { m_dwNavButtons = dwFlags; }
  DWORD GetNavButtons() const { return m_dwNavButtons; }
  CXTTabPaintManager* GetPaintManager() { return &m_paintManager; }
  virtual CTabCtrl* GetTabCtrlImpl() = 0;

 protected:
  DWORD m_dwNavButtons = 0x0003;
  CXTTabPaintManager m_paintManager;
};

// A tab control that shows one window per tab in its display area: the
// window of the selected tab is shown, the others hidden, and all follow
// the control's size. Windows may be children of the tab control or of its
// parent. Tabs added through the tab control's own messages have no window.
class CXTTabCtrl : public CTabCtrl, public CXTTabBase {
  DECLARE_DYNAMIC(CXTTabCtrl)
 public:
  CXTTabCtrl();
  ~CXTTabCtrl() override;

  CTabCtrl* GetTabCtrlImpl() override { return this; }

  // Adds a tab at nIndex (-1: the end) for pWnd, with an image of the image
  // list (-1: none). The first window becomes the active one.
  BOOL AddControl(LPCTSTR lpszLabel, CWnd* pWnd, int nIndex = -1, int nIconIndex = -1);
  // Shows the window of a tab (or that window) and selects its tab.
  void SetActiveView(int nView);
  void SetActiveView(CWnd* pView);
  CWnd* GetActiveView() const;
  CWnd* GetView(int nView) const;
  int GetViewIndex(CWnd* pView) const;
  // Removes a tab; its window is destroyed when asked.
  BOOL DeleteView(int nView, BOOL bDestroyWnd = TRUE);
  BOOL DeleteView(CWnd* pView, BOOL bDestroyWnd = TRUE);
  // The display area in the client coordinates of pWnd's parent.
  CRect GetViewRect(CWnd* pWnd) const;
  void RecalcLayout();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void ShowSelected();
  afx_msg BOOL OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
  std::vector<HWND> m_views;
  HWND m_hwndAdding = nullptr;
  DECLARE_MESSAGE_MAP()
};

// The month calendar: a child window (WS_CHILD is added; visible when
// asked) with the month calendar's behaviour.
class CXTMonthCalCtrl : public CMonthCalCtrl {
  DECLARE_DYNAMIC(CXTMonthCalCtrl)
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  BOOL Create(DWORD dwStyle, const POINT& pt, CWnd* pParentWnd, UINT nID) override;
};
