#include "app/AppLog.h"

CKOLog& GetKOLog() {
  static CKOLog log;
  return log;
}

CKOLog& GetWTradeLog() {
  static CKOLog log;
  return log;
}
