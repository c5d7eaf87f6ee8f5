#include "core/util/WarnningDlg.h"

#include "core/util/Watcher.h"
#include "ui/ddx.h"

BEGIN_MESSAGE_MAP(CWarnningDlg, CXTResizeDialog)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CWarnningDlg::CWarnningDlg(CWnd* pParent) : CXTResizeDialog(IDD, pParent) {}

void CWarnningDlg::DoDataExchange(CDataExchange* pDX) {
  CXTResizeDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_EXCHANGE_LIST, m_list);
}

BOOL CWarnningDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();

  SetDlgItemText(IDC_NOTICE, GetDelayedQuoteNoticeText());

  CString exchange, remark;
  exchange.LoadString(37098);
  remark.LoadString(38966);
  m_list.InsertColumn(0, exchange, LVCFMT_LEFT, 170);
  m_list.InsertColumn(1, remark, LVCFMT_LEFT, 200);
  // Grid lines, flat scroll bars, info tips.
  m_list.SetExtendedStyle(0x501);

  for (const ExchangeRemarkRow& row : CollectExchangeRemarks()) {
    int item = m_list.InsertItem(m_list.GetItemCount(), row.exchange);
    m_list.SetItemText(item, 1, row.remark);
  }
  if (m_list.GetItemCount() == 0) PostMessage(WM_COMMAND, IDOK, 0);
  return TRUE;
}
