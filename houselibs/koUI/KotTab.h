// Tab strips of the trade windows, on the toolkit's CXTPTabControl.
//
// CKotMainTab: a tab control whose items may carry a window (the toolkit
//   shows the selected item's window in the area under the strip and hides
//   the others). InsertView (index, caption, window, image, data) adds an
//   item; SelectView (index, notify) selects from the program. A click on
//   an item selects it through the toolkit (WM_NOTIFY TCN_SELCHANGING may
//   refuse, TCN_SELCHANGE follows, both to the owner) and then tells the
//   notification window (SetNotifyWnd; the owner when none is set) with
//   WM_COMMAND, notification code 1 (TCN_KOSELCHANGE) and the control's id.
//   Items are kept inside the strip's height, so a host may size the
//   control to its own strip height whatever the font.
// CKotViewTab: the strip over views that the host lays out itself: its
//   items carry no windows (a window given to InsertView is kept as the
//   item's handle but never moved or shown), and the whole control is the
//   strip.
#pragma once

#include "afx.h"
#include "toolkit/toolkit.h"

#ifndef TCN_KOSELCHANGE
#define TCN_KOSELCHANGE 1
#endif

// The strips' paint manager: the toolkit's, with the item height bounded
// by the strip the control allows (0: no bound) or fixed to it.
class CKotTabPaintManager : public CXTPTabPaintManager {
 public:
  int GetItemHeight() override;
  int m_nHeightLimit = 0;
  BOOL m_bFillHeight = FALSE;  // items take the whole limit
};

class CKotMainTab : public CXTPTabControl {
  DECLARE_DYNAMIC(CKotMainTab)
 public:
  CKotMainTab();
  ~CKotMainTab() override;

  // nIndex is clamped to the item count; the item's data is dwData.
  CXTPTabManagerItem* InsertView(int nIndex, LPCTSTR lpszCaption, HWND hWnd, int nImage = -1, DWORD_PTR dwData = 0);
  // Selects a visible item (FALSE for an index out of range or a hidden
  // item); with bNotify the notification window hears of it as after a click.
  virtual BOOL SelectView(int nIndex, BOOL bNotify = FALSE);
  void SetNotifyWnd(CWnd* pWnd) { m_hWndNotify = pWnd ? pWnd->GetSafeHwnd() : nullptr; }
  // The window that hears of selection changes.
  CWnd* GetNotifyWnd() const;

  void OnItemClick(CXTPTabManagerItem* pItem) override;
  void Reposition() override;

 protected:
  void NotifySelChange();
  HWND m_hWndNotify = nullptr;
  BOOL m_bHostWindows = TRUE;  // items carry the windows they were given
};

class CKotViewTab : public CKotMainTab {
  DECLARE_DYNAMIC(CKotViewTab)
 public:
  CKotViewTab();
  ~CKotViewTab() override;
};
