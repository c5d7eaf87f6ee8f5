#include "ParserFactory.h"

#include "ParserEngine.h"
#include "requests/AccountRequests.h"
#include "requests/HeldOrderRequests.h"
#include "requests/ListQueries.h"
#include "requests/MatchQueries.h"
#include "requests/MixRequests.h"
#include "requests/OrderQueries.h"
#include "requests/OrderRequests.h"
#include "requests/QueryTrade.h"

namespace ts {

BOOL CreateAccountParsers(int subCmd, CPtrArray& list) {
  switch (subCmd) {
    case 8: list.Add(new CXMLParser_CASignCheck); return TRUE;
    case 9: list.Add(new CXMLParser_CAStatusCheck); return TRUE;
    case 10: list.Add(new CXMLParser_AccountStatusHtm); return TRUE;
    case 11: list.Add(new CXMLParser_QueryAccountHtm); return TRUE;
    default: return FALSE;
  }
}

BOOL CreateStockParsers(int subCmd, CPtrArray& list) {
  switch (subCmd) {
    case 1: list.Add(new CXMLParser_Order); return TRUE;
    case 2:
    case 62: list.Add(new CXMLParser_ModifyOrder); return TRUE;
    case 3:
    case 11:
    case 14:
    case 15:
    case 46:
    case 47:
    case 48: list.Add(new CXMLParser_QueryAll); return TRUE;
    case 4:
    case 23: list.Add(new CXMLParser_Match); return TRUE;
    case 5: list.Add(new CXMLParser_Trans); return TRUE;
    case 6: list.Add(new CXMLParser_RtPosition(1)); return TRUE;
    case 7:
    case 37:
      list.Add(new CXMLParser_Credit);
      list.Add(new CXMLParser_PositionList);
      return TRUE;
    case 8: list.Add(new CXMLParser_QueryHisOrder); return TRUE;
    case 9: list.Add(new CXMLParser_QueryHisMatch); return TRUE;
    case 10: list.Add(new CXMLParser_MultiOrder); return TRUE;
    case 12: list.Add(new CXMLParser_MultiCancelOrderAll); return TRUE;
    case 13: list.Add(new CXMLParser_TransMoney); return TRUE;
    case 18: list.Add(new CXMLParser_RtPosition(0)); return TRUE;
    case 19: list.Add(new CXMLParser_BankBalance); return TRUE;
    case 20: list.Add(new CXMLParser_Quota); return TRUE;
    case 21: list.Add(new CXMLParser_Caveator); return TRUE;
    case 22: list.Add(new CXMLParser_QueryTrade); return TRUE;
    case 24: list.Add(new CXMLParser_UnGains); return TRUE;
    case 25: list.Add(new CXMLParser_UnGains_Detail); return TRUE;
    case 26: list.Add(new CXMLParser_Gains); return TRUE;
    case 27: list.Add(new CXMLParser_Iavg); return TRUE;
    case 28: list.Add(new CXMLParser_IOrder); return TRUE;
    case 29:
    case 30: list.Add(new CXMLParser_QueryIAll); return TRUE;
    case 31: list.Add(new CXMLParser_IExe); return TRUE;
    case 32: list.Add(new CXMLParser_IOrderCancel); return TRUE;
    case 33:
    case 34: list.Add(new CXMLParser_QueryHisOrder2); return TRUE;
    case 35: list.Add(new CXMLParser_IMultiCancelOrderAll); return TRUE;
    case 36: list.Add(new CXMLParser_TransMoney2); return TRUE;
    case 38:
    case 39: list.Add(new CXMLParser_PositionList); return TRUE;
    case 40: list.Add(new CXMLParser_RtTrans); return TRUE;
    case 41: list.Add(new CXMLParser_BankBalance2); return TRUE;
    case 42: list.Add(new CXMLParser_QueryHisMatch2); return TRUE;
    case 43: list.Add(new CXMLParser_PositionList2); return TRUE;
    case 44: list.Add(new CXMLParser_TransMoney3); return TRUE;
    case 45: list.Add(new CXMLParser_PayMoney); return TRUE;
    case 49: list.Add(new CXMLParser_CaveatorGroup); return TRUE;
    case 50: list.Add(new CXMLParser_QueryTrade2); return TRUE;
    case 51: list.Add(new CXMLParser_ContactPerson); return TRUE;
    case 52: list.Add(new CXMLParser_RtQuota); return TRUE;
    case 53: list.Add(new CXMLParser_MatchSum); return TRUE;
    case 54: list.Add(new CXMLParser_SAOrderSet); return TRUE;
    case 55: list.Add(new CXMLParser_SAOrderCancel); return TRUE;
    case 56: list.Add(new CXMLParser_SAMultiCancelOrder); return TRUE;
    case 57:
    case 58: list.Add(new CXMLParser_QuerySAAll); return TRUE;
    case 59:
    case 60: list.Add(new CXMLParser_QuerySAHisOrder); return TRUE;
    case 61: list.Add(new CXMLParser_ETDate); return TRUE;
    default: return FALSE;
  }
}

BOOL CreateUnderwritingParsers(int subCmd, CPtrArray& list) {
  switch (subCmd) {
    case 1: list.Add(new CXMLParser_QueryUnderwriting); return TRUE;
    case 2: list.Add(new CXMLParser_CancelUnderwriting); return TRUE;
    case 3: list.Add(new CXMLParser_OrderUnderwriting); return TRUE;
    case 4: list.Add(new CXMLParser_ListUnderwriting); return TRUE;
    default: return FALSE;
  }
}

// The futures and options request classes and the Hong Kong request classes
// are not part of this build: their commands find no row and are refused.
BOOL CreateFuturesParsers(int subCmd, CPtrArray& list) { return FALSE; }
BOOL CreateHKParsers(int subCmd, CPtrArray& list) { return FALSE; }

BOOL CreateMixParsers(int subCmd, CPtrArray& list) {
  switch (subCmd) {
    case 1:
    case 3: list.Add(new CXMLParser_MixMultiOrder); return TRUE;
    case 2:
    case 4: list.Add(new CXMLParser_MixDelMultiOrder); return TRUE;
    case 5:
    case 6: list.Add(new CXMLParser_MixQueryData); return TRUE;
    default: return FALSE;
  }
}

BOOL CreateParsers(DWORD marketBits, int cmd, int subCmd, CPtrArray& list) {
  try {
    switch (cmd) {
      case 1: return CreateAccountParsers(subCmd, list);
      case 2: return (marketBits & kMarketBitStock) ? CreateStockParsers(subCmd, list) : FALSE;
      case 3: return (marketBits & kMarketBitStock) ? CreateUnderwritingParsers(subCmd, list) : FALSE;
      case 4: return (marketBits & kMarketBitsFutures) ? CreateFuturesParsers(subCmd, list) : FALSE;
      case 5: return (marketBits & kMarketBitHK) ? CreateHKParsers(subCmd, list) : FALSE;
      case 6: return CreateMixParsers(subCmd, list);
      default: return FALSE;
    }
  } catch (...) {
    DiscardCurrentException();
    return FALSE;
  }
}

}  // namespace ts
