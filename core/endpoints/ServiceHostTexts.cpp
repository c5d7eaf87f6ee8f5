#include "core/endpoints/ServiceHostTexts.h"

#include "KOSObj/KOSObj.h"

CString GetMultiCondFilterHost(CString& host) {
  if (&host == &MultiCondFilterHost()) return RefreshMultiCondFilterHost();
  char buf[128] = {};
  KOSGetLoginInfo(64, buf, 127);
  host = buf;
  return host;
}

void SetStrategyStoreHost(CString& host, const CString& newHost) {
  if (&host == &SharedStoreHost()) {
    SetSharedHost(newHost);
  } else {
    host = newHost;
  }
}
