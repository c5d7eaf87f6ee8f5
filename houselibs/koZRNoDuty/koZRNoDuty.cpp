#include "koZRNoDuty/koZRNoDuty.h"

#include "koCommon/koCommon.h"
#include "res/HouseLibsRes.h"

namespace {

class CNoDutyDlg : public CDialog {
 public:
  explicit CNoDutyDlg(CWnd* parent) : CDialog(IDD_HL_NODUTY, parent) {}

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_HL_NODUTY_TEXT, hlres::String(IDS_HL_NODUTY_TEXT));
    GotoDlgCtrl(GetDlgItem(IDOK));
    return FALSE;
  }
};

}  // namespace

INT_PTR CShowNoDuty::ShowNoDuty(HWND owner) {
  hlres::Ensure();
  CNoDutyDlg dlg(CWnd::FromHandle(owner));
  return koDoModal(&dlg, 0, 1, CWnd::FromHandle(owner));
}
