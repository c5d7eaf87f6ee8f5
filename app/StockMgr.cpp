#include "app/StockMgr.h"

#include "app/koApp.h"
#include "core/endpoints/StrategyStoreURL.h"
#include "core/util/TAConvertMgr.h"
#include "KOSProxy/KOSProxy.h"
#include "koSymbol/koSymbol.h"
#include "koUtil/APInfoUtil.h"
#include "settings/misc/URLInfo.h"

CStockMgr* g_pStkMgr = nullptr;

CStockMgr::CStockMgr()
    : m_pTAConvert(new CTAConvertMgr),
      m_pStrategyStoreConfig(std::make_shared<CPWStrategyStoreURLConfigImpl>()),
      m_spURLInfo(std::make_shared<URLInfoImpl>()) {
  if (CAPInfoUtil::IsZRBase(theApp.GetAppString("APPID"))) {
    m_pStrategyStoreURL = std::make_shared<CZRStrategyStoreURL>(std::make_shared<CZRStrategyStoreURLText>());
  } else {
    m_pStrategyStoreURL = std::make_shared<CPWStrategyStoreURL>(std::make_shared<CPWStrategyStoreURLText>());
  }
  g_pStkMgr = this;
}

CStockMgr::~CStockMgr() {
  if (g_pStkMgr == this) g_pStkMgr = nullptr;
}

CSymbolTableMgr* CStockMgr::GetSymbolTableMgr() {
  return m_pSymbolListMgr ? m_pSymbolListMgr->GetSymbolTableMgr() : nullptr;
}

CString CStockMgr::HandleDefaultExchangeSymbol(const CString& id) {
  CSymbolTableMgr* t = GetSymbolTableMgr();
  return t ? t->HandleDefaultExchangeSymbol(id) : id;
}

int CStockMgr::LookUpSymbolGetString(int field, const CString& symbol, const CString& exch, CString& out) {
  CSymbolTableMgr* t = GetSymbolTableMgr();
  return t ? t->LookUpSymbolGetString(field, symbol, exch, out) : 0;
}

CString CStockMgr::GetHtmlServer() const {
  if (!m_strHtmlServer.IsEmpty()) return m_strHtmlServer;
  char host[260] = {};
  KOSGetHtmlHost(host);
  return host;
}

void CStockMgr::SetHtmlServer(const CString& host) {
  m_strHtmlServer = host;
  AddKnownHtmlServer(host);
}

void CStockMgr::AddKnownHtmlServer(const CString& host) {
  if (host.IsEmpty()) return;
  for (const CString& h : m_knownHtmlServers)
    if (h.CompareNoCase(host) == 0) return;
  m_knownHtmlServers.push_back(host);
}

CString CStockMgr::FindKnownHtmlServer(const CString& text) const {
  CString best;
  for (const CString& h : m_knownHtmlServers)
    if (h.GetLength() > best.GetLength() && text.Find(h) >= 0) best = h;
  return best;
}

void CStockMgr::RestartNewsCenter() {
  // The news-centre link itself comes with the stock manager's services;
  // the restart is counted so the login toggle can be followed.
  ++m_nNewsRestarts;
}
