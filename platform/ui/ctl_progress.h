// The progress bar ("msctls_progress32": range, position, step, blocks or
// a smooth bar, horizontal or vertical, colours and the error and paused
// states) and CProgressCtrl.
#pragma once

#include "ui/ctl_commctrl.h"
#include "ui/wnd.h"

class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)
 public:
  CProgressCtrl() = default;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
  void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, WPARAM(nLower), LPARAM(nUpper)); }
  void GetRange(int& nLower, int& nUpper) const;
  int GetPos() const { return int(SendMessage(PBM_GETPOS)); }
  int SetPos(int nPos) { return int(short(LOWORD(SendMessage(PBM_SETPOS, WPARAM(nPos))))); }
  int OffsetPos(int nPos) { return int(short(LOWORD(SendMessage(PBM_DELTAPOS, WPARAM(nPos))))); }
  int SetStep(int nStep) { return int(short(LOWORD(SendMessage(PBM_SETSTEP, WPARAM(nStep))))); }
  int GetStep() const { return int(SendMessage(PBM_GETSTEP)); }
  int StepIt() { return int(short(LOWORD(SendMessage(PBM_STEPIT)))); }
  COLORREF SetBarColor(COLORREF clrBar) { return COLORREF(SendMessage(PBM_SETBARCOLOR, 0, LPARAM(clrBar))); }
  COLORREF GetBarColor() const { return COLORREF(SendMessage(PBM_GETBARCOLOR)); }
  COLORREF SetBkColor(COLORREF clrNew) { return COLORREF(SendMessage(PBM_SETBKCOLOR, 0, LPARAM(clrNew))); }
  COLORREF GetBkColor() const { return COLORREF(SendMessage(PBM_GETBKCOLOR)); }
  int SetState(int iState) { return int(SendMessage(PBM_SETSTATE, WPARAM(iState))); }
  int GetState() const { return int(SendMessage(PBM_GETSTATE)); }
};
