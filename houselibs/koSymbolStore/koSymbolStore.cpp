#include "koSymbolStore/koSymbolStore.h"

#include <atomic>
#include <mutex>
#include <strings.h>

#include "base/cp950.h"
#include "market/engine.h"

namespace symbolstore {

FieldValue::FieldValue(std::string text) : m_text(std::make_shared<const std::string>(std::move(text))) {
  value = m_text->c_str();
}

namespace {

void BasicOf(const market::SymbolDef& d, AttrMap& out) {
  auto put = [&](const char* k, std::string v) { out[k] = FieldValue(std::move(v)); };
  put("Name", d.cname);
  put("CName", d.cname);
  put("CFull", d.cfull);
  put("EName", d.ename);
  put("EFull", d.efull);
  put("UM", std::to_string(d.tradeUnit) + (d.type == 1 && d.region == market::Region::TW ? ",張" : ",股"));
  put("ExchID", std::to_string(d.exch));
  put("SymbType", std::to_string(d.type));
  put("SubType", std::to_string(d.subType));
  put("DP", std::to_string(d.decimals));
  put("SpreadType", std::to_string(d.spreadType));
  if (d.option) {
    bool cust = d.option->series != "W6";
    put("Cust", cust ? "1" : "0");
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.option->year, d.option->month, d.option->day);
    put("EndDate", buf);
  }
  if (d.warrant) put("EndDate", std::to_string(d.warrant->expiry));
  if (d.oddLot) put("OddTradeTime", "1340,1430");
}

}  // namespace

std::string CSymbol::GetID() const { return m_def ? m_def->id : std::string(); }
std::string CSymbol::GetName() const { return m_def ? ko::Utf8ToCp950(m_def->cname) : std::string(); }
std::string CSymbol::GetInnerID() const { return m_def ? m_def->code : std::string(); }
std::string CSymbol::GetInnerName() const { return m_def ? m_def->cname : std::string(); }
std::string CSymbol::GetIndustryName() const {
  if (!m_def) return {};
  for (const market::IndustryDef& i : market::Universe::Get().Industries())
    if (i.code == m_def->industry) return i.name;
  return {};
}
int CSymbol::GetSymbType() const { return m_def ? m_def->type : 0; }
int CSymbol::GetSubType() const { return m_def ? m_def->subType : 0; }
int CSymbol::GetExchangeID() const { return m_def ? m_def->exch : 0; }
int CSymbol::GetDP() const { return m_def ? m_def->decimals : 0; }
int CSymbol::GetSpreadType() const { return m_def ? m_def->spreadType : 0; }

int CSymbol::GetBasicAttributes(AttrMap& out) const {
  out.clear();
  if (!m_def) return SSE_NOT_FOUND;
  BasicOf(*m_def, out);
  return SSE_OK;
}

bool CSymbol::GetFullAttributes(AttrMap& basic, AttrMap& extended, AttrMap& other) const {
  basic.clear();
  extended.clear();
  other.clear();
  if (!m_def) return false;
  BasicOf(*m_def, basic);
  for (auto& [type, raw] : m_def->ext) extended[std::to_string(type)] = FieldValue(raw);
  if (!m_def->underlying.empty()) other["Underlying"] = FieldValue(m_def->underlying);
  if (!m_def->spotId.empty()) other["Spot"] = FieldValue(m_def->spotId);
  return true;
}

std::string CSymbol::GetExtAttrType(int type) const {
  if (!m_def) return {};
  auto it = m_def->ext.find(type);
  return it == m_def->ext.end() ? std::string() : it->second;
}

std::string CSymbol::GetRelation(int type) const {
  if (!m_def) return {};
  const market::Universe& u = market::Universe::Get();
  std::vector<const market::SymbolDef*> rel;
  switch (type) {
    case 1: rel = u.WarrantsOf(m_def->id); break;
    case 3:
      if (const market::SymbolDef* x = u.Find(m_def->underlying)) rel.push_back(x);
      break;
    case 4: rel = u.OptionChain(m_def->id); break;
    case 5: rel = u.FuturesMonths(m_def->id); break;
    default: break;
  }
  std::string out;
  for (size_t i = 0; i < rel.size(); ++i) out += (i ? "," : "") + rel[i]->id;
  return out;
}

