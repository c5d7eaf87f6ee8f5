// koTrade: the trade manager library (trade servers, accounts, order books,
// order-entry bars and the order service).
//
// Absent in this build: the accessors answer null, which every caller
// tests for: ZRTradeMgr (no trade manager unless one was set), GetTradeMgrIF (no trade
// interface), StockMgr (no trade-side stock manager) and
// GetTradeSvcOrderController (the trade service is not loaded). The first
// call logs once that the library is absent. The classes come with the
// library's behaviour.
#pragma once

#include <map>
#include <mutex>

#include "base/cstring.h"
#include "base/wintypes.h"

class ITradeMgrIF;
class CStockMgr2;
namespace QOrderService {
class IQOrderController;
}

// The trade manager. Of it this build has the network configuration of the
// trade servers: each server id has the address of its configuration page,
// and GetConfigFromNet reads that page (an XML text) over HTTP.
class CZRTradeMgr {
 public:
  CZRTradeMgr() = default;
  virtual ~CZRTradeMgr() = default;

  // The configuration page of a trade server (an empty address forgets it).
  void SetConfigUrl(const CString& tradeServerId, const CString& url);
  // Fetches the server's configuration XML into `xml` (emptied first),
  // waiting at most 10 s. FALSE without an address for the id or when the
  // page cannot be read.
  virtual BOOL GetConfigFromNet(const CString& tradeServerId, CString& xml);

 private:
  std::mutex m_mutex;
  std::map<CString, CString> m_configUrls;
};

// The trade manager the trade library made; null until one is set (the
// order side of the library is not part of this build).
CZRTradeMgr* ZRTradeMgr();
void SetZRTradeMgr(CZRTradeMgr* mgr);
ITradeMgrIF* GetTradeMgrIF();
CStockMgr2* StockMgr();
QOrderService::IQOrderController* GetTradeSvcOrderController();
