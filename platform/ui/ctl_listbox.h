// The list box ("ListBox": single, multiple and extended selection,
// sorting, item data, owner-draw fixed and variable, scrolling) with
// CListBox and CCheckListBox. The drop-down list of a combo box is the same
// control in its "ComboLBox" form.
#pragma once

#include "ui/ctl_commctrl.h"
#include "ui/wnd.h"

// Check-list box notification (sent with WM_COMMAND by CCheckListBox).
#define CLBN_CHKCHANGE 40

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  CListBox() = default;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCount() const { return int(::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0)); }
  int GetHorizontalExtent() const { return int(::SendMessage(m_hWnd, LB_GETHORIZONTALEXTENT, 0, 0)); }
  void SetHorizontalExtent(int cxExtent) { ::SendMessage(m_hWnd, LB_SETHORIZONTALEXTENT, WPARAM(cxExtent), 0); }
  int GetTopIndex() const { return int(::SendMessage(m_hWnd, LB_GETTOPINDEX, 0, 0)); }
  int SetTopIndex(int nIndex) { return int(::SendMessage(m_hWnd, LB_SETTOPINDEX, WPARAM(nIndex), 0)); }
  DWORD_PTR GetItemData(int nIndex) const { return DWORD_PTR(::SendMessage(m_hWnd, LB_GETITEMDATA, WPARAM(nIndex), 0)); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return int(::SendMessage(m_hWnd, LB_SETITEMDATA, WPARAM(nIndex), LPARAM(dwItemData)));
  }
  void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
  int GetItemRect(int nIndex, LPRECT lpRect) const {
    return int(::SendMessage(m_hWnd, LB_GETITEMRECT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpRect)));
  }
  UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;
  int SetItemHeight(int nIndex, UINT cyItemHeight) {
    return int(::SendMessage(m_hWnd, LB_SETITEMHEIGHT, WPARAM(nIndex), MAKELONG(cyItemHeight, 0)));
  }
  int GetItemHeight(int nIndex) const { return int(::SendMessage(m_hWnd, LB_GETITEMHEIGHT, WPARAM(nIndex), 0)); }
  int GetSel(int nIndex) const { return int(::SendMessage(m_hWnd, LB_GETSEL, WPARAM(nIndex), 0)); }
  int GetText(int nIndex, LPTSTR lpszBuffer) const {
    return int(::SendMessage(m_hWnd, LB_GETTEXT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
  }
  void GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const { return int(::SendMessage(m_hWnd, LB_GETTEXTLEN, WPARAM(nIndex), 0)); }
  void SetColumnWidth(int cxWidth) { ::SendMessage(m_hWnd, LB_SETCOLUMNWIDTH, WPARAM(cxWidth), 0); }
  BOOL SetTabStops(int nTabStops, LPINT rgTabStops) {
    return BOOL(::SendMessage(m_hWnd, LB_SETTABSTOPS, WPARAM(nTabStops), reinterpret_cast<LPARAM>(rgTabStops)));
  }
  void SetTabStops() { ::SendMessage(m_hWnd, LB_SETTABSTOPS, 0, 0); }
  BOOL SetTabStops(const int& cxEachStop) { return SetTabStops(1, const_cast<int*>(&cxEachStop)); }
  int GetCurSel() const { return int(::SendMessage(m_hWnd, LB_GETCURSEL, 0, 0)); }
  int SetCurSel(int nSelect) { return int(::SendMessage(m_hWnd, LB_SETCURSEL, WPARAM(nSelect), 0)); }
  int SetSel(int nIndex, BOOL bSelect = TRUE) { return int(::SendMessage(m_hWnd, LB_SETSEL, bSelect, nIndex)); }
  int GetSelCount() const { return int(::SendMessage(m_hWnd, LB_GETSELCOUNT, 0, 0)); }
  int GetSelItems(int nMaxItems, LPINT rgIndex) const {
    return int(::SendMessage(m_hWnd, LB_GETSELITEMS, WPARAM(nMaxItems), reinterpret_cast<LPARAM>(rgIndex)));
  }
  void SetAnchorIndex(int nIndex) { ::SendMessage(m_hWnd, LB_SETANCHORINDEX, WPARAM(nIndex), 0); }
  int GetAnchorIndex() const { return int(::SendMessage(m_hWnd, LB_GETANCHORINDEX, 0, 0)); }
  int SetCaretIndex(int nIndex, BOOL bScroll = TRUE) {
    return int(::SendMessage(m_hWnd, LB_SETCARETINDEX, WPARAM(nIndex), MAKELONG(bScroll, 0)));
  }
  int GetCaretIndex() const { return int(::SendMessage(m_hWnd, LB_GETCARETINDEX, 0, 0)); }
  int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem) {
    return int(::SendMessage(m_hWnd, LB_SELITEMRANGE, bSelect, MAKELONG(nFirstItem, nLastItem)));
  }
  int AddString(LPCTSTR lpszItem) { return int(::SendMessage(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem))); }
  int DeleteString(UINT nIndex) { return int(::SendMessage(m_hWnd, LB_DELETESTRING, nIndex, 0)); }
  int InsertString(int nIndex, LPCTSTR lpszItem) {
    return int(::SendMessage(m_hWnd, LB_INSERTSTRING, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszItem)));
  }
  void ResetContent() { ::SendMessage(m_hWnd, LB_RESETCONTENT, 0, 0); }
  int FindString(int nStartAfter, LPCTSTR lpszItem) const {
    return int(::SendMessage(m_hWnd, LB_FINDSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
  }
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return int(::SendMessage(m_hWnd, LB_FINDSTRINGEXACT, WPARAM(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
  }
  int SelectString(int nStartAfter, LPCTSTR lpszItem) {
    return int(::SendMessage(m_hWnd, LB_SELECTSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
  }
  int InitStorage(int nItems, UINT nBytes) { return int(::SendMessage(m_hWnd, LB_INITSTORAGE, WPARAM(nItems), nBytes)); }

  // Owner-drawn list boxes draw, measure, compare and delete here (reflected).
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);
  virtual int VKeyToItem(UINT nKey, UINT nIndex);
  virtual int CharToItem(UINT nKey, UINT nIndex);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// A list box with a check box before each item (owner-drawn,
// LBS_OWNERDRAWFIXED with LBS_HASSTRINGS). Clicking the box or pressing
// the space bar changes the check and sends CLBN_CHKCHANGE to the parent.
class CCheckListBox : public CListBox {
  DECLARE_DYNAMIC(CCheckListBox)
 public:
  CCheckListBox() = default;
  // The window goes while this is still a check-list box, so the check
  // records of its items are freed.
  ~CCheckListBox() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  // BS_CHECKBOX, BS_AUTOCHECKBOX, BS_AUTO3STATE or BS_3STATE.
  void SetCheckStyle(UINT nStyle) { m_nStyle = nStyle; }
  UINT GetCheckStyle() { return m_nStyle; }
  void SetCheck(int nIndex, int nCheck);
  int GetCheck(int nIndex);
  void Enable(int nIndex, BOOL bEnabled = TRUE);
  BOOL IsEnabled(int nIndex);
  // The check area of an item's rectangle.
  virtual CRect OnGetCheckPosition(CRect rectItem, CRect rectCheckBox);

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override;

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PreSubclassWindow() override;
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg LRESULT OnLBAddString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLBInsertString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLBGetItemData(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLBSetItemData(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct CheckData {
    int check = 0;
    BOOL enabled = TRUE;
    DWORD_PTR data = 0;
  };
  CheckData* DataOf(int nIndex);
  CheckData* EnsureData(int nIndex);
  void SetAndNotify(int nIndex);
  CRect CheckRect(int nIndex);
  UINT m_nStyle = BS_CHECKBOX;
};
