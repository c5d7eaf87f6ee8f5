// CkoApp::DoInitApp: the bulk of the ko.ini settings and the application
// services (browser engine, monitors, stock manager, folders, system
// parameters, thread pool, quote-engine proxy settings).
#include <algorithm>
#include <filesystem>

#include "KOPProxyClient/KOPProxyClient.h"
#include "app/AppLog.h"
#include "app/AppRegConfig.h"
#include "app/Config.h"
#include "app/FontMgr2.h"
#include "app/StockMgr.h"
#include "app/koApp.h"
#include "core/config/DisplayFontSetting.h"
#include "koCommon/koCommon.h"
#include "koPerformanceLog/koPerformanceLog.h"
#include "koUnData/koUnData.h"
#include "koUtil/KocRegMgr.h"
#include "koUtil/KocUtil.h"
#include "koWebEngineCtl/koWebEngineCtl.h"
#include "pages/view/Monitor.h"
#include "pages/view/PageNoStore.h"
#include "settings/SysParam.h"
#include "tick/ThreadPool.h"

namespace {
CString g_paneKindNames[18];
}  // namespace

CString GetPaneKindName(int kind) { return kind >= 0 && kind < 18 ? g_paneKindNames[kind] : CString(); }

void CkoApp::BuildBrowserSwitches() {
  char path[MAX_PATH] = {};
  ::GetModuleFileName(nullptr, path, sizeof path);
  CString base = std::filesystem::path(path).stem().string().c_str();
  if (base.IsEmpty()) base = m_strAppID;
  CString appSwitch;
  appSwitch.Format("kop%s:%s-%s", "app-id", base.GetString(), m_strRunNumber.GetString());
  m_arBrowserSwitches.Add(appSwitch);
  CString classSwitch;
  classSwitch.Format("kop%s:%s", "classname", m_strFrameMgrClass.GetString());
  m_arBrowserSwitches.Add(classSwitch);
}

void CkoApp::ReadAppSettings() {
  m_nCheckSanity = ReadIni("App", "CheckSanity", 1);
  m_nEditSystemPage = ReadIni("App", "EditSystemPage", 0);
  m_bUseCallBackTimerUpdateFrame = ReadIni("App", "UseCallBackTimerUpdateFrame", 1) != 0 ? 1 : 0;
  m_nHideBSNode = ReadIni("App", "HideBSNode", 0);
  m_nDisableProxy = ReadIni("App", "DisableProxy", 0);
  m_nSystemTimeInterval = ReadIni("App", "SystemTimeInterval", 200);
  m_nPriceFieldsTVColor = ReadIni("App", "PriceFieldsTVColor", 1);
  m_nTVWallEnable = ReadIni("App", "TVWallEnable", 0);
  m_nLMPresetEdit = ReadIni("App", "LMPresetEdit", 0);
  m_nLMPresetTest = ReadIni("App", "LMPresetTest", 0);
  m_nScheduleSensorNoWait = ReadIni("App", "ScheduleSensorNoWait", 0);
  m_nSensorTriggerListRun = ReadIni("App", "SensorTriggerListRun", 1);
  m_nUserActionLogTimer = ReadIni("App", "UserActionLog_Timer", 300);
  m_nShowPost = ReadIni("App", "ShowPost", 1);
  m_nDisableFontMgrScaling = ReadIni("App", "DisableFontMgrScaling", 0);
  m_nZRRTVersionRDOnly = ReadIni("App", "ZRRTVersion_RDOnly", -1);
  int addAP = ReadIni("App", "AddAP", 0);
  m_nAddAP = addAP > 3 ? 4 : (addAP < 1 ? 0 : addAP);
  m_nConnMsg = ReadIni("App", "ConnMsg", 1);
  m_nMultiInst = ReadIni("App", "MultiInst", 0);
  m_nCoordBase = ReadIni("App", "CoordBase", 50);
  m_nNullPaneNoText = ReadIni("App", "NullPaneNoText", 0);
  m_nMaximumWorkingSetSize = ReadIni("App", "MaximumWorkingSetSize", 0);
  m_nReuseMemoryTimer = ReadIni("App", "ReuseMemoryTimer", 0);
  m_nColorBlindness = ReadIni("App", "ColorBlindness", 0);
  m_nShowZeroDigit = ReadIni("App", "ShowZeroDigit", 0) == 1 ? 1 : 0;
  m_nShowZeroFragment = ReadIni("App", "ShowZeroFragment", 0) == 1 ? 1 : 0;
  m_nExtraDigiPoint = std::clamp(ReadIni("App", "ExtraDigiPoint", 0), 0, 99);
}

