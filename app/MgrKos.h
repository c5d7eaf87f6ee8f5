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
};

class CMgrRh {
 public:
  virtual ~CMgrRh() = default;
  // Moves the session to the default group or to the target group; nonzero
  // on success (logged either way).
  virtual int HandleChangeServerGroup(BOOL useDefault, const CString& target);
};
