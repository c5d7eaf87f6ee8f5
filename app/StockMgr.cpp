#include "app/StockMgr.h"

#include "app/koApp.h"
#include "core/endpoints/StrategyStoreURL.h"
#include "core/util/TAConvertMgr.h"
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
