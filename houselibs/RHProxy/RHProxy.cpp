#include "RHProxy/RHProxy.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "koStock/koStock.h"
#include "market/engine.h"
#include "market/feed.h"

namespace {

std::mutex g_mutex;
bool g_init = false;
CString g_webHost;
std::set<int> g_exchanges;
std::set<int> g_delayExchanges;
std::vector<RHMsgEventCallback> g_msgCallbacks;
std::map<int, std::shared_ptr<std::atomic<bool>>> g_backProcs;
int g_nextBackProc = 0;
bool g_echo = false, g_noDelay = false;
int g_echoPeriod = 0;
std::string g_monitorSymbol;

std::vector<std::string> SplitIds(const char* ids) {
  std::vector<std::string> out;
  std::stringstream ss(ids ? ids : "");
  std::string item;
  while (std::getline(ss, item, ',')) {
    item.erase(0, item.find_first_not_of(' '));
    item.erase(item.find_last_not_of(' ') + 1);
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

void Copy(char* dst, size_t n, const std::string& s) {
  std::memset(dst, 0, n);
  utf8_copy(dst, n, s);
}

const char kMonthCall[] = "ABCDEFGHIJKL";
const char kMonthPut[] = "MNOPQRSTUVWX";

std::string TradeIdOf(const market::SymbolDef& d) {
  const market::Universe& u = market::Universe::Get();
  if (d.id.find('*') != std::string::npos) {
    const market::SymbolDef* m = u.Find(d.readId);
    return m && m != &d ? TradeIdOf(*m) : std::string();
  }
  if (d.option) {
    const char* letters = d.option->call ? kMonthCall : kMonthPut;
    char buf[24];
    std::snprintf(buf, sizeof buf, "TXO%d%c%d", d.option->strike, letters[d.option->month - 1], d.option->year % 10);
    return buf;
  }
  if (d.type == 6 && d.code.size() > 6) {
    static const std::map<std::string, std::string> products = {{"FITX", "TXF"}, {"FIMTX", "MXF"}, {"FITE", "EXF"}, {"FITF", "FXF"}};
    std::string product = d.code.substr(0, d.code.size() - 6);
    auto it = products.find(product);
    if (it == products.end()) return d.code;
    int y = std::atoi(d.code.substr(d.code.size() - 6, 4).c_str()), m = std::atoi(d.code.substr(d.code.size() - 2).c_str());
    if (m < 1 || m > 12) return d.code;
    return it->second + kMonthCall[m - 1] + std::to_string(y % 10);
  }
  return d.code;
}

}  // namespace

namespace RHProxyInternal {
std::vector<int> SubscribedExchanges() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return std::vector<int>(g_exchanges.begin(), g_exchanges.end());
}
}  // namespace RHProxyInternal

int RHSInit(HWND hwnd, int, const char*, const char*, int) {
  if (!hwnd) return 0;
  market::Universe::Get();
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_init = true;
  }
  market::Feed::Get().SetMainWindow(hwnd);
  market::Feed::Get().Start();
  return 1;
}

void RHSFini() {
  market::Feed::Get().SetMainWindow(nullptr);
  std::lock_guard<std::mutex> lock(g_mutex);
  g_init = false;
  for (auto& [h, abort] : g_backProcs) abort->store(true);
  g_backProcs.clear();
}

int RHGetNotify(LPARAM handle, void* buffer, int* actualType, int expectedType) {
  if (!buffer) return 0;
  int kind = -1;
  if (!market::Feed::Get().ReadNotice(uint64_t(handle), buffer, RHS_NOTIFY_BUFFER, &kind)) return 0;
  if (actualType) *actualType = kind;
  return kind == expectedType ? 1 : 0;
}

void RHSetWebHostConfig(const char* text) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_webHost = text ? text : "";
}

CString RHGetWebHostConfig() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_webHost;
}

int RHAddMsgEvent(RHMsgEventCallback callback) {
  if (!callback) return 0;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (std::find(g_msgCallbacks.begin(), g_msgCallbacks.end(), callback) == g_msgCallbacks.end())
    g_msgCallbacks.push_back(callback);
  return 1;
}

int RHRemoveMsgEvent(RHMsgEventCallback callback) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = std::find(g_msgCallbacks.begin(), g_msgCallbacks.end(), callback);
  if (it == g_msgCallbacks.end()) return 0;
  g_msgCallbacks.erase(it);
  return 1;
}

int RHPushMessage(int type, const void* bytes, int length) {
  if (length < 0 || (length > 0 && !bytes)) return 0;
  auto copy = std::make_shared<std::string>(static_cast<const char*>(bytes), size_t(length));
  market::Feed::Get().Post([type, copy] {
    std::vector<RHMsgEventCallback> calls;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      calls = g_msgCallbacks;
    }
    for (RHMsgEventCallback cb : calls) cb(type, copy->data(), int(copy->size()));
  });
  return 1;
}

