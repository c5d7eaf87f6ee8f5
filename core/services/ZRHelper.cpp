#include "core/services/ZRHelper.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/AppLog.h"
#include "app/FrameMgr.h"
#include "app/MainFrame.h"
#include "app/ZRAppV2.h"
#include "RHProxy/RHProxy.h"
#include "app/koApp.h"
#include "core/ui/colour/ColorSet.h"
#include "core/util/FreqValid.h"
#include "core/util/MachineInfo.h"
#include "core/util/SymbolInput.h"
#include "koCommon/koCommon.h"
#include "koStock/koStock.h"
#include "koSymbol/koSymbol.h"
#include "koTrade/koTrade.h"
#include "trade/PWVersionMgr.h"

namespace {

const int kMissing = int(0x80000000);

// The trade library's pool of symbol keys (StockMgr). This build of koTrade
// declares the pool but has none (StockMgr answers null): no symbol has a
// pool key, and adding or releasing one changes nothing.
CStockKey* PoolKey(const CString&) { return nullptr; }
void AddPool(const CString&, int) {}
void DelPool(const CString&) {}

// A key looked up, added when missing and released at the end of the scope.
class BorrowedKey {
 public:
  explicit BorrowedKey(const CString& symbol) : m_symbol(symbol) {
    m_key = PoolKey(symbol);
    if (!m_key && !symbol.IsEmpty()) {
      AddPool(symbol, 0);
      m_key = PoolKey(symbol);
      m_borrowed = m_key != nullptr;
    }
  }
  ~BorrowedKey() {
    if (m_borrowed) DelPool(m_symbol);
  }
  CStockKey* get() const { return m_key; }

 private:
  CString m_symbol;
  CStockKey* m_key = nullptr;
  bool m_borrowed = false;
};

CKOSymbolListMgr* ListMgr() {
  CFrameMgr* fm = GetFrameMgr();
  IZRAppV2* app = fm ? fm->GetAppService() : nullptr;
  return app ? static_cast<CKOSymbolListMgr*>(app->GetService(32)) : nullptr;
}

}  // namespace

// ===========================================================================
// CZRStockPool

int CZRStockPool::AddStock(const CString& symbol) {
  AddPool(symbol, 1);
  return PoolKey(symbol) ? 1 : 0;
}

int CZRStockPool::RemoveStock(const CString& symbol) {
  bool had = PoolKey(symbol) != nullptr;
  DelPool(symbol);
  return had ? 1 : 0;
}

int CZRStockPool::GetFieldString(const CString& symbol, int field, CString& out) {
  CStockKey* k = PoolKey(symbol);
  return k ? int(k->GetFieldString(field, out, 0)) : kMissing;
}

int CZRStockPool::FindUpperPrice(const CString& s, int p) {
  CStockKey* k = PoolKey(s);
  return k ? int(k->FindUpperPrice(p)) : kMissing;
}
int CZRStockPool::FindUpperPrice1(const CString& s, int p) {
  CStockKey* k = PoolKey(s);
  return k ? int(k->FindUpperPrice1(p)) : kMissing;
}
int CZRStockPool::FindLowerPrice(const CString& s, int p) {
  CStockKey* k = PoolKey(s);
  return k ? int(k->FindLowerPrice(p)) : kMissing;
}
int CZRStockPool::FindLowerPrice1(const CString& s, int p) {
  CStockKey* k = PoolKey(s);
  return k ? int(k->FindLowerPrice1(p)) : kMissing;
}
int CZRStockPool::FindSpread(const CString& s, int p) {
  CStockKey* k = PoolKey(s);
  return k ? int(k->FindSpread(p, nullptr)) : kMissing;
}
int CZRStockPool::GetField(const CString& s, int f) {
  CStockKey* k = PoolKey(s);
  return k ? int(k->GetField(f)) : kMissing;
}
int CZRStockPool::CheckUpperPrice(const CString& s, int p) {
  CStockKey* k = PoolKey(s);
  return k ? int(k->CheckUpperPrice(p)) : kMissing;
}

BOOL CZRStockPool::GetPriceString(const CString& s, int price, CString& out, int flag) {
  CStockKey* k = PoolKey(s);
  if (!k) return 0;
  k->GetPriceString(price, out, flag);
  return 1;
}

BOOL CZRStockPool::EnsureStock(const CString& s) {
  if (PoolKey(s)) return 1;
  AddPool(s, 0);
  return PoolKey(s) ? 1 : 0;
}