std::string CGroup::GetText() const {
  std::string out;
  for (size_t i = 0; i < m_members.size(); ++i) out += (i ? "," : "") + m_members[i];
  return out;
}

int CGroup::GetSymbols(std::vector<std::shared_ptr<CSymbol>>& members, bool recursive) const {
  members.clear();
  for (const std::string& id : m_members) {
    std::shared_ptr<CSymbol> s;
    if (CDirectory::instance().FindSymbol(s, id) == SSE_OK) members.push_back(s);
  }
  if (recursive)
    for (auto& c : m_children) {
      std::vector<std::shared_ptr<CSymbol>> sub;
      c->GetSymbols(sub, true);
      members.insert(members.end(), sub.begin(), sub.end());
    }
  return SSE_OK;
}

int CGroup::GetChildren(std::vector<std::shared_ptr<CGroup>>& children) const {
  children = m_children;
  return SSE_OK;
}

CDirectory& CDirectory::instance() {
  static CDirectory directory;
  return directory;
}

int CDirectory::FindSymbol(std::shared_ptr<CSymbol>& symbol, const std::string& id) {
  const market::SymbolDef* d = market::Universe::Get().Find(id);
  if (!d) return SSE_NOT_FOUND;
  if (!symbol) symbol = std::make_shared<CSymbol>();
  symbol->Assign(d);
  return SSE_OK;
}

int CDirectory::FindSymbols(std::map<std::string, std::shared_ptr<CSymbol>>& out, const std::vector<std::string>& ids) {
  out.clear();
  for (const std::string& id : ids) {
    std::shared_ptr<CSymbol> s;
    if (FindSymbol(s, id) == SSE_OK) out[s->GetID()] = s;
  }
  return out.empty() && !ids.empty() ? SSE_NOT_FOUND : SSE_OK;
}

int CDirectory::FindExchangeCode(int exch, std::string& code) {
  const market::ExchangeDef* e = market::Universe::Get().FindExchange(exch);
  if (!e) return SSE_NOT_FOUND;
  code = e->code;
  return SSE_OK;
}

int CDirectory::FindExchangeID(const std::string& code, int& exch) {
  for (const market::ExchangeDef& e : market::Universe::Get().Exchanges())
    if (strcasecmp(e.code.c_str(), code.c_str()) == 0) {
      exch = e.id;
      return SSE_OK;
    }
  return SSE_NOT_FOUND;
}

int CDirectory::FindGroup(std::shared_ptr<CGroup>& group, int kind, const std::string& id) {
  const market::Universe& u = market::Universe::Get();
  auto g = std::make_shared<CGroup>();
  g->m_kind = kind;
  g->m_id = id;
  switch (kind) {
    case 12: {
      int exch = std::atoi(id.c_str());
      const market::ExchangeDef* e = u.FindExchange(exch);
      if (!e) return SSE_NOT_FOUND;
      g->m_name = e->name;
      for (const market::SymbolDef* s : u.All())
        if (s->type == 98 && s->exch == exch) {
          auto c = std::make_shared<CGroup>();
          c->m_kind = 102;
          c->m_id = s->id;
          c->m_name = s->cname;
          c->m_members.push_back(s->id);
          g->m_children.push_back(c);
          g->m_members.push_back(s->id);
        }
      break;
    }
    case 102: {
      const market::SymbolDef* s = u.Find(id);
      if (!s || s->type != 98) return SSE_NOT_FOUND;
      g->m_name = s->cname;
      // An alert list's members: the stocks of its market it flags today.
      int n = 0;
      for (const market::SymbolDef* x : u.OfExchange(s->exch))
        if (x->quoted && x->type == 1 && !x->warrant && market::Hash(s->key, x->key) % 5 == 0 && n++ < 12)
          g->m_members.push_back(x->id);
      break;
    }
    case 1: {
      bool found = false;
      for (const market::IndustryDef& i : u.Industries())
        if (i.code == id) {
          g->m_name = i.name;
          found = true;
        }
      if (!found) return SSE_NOT_FOUND;
      for (const market::SymbolDef* s : u.All())
        if (s->industry == id) g->m_members.push_back(s->id);
      break;
    }
    default:
      return SSE_NOT_FOUND;
  }
  group = g;
  return SSE_OK;
}

