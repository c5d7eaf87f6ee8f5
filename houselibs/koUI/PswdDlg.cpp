#include "koUI/PswdDlg.h"

#include <algorithm>

#include "koCommon/koCommon.h"
#include "res/HouseLibsRes.h"

namespace {

void Wipe(CString& s) {
  if (!s.IsEmpty()) {
    char* p = s.GetBuffer(s.GetLength());
    std::fill(p, p + s.GetLength(), '\0');
    s.ReleaseBuffer(0);
  }
  s.Empty();
}

class CPswdDlg : public CDialog {
 public:
  CPswdDlg(UINT id, HWND owner) : CDialog(id, CWnd::FromHandle(owner)), m_twice(id == IDD_HL_PSWD_INPUT) {}
  ~CPswdDlg() override { Wipe(m_password); }
  CString m_password;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    GetDlgItem(IDC_HL_PSWD_EDIT)->SetFocus();
    return FALSE;
  }

  void OnOK() override {
    CString first, second;
    GetDlgItemText(IDC_HL_PSWD_EDIT, first);
    if (m_twice) GetDlgItemText(IDC_HL_PSWD_CONFIRM, second);
    UINT problem = 0;
    int focus = IDC_HL_PSWD_EDIT;
    if (first.IsEmpty()) {
      problem = IDS_HL_PSWD_EMPTY;
    } else if (m_twice && first != second) {
      problem = IDS_HL_PSWD_MISMATCH;
      focus = IDC_HL_PSWD_CONFIRM;
      SetDlgItemText(IDC_HL_PSWD_CONFIRM, "");
    }
    if (problem) {
      Wipe(first);
      Wipe(second);
      koShowMessage(m_hWnd, problem, MB_OK | MB_ICONEXCLAMATION);
      GetDlgItem(focus)->SetFocus();
      return;
    }
    m_password = first;
    Wipe(first);
    Wipe(second);
    CDialog::OnOK();
  }

 private:
  bool m_twice;
};

class CPassWordCheck : public IPassWordCheck {
 public:
  CPassWordCheck(UINT id, HWND owner) : m_dlg(id, owner) {}
  int DoModal() override {
    hlres::Ensure();
    Wipe(m_dlg.m_password);
    return m_dlg.DoModal() == IDOK ? 1 : 0;
  }
  CString GetPassword() override { return m_dlg.m_password; }
  void Release() override { delete this; }

 private:
  virtual ~CPassWordCheck() = default;
  CPswdDlg m_dlg;
};

}  // namespace

IPassWordCheck* CreatePswdInputDlg(HWND hOwner) { return new CPassWordCheck(IDD_HL_PSWD_INPUT, hOwner); }
IPassWordCheck* CreatePswdCheckDlg(HWND hOwner) { return new CPassWordCheck(IDD_HL_PSWD_CHECK, hOwner); }
