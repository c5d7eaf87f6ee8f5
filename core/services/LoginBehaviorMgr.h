// CLoginBehaviorMgr: the per-edition login behaviour: steps added to the end
// of a successful login, and whether the trade service may start. Editions
// derive from it and end their OnLoginSucceeded with the base version.
#pragma once

#include "afx.h"

class CLoginBehaviorMgr : public CObject {
  DECLARE_SERIAL(CLoginBehaviorMgr)

 public:
  CLoginBehaviorMgr() = default;
  ~CLoginBehaviorMgr() override = default;

  void SetLoginResult(const CString& result) { m_strLoginResult = result; }
  virtual BOOL CanInitTradeService();
  virtual BOOL OnLoginSucceeded();

 protected:
  CString m_strLoginResult;
};
