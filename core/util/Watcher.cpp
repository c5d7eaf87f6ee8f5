#include "core/util/Watcher.h"

#include <cstdlib>

#include "KOSObj/KOSObj.h"
#include "RHProxy/RHProxy.h"
#include "app/FrameMgr.h"
#include "shell/shell.h"
#include "trade/PWVersionMgr.h"
#include "ui/ui.h"

CWatcher::CWatcher() {
  m_hStop = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  m_hRefresh = CreateEvent(nullptr, FALSE, FALSE, nullptr);
}

CWatcher::~CWatcher() {
  if (m_bRunning) Stop();
  CloseHandle(m_hStop);
  CloseHandle(m_hRefresh);
}

void CWatcher::SetTarget(HWND target) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_hTarget = target;
}

void CWatcher::SetFolder(const CString& folder) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_strFolder = folder;
}

void CWatcher::Start() {
  if (m_bRunning) return;
  DWORD id = 0;
  m_hWorker = CreateThread(nullptr, 0, &CWatcher::ThreadProc, this, 0, &id);
  m_bRunning = m_hWorker != nullptr;
}

void CWatcher::Refresh() {
  if (m_bRunning) SetEvent(m_hRefresh);
}

void CWatcher::Stop() {
  if (!m_bRunning) return;
  SetEvent(m_hStop);
  // The worker uses this object's events and folder: wait for it to end.
  WaitForSingleObject(m_hWorker, INFINITE);
  CloseHandle(m_hWorker);
  m_hWorker = nullptr;
  m_bRunning = false;
}

DWORD WINAPI CWatcher::ThreadProc(LPVOID param) {
  static_cast<CWatcher*>(param)->Run();
  return 0;
}

void CWatcher::Run() {
  const DWORD filters[3] = {FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE, FILE_NOTIFY_CHANGE_FILE_NAME,
                            FILE_NOTIFY_CHANGE_DIR_NAME};
  const WPARAM kinds[3] = {24, 1, 2};
  HANDLE notes[3] = {nullptr, nullptr, nullptr};
  bool have = false;
  CString watched;  // the folder the notes are on
  auto currentFolder = [&] {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_strFolder;
  };
  auto closeNotes = [&] {
    for (HANDLE& h : notes) {
      if (h && h != INVALID_HANDLE_VALUE) FindCloseChangeNotification(h);
      h = nullptr;
    }
    have = false;
  };
  for (;;) {
    if (!have) {
      CString folder = currentFolder();
      watched = folder;
      bool ok = true;
      for (int i = 0; i < 3; ++i) {
        notes[i] = FindFirstChangeNotification(folder, FALSE, filters[i]);
        if (notes[i] == INVALID_HANDLE_VALUE) ok = false;
      }
      if (!ok) closeNotes();
      have = ok;
      m_bWatching = ok;
    }
    // A folder that cannot be watched leaves only the stop and refresh
    // events to wait for, so the worker sleeps until one of them.
    HANDLE handles[5] = {m_hStop, m_hRefresh, notes[0], notes[1], notes[2]};
    DWORD r = WaitForMultipleObjects(have ? 5 : 2, handles, FALSE, INFINITE);
    if (r == WAIT_OBJECT_0) {
      closeNotes();
      m_bWatching = false;
      return;
    }
    if (r == WAIT_OBJECT_0 + 1 && have && currentFolder() == watched) continue;  // same folder: keep watching
    if (r == WAIT_OBJECT_0 + 1 || r == WAIT_FAILED) {
      closeNotes();
      m_bWatching = false;
      continue;
    }
    if (r >= WAIT_OBJECT_0 + 2 && r <= WAIT_OBJECT_0 + 4) {
      int i = int(r - WAIT_OBJECT_0 - 2);
      HWND target;
      {
        std::lock_guard<std::mutex> lock(m_lock);
        target = m_hTarget;
      }
      PostMessage(target, WM_FOLDER_CHANGE, kinds[i], 0);
      FindNextChangeNotification(notes[i]);
    }
  }
}

CString LoadAppString(UINT id, BOOL format) {
  if (IPWVersionMgr* reg = GetPWVersionMgr()) id = UINT(reg->MapResourceID(int(id)));
  CString text;
  if (!format) {
    text.LoadString(id);
  } else {
    CString title, fmt;
    title.LoadString(57344);
    fmt.LoadString(id);
    text.Format(fmt.GetString(), title.GetString());
  }
  return text;
}

BOOL IsExistingFolder(LPCSTR path) {
  DWORD attrs = GetFileAttributes(path);
  return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY);
}

CString GetDelayedQuoteNoticeText() {
  CString text;
  text.Format("%s\r\n%s", LoadAppString(38882, FALSE).GetString(), LoadAppString(38883, FALSE).GetString());
  return text;
}

std::vector<ExchangeRemarkRow> MatchExchangeRemarks(const RHExchInfo* exchanges, int exchangeCount, const char* auth,
                                                    int authCount) {
  std::vector<ExchangeRemarkRow> rows;
  if (!exchanges || !auth) return rows;
  const int kAuthSize = 556, kRemarkAt = 161;
  for (int e = 0; e < exchangeCount; ++e) {
    for (int a = 0; a < authCount; ++a) {
      const char* record = auth + size_t(a) * kAuthSize;
      const char* remark = record + kRemarkAt;
      if (short(atoi(record)) == short(exchanges[e].nExchID) && *remark) {
        rows.push_back({CString(exchanges[e].szName), CString(remark)});
        break;
      }
    }
  }
  return rows;
}

std::vector<ExchangeRemarkRow> CollectExchangeRemarks() {
  std::vector<ExchangeRemarkRow> rows;
  RHExchInfo* exchanges = nullptr;
  int exchangeCount = 0;
  if (!RHGetExch(&exchanges, &exchangeCount, 1)) return rows;
  char* auth = nullptr;
  int authCount = 0;
  if (KOSGetLoginInfoAuth(0, &auth, &authCount) && auth)
    rows = MatchExchangeRemarks(exchanges, exchangeCount, auth, authCount);
  delete[] auth;
  delete[] exchanges;
  return rows;
}
