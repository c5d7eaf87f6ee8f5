// The tab control ("SysTabControl32": one row of tabs over a display area,
// TCN_SELCHANGING that may refuse, TCN_SELCHANGE, item rectangles, image
// list, AdjustRect) and CTabCtrl.
#pragma once

#include "ui/ctl_commctrl.h"
#include "ui/wnd.h"

class CImageList;

#ifndef ODT_TAB
#define ODT_TAB 101
#endif

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)
 public:
  CTabCtrl() = default;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  CImageList* GetImageList() const;
  CImageList* SetImageList(CImageList* pImageList);
  int GetItemCount() const { return int(::SendMessage(m_hWnd, TCM_GETITEMCOUNT, 0, 0)); }
  BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const {
    return BOOL(::SendMessage(m_hWnd, TCM_GETITEM, WPARAM(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
  }
  BOOL SetItem(int nItem, TCITEM* pTabCtrlItem) {
    return BOOL(::SendMessage(m_hWnd, TCM_SETITEM, WPARAM(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
  }
  BOOL SetItemExtra(int nBytes) { return BOOL(::SendMessage(m_hWnd, TCM_SETITEMEXTRA, WPARAM(nBytes), 0)); }
  BOOL GetItemRect(int nItem, LPRECT lpRect) const {
    return BOOL(::SendMessage(m_hWnd, TCM_GETITEMRECT, WPARAM(nItem), reinterpret_cast<LPARAM>(lpRect)));
  }
  int GetCurSel() const { return int(::SendMessage(m_hWnd, TCM_GETCURSEL, 0, 0)); }
  int SetCurSel(int nItem) { return int(::SendMessage(m_hWnd, TCM_SETCURSEL, WPARAM(nItem), 0)); }
  void SetCurFocus(int nItem) { ::SendMessage(m_hWnd, TCM_SETCURFOCUS, WPARAM(nItem), 0); }
  int GetCurFocus() const { return int(::SendMessage(m_hWnd, TCM_GETCURFOCUS, 0, 0)); }
  CSize SetItemSize(CSize size);
  void SetPadding(CSize size) { ::SendMessage(m_hWnd, TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy)); }
  int GetRowCount() const { return int(::SendMessage(m_hWnd, TCM_GETROWCOUNT, 0, 0)); }
  int SetMinTabWidth(int cx) { return int(::SendMessage(m_hWnd, TCM_SETMINTABWIDTH, 0, cx)); }
  void DeselectAll(BOOL fExcludeFocus) { ::SendMessage(m_hWnd, TCM_DESELECTALL, fExcludeFocus, 0); }
  BOOL HighlightItem(int idItem, BOOL fHighlight = TRUE) {
    return BOOL(::SendMessage(m_hWnd, TCM_HIGHLIGHTITEM, WPARAM(idItem), MAKELPARAM(fHighlight, 0)));
  }
  int HitTest(TCHITTESTINFO* pHitTestInfo) const {
    return int(::SendMessage(m_hWnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
  }
  LONG InsertItem(int nItem, TCITEM* pTabCtrlItem) {
    return LONG(::SendMessage(m_hWnd, TCM_INSERTITEM, WPARAM(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
  }
  LONG InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0); }
  LONG InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    return InsertItem(TCIF_TEXT | TCIF_IMAGE, nItem, lpszItem, nImage, 0);
  }
  LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam);
  LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam, DWORD dwState,
                  DWORD dwStateMask);
  BOOL DeleteItem(int nItem) { return BOOL(::SendMessage(m_hWnd, TCM_DELETEITEM, WPARAM(nItem), 0)); }
  BOOL DeleteAllItems() { return BOOL(::SendMessage(m_hWnd, TCM_DELETEALLITEMS, 0, 0)); }
  void AdjustRect(BOOL bLarger, LPRECT lpRect) {
    ::SendMessage(m_hWnd, TCM_ADJUSTRECT, bLarger, reinterpret_cast<LPARAM>(lpRect));
  }
  void RemoveImage(int nImage) { ::SendMessage(m_hWnd, TCM_REMOVEIMAGE, WPARAM(nImage), 0); }

  // Owner-drawn tabs (TCS_OWNERDRAWFIXED) draw here; WM_DRAWITEM is reflected.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