int CZRStockPool::GetTickField(const CString& s, int tickKind, int index, int field) {
  CStockKey* k = PoolKey(s);
  return k ? int(k->GetTickField(tickKind, index, field)) : kMissing;
}

int CZRStockPool::GetTickFieldString(const CString& s, int tickKind, int index, int field, CString& out, int flag) {
  CStockKey* k = PoolKey(s);
  if (!k) return kMissing;
  k->UpdateTick(tickKind, 0, 0, FALSE, nullptr);
  if (k->GetTickCurrentIndex(tickKind, 0) == 0) return kMissing;
  return int(k->GetTickFieldString(tickKind, index - 1, field, out, flag));
}

int CZRStockPool::GetTickCount(const CString& s, int tickKind) {
  CStockKey* k = PoolKey(s);
  if (!k) return 0;
  k->UpdateTick(tickKind, 0, 0, FALSE, nullptr);
  return k->GetTickCurrentIndex(tickKind, 0);
}

int CZRStockPool::GetDecimalPt(const CString& s) {
  CStockKey* k = PoolKey(s);
  return k ? k->GetDecimalPt() : 0;
}

// ===========================================================================
// CZRSymbleHelperImp: the order-side conversions and checks belong to the
// trade manager and its order utilities, absent in this build (ZRTradeMgr
// answers null): they answer empty texts and 0.

CString CZRSymbleHelperImp::GetSymbolFullID(LPCSTR, LPCSTR, int, LPCSTR) { return CString(); }
CString CZRSymbleHelperImp::GetTradeSymbolName(CString, int, LPCSTR) { return CString(); }

int CZRSymbleHelperImp::LookUpSymbolGetString(int field, CString symbol, CString exch, CString& out) {
  // The pool's symbol table is the trade library's; without it, none.
  if (!StockMgr()) return 0;
  (void)field;
  (void)symbol;
  (void)exch;
  (void)out;
  return 0;
}

int CZRSymbleHelperImp::GetVolUnit(int, int, CString) { return 0; }

int CZRSymbleHelperImp::GetMaxVol(int dealKind, int, CString symbol, CString secondId) {
  CString pooled;
  if ((dealKind == 1 || dealKind == 2 || dealKind == 3) && !symbol.IsEmpty()) {
    AddPool(symbol, 0);
    pooled = symbol;
  }
  (void)secondId;
  if (!pooled.IsEmpty()) DelPool(pooled);
  return 0;
}

int CZRSymbleHelperImp::CheckOrderWarning(int, const CString&, int, CString&, int, const CString&, const CString&) {
  return 0;
}

CString CZRSymbleHelperImp::GetVolUnitTypeString(int, int, CString, int) { return CString(); }

CString CZRSymbleHelperImp::GetReadID(LPCSTR symbol) {
  CString result = symbol ? symbol : "";
  if (result.IsEmpty()) return result;
  AddPool(result, 0);
  if (CStockKey* k = PoolKey(result)) {
    CString id;
    k->GetReadID(id, 0);
    if (id.IsEmpty()) k->GetID(id, 0);
    result = id;
  }
  return result;
}

void CZRSymbleHelperImp::ConvertSymbol(LPCSTR, int, CString&, CString&) {}

int CZRSymbleHelperImp::MergeOptFutID(CString&, char&, int, const CString&, char, const CString&, char) { return 0; }

int CZRWTLogImp::WriteLog(int level, const CString& text) {
  int mapped = level == 1 ? 128 : level == 2 ? 64 : level == 3 ? 8 : 256;
  GetWTradeLog()(mapped).Write(text);
  return 1;
}

// ===========================================================================
// CZRHelperImp

int CZRHelperImp::Init() {
  try {
    m_pSymbleHelper = new CZRSymbleHelperImp;
    m_pSymbleHelper->Init();
    m_pWTLog = new CZRWTLogImp;
    m_pStockPool = new CZRStockPool;
  } catch (...) {
    Term();
  }
  return 1;
}

void CZRHelperImp::Term() {
  if (m_pSymbleHelper) m_pSymbleHelper->Term();
  delete m_pSymbleHelper;
  delete m_pWTLog;
  delete m_pStockPool;
  m_pSymbleHelper = nullptr;
  m_pWTLog = nullptr;
  m_pStockPool = nullptr;
}

CWnd* CZRHelperImp::GetMainWnd() { return GetMainFrameAt(0); }

// The formatter, symbol and source objects are the caller's, reached by
// their operations' positions; their interfaces are not declared in this
// build, so the value text stays "--".
CString CZRHelperImp::GetValueText(void*, int, void*, void*) { return "--"; }

