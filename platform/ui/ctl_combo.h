// The combo box ("ComboBox": simple, drop-down and drop-down list; sorted,
// item data, owner-draw, the drop-down list as a pop-up window, keyboard)
// and CComboBox.
//
// Choosing an item from the dropped list with the mouse notifies
// CBN_SELCHANGE as the selection follows the mouse, then CBN_SELENDOK and
// CBN_CLOSEUP when the button is released over the list. Closing the list
// without a choice gives CBN_SELENDCANCEL and CBN_CLOSEUP.
#pragma once

#include "ui/ctl_commctrl.h"
#include "ui/wnd.h"

// The edit control of a drop-down or simple combo box.
#define IDC_COMBO_EDIT 1001

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  CComboBox() = default;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCount() const { return int(::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0)); }
  int GetCurSel() const { return int(::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0)); }
  int SetCurSel(int nSelect) { return int(::SendMessage(m_hWnd, CB_SETCURSEL, WPARAM(nSelect), 0)); }
  DWORD GetEditSel() const { return DWORD(::SendMessage(m_hWnd, CB_GETEDITSEL, 0, 0)); }
  BOOL LimitText(int nMaxChars) { return BOOL(::SendMessage(m_hWnd, CB_LIMITTEXT, WPARAM(nMaxChars), 0)); }
  BOOL SetEditSel(int nStartChar, int nEndChar) {
    return BOOL(::SendMessage(m_hWnd, CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar)));
  }
  DWORD_PTR GetItemData(int nIndex) const { return DWORD_PTR(::SendMessage(m_hWnd, CB_GETITEMDATA, WPARAM(nIndex), 0)); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return int(::SendMessage(m_hWnd, CB_SETITEMDATA, WPARAM(nIndex), LPARAM(dwItemData)));
  }
  void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
  int GetLBText(int nIndex, LPTSTR lpszText) const {
    return int(::SendMessage(m_hWnd, CB_GETLBTEXT, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszText)));
  }
  void GetLBText(int nIndex, CString& rString) const;
  int GetLBTextLen(int nIndex) const { return int(::SendMessage(m_hWnd, CB_GETLBTEXTLEN, WPARAM(nIndex), 0)); }
  int SetItemHeight(int nIndex, UINT cyItemHeight) {
    return int(::SendMessage(m_hWnd, CB_SETITEMHEIGHT, WPARAM(nIndex), LPARAM(cyItemHeight)));
  }
  int GetItemHeight(int nIndex) const { return int(::SendMessage(m_hWnd, CB_GETITEMHEIGHT, WPARAM(nIndex), 0)); }
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return int(::SendMessage(m_hWnd, CB_FINDSTRINGEXACT, WPARAM(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
  }
  int SetExtendedUI(BOOL bExtended = TRUE) { return int(::SendMessage(m_hWnd, CB_SETEXTENDEDUI, bExtended, 0)); }
  BOOL GetExtendedUI() const { return BOOL(::SendMessage(m_hWnd, CB_GETEXTENDEDUI, 0, 0)); }
  void GetDroppedControlRect(LPRECT lprect) const {
    ::SendMessage(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect));
  }
  BOOL GetDroppedState() const { return BOOL(::SendMessage(m_hWnd, CB_GETDROPPEDSTATE, 0, 0)); }
  int GetDroppedWidth() const { return int(::SendMessage(m_hWnd, CB_GETDROPPEDWIDTH, 0, 0)); }
  int SetDroppedWidth(UINT nWidth) { return int(::SendMessage(m_hWnd, CB_SETDROPPEDWIDTH, nWidth, 0)); }
  int GetHorizontalExtent() const { return int(::SendMessage(m_hWnd, CB_GETHORIZONTALEXTENT, 0, 0)); }
  void SetHorizontalExtent(UINT nExtent) { ::SendMessage(m_hWnd, CB_SETHORIZONTALEXTENT, nExtent, 0); }
  int GetTopIndex() const { return int(::SendMessage(m_hWnd, CB_GETTOPINDEX, 0, 0)); }
  int SetTopIndex(int nIndex) { return int(::SendMessage(m_hWnd, CB_SETTOPINDEX, WPARAM(nIndex), 0)); }
  int InitStorage(int nItems, UINT nBytes) { return int(::SendMessage(m_hWnd, CB_INITSTORAGE, WPARAM(nItems), nBytes)); }
  void ShowDropDown(BOOL bShowIt = TRUE) { ::SendMessage(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0); }
  int AddString(LPCTSTR lpszString) { return int(::SendMessage(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString))); }
  int DeleteString(UINT nIndex) { return int(::SendMessage(m_hWnd, CB_DELETESTRING, nIndex, 0)); }
  int InsertString(int nIndex, LPCTSTR lpszString) {
    return int(::SendMessage(m_hWnd, CB_INSERTSTRING, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszString)));
  }
  void ResetContent() { ::SendMessage(m_hWnd, CB_RESETCONTENT, 0, 0); }
  int FindString(int nStartAfter, LPCTSTR lpszString) const {
    return int(::SendMessage(m_hWnd, CB_FINDSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
  }
  int SelectString(int nStartAfter, LPCTSTR lpszString) {
    return int(::SendMessage(m_hWnd, CB_SELECTSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
  }
  void Clear() { ::SendMessage(m_hWnd, WM_CLEAR, 0, 0); }
  void Copy() { ::SendMessage(m_hWnd, WM_COPY, 0, 0); }
  void Cut() { ::SendMessage(m_hWnd, WM_CUT, 0, 0); }
  void Paste() { ::SendMessage(m_hWnd, WM_PASTE, 0, 0); }

  // Owner-drawn combo boxes draw, measure, compare and delete here (reflected).
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
