// CDotNetCheckDlg: tells that the installed .NET Framework is too old or
// missing (dialog 30081); its button 1102 opens the framework's download
// page, Cancel closes it.
#pragma once

#include "afx.h"

class CDotNetCheckDlg : public CDialog {
 public:
  enum { IDD = 30081 };
  explicit CDotNetCheckDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

 protected:
  afx_msg void OnInstall();
  DECLARE_MESSAGE_MAP()
};