int RHAddExchange(int exch) {
  if (!market::Universe::Get().FindExchange(exch)) return 0;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_exchanges.insert(exch);
  }
  market::Feed::Get().Post([exch] {
    int32_t e = exch;
    market::Feed::Get().Emit(1, &e, sizeof e);
  });
  return 1;
}

int RHRemoveExchange(int exch) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_exchanges.erase(exch) ? 1 : 0;
}

void RHRTSetEcho(int on) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_echo = on != 0;
}
void RHRTSetNoDelay(int on) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_noDelay = on != 0;
}
void RHRTSetEchoPeriod(int seconds) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_echoPeriod = seconds;
}
void RHRTSetMonitorSymbol(const char* symbol) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_monitorSymbol = symbol ? symbol : "";
}

int RHNewsCenterInitAfterRHRT() { return 1; }
int RHInitAfterSymbolStore() { return market::Universe::Get().All().empty() ? 0 : 1; }

int RHSSetNotifyDelayExch(const char* exchanges) {
  if (!exchanges) return 0;
  std::set<int> v;
  for (const std::string& e : SplitIds(exchanges)) {
    int x = std::atoi(e.c_str());
    if (!market::Universe::Get().FindExchange(x)) return 0;
    v.insert(x);
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  g_delayExchanges = v;
  return 1;
}

// ---- Symbols ----

int RHGetSymbolInfos(const char* ids, SymbolInfo** records, int* count) {
  if (!records || !count) return 0;
  *records = nullptr;
  *count = 0;
  std::vector<std::string> list = SplitIds(ids);
  if (list.empty()) return 0;
  *records = new SymbolInfo[list.size()];
  // Unknown ids keep their place with the id and an empty name.
  for (size_t i = 0; i < list.size(); ++i)
    if (!FillSymbolInfo(list[i].c_str(), &(*records)[i])) {
      std::memset(&(*records)[i], 0, sizeof(SymbolInfo));
      Copy((*records)[i].szSymbolID, sizeof(SymbolInfo::szSymbolID), list[i]);
    }
  *count = int(list.size());
  return 1;
}

int RHGetSymbolInfo(const char* id, SymbolInfo* record) {
  if (!record) return 0;
  return FillSymbolInfo(id, record) ? 1 : 0;
}

int RHGetBaseAttrs(const char* ids, BaseAttr** records, int* count, int) {
  if (!records || !count) return 0;
  *records = nullptr;
  *count = 0;
  std::vector<std::string> list = SplitIds(ids);
  if (list.empty()) return 0;
  *records = new BaseAttr[list.size()];
  for (size_t i = 0; i < list.size(); ++i) {
    BaseAttr& b = (*records)[i];
    std::memset(&b, 0, sizeof b);
    const market::SymbolDef* d = market::Universe::Get().Find(list[i]);
    if (!d) {
      Copy(b.info.szSymbolID, sizeof b.info.szSymbolID, list[i]);
      continue;
    }
    FillSymbolInfo(d->id.c_str(), &b.info);
    b.nDecimal = d->decimals;
    b.nSymbolType = d->type;
    b.nSubType = d->subType;
    b.nSpreadType = d->spreadType;
    b.nTradeUnit = d->tradeUnit;
    b.nVolumeUnit = d->volumeUnit;
    Copy(b.szCName, sizeof b.szCName, d->cname);
    Copy(b.szCFull, sizeof b.szCFull, d->cfull);
    Copy(b.szEName, sizeof b.szEName, d->ename);
    Copy(b.szEFull, sizeof b.szEFull, d->efull);
    Copy(b.szUnderlying, sizeof b.szUnderlying, d->underlying);
    Copy(b.szSpot, sizeof b.szSpot, d->spotId);
    std::string ext;
    for (auto& [type, raw] : d->ext) ext += raw;
    Copy(b.szExt, sizeof b.szExt, ext);
  }
  *count = int(list.size());
  return 1;
}

int RHGetExch(RHExchInfo** records, int* count, int) {
  if (!records || !count) return 0;
  const auto& ex = market::Universe::Get().Exchanges();
  *records = new RHExchInfo[ex.size()];
  for (size_t i = 0; i < ex.size(); ++i) {
    (*records)[i].nExchID = ex[i].id;
    Copy((*records)[i].szName, sizeof(RHExchInfo::szName), ex[i].name);
  }
  *count = int(ex.size());
  return 1;
}

int RHGetTradeID(const char* symbol, char* tradeId) {
  if (!symbol || !tradeId) return 0;
  const market::SymbolDef* d = market::Universe::Get().Find(symbol);
  if (!d || !d->quoted) return 0;
  std::string t = TradeIdOf(*d);
  if (t.empty()) return 0;
  Copy(tradeId, 20, t);
  return 1;
}

int RHGetZRID(int market_, const char* tradeId, char* symbol) {
  if (!tradeId || !*tradeId || !symbol) return 0;
  for (const market::SymbolDef* d : market::Universe::Get().All()) {
    if (!d->quoted || d->id.find('*') != std::string::npos) continue;
    if (market_ >= 0 && d->exch != market_) continue;
    if (strcasecmp(TradeIdOf(*d).c_str(), tradeId) == 0) {
      Copy(symbol, 20, d->id);
      return 1;
    }
  }
  return 0;
}

namespace {
// Fields of the quote data block, one int32 each.
const int kQuoteDataFields[] = {3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 47, 48, 49, 50, 51, 52, 53, 77, 78, 79, 80,
                                82, 97, 98, 106, 107, 169, 178, 467, 468, 479, 480, 714};
}

int RHGetQuote(void* buffer, int totalLength, int count, const char*) {
  if (!buffer || totalLength < 0 || count < 0) return 0;
  char* p = static_cast<char*>(buffer);
  int offset = 0;
  int64_t now = market::NowAbs();
  for (int r = 0; r < count; ++r) {
    if (offset + 143 > totalLength) return 0;
    std::string id(p + offset, strnlen(p + offset, 19));
    id.erase(id.find_last_not_of(' ') + 1);
    const market::SymbolDef* d = id.empty() ? nullptr : market::Universe::Get().Find(id);
    int length = d && d->quoted ? kRHQuoteDataLength : 0;
    if (offset + 143 + length > totalLength) return 0;
    if (length) {
      char* q = p + offset + 143;
      std::memset(q, 0, size_t(length));
      market::Snapshot s(d, now);
      int k = 0;
      for (int f : kQuoteDataFields) {
        int32_t v = s.Field(f);
        std::memcpy(q + 4 * k++, &v, 4);
      }
    }
    offset += 143 + length;
  }
  return offset == totalLength ? 1 : 0;
}

int RHGetInfoData(int type, char** buffer, int* length) {
  if (!buffer || !length) return 0;
  *buffer = nullptr;
  *length = 0;
  CPtrArray* rows = CStockKey::GetInfoArray(type);
  if (!rows) return 0;
  std::string xml = "<InfoData Type=\"" + std::to_string(type) + "\">";
  for (INT_PTR i = 0; i < rows->GetSize(); ++i) {
    auto* row = static_cast<CStringArray*>(rows->GetAt(i));
    xml += "<Row>";
    for (INT_PTR k = 0; k < row->GetSize(); ++k) {
      std::string t = row->GetAt(k).str(), esc;
      for (char c : t) {
        switch (c) {
          case '&': esc += "&amp;"; break;
          case '<': esc += "&lt;"; break;
          case '>': esc += "&gt;"; break;
          case '"': esc += "&quot;"; break;
          default: esc += c;
        }
      }
      xml += "<C>" + esc + "</C>";
    }
    xml += "</Row>";
  }
  xml += "</InfoData>";
  *buffer = new char[xml.size() + 1];
  std::memcpy(*buffer, xml.c_str(), xml.size() + 1);
  *length = int(xml.size());
  return 1;
}

// ---- Background loading and message notices ----

int RHBackProcAllItems(const char* ids, int* handle) {
  std::vector<std::string> list = SplitIds(ids);
  if (list.empty() || !handle) return 0;
  auto abort = std::make_shared<std::atomic<bool>>(false);
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    *handle = ++g_nextBackProc;
    g_backProcs[*handle] = abort;
  }
  int h = *handle;
  auto step = std::make_shared<std::function<void(size_t)>>();
  std::weak_ptr<std::function<void(size_t)>> weakStep = step;
  *step = [list, h, abort, weakStep](size_t done) {
    const size_t chunk = 50;
    int64_t now = market::NowAbs();
    size_t end = std::min(list.size(), done + chunk);
    for (size_t i = done; i < end && !abort->load(); ++i)
      if (const market::SymbolDef* d = market::Universe::Get().Find(list[i])) market::Snapshot s(d, now);
    bool finished = end >= list.size() || abort->load();
    int32_t rec[4] = {int32_t(list.size()), int32_t(end), h, finished ? 1 : 0};
    market::Feed::Get().Emit(28, rec, sizeof rec);
    if (finished) {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_backProcs.erase(h);
      return;
    }
    auto next = weakStep.lock();
    if (next) market::Feed::Get().Post([next, end] { (*next)(end); });
  };
  market::Feed::Get().Post([step] { (*step)(0); });
  return 1;
}

int RHBackProcAbort(int handle) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_backProcs.find(handle);
  if (it == g_backProcs.end()) return 0;
  it->second->store(true);
  return 1;
}

int RHAddMsgDataNotify(int kind, const char* text) {
  std::string rec(2, '\0');
  int16_t k = int16_t(kind);
  std::memcpy(rec.data(), &k, 2);
  rec += text ? text : "";
  rec.push_back('\0');
  if (rec.size() > market::kNoticeMaxBytes) return 0;
  market::Feed::Get().Post([rec] { market::Feed::Get().Emit(56, rec.data(), rec.size()); });
  return 1;
}

int RHGetServerDate() { return market::NowTaipei().date; }
int RHGetServerTime() { return market::SecToHhmmss(market::NowTaipei().sec); }
