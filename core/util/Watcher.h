// The folder watcher: a worker thread that waits for changes in one folder
// (not its subfolders) and posts WM_USER+421 to a window for each kind of
// change: 24 a file written or resized, 1 a file made, deleted or renamed,
// 2 a folder made, deleted or renamed.
#pragma once

#include <atomic>
#include <mutex>

#include <vector>

#include "afx.h"

const UINT WM_FOLDER_CHANGE = 0x0400 + 421;

class CWatcher {
 public:
  CWatcher();
  virtual ~CWatcher();
  CWatcher(const CWatcher&) = delete;
  CWatcher& operator=(const CWatcher&) = delete;

  void SetTarget(HWND target);
  void SetFolder(const CString& folder);
  void Start();
  // Moves the watch to the folder last set, without a new thread.
  void Refresh();
  // Ends the worker and waits for it.
  void Stop();
  bool IsRunning() const { return m_bRunning; }
  // True while the worker holds change notifications on the folder.
  bool IsWatching() const { return m_bWatching; }

 private:
  static DWORD WINAPI ThreadProc(LPVOID param);
  void Run();

  std::mutex m_lock;  // target and folder
  HWND m_hTarget = nullptr;
  CString m_strFolder;
  HANDLE m_hWorker = nullptr;
  HANDLE m_hStop;
  HANDLE m_hRefresh;
  bool m_bRunning = false;
  std::atomic<bool> m_bWatching{false};
};

// The exchange quote notice: two lines of the delayed-quote price-gap risk.
CString GetDelayedQuoteNoticeText();

// One row of the exchange quote notice: an exchange and the login service's
// remark about its quotes.
struct ExchangeRemarkRow {
  CString exchange;
  CString remark;
};

// For each exchange of the quote engine, in its order, the first login
// authorisation record of that exchange with a remark; exchanges without one
// give no row. Empty when either table cannot be read.
std::vector<ExchangeRemarkRow> CollectExchangeRemarks();
// The matching of CollectExchangeRemarks over the two tables: login
// authorisation records of 556 bytes, the exchange id as decimal text at
// byte 0 (compared as a 16-bit number), the remark at byte 161.
struct RHExchInfo;
std::vector<ExchangeRemarkRow> MatchExchangeRemarks(const RHExchInfo* exchanges, int exchangeCount, const char* auth,
                                                    int authCount);

// String `id` after the edition's id substitution; with the flag, the text
// formatted with the application title (string 57344).
CString LoadAppString(UINT id, BOOL format);
// True when the path names an existing folder.
BOOL IsExistingFolder(LPCSTR path);
