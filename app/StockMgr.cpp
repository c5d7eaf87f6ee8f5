#include "app/StockMgr.h"

#include "core/util/TAConvertMgr.h"
#include "koSymbol/koSymbol.h"
#include "settings/misc/URLInfo.h"

CStockMgr* g_pStkMgr = nullptr;

CStockMgr::CStockMgr() : m_pTAConvert(new CTAConvertMgr), m_spURLInfo(std::make_shared<URLInfoImpl>()) {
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
