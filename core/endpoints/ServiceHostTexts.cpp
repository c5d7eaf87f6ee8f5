#include "core/endpoints/ServiceHostTexts.h"

#include <cstring>

#include "KOSObj/KOSObj.h"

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
  // The stock manager's strategy-store service object is made with the
  // stock manager's services; without it only the text changes.
  host = newHost;
}

CStrategyStoreURLHelper& CStrategyStoreURLHelper::GetInstance() {
  static CStrategyStoreURLHelper helper;
  return helper;
}
