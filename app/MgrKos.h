// The data-access server manager and the data/push manager: what the
// server-group change reaches them for. Their windows, connections and
// phases come with the data-source managers' own work.
#pragma once

#include "KOSObj/KOSObj.h"
#include "afx.h"

class CMgrKos {
 public:
  virtual ~CMgrKos() = default;
  // Fills the data-server record through the session service.
  virtual int GetRHSInfo(RHSInfo& info);

  // The data-access server in use: the session's host table entry chosen
  // by SetKosServer, else the fixed address (empty name). FALSE when there
  // is neither.
  virtual BOOL GetKosHost(CString& host, CString& name);
  // Chooses the host table entry in use (-1 for none) and the fixed address.
  void SetKosServer(int index, const CString& fixedHost) {
    m_nKosIndex = index;
    m_strFixedHost = fixedHost;
  }

 private:
  int m_nKosIndex = -1;
  CString m_strFixedHost;
};

class CMgrRh {
 public:
  virtual ~CMgrRh() = default;
  // Moves the session to the default group or to the target group; nonzero
  // on success (logged either way).
  virtual int HandleChangeServerGroup(BOOL useDefault, const CString& target);
};
