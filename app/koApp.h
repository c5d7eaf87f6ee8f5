// CkoApp: the application object. It starts the program in a fixed order
// (ko.ini, logs, the resource library, the command line, a second copy,
// the frame manager, the quote-engine proxy, the data-access layer, the
// main window), keeps the application-wide settings and version texts,
// answers application and user values, expands the markers of stored URLs
// and texts, and shuts the program down.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "afx.h"

class CColorSet;
class CFrameMgr;
class CWnd;
class IZRWebCtrl;

class CkoApp : public CWinApp {
 public:
  CkoApp();
  ~CkoApp() override;

  // ---- Start-up and shut-down
  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnIdle(LONG lCount) override;
  CWnd* GetMainWnd() override;
  void WinHelp(DWORD_PTR dwData, UINT nCmd = 0x0001) override;

  // Ends the leftover browser sub-processes of this program folder.
  void KillSubProcesses();
  // The program's shipped ko.ini (beside the program file) is copied into
  // the program folder when that has none.
  void InstallShippedSettings();
  // The file the running program was started from (its date is the
  // program's date; its folder holds the shipped settings).
  static CString GetProgramFile();
  void InitSingletons();
  void GoOnline();
  void InitCrashLogFolder();
  // US edition: the launch data (a JSON object) into the user profile.
  BOOL ParseUSLaunchData(const CString& text);
  void InitUSEditionSet();
  // The [App], [RT], [User], [BTSensor] and [TVWall] settings and the
  // application services; FALSE with error 35001 set.
  BOOL DoInitApp();
  void BuildBrowserSwitches();
  void SaveRecentAndReleaseFonts();
  // The browser sub-process name: "KOPSUB.exe", or the edition's.
  CString GetSubProcessName() const;

  // ---- Resource library, language and version
  void LoadResourceLibrary(int setting);
  void SetInterfaceLanguage(LANGID id);
  BOOL LoadVersionInfo(const CString& file);
  void SetProfileRegistryKey(const CString& subKey);
  int UpdateAppListRegistry();
  void BuildVersionWithDate();
  // "TW" or "CN", fixed when the resource library is bound.
  CString GetLanguage() const { return m_strLangCode; }
  // The application profile (registry key and profile name of the program).
  ko::AppProfile& GetProfile() { return GetAppProfile(); }

  // ---- Web requests, cookies and page macros
  int BuildWebRequestHeaders(IZRWebCtrl* control, const CString& url, CString& headers,
                             const CString& cookieSuffix = CString());
  int SetWebCookie(IZRWebCtrl* control, const CString& address, const CString& name, const CString& value);
  CString GetHtmlKey(int flag) const;
  int ExpandColorMacros(CString& text, const int* fontSize, CColorSet* colors, const CString& styleVersion,
                        BOOL withFonts, const CString& textFace, const CString& digitFace);
  int ExpandFontSizeMacros(CString& text, const int* fontSize);
  int ExpandFontFaceMacros(CString& text, const CString& textFace, const CString& digitFace);
  void LoadMenuKey();
  CString GetMenuKey() const { return m_strMenuKey; }
  BOOL IsSalesMenuKey() const;
  BOOL ApplyDelayExchs();
  // The cookie address of a URL (the server part the cookies belong to).
  CString GetCookieAddress(const CString& url) const;

  // ---- Logs, memory and processes
  void InitLogs();
  BOOL GetMemoryStatus(int& totalMB, int& loadPercent, int& availMB, int& peakMB);
  void LogMemoryStatus(int totalMB, int loadPercent, int availMB, int peakMB);
  int TrimWorkingSet(BOOL trim, BOOL check);

  // ---- Application and user values
  CString GetAppString(const CString& key) const;
  CString GetUserString(const CString& key) const;