void CkoApp::ReadMoreSettings() {
  m_nEcho = ReadIni("RT", "Echo", 1);
  m_nNoDelay = ReadIni("RT", "NoDelay", 0);
  m_nEchoPeriod = ReadIni("RT", "EchoPeriod", 100);
  m_strMonitor = ReadIniText("RT", "Monitor", "", 1024);
  m_strMonitor.TrimRight();
  m_nQuoteAPIEnable = ReadIni("RT", "QuoteAPIEnable", -1);
  m_nQuoteAPICount = ReadIni("RT", "QuoteAPICount", -1);
  m_strQuoteAPIExch = ReadIniText("RT", "QuoteAPIExch", "", 260);
  m_strUserColorSetStyles = ReadIniText("User", "UserColorSetStyles", "", 260);
  m_strUserColorSetStyles.Trim();
  m_nBTSensorUploadReport = ReadIni("BTSensor", "UploadReport", 0);
  m_strDelayExchs = ReadIniText("RT", "DelayExchs", "NoDelayExchs", 260);
  m_strDelayExchs.Trim();
  m_nShowTSEAdv = ReadIni("TVWall", "ShowTSEAdv", 0) == 1 ? 1 : 0;
  m_nShowTSERelatedInfo = ReadIni("TVWall", "ShowTSERelatedInfo", 0);
  m_nTextFontBoldSize = ReadIni("App", "TextFontBoldSize", 18);
  m_nSystemPresetExport = ReadIni("App", "SystemPresetExport", 0);
  m_nNoReqAllResult = ReadIni("App", "NoReqAllResult", 0);
  m_nImportCloudAsCloud = ReadIni("App", "ImportCloudAsCloud", 0);
  m_nNoLMPreset = ReadIni("App", "NoLMPreset", 0);
  m_nNoAutoMergeScriptArg = ReadIni("App", "NoAutoMergeScriptArg", 0);
  m_bAutoRecordData = ReadIni("App", "AutoRecordData", 0) != 0 ? 1 : 0;
  m_bLogPerformance = ReadIni("App", "LogPerformance", 0) != 0 ? 1 : 0;
  m_bUseModeViewDebug = ReadIni("App", "UseModeViewDebug", 0) != 0 ? 1 : 0;
  m_nKBarRatioResBase = ReadIni("App", "KBarRatioResBase", 2000);
  m_bHideNewFeature = ReadIni("App", "HideNewFeature", 1) != 0 ? 1 : 0;
  m_nToolbarIconSize = ReadIni("App", "ToolbarIconSize", 0);
  m_bDisableSymbolMark = ReadIni("App", "DisableSymbolMark", 0) != 0 ? 1 : 0;
  m_strHtmlServerRD2 = ReadIniText("App", "HtmlServerRD2", "127.0.0.1", 260);
  m_strHtmlServerRD2.Trim();
}

BOOL CkoApp::DoInitApp() {
  CString ini = GetSettingsFile();
  CString sub = GetSubProcessName();
  m_strRunNumber = MakeRunNumber();
  BuildBrowserSwitches();

  // The GPU switch: a one-start override in ko.ini, kept in the registry.
  CKocRegMgr reg(HKEY_CURRENT_USER);
  DWORD gpu = 1;
  if (ReadIni("App", "EnableGPU", 99) == 99) {
    if (!reg.GetProfileDword("Settings", "EnableGPU", &gpu)) gpu = 1;
  } else {
    gpu = DWORD(ReadIni("App", "EnableGPU", 1));
  }
  reg.WriteProfileDword("Settings", "EnableGPU", &gpu);
  ::WritePrivateProfileString("App", "EnableGPU", nullptr, ini);
  InitkoWebEngineCtl(sub, m_arBrowserSwitches, m_strLangCode, gpu != 0, 5);
  GetKOLog()(KOLOG_INFO).Write("InitkoWebEngineCtl EnableGPU : %d", int(gpu));

  ReadAppSettings();
  if (!CMonitor::GetInstance().Enumerate()) {
    _koSetErrCode(35001);
    return FALSE;
  }
  ReadMoreSettings();
  m_bShowExeFileDateInfoInCaption = 1;

  try {
    if (!g_pStkMgr) new CStockMgr;
  } catch (const std::bad_alloc&) {
    // No memory: the program goes on without a stock manager.
  } catch (...) {
    _koSetErrCode(35001);
    return FALSE;
  }

  GetMachineRegConfig().Open(-2);
  GetUserRegConfig().Open(-1);

  gfnBuildFolders(g_pConfig->GetSystemPagePath());
  gfnBuildFolders(g_pConfig->GetSystemLayoutPath());
  gfnBuildFolders(g_pConfig->GetUserPath(FALSE));
  gfnBuildFolders(g_pConfig->GetUserDataPath());
  CPageNoStore::GetInstance().SetFolderAndLoad(g_pConfig->GetUserDataPath());

  for (int i = 0; i < 18; ++i) g_paneKindNames[i].LoadString(36001 + i);

  if (g_pSysData) {
    g_pSysData->InitData(g_pConfig->GetAppPath() + "\\User\\Data");
    if (!g_pSysData->PostInitData(g_pSysData, 0)) _koSetErrCode(35001);
  }
  if (CDisplayFontSetting* fonts = GetDisplayFontSetting()) fonts->Load();
  if (g_pSysData && g_pFontMgr) {
    CString text, digit;
    g_pSysData->GetFonts(text, digit);
    g_pFontMgr->SetDefaultTextFace(text);
    g_pFontMgr->SetDefaultDigitFace(digit);
  }

  DWORD frames = 0;
  if (reg.GetProfileDword("Settings", "LastMonitorOpened", &frames)) m_nLastMonitorOpened = int(frames);

  GetThreadPool().Start(1, 24, 1024);
  if (m_bLogPerformance) {
    performancelog::SetLog(g_pConfig->GetLogPath());
    performancelog::SetEnable(TRUE, m_nTicksPerMs);
  }

  std::shared_ptr<IKOPProxyClient> client;
  if (!KOPProxyClient::GetKOPProxyClient(client) || !client) {
    _koSetErrCode(35001);
    return FALSE;
  }
  KOPProxyClientParam::PostInitData data;
  data.nHideNewFeature = m_bHideNewFeature ? 1 : 0;
  if (!client->PostInitData(&data)) {
    _koSetErrCode(35001);
    return FALSE;
  }
  return TRUE;
}
