// koTrade: the trade manager library (trade servers, accounts, order books,
// order-entry bars and the order service).
//
// Absent in this build: the accessors answer null, which every caller
// tests for: ZRTradeMgr (no trade manager), GetTradeMgrIF (no trade
// interface), StockMgr (no trade-side stock manager) and
// GetTradeSvcOrderController (the trade service is not loaded). The first
// call logs once that the library is absent. The classes come with the
// library's behaviour.
#pragma once

class CZRTradeMgr;
class ITradeMgrIF;
class CStockMgr2;
namespace QOrderService {
class IQOrderController;
}

CZRTradeMgr* ZRTradeMgr();
ITradeMgrIF* GetTradeMgrIF();
CStockMgr2* StockMgr();
QOrderService::IQOrderController* GetTradeSvcOrderController();