  // ---- Macros
  CString ExpandMacros(const CString& text, const char* symbol = nullptr) const;
  CString ExpandMacros(const CString& text, const CString* symbol) const {
    return ExpandMacros(text, symbol ? symbol->GetString() : nullptr);
  }
  CString CollapseMacros(const CString& text) const;
  CString StripRcFileMarker(const CString& text) const;
  CString GetSymbolPageUrl(int variant, const char* symbol) const;
  CString GetSymbolLinkUrl(int variant, const char* symbol, CString& title) const;
  CString GetSymbolUrl(int variant, const char* symbol, CString& title) const;
  BOOL ReplaceDefaultSymbolMarker(CString& text) const;
  int ComputeCheckValue(const CString& text) const;

  // ---- Document URLs
  BOOL GetDocUrlFromFile(const char* path, CString& url);
  BOOL GetDocOriUrlFromFile(const char* path, CString& url);

  // ---- System information
  void DpiAware();
  void CheckDotNet();
  BOOL GetSystemLanguage(CString& language);
  BOOL IsWow64();
  std::string GetIPList(BOOL quoted);
  std::string GetMachineSerial();

  // ---- Settings accessors
  int GetCheckSanity() const { return m_nCheckSanity; }
  int GetEditSystemPage() const { return m_nEditSystemPage; }
  int GetUseCallBackTimerUpdateFrame() const { return m_bUseCallBackTimerUpdateFrame ? 1 : 0; }
  int GetHideBSNode() const { return m_nHideBSNode; }
  int GetDisableProxy() const { return m_nDisableProxy; }
  int GetLangSetting() const { return m_nLang; }
  int GetSystemTimeInterval() const { return m_nSystemTimeInterval; }
  int GetPriceFieldsTVColor() const { return m_nPriceFieldsTVColor; }
  int GetTVWallEnable() const { return m_nTVWallEnable; }
  int GetLMPresetEdit() const { return m_nLMPresetEdit; }
  int GetLMPresetTest() const { return m_nLMPresetTest; }
  int GetScheduleSensorNoWait() const { return m_nScheduleSensorNoWait; }
  int GetSensorTriggerListRun() const { return m_nSensorTriggerListRun; }
  int GetUserActionLogTimer() const { return m_nUserActionLogTimer; }
  int GetShowPost() const { return m_nShowPost; }
  int GetDisableFontMgrScaling() const { return m_nDisableFontMgrScaling; }
  int GetShowZeroDigit() const { return m_nShowZeroDigit; }
  int GetShowZeroFragment() const { return m_nShowZeroFragment; }
  int GetColorBlindness() const { return m_nColorBlindness; }
  int GetNullPaneNoText() const { return m_nNullPaneNoText; }
  int GetUseLoadAccPwd() const { return m_nUseLoadAccPwd; }
  CString GetLoadAccount() const { return m_strLoadAccount; }
  // The automatic login's password; only for that login, never logged.
  CString GetLoadPassword() const { return m_strLoadPassword; }
  int GetAddAP() const { return m_nAddAP; }
  int GetReuseMemoryTimer() const { return m_nReuseMemoryTimer; }
  int GetMaximumWorkingSetSize() const { return m_nMaximumWorkingSetSize; }
  int GetLastMonitorOpened() const { return m_nLastMonitorOpened; }
  int GetExtraDigiPoint() const { return m_nExtraDigiPoint; }
  int GetTextFontBoldSize() const { return m_nTextFontBoldSize; }
  int GetCoordBase() const { return m_nCoordBase; }
  int GetKBarRatioResBase() const { return m_nKBarRatioResBase; }
  int GetToolbarIconSize() const { return m_nToolbarIconSize; }
  int GetConnMsg() const { return m_nConnMsg; }
  int GetMultiInst() const { return m_nMultiInst; }
  BOOL GetUseWinInet() const { return m_bUseWinInet; }
  BOOL GetHideNewFeature() const { return m_bHideNewFeature; }
  BOOL GetLogPerformance() const { return m_bLogPerformance; }
  BOOL GetUseModeViewDebug() const { return m_bUseModeViewDebug; }
  BOOL GetDisableSymbolMark() const { return m_bDisableSymbolMark; }
  BOOL GetAutoRecordData() const { return m_bAutoRecordData; }
  // The [App] value of a "KOINI" query of the application service; FALSE
  // for a key that is not one of them.
  BOOL GetKoIniValue(const CString& key, int& value) const;
  CString GetDelayExchs() const { return m_strDelayExchs; }
  CString GetRunNumber() const { return m_strRunNumber; }
  const CStringArray& GetBrowserSwitches() const { return m_arBrowserSwitches; }
  CString GetSettingsFile() const;
  int GetIsUseKosCfg() const { return m_nIsUseKosCfg; }
  void SetIsUseKosCfg(int value) { m_nIsUseKosCfg = value; }
  CString GetMainWndClassName() const { return m_strMainWndClass; }
  const CString& GetFrameMgrClassName() const { return m_strFrameMgrClass; }
  CString GetPendingImage() const { return m_strPendingImage; }
  void SetPendingImage(const CString& image) { m_strPendingImage = image; }

