#include "koUtil/APInfoUtil.h"

#include <cstring>

BOOL CAPInfoUtil::IsZRBase(const char* appId) {
  if (!appId) return FALSE;
  for (const char* base : {"KOP", "KOPZRLITE", "KOPUS"}) {
    if (strcmp(appId, base) == 0) return TRUE;
  }
  return FALSE;
}

BOOL CAPInfoUtil::IsTradeBase(const char* appId) { return appId && *appId && !IsZRBase(appId) ? TRUE : FALSE; }
