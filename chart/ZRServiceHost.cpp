#include "chart/ZRServiceHost.h"

#include "KOSObj/KOSObj.h"

CString& ZRServiceHostText() {
  static CString text;
  return text;
}

CString GetZRServiceHost(CString& host) {
  char buf[128] = {};
  KOSGetLoginInfo(75, buf, 127);
  host = buf;
  return host;
}
