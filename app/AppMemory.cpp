// CkoApp: the log channels, the memory figures and the working-set check.
#include "KOLog/KOLog.h"
#include "app/AppLog.h"
#include "app/koApp.h"
#include "koReport/koReport.h"
#include "koUtil/FileVersion.h"
#include "koUtil/KocUtil.h"
#include "koUtil/SingleInstance.h"

void CkoApp::InitLogs() {
  CString folder;
  folder.Format("%s\\%s", CKocUtil::GetModulePath().GetString(), "Log");
  m_nLogEncrypt = ReadIni("App", "LogEncrypt", 1);
  m_nLogLevel = ReadIni("App", "LogLevel", 255);
  m_nLogPeriod = ReadIni("App", "LogPeriod", 7);
  m_nLogSplitSize = ReadIni("App", "LogSplitSize", 200);
  m_bLogCleanCheck = ReadIni("App", "LogCleanCheck", 1) != 0 ? 1 : 0;
  KOLogInit(folder, 15, DWORD(m_nLogLevel), m_nLogEncrypt == 1 ? 1 : 0, 1, m_nLogPeriod,
            ULONGLONG(m_nLogSplitSize), m_bLogCleanCheck);
  struct Channel {
    CKOLog& log;
    const char* name;
    const char* prefix;
    BOOL secure;
  } channels[] = {
      {GetKOLog(), "KO", "Ko", 0},         {GetTSLog(), "TS", "Ko", 1},         {GetLMIDELog(), "LMIDE", "Ko", 1},
      {GetBTSvcLog(), "BTSvc", "Ko", 1}, {GetLMTradeLog(), "LMTrade", "Ko", 1}, {GetWTradeLog(), "WTrade", "WT", 1},
  };
  for (Channel& c : channels) c.log.storage(folder, c.name, c.prefix, 1, c.secure);
  CKoLogMgr::Init(&GetTSLog());
  koReportInit();
}

BOOL CkoApp::GetMemoryStatus(int& totalMB, int& loadPercent, int& availMB, int& peakMB) {
  MEMORYSTATUSEX status = {};
  status.dwLength = sizeof status;
  if (::GlobalMemoryStatusEx(&status)) {
    totalMB = int(status.ullTotalPhys / 1024 / 1024);
    loadPercent = int(status.dwMemoryLoad);
    availMB = int(status.ullAvailPhys / 1024 / 1024);
  } else {
    MEMORYSTATUS old = {};
    old.dwLength = sizeof old;
    ::GlobalMemoryStatus(&old);
    totalMB = int(old.dwTotalPhys >> 20);
    loadPercent = int(old.dwMemoryLoad);
    availMB = int(old.dwAvailPhys >> 20);
  }
  PROCESS_MEMORY_COUNTERS counters = {};
  peakMB = ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)
               ? int(counters.PeakWorkingSetSize >> 20)
               : 0;
  return TRUE;
}

void CkoApp::LogMemoryStatus(int totalMB, int loadPercent, int availMB, int peakMB) {
  auto& log = GetKOLog();
  if (GetAppString("ShowExeFileDateInfoInCaption") == "1") {
    CString date = CFileDateUtil::GetFileDate(GetProgramFile());
    if (!date.IsEmpty())
      log(KOLOG_INFO).Write("AP Version: [%s(%s).%s] ", m_strVersion.GetString(), date.GetString(),
                            m_strBuildNumber.GetString());
  }
  log(KOLOG_INFO).Write("Total Physical Mem: %dMB", totalMB);
  log(KOLOG_INFO).Write("MemoryLoad: %d%%", loadPercent);
  log(KOLOG_INFO).Write("Total Physical Available Mem: %dMB", availMB);
  log(KOLOG_INFO).Write("PW Used Mem: %dMB", peakMB);
  log(KOLOG_INFO).Write("PW Used GDI: %d", int(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS)));
}

int CkoApp::TrimWorkingSet(BOOL trim, BOOL check) {
  HANDLE process = ::GetCurrentProcess();
  if (!process) return 0;
  auto logSizes = [&] {
    SIZE_T lo = 0, hi = 0;
    ::GetProcessWorkingSetSize(process, &lo, &hi);
    GetKOLog()(KOLOG_INFO).Write("GetProcessWorkingSetSize(%lu, %lu) MB", static_cast<unsigned long>(lo >> 20),
                                 static_cast<unsigned long>(hi >> 20));
  };
  logSizes();
  int total = 0, load = 0, avail = 0, peak = 0;
  GetMemoryStatus(total, load, avail, peak);
  int limit = 0;
  if (check) limit = m_nMaximumWorkingSetSize > 0 ? m_nMaximumWorkingSetSize : int(total * 0.33);
  if (trim) {
    ::SetProcessWorkingSetSize(process, SIZE_T(-1), SIZE_T(-1));
  } else {
    PROCESS_MEMORY_COUNTERS counters = {};
    if (!::GetProcessMemoryInfo(process, &counters, sizeof counters)) {
      GetKOLog()(KOLOG_ERROR).Write("!GetProcessMemoryInfo");
      counters = {};
    }
    int current = int(counters.WorkingSetSize >> 20);
    if (check && current > limit) {
      GetKOLog()(KOLOG_INFO).Write("nCurProcessMem(%d) > nLimitMemMB(%d)", current, limit);
      ::SetProcessWorkingSetSize(process, SIZE_T(-1), SIZE_T(-1));
    }
  }
  logSizes();
  return 1;
}
