// Command-bar controls with an edit window or a list: CXTPControlEdit (an
// edit field on a bar), CXTPControlComboBox (a drop-down list, with an edit
// field in the drop-down style) and their windows: CXTPEdit and the edit
// windows of the two controls, and CXTPControlComboBoxList, the pop-up bar
// whose window is the list box of a combo.
//
// The bars tell their site about controls: WM_XTP_CREATECONTROL before a
// control of a toolbar or menu is made (the site may supply it), and
// WM_XTP_INITCOMMANDSPOPUP before a pop-up bar opens. A control that runs
// sends its site WM_NOTIFY with CBN_XTP_EXECUTE first; when no handler
// answers with a non-zero result it sends WM_COMMAND with its id.
//
// Keys in the edit window of a control go first to the open list
// (OnHookKeyDown of the list bar), then to the control's OnHookKeyDown,
// then to the toolkit's own handling. The results: 0 not handled (the next
// one goes on), 1 handled (the key is eaten), 2 (FALSE_EXIT) handled no
// further by the toolkit but passed on to the window.
#pragma once

#include "toolkit/xtp_commandbars.h"
#include "ui/controls.h"

class CXTPControlEdit;
class CXTPControlComboBox;
class CXTPControlComboBoxList;

#define WM_XTP_INITCOMMANDSPOPUP (WM_USER + 9307)
#define WM_XTP_CREATECONTROL (WM_USER + 9310)
#define CBN_XTP_EXECUTE 100
#ifndef FALSE_EXIT
#define FALSE_EXIT 2
#endif

// What WM_XTP_CREATECONTROL carries (lParam): the site may set pControl
// (the bar takes it over), or change controlType and buttonStyle.
struct XTP_COMMANDBARS_CREATECONTROL {
  HWND hWnd = nullptr;                   // the bar's window (0 before it has one)
  UINT nID = 0;                          // the command
  CXTPControl* pControl = nullptr;       // out: the control to use
  BOOL bToolBar = FALSE;                 // a toolbar (else a menu) is being built
  CMenu* pMenu = nullptr;                // the menu being built from, if any
  int nIndex = 0;                        // place of the control on its bar
  CString strCaption;                    // caption from the menu or the command's string
  XTPControlType controlType = xtpControlButton;
  XTPButtonStyle buttonStyle = xtpButtonAutomatic;
  BOOL bExpandControl = FALSE;
  CXTPCommandBar* pCommandBar = nullptr;  // the bar being built
};
typedef XTP_COMMANDBARS_CREATECONTROL* LPCREATECONTROLSTRUCT;

// WM_NOTIFY from a control to the site.
struct NMXTPCONTROL {
  NMHDR hdr;
  CXTPControl* pControl;
};

namespace ko::xtp {
LRESULT ThunkCreateControl(CCmdTarget*, AFX_PMSG, UINT, WPARAM, LPARAM, BOOL*);
LRESULT ThunkInitCommandsPopup(CCmdTarget*, AFX_PMSG, UINT, WPARAM, LPARAM, BOOL*);
// Asks the site of `bar` for the control of `request` (WM_XTP_CREATECONTROL)
// and makes it when the site does not: the control, not yet added.
CXTPControl* CreateControlFor(CXTPCommandBar* bar, XTP_COMMANDBARS_CREATECONTROL& request);
}  // namespace ko::xtp

// Message map entries: int OnCreateControl(LPCREATECONTROLSTRUCT),
// void OnInitCommandsPopup(CXTPPopupBar*), and CBN_XTP_EXECUTE of an id.
#define ON_XTP_CREATECONTROL()                                              \
  {WM_XTP_CREATECONTROL, 0, 0, 0, AFX_SIG_THUNK(ko::xtp::ThunkCreateControl), \
   KO_MSG_PFN(int (CWnd::*)(LPCREATECONTROLSTRUCT), &ThisClass::OnCreateControl)},
#define ON_XTP_INITCOMMANDSPOPUP()                                                  \
  {WM_XTP_INITCOMMANDSPOPUP, 0, 0, 0, AFX_SIG_THUNK(ko::xtp::ThunkInitCommandsPopup), \
   KO_MSG_PFN(void (CWnd::*)(CXTPPopupBar*), &ThisClass::OnInitCommandsPopup)},
#define ON_XTP_EXECUTE(id, memberFxn) ON_NOTIFY(CBN_XTP_EXECUTE, id, memberFxn)
#define ON_XTP_EXECUTE_RANGE(id, idLast, memberFxn) ON_NOTIFY_RANGE(CBN_XTP_EXECUTE, id, idLast, memberFxn)

// ---- Edit windows ----

