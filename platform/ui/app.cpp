// The application object and the program entry.
#include "ui/app.h"
#include "ui/modal.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>

#include "backend/backend.h"
#include "base/memory.h"
#include "base/module.h"
#include "ui/commdlg.h"
#include "ui/doc.h"
#include "ui/gdi.h"
#include "ui/msgbox.h"
#include "ui/print.h"

namespace {

CWinApp* g_app = nullptr;
std::vector<std::string>& Args() {
  static auto* a = new std::vector<std::string>;
  return *a;
}
std::string& CmdLine() {
  static auto* s = new std::string;
  return *s;
}

const char kFileSection[] = "Recent File List";
const char kFileEntry[] = "File%d";
const char kPreviewSection[] = "Settings";
const char kPreviewEntry[] = "PreviewPages";

void Replace(LPCTSTR& field, LPCTSTR value) {
  free(const_cast<char*>(field));
  field = value ? strdup(value) : nullptr;
}

}  // namespace

namespace ko {
void SetCommandLineArguments(const std::vector<std::string>& args) { Args() = args; }
const std::vector<std::string>& CommandLineArguments() { return Args(); }

CString FrameworkString(UINT nID) {
  CString s;
  if (s.LoadString(nID) && !s.IsEmpty()) return s;
  switch (nID) {
    case AFX_IDS_IDLEMESSAGE: return "Ready";
    case AFX_IDS_UNTITLED: return "Untitled";
    case AFX_IDS_OPENFILE: return "Open";
    case AFX_IDS_SAVEFILE: return "Save As";
    case AFX_IDS_ALLFILTER: return "All Files (*.*)";
    case AFX_IDS_SAVEFILECOPY: return "Save As";
    case AFX_IDS_PREVIEWPAGEDESC: return "Page %u\nPages %u-%u\n";
    case AFX_IDP_INVALID_FILENAME: return "Invalid filename.";
    case AFX_IDP_FAILED_TO_OPEN_DOC: return "Failed to open document.";
    case AFX_IDP_FAILED_TO_SAVE_DOC: return "Failed to save document.";
    case AFX_IDP_ASK_TO_SAVE: return "Save changes to %1?";
    case AFX_IDP_FAILED_TO_CREATE_DOC: return "Failed to create empty document.";
    case AFX_IDP_FILE_TOO_LARGE: return "The file is too large to open.";
    case AFX_IDP_FAILED_TO_START_PRINT: return "Could not start print job.";
    case AFX_IDP_COMMAND_FAILURE: return "Command failed.";
    default: return CString();
  }
}

int FrameworkMessageBox(UINT nIDPrompt, UINT nType) {
  return AfxMessageBox(FrameworkString(nIDPrompt), nType, nIDPrompt);
}
}  // namespace ko

// ---- CCommandLineInfo ----

CCommandLineInfo::CCommandLineInfo() = default;
CCommandLineInfo::~CCommandLineInfo() = default;

void CCommandLineInfo::ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast) {
  if (bFlag) ParseParamFlag(pszParam);
  else ParseParamNotFlag(pszParam);
  ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const char* pszParam) {
  if (strcasecmp(pszParam, "pt") == 0) {
    m_nShellCommand = FilePrintTo;
  } else if (strcasecmp(pszParam, "p") == 0) {
    m_nShellCommand = FilePrint;
  } else if (strcasecmp(pszParam, "Register") == 0 || strcasecmp(pszParam, "Regserver") == 0) {
    m_nShellCommand = AppRegister;
  } else if (strcasecmp(pszParam, "RegisterPerUser") == 0 || strcasecmp(pszParam, "RegserverPerUser") == 0) {
    m_nShellCommand = AppRegister;
    m_bRegisterPerUser = TRUE;
  } else if (strcasecmp(pszParam, "Unregister") == 0 || strcasecmp(pszParam, "Unregserver") == 0) {
    m_nShellCommand = AppUnregister;
  } else if (strcasecmp(pszParam, "UnregisterPerUser") == 0 || strcasecmp(pszParam, "UnregserverPerUser") == 0) {
    m_nShellCommand = AppUnregister;
    m_bRegisterPerUser = TRUE;
  } else if (strcasecmp(pszParam, "dde") == 0) {
    m_nShellCommand = FileDDE;
  } else if (strcasecmp(pszParam, "Embedding") == 0) {
    m_bRunEmbedded = TRUE;
    m_bShowSplash = FALSE;
  } else if (strcasecmp(pszParam, "Automation") == 0) {
    m_bRunAutomated = TRUE;
    m_bShowSplash = FALSE;
  }
}

