// List boxes, combo boxes and edits of the UI library.
//
// CCheckListBoxOwnCtrl: a check list box whose rows draw their text in the
//   list's font (grey for a disabled row) with the selection in the
//   highlight colours, beside the check box of the class library's check
//   list; rows are a text line plus 4 pixels high. The operations are those
//   of CCheckListBox.
// CKoLineWidthComboBox: an owner-drawn drop-down list whose entries are
//   line widths ("1" to "7"): each entry shows its number and a line of
//   that width.
// CKoLineStyleComboBox: the same for pen styles; an entry's style is its
//   item data when set, else its index (PS_SOLID, PS_DASH, PS_DOT,
//   PS_DASHDOT, PS_DASHDOTDOT).
// CKOCustomizeComboBox: an owner-drawn drop-down list in its own colours
//   (SetComboBackClr, SetComboForeClr, SetComboBorderClr), a flat face with
//   the text of SetCurSelString (index) (the text of that entry, shown until
//   the next call). SetNotifyToOwner: its selection notices (CBN_SELCHANGE,
//   CBN_SELENDOK, CBN_CLOSEUP) also go to its owner window when the owner is
//   not the parent. Printing (dc, cut): the face drawn at the DC's origin,
//   `cut` pixels of its top left out.
// CNumIndexListBox: a list box that shows each entry with its number
//   ("1. text").
// CDropDelListBox: a list box whose selected entry is deleted by the
//   Delete key or by dragging it out of the box and letting go; an entry
//   whose text is a single blank (a free slot) is never deleted. After
//   removing the entry it sends the parent WM_USER+501 (DDLN_DELETED) with
//   the index.
// CSearchEditCtrl: an edit with a magnifier at its right and a grey hint
//   (SetCueText) while it is empty; ReInit clears it without notices;
//   SetWindowTextA (text, bNotify) sets the text with or without EN_CHANGE.
// CPopupEdit: an edit in its own background and text colours and font.
#pragma once

#include "afx.h"

#define DDLN_DELETED (WM_USER + 501)

class CCheckListBoxOwnCtrl : public CCheckListBox {
  DECLARE_DYNAMIC(CCheckListBoxOwnCtrl)
 public:
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
};

class CKoLineWidthComboBox : public CComboBox {
  DECLARE_DYNAMIC(CKoLineWidthComboBox)
 public:
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
  // The width an entry stands for (its number; 1 when it has none).
  int GetWidthAt(int index);
};

class CKoLineStyleComboBox : public CComboBox {
  DECLARE_DYNAMIC(CKoLineStyleComboBox)
 public:
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
  int GetStyleAt(int index);
};

class CKOCustomizeComboBox : public CComboBox {
  DECLARE_DYNAMIC(CKOCustomizeComboBox)
 public:
  void SetComboBackClr(COLORREF c);
  void SetComboForeClr(COLORREF c);
  void SetComboBorderClr(COLORREF c);
  void SetCurSelString(int index);
  CString GetCurSelString() const { return m_strShown; }
  void SetNotifyToOwner(BOOL bNotify) { m_bNotifyOwner = bNotify; }
  void Printing(CDC* pDC, int cut = 0);
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;

 protected:
  void DrawFace(CDC* pDC, CRect rc);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  COLORREF m_clrBack = RGB(255, 255, 255);
  COLORREF m_clrFore = RGB(0, 0, 0);
  COLORREF m_clrBorder = RGB(128, 128, 128);
  CString m_strShown;
  BOOL m_bNotifyOwner = FALSE;
  BOOL m_bForwarding = FALSE;
};

class CNumIndexListBox : public CListBox {
  DECLARE_DYNAMIC(CNumIndexListBox)
 public:
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
};

class CDropDelListBox : public CListBox {
  DECLARE_DYNAMIC(CDropDelListBox)
 public:
  // Deletes entry n (not a free slot) and tells the parent; FALSE when not.
  BOOL DeleteEntry(int index);

 protected:
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  DECLARE_MESSAGE_MAP()
  int m_nDragged = -1;
  BOOL m_bOutside = FALSE;
};

class CSearchEditCtrl : public CEdit {
  DECLARE_DYNAMIC(CSearchEditCtrl)
 public:
  void SetCueText(LPCTSTR text) { m_strCue = text ? text : ""; }
  void ReInit();
  void SetWindowTextA(LPCTSTR text, bool bNotify = true);
  using CWnd::SetWindowText;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
  CString m_strCue;
};

class CPopupEdit : public CEdit {
  DECLARE_DYNAMIC(CPopupEdit)
 public:
  CPopupEdit();
  ~CPopupEdit() override;
  void SetBkColor(COLORREF c);
  void SetTextColor(COLORREF c);
  void SetEditFont(const LOGFONT& lf);

 protected:
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()
  COLORREF m_clrBack, m_clrText;
  CBrush m_brush;
  CFont m_font;
};
