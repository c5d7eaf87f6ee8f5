#include "koTrade/koTrade.h"

#include "KOSObj/KOSLibLog.h"

namespace {
void NoteAbsent() { koslib::LogAbsentOnce("koTrade", "no trade manager, trade interface, stock manager or order controller"); }
}  // namespace

CZRTradeMgr* ZRTradeMgr() {
  NoteAbsent();
  return nullptr;
}

ITradeMgrIF* GetTradeMgrIF() {
  NoteAbsent();
  return nullptr;
}

CStockMgr2* StockMgr() {
  NoteAbsent();
  return nullptr;
}

QOrderService::IQOrderController* GetTradeSvcOrderController() {
  NoteAbsent();
  return nullptr;
}
