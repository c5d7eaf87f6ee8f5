// The application object: CWinApp with its start-up (AfxWinInit,
// AfxWinMain), message loop and idle work, document templates, the recent
// file list, printer defaults and the profile calls; and CCommandLineInfo.
//
// There is one application object per process, on the main (UI) thread; it
// is that thread's CWinThread. Its profile calls go to ko::AppProfile:
// before SetRegistryKey to the INI file m_pszProfileName, after it to
// HKEY_CURRENT_USER\Software\<m_pszRegistryKey>\<m_pszProfileName>.
#pragma once

#include <string>
#include <vector>

#include "base/collections.h"
#include "base/profile.h"
#include "base/thread.h"
#include "ui/wnd.h"

class CDocument;
class CDocTemplate;
class CDocManager;
class CRecentFileList;
class CPrintDialog;
struct PRINTDLG;
class CDC;

// The command line as MFC parses it: flags start with '/' or '-'.
class CCommandLineInfo : public CObject {
 public:
  CCommandLineInfo();
  ~CCommandLineInfo() override;

  // Called for each argument; bFlag when it began with '/' or '-' (which is
  // then removed), bLast for the last one.
  virtual void ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast);

  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  BOOL m_bRegisterPerUser = FALSE;
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, RestartByRestartManager,
         FileNothing = -1 } m_nShellCommand = FileNew;
  CString m_strFileName;
  CString m_strPrinterName;
  CString m_strDriverName;
  CString m_strPortName;
  CString m_strRestartIdentifier;

 protected:
  void ParseParamFlag(const char* pszParam);
  void ParseParamNotFlag(const TCHAR* pszParam);
  void ParseLast(BOOL bLast);
};

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)
 public:
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  ~CWinApp() override;

  // Start-up data.
  HINSTANCE m_hInstance = nullptr;
  LPTSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;

  // Names (malloc'ed strings, replaceable by the program as in MFC: free the
  // old one, assign a _tcsdup/strdup'ed new one).
  LPCTSTR m_pszAppName = nullptr;
  LPCTSTR m_pszRegistryKey = nullptr;
  LPCTSTR m_pszProfileName = nullptr;
  LPCTSTR m_pszExeName = nullptr;
  LPCTSTR m_pszHelpFilePath = nullptr;

  CDocManager* m_pDocManager = nullptr;
  CRecentFileList* m_pRecentFileList = nullptr;
  // Printer settings (DEVMODE and DEVNAMES blocks), null until first needed.
  HGLOBAL m_hDevMode = nullptr;
  HGLOBAL m_hDevNames = nullptr;
  DWORD m_dwPromptContext = 0;
  // Pages a print preview shows side by side (the profile's "PreviewPages").
  UINT m_nNumPreviewPages = 0;
  int m_nWaitCursorCount = 0;
  HCURSOR m_hcurWaitCursorRestore = nullptr;

  // Overridables.
  virtual BOOL InitApplication();
  BOOL InitInstance() override;
  int ExitInstance() override;
  int Run() override;
  // Count 0 updates the command UI of the main window; count 1 deletes
  // temporary objects. TRUE while more idle work is wanted.
  BOOL OnIdle(LONG lCount) override;
  virtual void DoWaitCursor(int nCode);
  // A message box with the application's title (nIDPrompt names the text's
  // string, 0 if none).
  virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);
  // Help: there is no help engine here; a program overrides it.
  virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = 0x0001);
  virtual BOOL SaveAllModified();

  // Documents.
  void AddDocTemplate(CDocTemplate* pTemplate);
  POSITION GetFirstDocTemplatePosition() const;
  CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU);
  virtual void AddToRecentFileList(LPCTSTR lpszPathName);
  int GetOpenDocumentCount();
  void CloseAllDocuments(BOOL bEndSession);
  // The common file dialog for the templates' file types; FALSE when cancelled.
  virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                CDocTemplate* pTemplate);

  // Command line.
  void ParseCommandLine(CCommandLineInfo& rCmdInfo);
  BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

  // Icons and cursors along the resource chain, and the system ones.
  HICON LoadIcon(LPCTSTR lpszResourceName) const;
  HICON LoadIcon(UINT nIDResource) const;
  HICON LoadStandardIcon(LPCTSTR lpszIconName) const;
  HICON LoadOEMIcon(UINT nIDIcon) const;
  HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
  HCURSOR LoadCursor(UINT nIDResource) const;
  HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
  HCURSOR LoadOEMCursor(UINT nIDCursor) const;

  // Profile.
  void SetRegistryKey(LPCTSTR lpszRegistryKey);
  void SetRegistryKey(UINT nIDRegistryKey);
  HKEY GetAppRegistryKey();
  HKEY GetSectionKey(LPCTSTR lpszSection);
  UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
  CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
  BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
  BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
  BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
  BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);
  // The profile object behind these calls, brought up to date with the
  // name members (for CKocRegMgr::SetAppProfile and the toolkit's registry
  // manager).
  ko::AppProfile& GetAppProfile();
  // The recent file list ("Recent File List", "File%d") with nMaxMRU entries
  // and the preview setting; SaveStdProfileSettings writes them back.
  void LoadStdProfileSettings(UINT nMaxMRU = 4);
  void SaveStdProfileSettings();

  // Printer.
  // The DEVMODE and DEVNAMES of the current printer are made from the
  // system default on first use.
  void UpdatePrinterSelection(BOOL bForceDefaults);
  void SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode, BOOL bFreeOld = TRUE);
  // A printer DC of the current printer settings in dc.
  BOOL CreatePrinterDC(CDC& dc);
  // The application's printer settings in a PRINTDLG (FALSE without a printer).
  BOOL GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg);
  // The print dialog with the application's printer settings, which take
  // what the user chose.
  virtual INT_PTR DoPrintDialog(CPrintDialog* pPD);

  void HideApplication();

  // Commands.
  afx_msg void OnFileNew();
  afx_msg void OnFileOpen();
  afx_msg void OnFilePrintSetup();
  afx_msg void OnAppExit();
  afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
  afx_msg BOOL OnOpenRecentFile(UINT nID);

 protected:
  void SyncProfile();
  ko::AppProfile m_profile;

  DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();

// Start-up of the application object: instance, command line and show
// command. FALSE without an application object.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
// The program entry behind main(): platform start-up, AfxWinInit with the
// arguments, InitApplication, InitInstance and Run (or ExitInstance when
// InitInstance fails), platform shut-down. Returns the exit code.
int AfxWinMain(int argc, char** argv);

namespace ko {
// The arguments (without the program name) that ParseCommandLine reads.
void SetCommandLineArguments(const std::vector<std::string>& args);
const std::vector<std::string>& CommandLineArguments();
// A string of the class library (AFX_IDS_*, AFX_IDP_*): the resource when
// the program has one, else the library's own English text.
CString FrameworkString(UINT nID);
// AfxMessageBox with such a string.
int FrameworkMessageBox(UINT nIDPrompt, UINT nType = MB_OK);
}  // namespace ko
