// koUrlSchemeMgr: which web protocol ("http" or "https") the program speaks
// to its servers with.
//
// The status given by SetProtocolMgrStatus ([App] HttpSettingFlag) decides:
//   0  follow the data-access servers: the scheme recorded for the current
//      server (AddCfgProtocolData in server-list order, SetDefaultProtocol
//      naming the current index); "http" when nothing is recorded for it;
//   1  always "https";
//   any other value: always "http".
// GetUrlWithHttp puts that protocol on an address that names none or that
// uses one of the program's protocol words ("ghttp", "http2", "http-F10");
// an address with a real scheme ("http://", "https://", "page://", ...) is
// returned unchanged, and so is the empty text.
// The manager is one per process and may be used from any thread.
#pragma once

#include <mutex>
#include <vector>

#include "base/cstring.h"

class CUrlSchemeMgr {
 public:
  static CUrlSchemeMgr& GetInstance();

  void SetProtocolMgrStatus(int status);
  int GetProtocolMgrStatus() const;
  // Appends the scheme of the next configured server.
  void AddCfgProtocolData(const char* scheme);
  void ClearCfgProtocolData();
  // Index of the current server among the configured ones.
  void SetDefaultProtocol(int index);
  CString GetProtocol() const;
  CString GetUrlWithHttp(const char* url) const;

 private:
  CUrlSchemeMgr() = default;
  mutable std::mutex m_mutex;
  int m_status = 0;
  int m_current = 0;
  std::vector<CString> m_schemes;
};
