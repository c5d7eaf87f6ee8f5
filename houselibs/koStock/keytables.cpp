// Information tables, database items, exchanges, extended attributes, fixed
// pages, related symbols and the option and warrant texts of a key.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "koStock/key_state.h"
#include "market/feed.h"

namespace kostock {

bool ExtValue(const std::string& raw, const char* name, std::string& value) {
  if (!name || !*name) return false;
  std::string key = std::string(" ") + name + "=\"";
  size_t p = raw.find(key);
  if (p == std::string::npos) {
    key = std::string("<Ext ") + name + "=\"";
    p = raw.find(key);
    if (p == std::string::npos) return false;
  }
  p += key.size();
  size_t e = raw.find('"', p);
  if (e == std::string::npos) return false;
  value = raw.substr(p, e - p);
  return true;
}

namespace {

using Rows = std::vector<std::vector<std::string>>;

std::string PriceText(const market::SymbolDef& d, int v) {
  char buf[32];
  double x = v / std::pow(10.0, d.decimals);
  std::snprintf(buf, sizeof buf, "%.*f", d.decimals, x);
  return buf;
}

Rows TableRows(int type) {
  const market::Universe& u = market::Universe::Get();
  Rows rows;
  switch (type) {
    case 1:
    case 5: {
      const char* brokers[][3] = {{"1799", "摩根士丹利", "Morgan Stanley"}, {"2128", "高盛", "Goldman Sachs"},
                                  {"4828", "滙豐", "HSBC"},             {"5338", "瑞銀", "UBS"},
                                  {"6998", "中銀國際", "BOCI"},         {"8579", "花旗", "Citi"},
                                  {"3436", "摩根大通", "J.P. Morgan"},   {"1456", "富途", "Futu"},
                                  {"6388", "元大", "Yuanta"},           {"2338", "美林", "Merrill Lynch"},
                                  {"4978", "德意志", "Deutsche"},       {"9069", "輝立", "Phillip"}};
      for (auto& b : brokers) rows.push_back({b[0], b[1], b[2]});
      break;
    }
    case 2: {
      const char* labels[][2] = {{"漲停", "今日漲停價"}, {"跌停", "今日跌停價"}, {"昨收", "昨日收盤價"},
                                 {"現價", "目前成交價"}, {"開盤", "今日開盤價"}, {"最高", "今日最高價"},
                                 {"最低", "今日最低價"}, {"月線", "20日平均價"}, {"季線", "60日平均價"},
                                 {"年線", "240日平均價"}};
      for (auto& l : labels) rows.push_back({l[0], l[1]});
      break;
    }
    case 3:
    case 26:
      for (const market::IndustryDef& i : u.Industries()) rows.push_back({i.code, i.name});
      break;
    case 4:
      for (const market::ExchangeDef& e : u.Exchanges()) rows.push_back({std::to_string(e.id), e.code, e.name, e.ename});
      break;
    case 6: {
      const char* kinds[][2] = {{"1", "上市"}, {"2", "上櫃"}, {"3", "興櫃"}, {"4", "期貨"}, {"5", "選擇權"},
                                {"6", "港股"}, {"7", "陸股"}, {"8", "美股"}, {"9", "外匯"}};
      for (auto& k : kinds) rows.push_back({k[0], k[1]});
      break;
    }
    case 7: {
      const char* ranges[][3] = {{"1000", "1099", "台銀證券"}, {"1160", "1169", "日盛證券"}, {"5380", "5389", "第一金證券"},
                                 {"5850", "5859", "統一證券"}, {"6160", "6169", "中國信託"}, {"9200", "9299", "凱基證券"},
                                 {"9600", "9699", "富邦證券"}, {"9800", "9899", "元大證券"}, {"9A00", "9A99", "永豐金證券"}};
      for (auto& r : ranges) rows.push_back({r[0], r[1], r[2]});
      break;
    }
    case 9:
      rows.push_back({"2330.TW", "TSM.US", "ADR"});
      rows.push_back({"TSE.TW", "FITX*1.TF", "期貨"});
      rows.push_back({"TSE.TW", "TXO00.TF", "選擇權"});
      break;
    case 10: {
      const char* e[][4] = {{"10", "EC", "GDP", "國內生產毛額年增率"}, {"10", "EC", "CPI", "消費者物價指數年增率"},
                            {"10", "EC", "PMI", "採購經理人指數"},   {"10", "EC", "EXP", "出口年增率"}};
      for (auto& r : e) rows.push_back({r[0], r[1], r[2], r[3]});
      break;
    }
    case 11:
      for (const market::SymbolDef* s : u.All())
        if (s->type == 17) rows.push_back({"11", "FX", s->id, s->cname});
      break;
    case 12:
      for (const market::SymbolDef* s : u.All())
        if (s->type == 17) {
          char buf[32];
          std::snprintf(buf, sizeof buf, "%.4f", s->basePrice);
          rows.push_back({s->code, s->cname, buf});
        }
      break;
    case 17:
      rows.push_back({"台灣期交所", "TF", "指數選擇權", "台指選擇權", "TXO00.TF", ""});
      rows.push_back({"台灣期交所", "TF", "指數選擇權", "台指週選擇權", "TXOOX.TF", ""});
      break;
    case 21:
      rows.push_back({"TSE.TW", "FITX*1.TF,FIMTX*1.TF"});
      rows.push_back({"TSE23.TW", "FITE*1.TF"});
      rows.push_back({"TSE28.TW", "FITF*1.TF"});
      break;
    case 22:
      for (const market::IndustryDef& i : u.Industries()) rows.push_back({i.code, "TW", i.name, "上市" + i.name});
      break;
    case 24: {
      const char* c[][4] = {{"24", "CM", "GOLD", "黃金"}, {"24", "CM", "OIL", "原油"}, {"24", "CM", "COPPER", "銅"}};
      for (auto& r : c) rows.push_back({r[0], r[1], r[2], r[3]});
      break;
    }
    case 34:
      rows.push_back({"1", "個股新聞", "news"});
      rows.push_back({"2", "公司資料", "profile"});
      rows.push_back({"3", "財務報表", "financials"});
      break;
    case 35:
      for (const market::SymbolDef* s : u.All())
        if (s->type == 2 && s->region == market::Region::TW) rows.push_back({s->id, s->cname});
      break;
    case 39: {
      const char* issuers[][2] = {{"9800", "元大"}, {"9200", "凱基"}, {"9600", "富邦"}, {"9A00", "永豐"},
                                  {"9100", "群益"}, {"9300", "統一"}, {"5920", "元富"}, {"8150", "台新"}};
      for (auto& i : issuers) rows.push_back({i[0], i[1]});
      break;
    }
    case 42:
      for (const market::SymbolDef* s : u.All())
        if (s->type == 6 && s->id.find('*') != std::string::npos) rows.push_back({"42", s->cname, "TF", "F", s->id, s->cfull});
      break;
    default:
      break;
  }
  return rows;
}

std::mutex g_infoMutex;
struct InfoTableData {
  CPtrArray rows;  // CStringArray* of `owned`
  std::vector<std::unique_ptr<CStringArray>> owned;
};
std::map<int, std::unique_ptr<InfoTableData>>& InfoTables() {
  static std::map<int, std::unique_ptr<InfoTableData>> tables;
  return tables;
}

}  // namespace

CPtrArray* InfoTable(int type) {
  std::lock_guard<std::mutex> lock(g_infoMutex);
  auto& tables = InfoTables();
  auto it = tables.find(type);
  if (it != tables.end()) return &it->second->rows;
  Rows rows = TableRows(type);
  if (rows.empty()) return nullptr;
  auto data = std::make_unique<InfoTableData>();
  for (auto& r : rows) {
    auto sa = std::make_unique<CStringArray>();
    for (auto& t : r) sa->Add(CString(t.c_str()));
    data->rows.Add(sa.get());
    data->owned.push_back(std::move(sa));
  }
  CPtrArray* p = &data->rows;
  tables[type] = std::move(data);
  return p;
}

void FreeInfoTables() {
  std::lock_guard<std::mutex> lock(g_infoMutex);
  InfoTables().clear();
}

void BuildDBItems(const market::Snapshot& snap, int type, std::vector<std::unique_ptr<CStringArray>>& items,
                  std::vector<PVHDataRecord>& pvh, int& date) {
  items.clear();
  pvh.clear();
  const market::SymbolDef* d = snap.Def();
  date = snap.Pos().date;
  if (!d || !snap.IsValid()) return;
  auto add = [&](std::initializer_list<std::string> texts) {
    auto a = std::make_unique<CStringArray>();
    for (const std::string& t : texts) a->Add(CString(t.c_str()));
    items.push_back(std::move(a));
  };
  std::vector<market::DayBar> bars = market::DailyBars(*d, market::PrevTradingDay(d->region, date));
  auto average = [&](size_t n) -> int {
    if (bars.size() < n || n == 0) return market::kMissing;
    long long sum = 0;
    for (size_t i = bars.size() - n; i < bars.size(); ++i) sum += bars[i].close;
    return int(sum / (long long)n);
  };
  switch (type) {
    case 2: {
      std::pair<const char*, int> levels[] = {
          {"漲停", snap.Field(10)}, {"跌停", snap.Field(11)}, {"昨收", snap.Field(6)}, {"現價", snap.Field(48)},
          {"開盤", snap.Field(7)},  {"最高", snap.Field(8)},  {"最低", snap.Field(9)}, {"月線", average(20)},
          {"季線", average(60)},    {"年線", average(240)}};
      for (auto& [label, v] : levels)
        if (v != market::kMissing) add({label, PriceText(*d, v)});
      break;
    }
    case 17: {
      const char* brokers[] = {"元大投顧", "凱基投顧", "富邦投顧", "群益投顧", "統一投顧"};
      const char* ratings[] = {"買進", "持有", "買進", "強力買進", "中立"};
      for (int k = 0; k < 5; ++k) {
        int day = market::AddDays(date, -7 * (k + 1));
        uint64_t h = market::Hash(d->key, uint64_t(day), 17);
        int target = bars.empty() ? 0 : int(bars.back().close * (1.05 + 0.2 * market::Uniform(h)));
        add({std::to_string(day), brokers[k], ratings[h % 5], PriceText(*d, target)});
      }
      break;
    }
    case 35:
    case 50: {
      const market::Universe& u = market::Universe::Get();
      if (type == 35) {
        int n = 0;
        for (const market::SymbolDef* w : u.WarrantsOf(d->id)) {
          if (n++ >= 10) break;
          add({w->id, w->cname});
        }
      }
      for (const market::SymbolDef* s : u.All())
        if (s->type == 6 && !s->underlying.empty() && market::UpperId(s->underlying) == market::UpperId(d->id))
          add({s->id, s->cname});
      break;
    }
    case 46: {
      for (size_t k = 0; k < bars.size() && k < 120; ++k) {
        const market::DayBar& b = bars[bars.size() - 1 - k];
        uint64_t h = market::Hash(d->key, uint64_t(b.date), 46);
        if (h % 11 != 0) continue;
        add({std::to_string(b.date), "133000", h % 2 ? "突破月線" : "跌破月線", h % 2 ? "B" : "S", PriceText(*d, b.close)});
      }
      break;
    }
    case 47: {
      int y = date / 10000;
      for (int t : market::TradingDaysBetween(d->region, (y - 1) * 10000 + 101, (y + 1) * 10000 + 1231))
        add({std::to_string(t)});
      break;
    }
    case 44:
      for (const market::DayBar& b : bars)
        if (b.dividend > 0) add({std::to_string(b.date), PriceText(*d, b.dividend), "0", PriceText(*d, b.ref)});
      break;
    case 1:
    case 9: {
      // Price and volume of the last ten days, one record per day and price.
      int days = 0;
      for (size_t k = bars.size(); k-- > 0 && days < 10; ++days) {
        std::shared_ptr<const market::DaySeries> s = market::Engine::Get().Day(*d, bars[k].date);
        std::map<int, PVHDataRecord> byPrice;
        const double scale = std::pow(10.0, d->decimals);
        for (const market::Trade& tr : s->trades) {
          PVHDataRecord& r = byPrice.emplace(tr.price, PVHDataRecord{bars[k].date, tr.price / scale, 0, 0, 0}).first->second;
          r.dVolume += tr.vol;
          (tr.side == 1 ? r.dInner : r.dOuter) += tr.vol;
        }
        for (auto& [p, r] : byPrice) {
          pvh.push_back(r);
          add({std::to_string(r.nDate), PriceText(*d, p), std::to_string((long long)r.dVolume)});
        }
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace kostock

// ---- Exchanges and information tables ----

namespace {
std::mutex g_exchMutex;
std::vector<ExchInfo>& ExchTable() {
  static std::vector<ExchInfo> table;
  return table;
}
void BuildExchTable() {
  std::vector<ExchInfo>& t = ExchTable();
  if (!t.empty()) return;
  const market::Universe& u = market::Universe::Get();
  for (const market::ExchangeDef& e : u.Exchanges()) {
    ExchInfo x;
    std::memset(&x, 0, sizeof x);
    x.nExchID = e.id;
    utf8_copy(x.szCode, sizeof x.szCode, e.code);
    utf8_copy(x.szName, sizeof x.szName, e.name);
    x.nListed = e.listed ? 1 : 0;
    x.nRegion = int(e.region);
    x.nSymbolCount = int(u.OfExchange(e.id).size());
    t.push_back(x);
  }
}
}  // namespace

int CStockKey::GetExchInfo(ExchInfo** records) {
  std::lock_guard<std::mutex> lock(g_exchMutex);
  BuildExchTable();
  if (records) *records = ExchTable().data();
  return int(ExchTable().size());
}

BOOL CStockKey::SetExchInfo() {
  std::lock_guard<std::mutex> lock(g_exchMutex);
  BuildExchTable();
  return TRUE;
}

void CStockKey::FreeExchInfo() {
  std::lock_guard<std::mutex> lock(g_exchMutex);
  ExchTable().clear();
}

namespace kostock {
void FreeInfoTables();
}

BOOL CStockKey::SetInfoData() { return kostock::InfoTable(17) != nullptr; }
void CStockKey::FreeInfoData() { kostock::FreeInfoTables(); }
BOOL CStockKey::SetSymbolTypeInfo() { return !market::Universe::Get().All().empty(); }
void CStockKey::FreeSymbolTypeInfo() {}
BOOL CStockKey::SetTADataInfo() { return !market::TADataTypes().empty(); }

BOOL CStockKey::AddInfoData(int type) {
  if (!kostock::InfoTable(type)) return FALSE;
  market::Feed::Get().Post([type] {
    int16_t t = int16_t(type);
    market::Feed::Get().Emit(11, &t, sizeof t);
  });
  return TRUE;
}

BOOL CStockKey::RemoveInfoData(int type) { return kostock::InfoTable(type) != nullptr; }

CPtrArray* CStockKey::GetInfoArray(int type) { return kostock::InfoTable(type); }

CStringArray* CStockKey::GetInfoStringArray(int type, LPCSTR code, CStringArray* out, LPCSTR id, int) {
  CPtrArray* t = kostock::InfoTable(type);
  if (!t || !code) return nullptr;
  CStringArray* found = nullptr;
  for (INT_PTR i = 0; i < t->GetSize() && !found; ++i) {
    auto* row = static_cast<CStringArray*>(t->GetAt(i));
    if (row->GetSize() > 0 && row->GetAt(0).CompareNoCase(code) == 0 &&
        (!id || !*id || row->GetSize() < 2 || row->GetAt(1).CompareNoCase(id) == 0))
      found = row;
  }
  if (!found && id && *id) {
    for (INT_PTR i = 0; i < t->GetSize() && !found; ++i) {
      auto* row = static_cast<CStringArray*>(t->GetAt(i));
      if (row->GetSize() > 0 && row->GetAt(0).CompareNoCase(code) == 0) found = row;
    }
  }
  if (found && out) out->Copy(*found);
  return found;
}

// ---- Database items ----

BOOL CStockKey::UpdateDBData(int type, const CString& key) {
  if (!IsQuoteValid()) return FALSE;
  Refresh();
  m_state->dbItems.erase(type);
  GetDBItemCount(type, key);
  std::string id = m_def->id;
  market::Feed::Get().Post([id, type] {
    uint8_t rec[24] = {};
    market::PutId(rec, id);
    int16_t t = int16_t(type);
    std::memcpy(rec + 20, &t, 2);
    market::Feed::Get().Emit(8, rec, sizeof rec);
  });
  return TRUE;
}

BOOL CStockKey::AddDBDataType(int type, const CString& key) { return UpdateDBData(type, key); }

BOOL CStockKey::RemoveDBDataType(int type) {
  if (!m_def) return FALSE;
  m_state->dbItems.erase(type);
  m_state->pvh.erase(type);
  return TRUE;
}

int CStockKey::GetDBItemCount(int type, const CString&) {
  if (!IsQuoteValid()) return 0;
  auto it = m_state->dbItems.find(type);
  if (it == m_state->dbItems.end()) {
    int date = 0;
    kostock::BuildDBItems(m_state->snap, type, m_state->dbItems[type], m_state->pvh[type], date);
    m_state->dbDates[type] = date;
    it = m_state->dbItems.find(type);
  }
  return int(it->second.size());
}

CStringArray* CStockKey::GetDBItemStringArrayAt(int type, int index, const CString& key) {
  int n = GetDBItemCount(type, key);
  if (index < 0 || index >= n) return nullptr;
  return m_state->dbItems[type][size_t(index)].get();
}

LONG CStockKey::GetDBItemDateAt(int type, int index, const CString& key) {
  CStringArray* a = GetDBItemStringArrayAt(type, index, key);
  if (!a || a->GetSize() == 0) return KOSTOCK_MISSING;
  int v = std::atoi(a->GetAt(0));
  return market::IsValidDate(v) ? v : m_state->dbDates[type];
}

LONG CStockKey::GetDBDataDate(int type, const CString& key) {
  if (GetDBItemCount(type, key) < 0) return KOSTOCK_MISSING;
  auto it = m_state->dbDates.find(type);
  return it == m_state->dbDates.end() ? KOSTOCK_MISSING : it->second;
}

const PVHDataRecord* CStockKey::GetPVHDataRecord(int type, int index) {
  GetDBItemCount(type);
  auto it = m_state->pvh.find(type);
  if (it == m_state->pvh.end() || index < 0 || index >= int(it->second.size())) return nullptr;
  return &it->second[size_t(index)];
}

// ---- Extended attributes ----

BOOL CStockKey::GetExtendAttr(int attr, CString& raw) const {
  if (!m_def) return FALSE;
  auto it = m_def->ext.find(attr);
  if (it == m_def->ext.end()) return FALSE;
  raw = it->second.c_str();
  return TRUE;
}

BOOL CStockKey::ParseExtAttr(LPCSTR raw, LPCSTR name, CString& value) {
  if (!raw) return FALSE;
  std::string v;
  if (!kostock::ExtValue(raw, name, v)) return FALSE;
  value = v.c_str();
  return TRUE;
}

BOOL CStockKey::GetExtAttrField(int attr, LPCSTR name, CString& value) const {
  CString raw;
  if (!GetExtendAttr(attr, raw)) return FALSE;
  return ParseExtAttr(raw, name, value);
}

BOOL CStockKey::GetExtAttrIntField(int attr, LPCSTR name, int& value) const {
  CString v;
  if (!GetExtAttrField(attr, name, v) || v.IsEmpty()) return FALSE;
  value = std::atoi(v);
  return TRUE;
}

int CStockKey::ReadExtendAttr(void* records, int max) const {
  if (!m_def) return 0;
  struct Rec {
    int32_t code;
    char text[128];
  };
  int n = 0;
  for (auto& [attr, raw] : m_def->ext) {
    if (records && n < max) {
      Rec* r = static_cast<Rec*>(records) + n;
      r->code = attr;
      std::memset(r->text, 0, sizeof r->text);
      utf8_copy(r->text, sizeof r->text, raw);
    }
    ++n;
  }
  return records ? std::min(n, max) : n;
}

// ---- Options and warrants ----

LONG CStockKey::GetOptFieldString(int measure, CStockKey*, const void*, CString& text, int flag, bool) {
  int field;
  switch (measure) {
    case 137: field = 453; break;
    case 138: field = 454; break;
    case 139: field = 455; break;
    case 140: field = 456; break;
    case 142: field = 142; break;
    case 143: field = 320; break;
    case 144: field = 213; break;
    default:
      text = "--";
      return KOSTOCK_MISSING;
  }
  LONG v = GetField(field);
  if (v == KOSTOCK_MISSING) {
    text = "--";
    return v;
  }
  if (field == 320) return GetPriceString(v, text, 0);
  if (field >= 453 && field <= 456) {
    text.Format("%.4f", v / 10000.0);
    return v;
  }
  return FormatField(field == 142 ? 142 : 213, v, text, flag);
}

LONG CStockKey::GetOptInnerValueFieldString(int field, BOOL call, CStockKey* underlying, CString& text, LONG strike,
                                            int) {
  if (!m_def || !underlying || !underlying->Def() || strike == KOSTOCK_MISSING) {
    text = "--";
    return KOSTOCK_MISSING;
  }
  LONG s = underlying->GetField(field > 0 ? field : 48);
  if (s == KOSTOCK_MISSING) s = underlying->GetField(6);
  if (s == KOSTOCK_MISSING) {
    text = "--";
    return KOSTOCK_MISSING;
  }
  double sv = s / std::pow(10.0, underlying->GetDecimalPt());
  double kv = strike / std::pow(10.0, GetDecimalPt());
  double inner = call ? std::max(0.0, sv - kv) : std::max(0.0, kv - sv);
  LONG v = LONG(std::llround(inner * std::pow(10.0, GetDecimalPt())));
  return GetPriceString(v, text, 0);
}

LONG CStockKey::GetOptTimeValueFieldString(CString& text, LONG innerValue, int) {
  LONG last = GetField(48);
  if (last == KOSTOCK_MISSING) last = GetField(6);
  if (last == KOSTOCK_MISSING || innerValue == KOSTOCK_MISSING) {
    text = "--";
    return KOSTOCK_MISSING;
  }
  return GetPriceChangeString(last - innerValue, text, 0);
}

LONG CStockKey::GetWarrantFieldString(int field, CString& text, int flag) { return GetFieldString(field, text, flag); }
LONG CStockKey::GetTheoryPriceString(CString& text, int flag) { return FormatField(320, GetField(320), text, flag); }
LONG CStockKey::GetInnerValueString(CString& text, int flag) { return FormatField(114, GetField(114), text, flag); }

LONG CStockKey::GetBaseDifString(CString& text, int flag) {
  CString spot;
  if (!GetSpotID(spot)) {
    text = "--";
    return KOSTOCK_MISSING;
  }
  CStaticKey s(spot);
  LONG sp = s.GetField(48), last = GetField(48);
  if (sp == KOSTOCK_MISSING || last == KOSTOCK_MISSING) {
    text = "--";
    return KOSTOCK_MISSING;
  }
  LONG spotScaled = LONG(std::llround(sp / std::pow(10.0, s.GetDecimalPt()) * std::pow(10.0, GetDecimalPt())));
  return GetPriceChangeString(last - spotScaled, text, flag);
}

double CStockKey::GetOPTVolatilityString(double value, CString& text, int, int percent) {
  if (value <= KOSTOCK_MISSING_DOUBLE) {
    text = "--";
    return KOSTOCK_MISSING_DOUBLE;
  }
  text.Format(percent ? "%.2f%%" : "%.2f", percent ? value * 100.0 : value);
  return value;
}

LONG CStockKey::FindInnerValueSpread(LONG value) const { return FindSpread(value); }

LONG CStockKey::GetInnerValueByPreClose() const {
  if (!m_def || (!m_def->option && !m_def->warrant)) return KOSTOCK_MISSING;
  const market::SymbolDef* u = market::Universe::Get().Find(m_def->underlying);
  if (!u) return KOSTOCK_MISSING;
  market::Snapshot us(u, m_state->snap.Pos().abs);
  LONG ref = us.Field(6);
  if (ref == KOSTOCK_MISSING) return KOSTOCK_MISSING;
  double s = ref / std::pow(10.0, u->decimals);
  bool call = m_def->option ? m_def->option->call : m_def->warrant->call;
  double k = m_def->option ? m_def->option->strike : m_def->warrant->strike / std::pow(10.0, u->decimals);
  double ratio = m_def->warrant ? m_def->warrant->ratio / 1000.0 : 1.0;
  double inner = (call ? std::max(0.0, s - k) : std::max(0.0, k - s)) * ratio;
  return LONG(std::llround(inner * std::pow(10.0, m_def->decimals)));
}

int CStockKey::GetInnerValueCurrentIndex() const {
  if (!m_def || (!m_def->option && !m_def->warrant)) return 0;
  const market::SymbolDef* u = market::Universe::Get().Find(m_def->underlying);
  if (!u) return 0;
  market::Snapshot us(u, m_state->snap.Pos().abs);
  return us.TickCount(50);
}

LONG CStockKey::GetInnerValueTickField(int index, int field) const {
  if (!m_def || (!m_def->option && !m_def->warrant)) return KOSTOCK_MISSING;
  const market::SymbolDef* u = market::Universe::Get().Find(m_def->underlying);
  if (!u) return KOSTOCK_MISSING;
  market::Snapshot us(u, m_state->snap.Pos().abs);
  if (field == 47) return us.TickField(50, index, 47);
  LONG sv = us.TickField(50, index, 48);
  if (sv == KOSTOCK_MISSING) return KOSTOCK_MISSING;
  double s = sv / std::pow(10.0, u->decimals);
  bool call = m_def->option ? m_def->option->call : m_def->warrant->call;
  double k = m_def->option ? m_def->option->strike : m_def->warrant->strike / std::pow(10.0, u->decimals);
  double ratio = m_def->warrant ? m_def->warrant->ratio / 1000.0 : 1.0;
  return LONG(std::llround((call ? std::max(0.0, s - k) : std::max(0.0, k - s)) * ratio * std::pow(10.0, m_def->decimals)));
}

// ---- Related symbols ----

CStockKey* CStockKey::GetRelatedStockKey() {
  if (!m_def) return nullptr;
  std::string rel = !m_def->underlying.empty() ? m_def->underlying : std::string();
  if (rel.empty()) return nullptr;
  if (!m_state->related || !m_state->related->IsMyID(rel.c_str())) {
    m_state->related = std::make_unique<CStockKey>(RHRequestPriority);
    if (!m_state->related->Setup(rel.c_str())) {
      m_state->related.reset();
      return nullptr;
    }
  }
  m_state->related->UpdateQuote();
  return m_state->related.get();
}

int CStockKey::GetRelationList(int type, CStringArray& ids) const {
  ids.RemoveAll();
  if (!m_def || type < 1 || type > 10) return 0;
  const market::Universe& u = market::Universe::Get();
  switch (type) {
    case 1:
      for (const market::SymbolDef* w : u.WarrantsOf(m_def->id)) ids.Add(CString(w->id.c_str()));
      break;
    case 2:
      for (const market::SymbolDef* s : u.All())
        if (s->type == 6 && market::UpperId(s->underlying) == market::UpperId(m_def->id)) ids.Add(CString(s->id.c_str()));
      break;
    case 3:
      if (!m_def->underlying.empty()) ids.Add(CString(m_def->underlying.c_str()));
      break;
    case 4:
      for (const market::SymbolDef* o : u.OptionChain(m_def->id)) ids.Add(CString(o->id.c_str()));
      break;
    case 5:
      for (const market::SymbolDef* f : u.FuturesMonths(m_def->id)) ids.Add(CString(f->id.c_str()));
      break;
    default:
      break;
  }
  return int(ids.GetSize());
}

// ---- Fixed pages ----

namespace {
const char* const kPageTitles[] = {"公司簡介", "營收概況", "股利政策"};

std::string PageText(const market::SymbolDef& d, int index) {
  char buf[256];
  switch (index) {
    case 1:
      std::snprintf(buf, sizeof buf, "%s %s 交易所:%d 產業:%s", d.cname.c_str(), d.cfull.c_str(), d.exch, d.industry.c_str());
      break;
    case 2:
      std::snprintf(buf, sizeof buf, "%s 月營收年增 %.1f%%", d.cname.c_str(),
                    (market::Uniform(market::HashText(d.id)) - 0.3) * 40);
      break;
    default:
      std::snprintf(buf, sizeof buf, "%s 現金股利 %.2f元", d.cname.c_str(), d.dividend);
      break;
  }
  return buf;
}
}  // namespace

int CStockKey::GetFixPageAttrCount() const { return m_def && m_def->type == 1 ? 3 : 0; }

BOOL CStockKey::GetFixPageAttr(int index, CString& title) const {
  if (index < 1 || index > GetFixPageAttrCount()) return FALSE;
  title = kPageTitles[index - 1];
  return TRUE;
}

BOOL CStockKey::AddFixPage(int index, int) {
  if (index < 1 || index > GetFixPageAttrCount()) return FALSE;
  m_state->fixPages.insert(index);
  m_state->fixPagesSeen.erase(index);
  return TRUE;
}

BOOL CStockKey::RemoveFixPage(int index) { return m_def && m_state->fixPages.erase(index) > 0; }

BOOL CStockKey::IsFixPageUpdated(int index) {
  if (!m_def || !m_state->fixPages.count(index)) return FALSE;
  return m_state->fixPagesSeen.insert(index).second;
}

int CStockKey::ReadFixPageField(int index, int first, int count, char* buffer) const {
  if (!m_def || index < 1 || index > GetFixPageAttrCount() || first < 0 || count <= 0 || !buffer) return 0;
  std::string t = PageText(*m_def, index);
  if (size_t(first) >= t.size()) return 0;
  int n = std::min<int>(count, int(t.size()) - first);
  std::memcpy(buffer, t.data() + first, size_t(n));
  return n;
}