int CDirectory::GetSymbolsBasicAttrs(std::map<std::string, AttrMapPtr>& out, const std::vector<std::string>& ids) {
  out.clear();
  for (const std::string& id : ids) {
    const market::SymbolDef* d = market::Universe::Get().Find(id);
    if (!d) continue;
    auto m = std::make_shared<AttrMap>();
    BasicOf(*d, *m);
    out[id] = m;
  }
  return int(out.size());
}

int CDirectory::GetSymbolsExtedAttrs(std::map<std::string, AttrMapPtr>& out, const std::vector<std::string>& ids) {
  out.clear();
  for (const std::string& id : ids) {
    const market::SymbolDef* d = market::Universe::Get().Find(id);
    if (!d) continue;
    auto m = std::make_shared<AttrMap>();
    for (auto& [type, raw] : d->ext) (*m)[std::to_string(type)] = FieldValue(raw);
    out[id] = m;
  }
  return int(out.size());
}

int CDirectory::SearchExactSymbol(std::vector<std::shared_ptr<CSymbol>>& out, const std::string& code,
                                  const std::vector<int>& exchanges) {
  out.clear();
  const market::Universe& u = market::Universe::Get();
  auto add = [&](const market::SymbolDef* d) {
    for (const auto& s : out)
      if (s->Def() == d) return;
    auto s = std::make_shared<CSymbol>();
    s->Assign(d);
    out.push_back(std::move(s));
  };
  if (const market::SymbolDef* d = u.Find(code)) add(d);
  for (int e : exchanges) {
    const market::ExchangeDef* x = u.FindExchange(e);
    if (!x) continue;
    const market::SymbolDef* d = u.Find(code + "." + x->code);
    if (d && d->exch == e) add(d);
  }
  return out.empty() ? SSE_NOT_FOUND : SSE_OK;
}

int CDirectory::QuerySymbols(std::vector<std::shared_ptr<CSymbol>>& out, int exch, int type, int subType, int max) {
  out.clear();
  for (const market::SymbolDef* d : market::Universe::Get().All()) {
    if (max > 0 && int(out.size()) >= max) break;
    if ((exch && d->exch != exch) || (type && d->type != type) || (subType && d->subType != subType)) continue;
    auto s = std::make_shared<CSymbol>();
    s->Assign(d);
    out.push_back(s);
  }
  return int(out.size());
}

namespace {
std::mutex g_storeMutex;
bool g_init = false;
std::string g_host = "127.0.0.1";
std::string g_logPath;
std::atomic<unsigned> g_progress{0};
}  // namespace

void CSymbolStore::SetLog(const std::string& path, int, int, int) {
  std::lock_guard<std::mutex> lock(g_storeMutex);
  g_logPath = path;
}

int CSymbolStore::Init() {
  market::Universe::Get();  // the directory is the universe
  std::lock_guard<std::mutex> lock(g_storeMutex);
  g_init = true;
  return SSE_OK;
}

void CSymbolStore::Fini() {
  std::lock_guard<std::mutex> lock(g_storeMutex);
  g_init = false;
}

bool CSymbolStore::IsInit() {
  std::lock_guard<std::mutex> lock(g_storeMutex);
  return g_init;
}

int CSymbolStore::Preload(const std::vector<std::string>& ids) {
  int n = 0;
  for (const std::string& id : ids) n += market::Universe::Get().Find(id) != nullptr;
  return n;
}

int CSymbolStore::Reload() { return SSE_OK; }

void CSymbolStore::SetHost(const std::string& host) {
  std::lock_guard<std::mutex> lock(g_storeMutex);
  g_host = host;
}

std::string CSymbolStore::GetHost() {
  std::lock_guard<std::mutex> lock(g_storeMutex);
  return g_host;
}

void CSymbolStore::GetProgressCb(std::function<int(int, unsigned int)>& cb) {
  cb = [](int status, unsigned int percent) {
    if (status == 0) g_progress.store(percent > 100 ? 100 : percent);
    return 0;
  };
}

unsigned CSymbolStore::Progress() { return g_progress.load(); }

}  // namespace symbolstore
