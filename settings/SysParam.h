// CSysParam: the system parameters read by most windows ("SysParam.xml").
#pragma once

#include "afx.h"

class CSysParam {
 public:
  CSysParam() = default;
  virtual ~CSysParam() = default;

  // Show the marks of the simulated trial-matching states (default on).
  BYTE GetShowSimQuote() const { return m_bShowSimQuote; }
  void SetShowSimQuote(BYTE show) { m_bShowSimQuote = show; }
  // The user's exchange order (possibly none).
  void GetUserDefExchOrder(CUIntArray& order) const;
  void SetUserDefExchOrder(const CUIntArray& order);

 private:
  BYTE m_bShowSimQuote = 1;
  CUIntArray m_arUserDefExchOrder;
};

// The program's one system-parameters object.
extern CSysParam* g_pSysData;
