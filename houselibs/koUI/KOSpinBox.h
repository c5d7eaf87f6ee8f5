// CKOSpinBox: a numeric edit whose value is an int in units of 10^-dp (with
// 2 decimal places, 1.25 is held as 125), shown with its decimals. It steps
// with its arrows (the up-down control whose buddy it is, found when it is
// attached or its range is set), the Up/Down keys (one step), PgUp/PgDn (ten
// steps) and the mouse wheel; typed text keeps to digits, one sign and (with
// decimals) one point. With its own range in force (SetUseInnerMinMax, on
// by default) steps stop at the range and leaving the edit brings a number
// outside it back to the nearer end; with it off, any number stands.
// SetUsePrecision on shows every decimal place ("1.50"); off (the default)
// drops trailing zeros of the fraction ("1.5", "2"). A change of the text
// reaches the parent as EN_CHANGE, as for any edit.
// CDeltaSpinBox steps by SetDelta units (1 by default).
//
// DDX_SpinBox (pDX, id, box, min, max, dp, value): binds the box to the
// control when it is not bound yet, gives it the range and decimal places;
// loading shows the value, saving reads it (a text that is not a number
// shows the library's message and fails the exchange). DDV_MinMaxSpinBox
// (same arguments), while saving: a number outside min..max shows
//   "請輸入介於 <min> 與 <max> 之間的數值。" (the limits with their decimals)
// owned by the dialog with the exclamation icon, and fails the exchange:
// the focus goes back to the edit and UpdateData returns FALSE.
// The Delta forms do the same for a CDeltaSpinBox.
#pragma once

#include "afx.h"

class CKOSpinBox : public CEdit {
  DECLARE_DYNAMIC(CKOSpinBox)
 public:
  CKOSpinBox();
  ~CKOSpinBox() override;

  void SetRange(int nMin, int nMax);
  void GetRange(int& nMin, int& nMax, int& nDP) const;
  void SetDP(int nDP);
  int GetDP() const { return m_nDP; }
  void SetUseInnerMinMax(BOOL bUse) { m_bInnerMinMax = bUse; }
  BOOL GetUseInnerMinMax() const { return m_bInnerMinMax; }
  void SetUsePrecision(bool bUse);
  void SetValue(int nValue);
  // FALSE when the text is not a number (value left as it was).
  BOOL GetValue(int& nValue) const;
  // 10^nDP for 0..9 decimal places; 0 otherwise.
  static int GetDpBase(int nDP);
  // The text of a value with nDP decimals (all of them when bPrecision).
  static CString FormatValue(int nValue, int nDP, bool bPrecision = true);
  // Parses a number with up to nDP decimals (more are rounded); FALSE when
  // the text is not a number or does not fit.
  static BOOL ParseValue(const CString& text, int nDP, int& nValue);
  // Steps by n steps (negative: down) from the present value.
  void Step(int nSteps);
  // Units per step.
  virtual int GetStepSize() const { return 1; }
  // The up-down control serving as its arrows (null when none).
  CWnd* GetArrows() const;

  void PreSubclassWindow() override;

 protected:
  void AttachArrows();
  void ShowValue(int nValue);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  int m_nMin = 0;
  int m_nMax = 100;
  int m_nDP = 0;
  BOOL m_bInnerMinMax = TRUE;
  bool m_bPrecision = false;
  class Arrows;
  Arrows* m_pArrows = nullptr;
};

class CDeltaSpinBox : public CKOSpinBox {
  DECLARE_DYNAMIC(CDeltaSpinBox)
 public:
  void SetDelta(int nDelta) { m_nDelta = nDelta > 0 ? nDelta : 1; }
  int GetDelta() const { return m_nDelta; }
  int GetStepSize() const override { return m_nDelta; }

 private:
  int m_nDelta = 1;
};

void DDX_SpinBox(CDataExchange* pDX, int nIDC, CKOSpinBox& box, int nMin, int nMax, int nDP, int& value);
void DDV_MinMaxSpinBox(CDataExchange* pDX, int nIDC, CKOSpinBox& box, int nMin, int nMax, int nDP, int& value);
void DDX_DeltaSpinBox(CDataExchange* pDX, int nIDC, CDeltaSpinBox& box, int nMin, int nMax, int nDP, int& value);
void DDV_MinMaxDeltaSpinBox(CDataExchange* pDX, int nIDC, CDeltaSpinBox& box, int nMin, int nMax, int nDP,
                            int& value);
