// CWarnningDlg: the exchange quote information dialog. It reminds the user
// that orders placed on delayed quotes carry a price-gap risk and lists, for
// each exchange, the login service's remark about its quotes. With no row to
// show it closes itself right after it opens.
#pragma once

#include "afx.h"
#include "toolkit/xt_controls.h"
#include "toolkit/xt_listctrl.h"
#include "ui/controls.h"

class CWarnningDlg : public CXTResizeDialog {
 public:
  enum { IDD = 25194 };
  enum { IDC_NOTICE = 651, IDC_EXCHANGE_LIST = 1261 };

  explicit CWarnningDlg(CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  CXTListCtrl m_list;

  DECLARE_MESSAGE_MAP()
};
