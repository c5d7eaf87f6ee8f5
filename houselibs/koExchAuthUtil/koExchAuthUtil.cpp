#include "koExchAuthUtil/koExchAuthUtil.h"

namespace {
bool IsTaiwan(int exch) { return exch >= 1 && exch <= 4; }
}

BOOL CExchAuthUtil::IsEOD(int exch, int sessionCode) { return exch == 4 && sessionCode == 3; }
BOOL CExchAuthUtil::IsDelay(int exch, int) { return exch == 8 || exch == 9 || exch == 12; }
BOOL CExchAuthUtil::IsTWClose(int exch, int sessionCode) { return IsTaiwan(exch) && sessionCode == 3; }
BOOL CExchAuthUtil::IsFiveSecReflash(int exch, int sessionCode) {
  return (exch == 1 || exch == 3) && (sessionCode == 0 || sessionCode == 2);
}
BOOL CExchAuthUtil::IsInTradingTime(int, int sessionCode) {
  return sessionCode == 1 || sessionCode == 2 || sessionCode == 4;
}
