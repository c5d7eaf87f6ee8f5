#include "settings/DotNetCheckDlg.h"

#include "shell/shellexec.h"

BEGIN_MESSAGE_MAP(CDotNetCheckDlg, CDialog)
  ON_BN_CLICKED(1102, &CDotNetCheckDlg::OnInstall)
END_MESSAGE_MAP()

void CDotNetCheckDlg::OnInstall() {
  ::ShellExecute(GetSafeHwnd(), "open", "https://dotnet.microsoft.com/download/dotnet-framework", nullptr, nullptr,
                 SW_SHOWNORMAL);
  EndDialog(IDOK);
}