// The toolkit's edit window: a plain edit that knows whether an input
// method composition is open in it.
class CXTPEdit : public CEdit {
  DECLARE_DYNAMIC(CXTPEdit)
 public:
  CXTPEdit();
  // A child edit of the bar (or any window) with the style.
  virtual BOOL CreateEdit(DWORD dwStyle, CWnd* pParentWnd);
  BOOL IsImeComposition() const { return m_bComposited; }

  afx_msg LRESULT OnImeStartComposition(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnImeEndComposition(WPARAM wParam, LPARAM lParam);

  // Set while an input-method composition is open.
  BOOL m_bComposited = FALSE;

 protected:
  DECLARE_MESSAGE_MAP()
};

// The edit window of a CXTPControlEdit.
class CXTPControlEditCtrl : public CXTPEdit {
  DECLARE_DYNAMIC(CXTPControlEditCtrl)
 public:
  CXTPControlEdit* GetControl() const { return m_pControl; }
  BOOL PreTranslateMessage(MSG* pMsg) override;

  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg BOOL OnEditChange();

  CXTPControlEdit* m_pControl = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()
};

// The edit window of a CXTPControlComboBox in the drop-down style.
class CXTPControlComboBoxEditCtrl : public CXTPEdit {
  DECLARE_DYNAMIC(CXTPControlComboBoxEditCtrl)
 public:
  CXTPControlComboBox* GetControl() const { return m_pControl; }
  BOOL PreTranslateMessage(MSG* pMsg) override;

  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg BOOL OnEditChange();

  CXTPControlComboBox* m_pControl = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()
};

// ---- CXTPControlEdit ----

class CXTPControlEdit : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlEdit)
 public:
  CXTPControlEdit();
  ~CXTPControlEdit() override;

  CXTPControlEditCtrl* GetEditCtrl() const { return m_pEdit; }
  // The edit window's class (the program's may derive).
  virtual CXTPControlEditCtrl* CreateEditControl() { return new CXTPControlEditCtrl; }
  CString GetEditText() const;
  void SetEditText(const CString& strText);
  void SetEditStyle(DWORD dwStyle) { m_dwEditStyle = dwStyle; }
  DWORD GetEditStyle() const { return m_dwEditStyle; }
  void SetReadOnly(BOOL bReadOnly = TRUE);
  BOOL GetReadOnly() const { return m_bReadOnly; }
  // Caption left of the field (styles that show captions).
  int GetLabelWidth() const { return m_nLabelWidth; }
  void SetLabelWidth(int nWidth) { m_nLabelWidth = nWidth; }

  // After each change of the text (by the user or SetEditText).
  virtual void OnEditChanged();
  void OnSetFocus(CWnd* pOldWnd) override;
  void OnKillFocus() override;
  BOOL IsFocusable() const override { return TRUE; }
  BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;

  void SetRect(CRect rcControl) override;
  void Draw(CDC* pDC) override;
  CSize GetSize(CDC* pDC) override;
  void SetEnabled(BOOL bEnabled) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
  void OnRemoved() override;

 protected:
  void CreateEditWindow(CXTPCommandBar* pBar);
  CXTPControlEditCtrl* m_pEdit = nullptr;
  CString m_strEditText;
  CString m_strLastText;  // the text when the field got the focus (Esc puts it back)
  DWORD m_dwEditStyle = 0;
  BOOL m_bReadOnly = FALSE;
  int m_nLabelWidth = 0;
  BOOL m_bSettingText = FALSE;
  HWND GetFocusHwnd() const override { return m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr; }
};

// ---- The combo list ----

// The pop-up bar of a combo: its window is a list box shown under the
// combo. Besides the bar's operations it offers the list box's.
class CXTPControlComboBoxList : public CXTPPopupBar {
  DECLARE_DYNCREATE(CXTPControlComboBoxList)
 public:
  CXTPControlComboBoxList();
  ~CXTPControlComboBoxList() override;

  // Makes the (hidden) list window. The combo calls it once.
  virtual void CreateListBox();
  CXTPControlComboBox* GetComboBox() const;

  // The list box.
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int nSelect);
  void GetText(int nIndex, CString& rString) const;
  CString GetText(int nIndex) const;
  int GetItemHeight(int nIndex = 0) const;
  int SetItemHeight(int nIndex, UINT cyItemHeight);
  int GetTopIndex() const;

  BOOL Popup(CXTPControlPopup* pControlPopup, BOOL bSelectFirst = FALSE) override;
  BOOL Popup(int x, int y, LPCRECT rcExclude) override { return CXTPPopupBar::Popup(x, y, rcExclude); }
  BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
  int OnHookKeyDown(UINT nChar, LPARAM lParam) override;
  // Keys while the list is open: Up/Down/PgUp/PgDn move the current entry
  // (its text goes into the combo), Enter chooses it, Esc closes the list.
  virtual int ProcessHookKeyDown(CXTPControlComboBox* pComboBox, UINT nChar, LPARAM lParam);
  void UpdateLocation(CSize sz) override;
  void DrawCommandBar(CDC* pDC, CRect rcClipBox) override {}
  void OnUpdateCmdUI() override {}

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnSize(UINT nType, int cx, int cy);

 protected:
  friend class CXTPControlComboBox;
  // Takes the entry under a point as the current one (-1: none).
  int HotTrack(CPoint point);
  DECLARE_MESSAGE_MAP()
};