  int IsAppReady() const { return m_nAppReady; }
  BOOL UpdateAppReady();
  void SetMainWndOverride(CWnd* wnd) { m_pMainWndOverride = wnd; }
  BOOL SetPrinterOrientation(short orientation);
  // "big5" for TW, "gb2312" for CN (strings 36076, 36077), else empty.
  CString GetXmlEncoding() const;
  // String 36075 "<?xml version='1.0' encoding='%s' ?>\n" with the encoding.
  CString GetXmlHeader() const;
  int ReadQuoteAPISetting() const;

  int GetTradeMode() const { return m_nTradeMode; }
  void SetTradeMode(int mode) { m_nTradeMode = mode; }
  // Pane kinds the edition does not offer (the US edition's).
  const std::set<int>& GetHiddenPaneKinds() const { return m_setHiddenPaneKinds; }

  // ---- Version data (Part of the resource library's version block)
  CString m_strAppID;            // "APPID": the block's InternalName
  CString m_strMainTSID;         // "PWMainTSID"
  CString m_strLangCode;         // interface language code
  CString m_strLangText;         // "AppLang"
  CString m_strVersionText;      // "APPVERSION": the full version
  CString m_strShortVersion;     // "APPVERSIONSIMPLE"
  CString m_strVersion;          // the version (a.b.c)
  CString m_strBuildNumber;
  CString m_strVersionWithDate;  // the full version with the program file's date
  CString m_strCompanyName;      // registry company name
  CString m_strProductName;      // registry product name
  CString m_strRightsNotice;
  CString m_strAppName;          // display name
  CString m_strExeName;          // executable name of the version block
  CString m_strCfgFileName;      // the built-in configuration document's name
  CString m_strExcelMarker;      // the spreadsheet-link (active-report) marker
  CString m_strInstanceGuid;     // string 10010
  CString m_strPageWord, m_strLinkWord, m_strLayoutWord;
  CString m_strPageWordEd, m_strLinkWordEd, m_strLayoutWordEd;
  // Operating system (filled by DpiAware).
  CString m_strOSDesc, m_strOSProduct, m_strOSServicePack, m_strSysLanguage;

  // 0 at construction; the stock manager's trade login sets 2 or 0.
  int m_nTradeMode = 0;
  std::set<int> m_setHiddenPaneKinds;

 private:
  int ReadIni(const char* section, const char* key, int def) const;
  CString ReadIniText(const char* section, const char* key, const char* def, int size) const;
  void ReadAppSettings();
  void ReadMoreSettings();
  CString MakeRunNumber() const;
  BOOL StartQuoteEngineProxy();
  BOOL HandOverToRunningCopy(const CString& handOver);
  void StoreCompanionCommand(const CString& text);

  // Application-ready flag: 1 until the session says otherwise.
  int m_nAppReady = 1;
  CWnd* m_pMainWndOverride = nullptr;
  CFrameMgr* m_pFrameMgr = nullptr;

