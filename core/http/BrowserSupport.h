// CBrowserSupport: the named services that embedded web pages call through
// the script bridge ("name=argument" in, one reply text out), and the batch
// of web loading-time log entries that is posted, encrypted, to the log
// server.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "afx.h"

typedef std::function<bool(const CString& argument, CString& reply)> BrowserAction;

class CBrowserSupport {
 public:
  static CBrowserSupport& GetInstance();
  ~CBrowserSupport();
  CBrowserSupport(const CBrowserSupport&) = delete;
  CBrowserSupport& operator=(const CBrowserSupport&) = delete;

  // Splits the request at its first "=" and runs the service of that name;
  // false (reply empty) for an unknown name.
  bool Call(const CString& request, CString& reply);

  // Fills the block list from the block-list service (entries lower-cased).
  void LoadBlackList();

  // The reply of an HTTP GET within `seconds`; empty on any failure.
  CString HttpGet(const CString& url, int seconds);
  CString EncryptQuery(const CString& encparam, const CString& url);
  CString EncryptNamedParams(const CStringArray& names, const CStringArray& pairs);
  CString EncryptValue(class CEncryptEngine& engine, const CString& key, const CString& text);
  CString DecryptTag(const CString& tag, const CString& xml);

  // Loading-time log entries: appended; flushed past 512 KiB of entries.
  void AddLoadingTimeLog(CString entry);
  void FlushLoadingTimeLog();
  // The pending entries, each followed by ",", and empties the batch.
  CString TakePendingLogs();
  // Posts what is pending and waits up to `waitMs` for the uploads under
  // way (the program's shut-down); true when none is left running.
  bool Shutdown(DWORD waitMs);
  // The body of an upload: posts the encrypted payload to the "LogServer"
  // of the setting.
  static void UploadLogThread(const CString& setting, const CString& payload);

  // Whether an address names one of the program's own servers (markers of
  // the program are expanded only for those).
  static bool IsOwnServerAddress(const CString& url);

 private:
  CBrowserSupport();
  void RegisterActions();
  bool OnAppId(const CString& argument, CString& reply);
  bool OnOpenBrowser(const CString& argument, CString& reply);
  bool OnDomainCheck(const CString& argument, CString& reply);
  bool OnDoLog(const CString& argument, CString& reply);
  bool OnGetApInfo(const CString& argument, CString& reply);
  bool OnGetHttpRespData(const CString& argument, CString& reply);

  std::unordered_map<std::string, BrowserAction> m_actions;
  std::set<CString> m_blackList;

  std::mutex m_logLock;
  std::vector<CString> m_pendingLogs;
  unsigned m_pendingBytes = 0;

  // Uploads under way, shared with their threads.
  struct Uploads {
    std::mutex lock;
    std::condition_variable done;
    int running = 0;
  };
  std::shared_ptr<Uploads> m_uploads;
};
