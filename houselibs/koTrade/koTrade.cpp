#include "koTrade/koTrade.h"

#include "KOSObj/KOSLibLog.h"
#include "RHUtil/RHUtil.h"

namespace {
void NoteAbsent() { koslib::LogAbsentOnce("koTrade", "no trade manager, trade interface, stock manager or order controller"); }
}  // namespace

namespace {
CZRTradeMgr* g_tradeMgr = nullptr;
}

void CZRTradeMgr::SetConfigUrl(const CString& tradeServerId, const CString& url) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (url.IsEmpty()) {
    m_configUrls.erase(tradeServerId);
  } else {
    m_configUrls[tradeServerId] = url;
  }
}

BOOL CZRTradeMgr::GetConfigFromNet(const CString& tradeServerId, CString& xml) {
  xml.Empty();
  CString url;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_configUrls.find(tradeServerId);
    if (it == m_configUrls.end()) return FALSE;
    url = it->second;
  }
  return RHUtil_gfnReadHTML(url, RHUtil::HeaderList(), xml, 10000, 0, 0) == RHUtil::RHUTIL_OK;
}

CZRTradeMgr* ZRTradeMgr() {
  if (!g_tradeMgr) NoteAbsent();
  return g_tradeMgr;
}

void SetZRTradeMgr(CZRTradeMgr* mgr) { g_tradeMgr = mgr; }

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