  // [App] settings.
  int m_nLang = 0;
  int m_nCheckSanity = 1;
  int m_nEditSystemPage = 0;
  int m_nHideBSNode = 0;
  int m_nDisableProxy = 0;
  int m_nAddAP = 0;
  int m_nLogEncrypt = 1;
  int m_nLogLevel = 256;
  int m_nLogPeriod = 7;
  BYTE m_bLogCleanCheck = 1;
  int64_t m_nLogSplitSize = 200;
  int m_nLastMonitorOpened = 0;
  int m_nZRRTVersionRDOnly = -1;
  int m_nConnMsg = 1;
  int m_nQuoteAPIEnable = -1;
  int m_nQuoteAPICount = -1;
  CString m_strQuoteAPIExch;
  int m_nMultiInst = 0;
  int m_nHttpSettingFlag = 0;
  int m_nUseLoadAccPwd = 0;
  CString m_strLoadAccount;
  CString m_strLoadPassword;
  int m_nCoordBase = 50;
  int m_nNullPaneNoText = 0;
  int m_nEcho = 1;
  int m_nNoDelay = 0;
  int m_nEchoPeriod = 100;
  CString m_strMonitor;
  int m_nIsUseKosCfg = 1;
  int m_nSystemTimeInterval = 0;
  int m_nPriceFieldsTVColor = 1;
  int m_nTVWallEnable = 0;
  int m_nLMPresetEdit = 0;
  int m_nLMPresetTest = 0;
  int m_nScheduleSensorNoWait = 0;
  int m_nSensorTriggerListRun = 1;
  int m_nNoAutoMergeScriptArg = 0;
  int m_nUserActionLogTimer = 300;
  int m_nShowPost = 1;
  int m_nDisableFontMgrScaling = 0;
  int m_nMaximumWorkingSetSize = 0;
  int m_nReuseMemoryTimer = 0;
  int m_nShowZeroDigit = 0;
  int m_nShowZeroFragment = 0;
  int m_nColorBlindness = 0;
  int m_nExtraDigiPoint = 0;
  CString m_strUserColorSetStyles;
  CString m_strDelayExchs;
  int m_nShowTSEAdv = 0;
  int m_nShowTSERelatedInfo = 0;
  int m_nTextFontBoldSize = 18;
  int m_nSystemPresetExport = 0;
  int m_nNoReqAllResult = 0;
  int m_nImportCloudAsCloud = 0;
  int m_nNoLMPreset = 0;
  int m_nBTSensorUploadReport = 0;
  CString m_strRunNumber;
  BYTE m_bShowExeFileDateInfoInCaption = 0;
  BYTE m_bAutoRecordData = 0;
  BYTE m_bUseCallBackTimerUpdateFrame = 1;
  BYTE m_bLogPerformance = 0;
  int64_t m_nTicksPerMs = 0;
  BYTE m_bUseModeViewDebug = 0;
  BYTE m_bHideNewFeature = 1;
  BYTE m_bUseWinInet = 0;
  int m_nToolbarIconSize = 0;
  int m_nKBarRatioResBase = 2000;
  BYTE m_bDisableSymbolMark = 0;
  CStringArray m_arBrowserSwitches;

  CString m_strMainWndClass;
  CString m_strFrameMgrClass;
  CString m_strMenuKey;
  CString m_strPendingImage;
  // The web host of the affiliated news service ([App] HtmlServerRD2).
  CString m_strHtmlServerRD2 = "127.0.0.1";
  // Set once start-up got past the single-copy check with this copy first.
  bool m_bStarted = false;
  // Start-up ended without success: the program's exit code is 1.
  bool m_bStartFailed = false;

  DECLARE_MESSAGE_MAP()
};

extern CkoApp theApp;

// Whether the version block's spreadsheet-link marker is set (active-report
// mode: the frame manager then also makes the trade-report tray icon).
bool HasAppModeText();
// The window class name of the frame manager ("KOPFrameMgr" and the
// edition id once start-up has read it).
const char* FrameMgrClassName();

// The name of a pane kind (0 to 17) as the pane-kind menus show it
// (strings 36001 to 36018, loaded at start-up); empty outside the range.
CString GetPaneKindName(int kind);