BOOL CZRHelperImp::MakeFutureMProdID(const CString&, const CString&, CString&) { return FALSE; }
BOOL CZRHelperImp::FutureMID2TwoID(const CString&, CString&, CString&) { return FALSE; }

double CZRHelperImp::GetNextTickPrice(CString symbol, CString rule, BOOL up, double price) {
  if (!rule.IsEmpty()) return up ? price + 1.0 : price - 1.0;
  BorrowedKey key(symbol);
  CStockKey* k = key.get();
  if (!k) return 0.0;
  k->UpdateQuote();
  double base = std::pow(10.0, k->GetDecimalPt());
  if (base == 0) base = 1;
  LONG p = LONG(base * price + 0.1);
  p = up ? k->FindUpperPrice(p) : k->FindLowerPrice(p);
  LONG lower = k->GetField(11), upper = k->GetField(10);
  if (lower > 0 && lower > p) {
    p = lower;
  } else if (upper > 0 && upper < p) {
    p = upper;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", double(p) / base);
  return std::atof(buf);
}

CString CZRHelperImp::GetFieldText(CString symbol, int field) {
  BorrowedKey key(symbol);
  if (!key.get()) return "--";
  key.get()->UpdateQuote();
  CString out;
  key.get()->GetFieldString(field, out, 0);
  return out;
}

double CZRHelperImp::GetPriceNow(LPCSTR, CString*) { return 0.0; }

double CZRHelperImp::GetSpreadPrice(LPCSTR first, LPCSTR second, char, char, int, CString*) {
  AddPool(first, 0);
  AddPool(second, 0);
  if (!PoolKey(first) || !PoolKey(second)) return 0;
  return 0;
}

double CZRHelperImp::GetInfoFactor(const CString& symbol) {
  double result = 1.0;
  AddPool(symbol, 0);
  CStockKey* k = PoolKey(symbol);
  if (!k) return result;
  k->UpdateQuote();
  CString field;
  k->GetFieldString(184, field, 0);
  if (!field.IsEmpty()) {
    if (CPtrArray* rows = CStockKey::GetInfoArray(12)) {
      for (INT_PTR i = 0; i < rows->GetSize(); ++i) {
        auto* row = static_cast<CStringArray*>((*rows)[i]);
        if (row && row->GetSize() > 2 && (*row)[0] == field) result = std::atof((*row)[2]);
      }
    }
  }
  DelPool(symbol);
  return result;
}

CString CZRHelperImp::TrimPriceText(double value) {
  CString text;
  text.Format("%.3f", value);
  int dot = text.Find('.');
  if (dot < 0) return text;
  CString whole = text.Left(dot), frac = text.Mid(dot + 1);
  frac.TrimRight('0');
  return frac.IsEmpty() ? whole : whole + "." + frac;
}

CString CZRHelperImp::GetOffsetText(int) { return CString(); }
CString CZRHelperImp::GetCondText(int) { return CString(); }
CString CZRHelperImp::GetPrimaryUserID() { return CString(); }

BOOL CZRHelperImp::GetQuoteSnapshot(CString symbol, ZRQuoteSnapshot* r) {
  if (symbol.IsEmpty() || !r) return 0;
  CStockKey* k = PoolKey(symbol);
  if (!k) return 0;
  k->UpdateQuote();
  r->nField78 = k->GetField(78);
  r->nField48 = k->GetField(48);
  r->nField49 = k->GetField(49);
  r->nField50 = k->GetField(50);
  r->nUpLimit = k->GetField(10);
  r->nDownLimit = k->GetField(11);
  r->nField51 = k->GetField(51);
  r->nField52 = k->GetField(52);
  r->dDecimalBase = std::pow(10.0, k->GetDecimalPt());
  k->GetFieldString(48, r->strField48, 0);
  k->GetFieldString(53, r->strField53, 0);
  k->GetFieldString(79, r->strField79, 0);
  k->GetFieldString(79, r->strField79Percent, 2);
  return 1;
}

int CZRHelperImp::GetDisposalStock(int, CString symbol, CString&, int&, int) {
  if (symbol.IsEmpty() || !PoolKey(symbol)) return 0;
  return 0;
}

BOOL CZRHelperImp::IsNumberText(CString text) {
  bool digit = false, minus = false, dot = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    char c = text[i];
    if (c == '-') {
      if (minus) return 0;
      minus = true;
    } else if (c == '.') {
      if (dot) return 0;
      dot = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    }
  }
  return digit ? 1 : 0;
}