void CCommandLineInfo::ParseParamNotFlag(const TCHAR* pszParam) {
  if (m_strFileName.IsEmpty()) m_strFileName = pszParam;
  else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty()) m_strPrinterName = pszParam;
  else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty()) m_strDriverName = pszParam;
  else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty()) m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast) {
  if (bLast) {
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
  }
}

// ---- CWinApp ----

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName) {
  if (lpszAppName) m_pszAppName = strdup(lpszAppName);
  g_app = this;
  m_bAutoDelete = FALSE;
  m_hThread = ::GetCurrentThread();
  m_nThreadID = ::GetCurrentThreadId();
  ko::SetCurrentWinThread(this);
  // The thread's message loop and pre-translation are the window layer's,
  // also when no one starts the platform (the object is made before main).
  ko::InstallThreadMessageLoop();
}

CWinApp::~CWinApp() {
  delete m_pDocManager;
  m_pDocManager = nullptr;
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
  if (m_hDevMode) GlobalFree(m_hDevMode);
  if (m_hDevNames) GlobalFree(m_hDevNames);
  Replace(m_pszAppName, nullptr);
  Replace(m_pszRegistryKey, nullptr);
  Replace(m_pszProfileName, nullptr);
  Replace(m_pszExeName, nullptr);
  Replace(m_pszHelpFilePath, nullptr);
  if (g_app == this) g_app = nullptr;
  m_hThread = nullptr;
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
  // Without a main window nothing would ever end the loop.
  if (!m_pMainWnd) ::PostQuitMessage(0);
  return CWinThread::Run();
}

int CWinApp::ExitInstance() {
  SaveStdProfileSettings();
  return m_nQuitCode;
}

BOOL CWinApp::OnIdle(LONG lCount) {
  if (lCount <= 0) {
    CWinThread::OnIdle(lCount);
    if (m_pDocManager) {
      POSITION pos = m_pDocManager->GetFirstDocTemplatePosition();
      while (pos) m_pDocManager->GetNextDocTemplate(pos)->OnIdle();
    }
  } else if (lCount == 1) {
    CWinThread::OnIdle(lCount);
    CWnd::DeleteTempMap();
  }
  return lCount < 1;
}

void CWinApp::DoWaitCursor(int nCode) {
  m_nWaitCursorCount += nCode;
  if (m_nWaitCursorCount < 0) m_nWaitCursorCount = 0;
  if (m_nWaitCursorCount > 0) {
    HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    if (nCode > 0 && m_nWaitCursorCount == 1) m_hcurWaitCursorRestore = old;
  } else {
    ::SetCursor(m_hcurWaitCursorRestore);
  }
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) {
  HWND owner = nullptr;
  if (CWnd* main = GetMainWnd(); main && main->GetSafeHwnd()) owner = ::GetLastActivePopup(main->m_hWnd);
  if (!owner) owner = ::GetActiveWindow();
  return ko::ShowMessageBox(owner, lpszPrompt ? lpszPrompt : "", m_pszAppName ? m_pszAppName : "", nType, nIDPrompt);
}

void CWinApp::WinHelp(DWORD_PTR, UINT) {}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) {
  return m_pDocManager && m_pDocManager->DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

BOOL CWinApp::SaveAllModified() { return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE; }

// ---- Documents ----

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  if (!m_pDocManager) m_pDocManager = new CDocManager;
  m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
  return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
  return m_pDocManager ? m_pDocManager->GetNextDocTemplate(pos) : nullptr;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
  return m_pDocManager ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU) {
  return m_pDocManager ? m_pDocManager->OpenDocumentFile(lpszFileName, bAddToMRU) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
  if (m_pRecentFileList) m_pRecentFileList->Add(lpszPathName);
}

int CWinApp::GetOpenDocumentCount() { return m_pDocManager ? m_pDocManager->GetDocumentCount() : 0; }

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  if (m_pDocManager) m_pDocManager->CloseAllDocuments(bEndSession);
}

void CWinApp::OnFileNew() {
  if (m_pDocManager) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
  if (m_pDocManager) m_pDocManager->OnFileOpen();
}

void CWinApp::OnAppExit() {
  if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
  if (!m_pRecentFileList) pCmdUI->Enable(FALSE);
  else m_pRecentFileList->UpdateMenu(pCmdUI);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
  if (!m_pRecentFileList) return FALSE;
  int nIndex = int(nID) - ID_FILE_MRU_FILE1;
  if (nIndex < 0 || nIndex >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[nIndex].IsEmpty()) return FALSE;
  CString path = (*m_pRecentFileList)[nIndex];
  if (!OpenDocumentFile(path)) m_pRecentFileList->Remove(nIndex);
  return TRUE;
}

