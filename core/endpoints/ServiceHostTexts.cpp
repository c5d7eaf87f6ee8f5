#include "core/endpoints/ServiceHostTexts.h"

#include <cstring>

#include "KOSObj/KOSObj.h"
#include "app/StockMgr.h"
#include "settings/misc/URLInfo.h"

CString& CloudAlertHostText() {
  static CString text;
  return text;
}

CString& StrategyStoreHostText() {
  static CString text;
  return text;
}

CString& MultiCondFilterHostText() {
  static CString text;
  return text;
}

CString GetMultiCondFilterHost(CString& host) {
  char buf[128] = {};
  KOSGetLoginInfo(64, buf, 127);
  host = buf;
  return host;
}

void SetStrategyStoreHost(CString& host, const CString& newHost) {
  host = newHost;
  // The symbol-alert data library reads the host from the stock manager's
  // numbered texts, under 1 and 8.
  if (!g_pStkMgr) return;
  if (std::shared_ptr<IURLInfo> info = g_pStkMgr->GetURLInfo()) {
    info->SetURL(1, newHost);
    info->SetURL(8, newHost);
  }
}

CStrategyStoreURLHelper& CStrategyStoreURLHelper::GetInstance() {
  static CStrategyStoreURLHelper helper;
  return helper;
}
