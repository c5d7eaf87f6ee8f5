// The edit control ("Edit": single- and multi-line, read-only, number,
// password, upper/lower case, limit, selection and caret, keyboard editing,
// clipboard, undo) and CEdit.
//
// Positions are byte offsets into the UTF-8 text, always on character
// boundaries; a multi-line edit keeps its line breaks as "\r\n". The text
// limit (EM_LIMITTEXT) counts Big5 bytes, as the system's code page does.
#pragma once

#include "ui/ctl_commctrl.h"
#include "ui/wnd.h"


class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  CEdit() = default;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  BOOL CanUndo() const { return BOOL(::SendMessage(m_hWnd, EM_CANUNDO, 0, 0)); }
  int GetLineCount() const { return int(::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
  BOOL GetModify() const { return BOOL(::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0)); }
  void SetModify(BOOL bModified = TRUE) { ::SendMessage(m_hWnd, EM_SETMODIFY, bModified, 0); }
  void GetRect(LPRECT lpRect) const { ::SendMessage(m_hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
  DWORD GetSel() const { return DWORD(::SendMessage(m_hWnd, EM_GETSEL, 0, 0)); }
  void GetSel(int& nStartChar, int& nEndChar) const;
  int GetLine(int nIndex, LPTSTR lpszBuffer) const;
  int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
  void SetLimitText(UINT nMax) { ::SendMessage(m_hWnd, EM_SETLIMITTEXT, nMax, 0); }
  UINT GetLimitText() const { return UINT(::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
  void LimitText(int nChars = 0) { ::SendMessage(m_hWnd, EM_LIMITTEXT, WPARAM(nChars), 0); }
  CPoint PosFromChar(UINT nChar) const;
  int CharFromPos(CPoint pt) const { return int(::SendMessage(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y))); }
  void SetMargins(UINT nLeft, UINT nRight) {
    ::SendMessage(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight));
  }
  DWORD GetMargins() const { return DWORD(::SendMessage(m_hWnd, EM_GETMARGINS, 0, 0)); }
  void EmptyUndoBuffer() { ::SendMessage(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
  int LineFromChar(int nIndex = -1) const { return int(::SendMessage(m_hWnd, EM_LINEFROMCHAR, WPARAM(nIndex), 0)); }
  int LineIndex(int nLine = -1) const { return int(::SendMessage(m_hWnd, EM_LINEINDEX, WPARAM(nLine), 0)); }
  int LineLength(int nLine = -1) const { return int(::SendMessage(m_hWnd, EM_LINELENGTH, WPARAM(nLine), 0)); }
  void LineScroll(int nLines, int nChars = 0) { ::SendMessage(m_hWnd, EM_LINESCROLL, WPARAM(nChars), nLines); }
  void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) {
    ::SendMessage(m_hWnd, EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
  }
  void SetPasswordChar(TCHAR ch) { ::SendMessage(m_hWnd, EM_SETPASSWORDCHAR, WPARAM(static_cast<unsigned char>(ch)), 0); }
  TCHAR GetPasswordChar() const { return TCHAR(::SendMessage(m_hWnd, EM_GETPASSWORDCHAR, 0, 0)); }
  void SetRect(LPCRECT lpRect) { ::SendMessage(m_hWnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
  void SetRectNP(LPCRECT lpRect) { ::SendMessage(m_hWnd, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(lpRect)); }
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE) { SetSel(int(LOWORD(dwSelection)), int(HIWORD(dwSelection)), bNoScroll); }
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return BOOL(::SendMessage(m_hWnd, EM_SETREADONLY, bReadOnly, 0)); }
  int GetFirstVisibleLine() const { return int(::SendMessage(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0)); }
  BOOL Undo() { return BOOL(::SendMessage(m_hWnd, EM_UNDO, 0, 0)); }
  void Clear() { ::SendMessage(m_hWnd, WM_CLEAR, 0, 0); }
  void Copy() { ::SendMessage(m_hWnd, WM_COPY, 0, 0); }
  void Cut() { ::SendMessage(m_hWnd, WM_CUT, 0, 0); }
  void Paste() { ::SendMessage(m_hWnd, WM_PASTE, 0, 0); }
};
