#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "app/AppLog.h"
#include "app/FrameMgr.h"
#include "koUtil/KocUtil.h"
#include "shell/shell.h"
#include "ui/ui.h"

namespace {

struct UpgradeState {
  CString installer;
  HWND notify = nullptr;
  CString setupFile;
};

// A downloaded installer runs only when it is an installer program that
// this user owns and nobody else can change.
bool IsAcceptableInstaller(const CString& path) {
  if (!CKocUtil::IsInstallExe(path) || !CKocUtil::IsFile(path)) return false;
  struct stat st;
  std::string p = ko::HostPath(path.GetString());
  if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) return false;
  return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

DWORD WINAPI UpgradeWorker(LPVOID param) {
  std::unique_ptr<UpgradeState> s(static_cast<UpgradeState*>(param));
  CString params;
  params.Format("/S /D=%c:\\ZRUS", s->installer.IsEmpty() ? 'C' : s->installer[0]);
  WritePrivateProfileString("ZRUS_Setup", "Progress", "Setup", s->setupFile);
  if (IsAcceptableInstaller(s->installer)) {
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = "runas";
    info.lpFile = s->installer;
    info.lpParameters = params;
    info.nShow = SW_HIDE;
    if (ShellExecuteExA(&info) && info.hProcess) {
      WaitForSingleObject(info.hProcess, INFINITE);
      CloseHandle(info.hProcess);
    }
  } else {
    GetKOLog()(KOLOG_ERROR).Write("CFrameMgr::UpgradeZRUSInstall installer refused: %s", s->installer.GetString());
  }
  WritePrivateProfileString("ZRUS_Setup", "Progress", "End", s->setupFile);
  if (s->notify) PostMessage(s->notify, WM_USER + 555, 0, 0);
  return 0;
}

}  // namespace

void CFrameMgr::UpgradeZRUSInstall(const CString& installer, HWND notify) {
  auto* state = new UpgradeState{installer, notify, CKocUtil::GetModulePath() + "\\SetupStatus.ini"};
  DWORD id = 0;
  HANDLE h = CreateThread(nullptr, 0, UpgradeWorker, state, CREATE_SUSPENDED, &id);
  if (!h) {
    delete state;
    GetKOLog()(KOLOG_ERROR).Write("CFrameMgr::UpgradeZRUSInstall Thread init fail!!");
    return;
  }
  ResumeThread(h);
  CloseHandle(h);
}