// ---- Command line ----

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
  const std::vector<std::string>& args = Args();
  for (size_t i = 0; i < args.size(); ++i) {
    const char* param = args[i].c_str();
    BOOL flag = FALSE;
    if (param[0] == '-' || param[0] == '/') {
      flag = TRUE;
      ++param;
    }
    rCmdInfo.ParseParam(param, flag, i + 1 == args.size());
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
  BOOL bResult = TRUE;
  switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr)) OnFileNew();
      if (!m_pMainWnd) bResult = FALSE;
      break;
    case CCommandLineInfo::FileOpen:
      if (!OpenDocumentFile(rCmdInfo.m_strFileName)) bResult = FALSE;
      break;
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FilePrint:
      m_nCmdShow = SW_HIDE;
      if (OpenDocumentFile(rCmdInfo.m_strFileName) && m_pMainWnd)
        m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
      bResult = FALSE;
      break;
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister:
      // No shell registration here: the program only ends.
      bResult = FALSE;
      break;
    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::RestartByRestartManager:
    case CCommandLineInfo::FileNothing:
      break;
  }
  return bResult;
}

// ---- Icons and cursors ----

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const {
  return ::LoadIcon(AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCE(RT_GROUP_ICON)), lpszResourceName);
}
HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCE(nIDResource)); }
HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIcon(nullptr, lpszIconName); }
HICON CWinApp::LoadOEMIcon(UINT nIDIcon) const { return ::LoadIcon(nullptr, MAKEINTRESOURCE(nIDIcon)); }
HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const {
  return ::LoadCursor(AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCE(RT_GROUP_CURSOR)), lpszResourceName);
}
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return LoadCursor(MAKEINTRESOURCE(nIDResource)); }
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(nullptr, lpszCursorName); }
HCURSOR CWinApp::LoadOEMCursor(UINT nIDCursor) const { return ::LoadCursor(nullptr, MAKEINTRESOURCE(nIDCursor)); }

// ---- Profile ----

void CWinApp::SyncProfile() {
  m_profile.SetRegistryKey(m_pszRegistryKey ? m_pszRegistryKey : "");
  if (m_pszRegistryKey && *m_pszRegistryKey) {
    m_profile.SetAppName(m_pszProfileName ? m_pszProfileName : (m_pszAppName ? m_pszAppName : ""));
  } else {
    m_profile.SetAppName(m_pszAppName ? m_pszAppName : "");
    m_profile.SetProfileName(m_pszProfileName ? m_pszProfileName : "");
  }
}

ko::AppProfile& CWinApp::GetAppProfile() {
  SyncProfile();
  return m_profile;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
  Replace(m_pszRegistryKey, lpszRegistryKey);
  Replace(m_pszProfileName, m_pszAppName);
  SyncProfile();
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
  CString key;
  key.LoadString(nIDRegistryKey);
  SetRegistryKey(key);
}

HKEY CWinApp::GetAppRegistryKey() { return GetAppProfile().GetAppRegistryKey(); }
HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) { return GetAppProfile().GetSectionKey(lpszSection); }

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  return GetAppProfile().GetProfileInt(lpszSection, lpszEntry, nDefault);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
  return GetAppProfile().GetProfileString(lpszSection, lpszEntry, lpszDefault);
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
  return GetAppProfile().GetProfileBinary(lpszSection, lpszEntry, ppData, pBytes);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  return GetAppProfile().WriteProfileInt(lpszSection, lpszEntry, nValue);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
  return GetAppProfile().WriteProfileString(lpszSection, lpszEntry, lpszValue);
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes) {
  return GetAppProfile().WriteProfileBinary(lpszSection, lpszEntry, pData, nBytes);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
  if (nMaxMRU != 0 && !m_pRecentFileList) {
    m_pRecentFileList = new CRecentFileList(0, kFileSection, kFileEntry, int(nMaxMRU));
    m_pRecentFileList->ReadList();
  }
  m_nNumPreviewPages = GetProfileInt(kPreviewSection, kPreviewEntry, 0);
}

void CWinApp::SaveStdProfileSettings() {
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
  if (m_nNumPreviewPages != 0) WriteProfileInt(kPreviewSection, kPreviewEntry, int(m_nNumPreviewPages));
}

// ---- Printer ----