// ---- CXTPControlComboBox ----

class CXTPControlComboBox : public CXTPControlPopup {
  DECLARE_DYNCREATE(CXTPControlComboBox)
 public:
  CXTPControlComboBox();
  ~CXTPControlComboBox() override;

  // The drop-down style has an edit field (TRUE); the drop-down-list style
  // shows the current entry only.
  void SetDropDownListStyle(BOOL bDropDownListStyle = TRUE);
  BOOL GetDropDownListStyle() const { return m_bDropDown; }
  void SetDropDownItemCount(int nCount) { m_nDropDownItemCount = nCount; }
  int GetDropDownItemCount() const { return m_nDropDownItemCount; }
  void SetDropDownWidth(int nWidth);
  int GetDropDownWidth() const;
  // Width of the caption left of the box (styles that show captions).
  int GetLabelWidth() const { return m_nLabelWidth; }
  void SetLabelWidth(int nWidth) { m_nLabelWidth = nWidth; }
  int GetThumbWidth() const { return m_nThumbWidth; }
  void SetEditStyle(DWORD dwStyle) { m_dwEditStyle = dwStyle; }
  DWORD GetEditStyle() const { return m_dwEditStyle; }

  // Entries.
  CXTPControlComboBoxList* GetListBox() const { return static_cast<CXTPControlComboBoxList*>(m_pCommandBar); }
  int GetCount() const;
  int AddString(LPCTSTR lpszString);
  int InsertString(int nIndex, LPCTSTR lpszString);
  int DeleteString(UINT nIndex);
  void DeleteItem(long nIndex) { DeleteString(UINT(nIndex)); }
  void ResetContent();
  int GetLBText(int nIndex, LPTSTR lpszText) const;
  void GetLBText(int nIndex, CString& rString) const;
  int GetLBTextLen(int nIndex) const;
  int FindString(int nStartAfter, LPCTSTR lpszString) const;
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
  int GetCurSel() const;
  // Selects an entry; its text becomes the combo's text.
  int SetCurSel(int nSelect);
  BOOL GetDroppedState() const { return m_bPopup; }

  // The text: the edit field's in the drop-down style, else the current entry's.
  CString GetEditText() const;
  void SetEditText(const CString& strText);
  CString GetText() const { return GetEditText(); }
  CXTPControlComboBoxEditCtrl* GetEditCtrl() const { return m_pEdit; }
  // The edit window's class (the program's may derive).
  virtual CXTPControlComboBoxEditCtrl* CreateEditControl() { return new CXTPControlComboBoxEditCtrl; }
  // Draws the text of a combo without an edit field.
  virtual void DrawEditText(CDC* pDC, CRect rcText);

  // After each change of the edit text: a typed text leaves no current entry.
  virtual void OnEditChanged();
  // The current entry of the list changed (its text goes into the field).
  virtual void OnSelChanged();
  void OnSetFocus(CWnd* pOldWnd) override;
  void OnKillFocus() override;
  BOOL IsFocusable() const override { return m_bDropDown; }
  BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;

  void SetRect(CRect rcControl) override;
  void Draw(CDC* pDC) override;
  CSize GetSize(CDC* pDC) override;
  void SetEnabled(BOOL bEnabled) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  BOOL OnSetPopup(BOOL bPopup) override;
  void OnExecute() override;
  void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
  void OnRemoved() override;

 protected:
  friend class CXTPControlComboBoxList;
  friend class CXTPControlComboBoxEditCtrl;
  void CreateEditWindow(CXTPCommandBar* pBar);

  CXTPControlComboBoxEditCtrl* m_pEdit = nullptr;
  BOOL m_bDropDown = FALSE;
  int m_nDropDownItemCount = 12;
  int m_nLabelWidth = 0;
  int m_nThumbWidth = 12;
  DWORD m_dwEditStyle = 0;
  CString m_strEditText;
  // What the control showed when it got the focus (Esc puts it back).
  int m_nLastSel = -1;
  CString m_strLastText;
  BOOL m_bSettingText = FALSE;
  HWND GetFocusHwnd() const override { return m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr; }
};
