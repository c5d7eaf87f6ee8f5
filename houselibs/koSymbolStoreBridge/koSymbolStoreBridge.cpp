#include "koSymbolStoreBridge/koSymbolStoreBridge.h"

#include <cstring>
#include <strings.h>

#include "market/universe.h"

namespace RH {

namespace {
const market::SymbolDef* Find(const char* id) { return id ? market::Universe::Get().Find(id) : nullptr; }

std::vector<const market::SymbolDef*> Relations(const market::SymbolDef& d, int type) {
  const market::Universe& u = market::Universe::Get();
  std::vector<const market::SymbolDef*> rel;
  switch (type) {
    case 1: rel = u.WarrantsOf(d.id); break;
    case 2:
      for (const market::SymbolDef* s : u.All())
        if (s->type == 6 && market::UpperId(s->underlying) == market::UpperId(d.id)) rel.push_back(s);
      break;
    case 3:
      if (const market::SymbolDef* x = u.Find(d.underlying)) rel.push_back(x);
      break;
    case 4: rel = u.OptionChain(d.id); break;
    case 5: rel = u.FuturesMonths(d.id); break;
    default: break;
  }
  return rel;
}
}  // namespace

int koSymbolStoreBridge::GetQuoteFields(int exch, int kind, symbolstore::QuoteFields** records, int* count) {
  if (!records || !count) return -1;
  *records = nullptr;
  *count = 0;
  if (!market::Universe::Get().FindExchange(exch)) return -1;
  std::vector<symbolstore::QuoteFields> out;
  for (const market::SymbolDef* s : market::Universe::Get().All()) {
    bool take = kind == 21 ? (s->type == 98 && s->exch == exch) : false;
    if (!take) continue;
    symbolstore::QuoteFields q;
    std::memset(&q, 0, sizeof q);
    q.nMarket = exch;
    utf8_copy(q.szID, sizeof q.szID, s->id);
    utf8_copy(q.szName, sizeof q.szName, s->cname);
    q.nDirection = int16_t(s->key % 3);
    q.nColorClass = q.nDirection;
    q.nKind = kind;
    out.push_back(q);
  }
  if (out.empty()) return 0;
  *records = new symbolstore::QuoteFields[out.size()];
  std::memcpy(*records, out.data(), out.size() * sizeof out[0]);
  *count = int(out.size());
  return 0;
}

int koSymbolStoreBridge::GetRelationIDsTypeDeleteNeed(char** buffer, int* count, const char* id, int type) {
  if (!buffer || !count) return -1;
  *buffer = nullptr;
  *count = 0;
  const market::SymbolDef* d = Find(id);
  if (!d || type < 1 || type > 10) return -1;
  std::vector<const market::SymbolDef*> rel = Relations(*d, type);
  if (rel.empty()) return 0;
  *buffer = new char[rel.size() * 19];
  std::memset(*buffer, ' ', rel.size() * 19);
  for (size_t i = 0; i < rel.size(); ++i)
    std::memcpy(*buffer + i * 19, rel[i]->id.data(), std::min<size_t>(19, rel[i]->id.size()));
  *count = int(rel.size());
  return 0;
}

int koSymbolStoreBridge::GetRelationsTypeDeleteNeed(SymbolInfo** records, int* count, const char* id, int type) {
  if (!records || !count) return -1;
  *records = nullptr;
  *count = 0;
  const market::SymbolDef* d = Find(id);
  if (!d || type < 1 || type > 10) return -1;
  std::vector<const market::SymbolDef*> rel = Relations(*d, type);
  if (rel.empty()) return 0;
  *records = new SymbolInfo[rel.size()];
  for (size_t i = 0; i < rel.size(); ++i) FillSymbolInfo(rel[i]->id.c_str(), &(*records)[i]);
  *count = int(rel.size());
  return 0;
}

int koSymbolStoreBridge::GetBenchmarksDeleteNeed(BenchmarkInfo** records, int* count, const char* id) {
  if (!records || !count) return -1;
  *records = nullptr;
  *count = 0;
  const market::SymbolDef* d = Find(id);
  if (!d) return -1;
  std::vector<std::string> marks;
  if (d->region == market::Region::TW && d->type != 2) {
    marks.push_back(d->exch == 3 ? "OTC.TW" : "TSE.TW");
    if (d->industry == "G24" || d->industry == "G25" || d->industry == "G28") marks.push_back("TSE23.TW");
    if (d->industry == "G17") marks.push_back("TSE28.TW");
  } else if (d->region == market::Region::HK && d->type != 2) {
    marks.push_back("HSI.HK");
  } else if (d->exch == 8 && d->type != 2) {
    marks.push_back("000001.SH");
  } else if (d->exch == 9 && d->type != 2) {
    marks.push_back("399001.SZ");
  }
  if (!d->underlying.empty()) marks.push_back(d->underlying);
  if (marks.empty()) return 0;
  *records = new BenchmarkInfo[marks.size()];
  for (size_t i = 0; i < marks.size(); ++i) {
    std::memset(&(*records)[i], 0, sizeof(BenchmarkInfo));
    FillSymbolInfo(marks[i].c_str(), &(*records)[i].info);
    (*records)[i].nValue = int(i);
  }
  *count = int(marks.size());
  return 0;
}

int koSymbolStoreBridge::FillSymbolInfos(SymbolInfo** records, int* count,
                                         const std::vector<std::shared_ptr<symbolstore::CSymbol>>& members) {
  if (!records || !count) return -1;
  *records = nullptr;
  *count = 0;
  if (members.empty()) return 0;
  *records = new SymbolInfo[members.size()];
  int n = 0;
  for (auto& m : members)
    if (m && FillSymbolInfo(m->GetID().c_str(), &(*records)[n])) ++n;
  *count = n;
  return 0;
}

int koSymbolStoreBridge::FindSymbol(const char* text, const std::vector<int>& exchanges, int max,
                                    std::vector<std::string>& ids) {
  ids.clear();
  if (!text || !*text) return -1;
  size_t n = std::strlen(text);
  auto consider = [&](const market::SymbolDef* s) {
    if (max >= 0 && int(ids.size()) > max) return;
    if (strncasecmp(s->code.c_str(), text, n) == 0 || strncasecmp(s->id.c_str(), text, n) == 0) ids.push_back(s->id);
  };
  if (exchanges.empty()) {
    for (const market::SymbolDef* s : market::Universe::Get().All()) consider(s);
  } else {
    for (int e : exchanges)
      for (const market::SymbolDef* s : market::Universe::Get().OfExchange(e)) consider(s);
  }
  return ids.empty() ? -1 : 0;
}

int koSymbolStoreBridge::FindSymbolGroup(const char* id, std::string& group, std::string& name) {
  const market::SymbolDef* d = Find(id);
  if (!d || d->industry.empty()) return -1;
  for (const market::IndustryDef& i : market::Universe::Get().Industries())
    if (i.code == d->industry) {
      group = i.code;
      name = i.name;
      return 0;
    }
  return -1;
}

}  // namespace RH