void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults) {
  if (m_hDevNames && !bForceDefaults) return;
  ko::InstallPrinterDialogSupport();
  CPrintDialog pd(TRUE);
  if (!pd.GetDefaults()) return;
  SelectPrinter(pd.m_pd.hDevNames, pd.m_pd.hDevMode, TRUE);
  if (pd.m_pd.hDC) {
    ::DeleteDC(pd.m_pd.hDC);
    pd.m_pd.hDC = nullptr;
  }
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg) {
  UpdatePrinterSelection(m_hDevNames == nullptr);
  if (!m_hDevNames) return FALSE;
  pPrintDlg->hDevNames = m_hDevNames;
  pPrintDlg->hDevMode = m_hDevMode;
  return TRUE;
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* pPD) {
  UpdatePrinterSelection(FALSE);
  pPD->m_pd.hDevMode = m_hDevMode;
  pPD->m_pd.hDevNames = m_hDevNames;
  INT_PTR r = pPD->DoModal();
  // The blocks may have been replaced by the dialog.
  m_hDevMode = pPD->m_pd.hDevMode;
  m_hDevNames = pPD->m_pd.hDevNames;
  return r;
}

void CWinApp::OnFilePrintSetup() {
  CPrintDialog pd(TRUE);
  DoPrintDialog(&pd);
}

void CWinApp::SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode, BOOL bFreeOld) {
  if (bFreeOld) {
    if (m_hDevNames && m_hDevNames != hDevNames) GlobalFree(m_hDevNames);
    if (m_hDevMode && m_hDevMode != hDevMode) GlobalFree(m_hDevMode);
  }
  m_hDevNames = hDevNames;
  m_hDevMode = hDevMode;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc) {
  UpdatePrinterSelection(FALSE);
  auto* names = static_cast<DEVNAMES*>(GlobalLock(m_hDevNames));
  if (!names) return FALSE;
  const char* base = reinterpret_cast<const char*>(names);
  std::string driver = base + names->wDriverOffset;
  std::string device = base + names->wDeviceOffset;
  std::string output = base + names->wOutputOffset;
  GlobalUnlock(m_hDevNames);
  auto* dm = static_cast<DEVMODE*>(m_hDevMode ? GlobalLock(m_hDevMode) : nullptr);
  HDC hdc = ::CreateDC(driver.c_str(), device.c_str(), output.c_str(), dm);
  if (m_hDevMode) GlobalUnlock(m_hDevMode);
  if (!hdc) return FALSE;
  dc.Attach(hdc);
  dc.m_bPrinting = TRUE;
  return TRUE;
}

void CWinApp::HideApplication() {
  if (!m_pMainWnd || !m_pMainWnd->GetSafeHwnd()) return;
  m_pMainWnd->ShowOwnedPopups(FALSE);
  m_pMainWnd->ShowWindow(SW_HIDE);
}

// ---- Globals ----

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() {
  CWinThread* thread = AfxGetThread();
  return thread ? thread->GetMainWnd() : nullptr;
}

LPCTSTR AfxGetAppName() { return g_app && g_app->m_pszAppName ? g_app->m_pszAppName : ""; }

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow) {
  CWinApp* app = g_app;
  if (!app) return FALSE;
  app->m_hInstance = hInstance ? hInstance : AfxGetInstanceHandle();
  app->m_lpCmdLine = lpCmdLine;
  app->m_nCmdShow = nCmdShow;
  // The print dialog knows the printer from the start.
  ko::InstallPrinterDialogSupport();
  char path[4096] = {0};
  GetModuleFileName(nullptr, path, sizeof path);
  std::string exe = std::filesystem::path(path).stem().string();
  if (exe.empty()) exe = "ko";
  if (!app->m_pszExeName) app->m_pszExeName = strdup(exe.c_str());
  if (!app->m_pszAppName) {
    CString title;
    if (title.LoadString(AFX_IDS_APP_TITLE) && !title.IsEmpty()) app->m_pszAppName = strdup(title);
    else app->m_pszAppName = strdup(exe.c_str());
  }
  if (!app->m_pszProfileName) app->m_pszProfileName = strdup((std::string(app->m_pszExeName) + ".INI").c_str());
  return TRUE;
}

int AfxWinMain(int argc, char** argv) {
  ko::InitPlatform();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  ko::SetCommandLineArguments(args);
  std::string& line = CmdLine();
  line.clear();
  for (const std::string& a : args) {
    if (!line.empty()) line += ' ';
    line += a.find(' ') != std::string::npos ? "\"" + a + "\"" : a;
  }
  int code = -1;
  CWinApp* app = AfxGetApp();
  if (app && AfxWinInit(AfxGetInstanceHandle(), nullptr, line.data(), SW_SHOWDEFAULT) && app->InitApplication()) {
    if (!app->InitInstance()) {
      if (app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd()) app->m_pMainWnd->DestroyWindow();
      code = app->ExitInstance();
    } else {
      code = app->Run();
    }
  }
  ko::ShutdownPlatform();
  return code;
}
