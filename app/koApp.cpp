// CkoApp: construction, the settings accessors, the application-ready
// flag, the printer orientation and the XML declaration.
#include "app/koApp.h"

#include <ctime>

#include "KOSProxy/KOSProxy.h"
#include "koUtil/KocUtil.h"

CkoApp theApp;

bool HasAppModeText() { return !theApp.m_strExcelMarker.IsEmpty(); }

const char* FrameMgrClassName() {
  const CString& name = theApp.GetFrameMgrClassName();
  return name.IsEmpty() ? "KOPFrameMgr" : name.GetString();
}

BEGIN_MESSAGE_MAP(CkoApp, CWinApp)
  ON_COMMAND(57606, &CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

CkoApp::CkoApp() {
  // The performance counter's ticks per millisecond, for the timing code.
  LARGE_INTEGER frequency{};
  ::QueryPerformanceFrequency(&frequency);
  m_nTicksPerMs = frequency.QuadPart / 1000;
  m_strFrameMgrClass = "KOPFrameMgr";
}

CkoApp::~CkoApp() = default;

CString CkoApp::GetSettingsFile() const { return CKocUtil::GetModulePath() + "\\ko.ini"; }

int CkoApp::ReadIni(const char* section, const char* key, int def) const {
  return int(::GetPrivateProfileInt(section, key, def, GetSettingsFile()));
}

CString CkoApp::ReadIniText(const char* section, const char* key, const char* def, int size) const {
  std::string buf(size_t(size), '\0');
  ::GetPrivateProfileString(section, key, def, buf.data(), DWORD(size), GetSettingsFile());
  return CString(buf.c_str());
}

CWnd* CkoApp::GetMainWnd() { return m_pMainWndOverride ? m_pMainWndOverride : CWinApp::GetMainWnd(); }

BOOL CkoApp::UpdateAppReady() {
  int state = 0;
  BOOL ok = KOSGetAppInitState(&state);
  if (ok) m_nAppReady = state == 2 || state == 3 ? 1 : 0;
  return ok;
}

BOOL CkoApp::SetPrinterOrientation(short orientation) {
  PRINTDLG pd = {};
  pd.lStructSize = sizeof pd;
  if (!GetPrinterDeviceDefaults(&pd) || !pd.hDevMode) return FALSE;
  auto* mode = static_cast<DEVMODE*>(::GlobalLock(pd.hDevMode));
  if (!mode) return FALSE;
  mode->dmOrientation = orientation;
  ::GlobalUnlock(pd.hDevMode);
  return TRUE;
}

CString CkoApp::GetXmlEncoding() const {
  CString enc;
  if (m_strLangCode == "TW") {
    enc.LoadString(36076);
  } else if (m_strLangCode == "CN") {
    enc.LoadString(36077);
  }
  return enc;
}

CString CkoApp::GetXmlHeader() const {
  CString fmt;
  fmt.LoadString(36075);
  CString header;
  header.Format(fmt.GetString(), GetXmlEncoding().GetString());
  return header;
}

int CkoApp::ReadQuoteAPISetting() const { return ReadIni("RT", "QuoteAPI", 1); }

BOOL CkoApp::GetKoIniValue(const CString& key, int& value) const {
  struct Entry {
    const char* key;
    int CkoApp::*field;
  };
  static const Entry entries[] = {
      {"LMPresetEdit", &CkoApp::m_nLMPresetEdit},
      {"LMPresetTest", &CkoApp::m_nLMPresetTest},
      {"ScheduleSensorNoWait", &CkoApp::m_nScheduleSensorNoWait},
      {"SensorTriggerListRun", &CkoApp::m_nSensorTriggerListRun},
      {"SystemPresetExport", &CkoApp::m_nSystemPresetExport},
      {"NoReqAllResult", &CkoApp::m_nNoReqAllResult},
      {"ImportCloudAsCloud", &CkoApp::m_nImportCloudAsCloud},
      {"NoLMPreset", &CkoApp::m_nNoLMPreset},
      {"NoAutoMergeScriptArg", &CkoApp::m_nNoAutoMergeScriptArg},
  };
  for (const Entry& e : entries) {
    if (key == e.key) {
      value = this->*e.field;
      return TRUE;
    }
  }
  if (key == "DisableSymbolMark") {
    value = m_bDisableSymbolMark;
    return TRUE;
  }
  return FALSE;
}

CString CkoApp::MakeRunNumber() const {
  std::srand(unsigned(std::time(nullptr)));
  CString s;
  s.Format("%d", std::rand() % 1000000);
  return s;
}