int CZRHelperImp::ShowAnnounce(CString, CString, HWND, int, int) {
  CFrameMgr* fm = GetFrameMgr();
  if (!fm || !fm->GetAppService()) return 0;
  // The announcement dialog comes with the dialogs.
  GetKOLog()(KOLOG_ERROR).Write("CZRHelperImp::ShowAnnounce - no announcement dialog");
  return 0;
}

int CZRHelperImp::ShowTradeNotice(int kind, HWND parent, int, int, CString tsid) {
  if (tsid.IsEmpty()) tsid = theApp.GetAppString("PWMainTSID");
  if (kind > 3) return 0;
  CFrameMgr* fm = GetFrameMgr();
  if (!fm || !fm->GetAppService()) return 0;
  CString url, html;
  int first = 0, second = 0;
  static const char* const keys[] = {"DodazIvoduMsg", "DodazIvoduMsg2", "QTHelpMsg", "VelmorWarning"};
  if (IPWVersionMgr* reg = GetPWVersionMgr()) reg->GetHtmlMessage(keys[kind], CString(), tsid, url, html, first, second);
  if (kind == 2 && !url.IsEmpty()) return OpenUrlInDefaultBrowser(url);
  if (kind == 0 || kind == 1) return ShowAnnounce(url, html, parent, second, first);
  // Kind 2 without a URL and kind 3 show the announcement dialog, which
  // comes with the dialogs.
  return 0;
}

// The trade id comes from the push library, absent in this build.
CString CZRHelperImp::GetTradeID(CString text) {
  char tradeId[20] = {0};
  RHGetTradeID(text, tradeId);
  tradeId[sizeof(tradeId) - 1] = 0;
  return CString(tradeId);
}

int CZRHelperImp::SelectSymbol(CWnd* parent, CString text, CString* id, CString* name) {
  CString outId, outText;
  int r = ChooseSymbol(parent, text, outId, outText);
  if (r) {
    if (id) *id = outId;
    if (name) *name = outText;
  }
  return r;
}

int CZRHelperImp::GetDecimalBase(const CString& symbol) {
  CStockKey* k = PoolKey(symbol);
  return k ? int(std::pow(10.0, k->GetDecimalPt())) : kMissing;
}

void CZRHelperImp::LoadSelectSymbolColors(int count, COLORREF* colors, int list) {
  if (CColorSet* set = GetOwnerColorSet(nullptr)) set->LoadSelectSymbolColors(count, colors, list);
}

int CZRHelperImp::GetSymbolListIDs(BOOL byAccount, const void* source, CString& out) {
  out.Empty();
  CKOSymbolListMgr* lists = ListMgr();
  if (!lists) return 0;
  try {
    // Account lists come from the trade records, absent in this build.
    if (byAccount) return 0;
    CString id = source ? *static_cast<const CString*>(source) : CString("ZRSYSLIST1");
    return lists->GetSymoblIDListNoSubTitle(id, out, 1);
  } catch (...) {
    return 0;
  }
}

int CZRHelperImp::GetSymbolListName(const CString* listId, CString& name) {
  name.Empty();
  CKOSymbolListMgr* lists = ListMgr();
  if (!lists) return 0;
  try {
    BOOL isSystem = FALSE;
    return lists->GetNameAndIsSystem(listId ? *listId : CString("ZRSYSLIST1"), 1, name, &isSystem);
  } catch (...) {
    return 0;
  }
}

int CZRHelperImp::ShowMessage(CWnd* owner, const CString& text, UINT style) {
  return ShowAppMessage(owner, text, style);
}

BOOL CZRHelperImp::IsEqual(double a, double b) { return std::fabs(a - b) < 1e-7 ? 1 : 0; }

BOOL CZRHelperImp::IsValidValue(int value, int symbolType, int subType) {
  return ::IsValidPrice(double(value), symbolType, subType) ? 1 : 0;
}

int CZRHelperImp::SetFilterHwnd(HWND hwnd, int replace) { return koSetFilterHwnd(hwnd, replace); }
int CZRHelperImp::RemoveFilterHwnd(HWND hwnd) { return koRemoveFilterHwnd(hwnd); }

// The server time of the push library, absent in this build.
int CZRHelperImp::GetServerTime() {
  try {
    return RHGetServerTime();
  } catch (...) {
    return 0;
  }
}

int CZRHelperImp::CheckTradeSafeOrder(CWnd*, CString symbol, CString) {
  if (symbol.IsEmpty() || !PoolKey(symbol)) return 0;
  return 0;
}
