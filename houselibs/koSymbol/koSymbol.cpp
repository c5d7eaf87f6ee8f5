#include "koSymbol/koSymbol.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "KOLog/KOLog.h"
#include "koStock/koStock.h"
#include "market/engine.h"

namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

std::string Trim(std::string s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

void CopyText(char* dst, size_t n, const std::string& s) {
  std::memset(dst, 0, n);
  utf8_copy(dst, n, s);
}

}  // namespace

BOOL FillSymbolInfo(LPCSTR id, SymbolInfo* info) {
  if (!id || !info) return FALSE;
  const market::SymbolDef* d = market::Universe::Get().Find(id);
  if (!d) return FALSE;
  std::memset(info, 0, sizeof *info);
  info->nExchID = d->exch;
  CopyText(info->szSymbolID, sizeof info->szSymbolID, d->id);
  CopyText(info->szAltCode, sizeof info->szAltCode, d->code);
  CopyText(info->szName, sizeof info->szName, d->cname);
  info->nValue = d->type;
  return TRUE;
}

// ---- CListID ----

int CListID::ListTypeOfGroupKind(int kind) {
  switch (kind) {
    case 1: return 2;
    case 3: return 3;
    case 101: return 7;
    case 30: return 10;
    case 106: return 12;
    case 103: return 13;
    case 104: return 15;
    default: return 0;
  }
}

int CListID::GroupKindOfListType(int type) {
  switch (type) {
    case 2: return 1;
    case 3: return 3;
    case 7: return 101;
    case 10: return 30;
    case 12: return 106;
    case 13: return 103;
    case 15: return 104;
    default: return 0;
  }
}

void CListID::SetData(int type, LPCSTR id, int) {
  m_type = type;
  m_id = id ? id : "";
  m_name.Empty();
  m_symbols = type == 5 ? m_id : CString();
}

BOOL CListID::SetNameAndList(const CKOSymbolListMgr* mgr) {
  if (!mgr) return FALSE;
  switch (m_type) {
    case 1:
    case 6:
    case 8:
    case 9: {
      CSymbolList* list = mgr->GetSymbolList(m_id, m_type);
      if (!list) return FALSE;
      m_name = list->GetName();
      m_symbols = list->GetSymbolsText();
      return TRUE;
    }
    case 5:
      m_symbols = m_id;
      return TRUE;
    default: {
      int kind = GroupKindOfListType(m_type);
      HANDLE h = nullptr;
      if (!kind || !mgr->GetGroupHandle(kind, m_id, h)) return FALSE;
      mgr->GetGroupName(kind, m_id, m_name);
      return mgr->GetGroupListIDs(h, m_symbols);
    }
  }
}

CString CListID::ToString() const {
  CString s;
  s.Format("%d,%s", m_type, m_id.GetString());
  return s;
}

BOOL CListID::FromString(LPCSTR text) {
  if (!text) return FALSE;
  std::string t(text);
  size_t comma = t.find(',');
  if (comma == std::string::npos) return FALSE;
  char* end = nullptr;
  long type = std::strtol(t.c_str(), &end, 10);
  if (end != t.c_str() + comma) return FALSE;
  SetData(int(type), t.substr(comma + 1).c_str());
  return TRUE;
}

CString CListID::ToStringForList() const {
  CString s;
  s.Format("%d|%s|%s|%s", m_type, m_id.GetString(), m_name.GetString(), m_symbols.GetString());
  return s;
}

BOOL CListID::FromStringForList(LPCSTR text) {
  if (!text || !*text) return FALSE;
  std::vector<std::string> parts = Split(text, '|');
  if (parts.size() < 2) return FromString(text);
  char* end = nullptr;
  long type = std::strtol(parts[0].c_str(), &end, 10);
  if (end == parts[0].c_str()) return FALSE;
  SetData(int(type), parts[1].c_str());
  if (parts.size() > 2) m_name = parts[2].c_str();
  if (parts.size() > 3) m_symbols = parts[3].c_str();
  return TRUE;
}

BOOL CListID::ConvertFromGroupID(int groupKind, LPCSTR groupId) {
  int type = ListTypeOfGroupKind(groupKind);
  if (!type || !groupId) return FALSE;
  SetData(type, groupId);
  return TRUE;
}

BOOL CListID::IsEqualGroup(const CListID& o) const {
  return GroupKindOfListType(m_type) != 0 && m_type == o.m_type && m_id.CompareNoCase(o.m_id) == 0;
}

// ---- CSymbolList ----

BOOL CSymbolList::HasSymbol(LPCSTR id) const {
  if (!id) return FALSE;
  for (const std::string& s : m_symbols)
    if (strcasecmp(s.c_str(), id) == 0) return TRUE;
  return FALSE;
}

BOOL CSymbolList::AddSymbol(LPCSTR id) {
  if (!id || !*id || HasSymbol(id)) return FALSE;
  m_symbols.push_back(id);
  return TRUE;
}

BOOL CSymbolList::RemoveSymbol(LPCSTR id) {
  auto it = std::find_if(m_symbols.begin(), m_symbols.end(), [&](const std::string& s) { return strcasecmp(s.c_str(), id) == 0; });
  if (it == m_symbols.end()) return FALSE;
  m_symbols.erase(it);
  return TRUE;
}

void CSymbolList::SetSymbols(LPCSTR commaText) {
  m_symbols.clear();
  if (!commaText) return;
  for (const std::string& s : Split(commaText, ','))
    if (!Trim(s).empty()) AddSymbol(Trim(s).c_str());
}

CString CSymbolList::GetSymbolsText() const {
  std::string out;
  for (size_t i = 0; i < m_symbols.size(); ++i) out += (i ? "," : "") + m_symbols[i];
  return CString(out.c_str());
}

// ---- CSymbolTableMgr ----

namespace {
const market::SymbolDef* Resolve(const std::vector<int>& order, LPCSTR code, LPCSTR exch) {
  if (!code || !*code) return nullptr;
  const market::Universe& u = market::Universe::Get();
  if (exch && *exch) return u.Find(std::string(code) + "." + exch);
  if (const market::SymbolDef* d = u.Find(code)) return d;
  for (int e : order) {
    const market::ExchangeDef* x = u.FindExchange(e);
    if (!x) continue;
    if (const market::SymbolDef* d = u.Find(std::string(code) + "." + x->code)) return d;
  }
  return nullptr;
}
}  // namespace

std::pair<CString, CString> CSymbolTableMgr::GetSymbolAndExchID(LPCSTR id) const {
  if (!id) return {};
  std::string s(id);
  size_t dot = s.rfind('.');
  if (dot != std::string::npos) return {CString(s.substr(0, dot).c_str()), CString(s.substr(dot + 1).c_str())};
  return {CString(id), CString()};
}

int CSymbolTableMgr::LookUpSymbolGetString(int field, LPCSTR code, LPCSTR exch, CString& out) const {
  const market::SymbolDef* d = Resolve(m_order, code, exch);
  if (!d) return 0;
  if (field == 1) {
    out = d->id.c_str();
    return 1;
  }
  CStaticKey key(d->id.c_str());
  std::string text;
  if (key.Snap().TextField(field, text)) {
    out = text.c_str();
    return 1;
  }
  LONG v = key.GetFieldString(field, out, 0);
  return v == KOSTOCK_MISSING ? 0 : 1;
}

int CSymbolTableMgr::LookUpSymbolGetInt(int field, LPCSTR code, LPCSTR exch, int& out) const {
  long v = 0;
  if (!LookUpSymbolGetValue(field, code, exch, v)) return 0;
  out = int(v);
  return 1;
}

int CSymbolTableMgr::LookUpSymbolGetValue(int field, LPCSTR code, LPCSTR exch, long& out) const {
  const market::SymbolDef* d = Resolve(m_order, code, exch);
  if (!d) return 0;
  CStaticKey key(d->id.c_str());
  LONG v = key.GetField(field);
  if (v == KOSTOCK_MISSING) return 0;
  out = v;
  return 1;
}

int CSymbolTableMgr::LookUpSymbolGetExAttr(int attr, LPCSTR code, LPCSTR exch, CString& out) const {
  const market::SymbolDef* d = Resolve(m_order, code, exch);
  if (!d) return 0;
  auto it = d->ext.find(attr);
  if (it == d->ext.end()) return 0;
  out = it->second.c_str();
  return 1;
}

int CSymbolTableMgr::LookUpNameGetSymbolID(LPCSTR name, CString& id) const {
  if (!name || !*name) return 0;
  for (const market::SymbolDef* d : market::Universe::Get().All())
    if (d->cname == name || strcasecmp(d->ename.c_str(), name) == 0) {
      id = d->id.c_str();
      return 1;
    }
  return 0;
}

BOOL CSymbolTableMgr::GetDefaultExchange(LPCSTR code, CString& exch) const {
  if (!code || !*code || std::strchr(code, '.')) return FALSE;
  const market::SymbolDef* d = Resolve(m_order, code, nullptr);
  if (!d) return FALSE;
  exch = d->suffix.c_str();
  return TRUE;
}

CString CSymbolTableMgr::HandleDefaultExchangeSymbol(LPCSTR text) const {
  if (!text) return CString();
  const char* dot = std::strrchr(text, '.');
  if (!dot || dot == text) return CString(text);
  CString code(text, int(dot - text));
  CString exch;
  if (GetDefaultExchange(code, exch) && exch.CompareNoCase(dot + 1) == 0) return code;
  return CString(text);
}

BOOL CSymbolTableMgr::FindExchCode(LPCSTR suffix, int& exch) const {
  if (!suffix) return FALSE;
  for (int e : m_order) {
    const market::ExchangeDef* x = market::Universe::Get().FindExchange(e);
    if (x && strcasecmp(x->code.c_str(), suffix) == 0) {
      exch = x->id;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CSymbolTableMgr::RebuildSymbolTable(LPCSTR, int exch) {
  return exch < 0 || market::Universe::Get().FindExchange(exch) != nullptr;
}

// ---- CKOSymbolListMgr: lists ----

CKOSymbolListMgr::CKOSymbolListMgr() = default;
CKOSymbolListMgr::~CKOSymbolListMgr() = default;

std::string CKOSymbolListMgr::ListsPath() const {
  return m_folder.empty() ? std::string() : (std::filesystem::path(m_folder) / "KOSymbolList.txt").string();
}

BOOL CKOSymbolListMgr::Init(LPCSTR folder, int, int, int, LPCSTR defaultIds, int, int, int) {
  m_folder = folder ? folder : "";
  if (defaultIds && *defaultIds) m_defaultSymbols = defaultIds;
  m_table.SetExchOrder(m_exchOrder);
  LoadLists();
  BuildGroups();
  return TRUE;
}

void CKOSymbolListMgr::Fini() {
  SaveSymbolList();
  m_lists.clear();
  m_groups.clear();
}

void CKOSymbolListMgr::LoadLists() {
  m_lists.clear();
  std::vector<std::shared_ptr<CSymbolList>>& user = m_lists[1];
  std::string path = ListsPath();
  std::ifstream in;
  if (!path.empty()) in.open(path);
  if (in) {
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> parts = Split(Trim(line), '\t');
      if (parts.size() < 2 || parts[0].empty()) continue;
      auto l = std::make_shared<CSymbolList>(parts[0].c_str(), parts[1].c_str(), 1);
      if (parts.size() > 2) l->SetSymbols(parts[2].c_str());
      user.push_back(l);
    }
  }
  if (user.empty()) {
    const char* names[] = {"自選一", "自選二", "自選三", "自選四", "自選五", "自選六"};
    std::vector<std::string> defs = Split(m_defaultSymbols, ',');
    for (int i = 0; i < 6; ++i) {
      CString id;
      id.Format("ZRSYSLIST%d", i + 1);
      auto l = std::make_shared<CSymbolList>(id, names[i], 1);
      // One default symbol per list, or the one default for all.
      std::string sym = defs.size() > size_t(i) ? defs[size_t(i)] : defs.front();
      l->SetSymbols(Trim(sym).c_str());
      user.push_back(l);
    }
  }
  // Holdings, daily selections and daily alert lists are filled by their
  // services; alert lists come from the directory.
  m_lists[6];
  m_lists[8];
  std::vector<std::shared_ptr<CSymbolList>>& alerts = m_lists[9];
  for (const market::SymbolDef* d : market::Universe::Get().All())
    if (d->type == 98) alerts.push_back(std::make_shared<CSymbolList>(d->id.c_str(), d->cname.c_str(), 9));
}

BOOL CKOSymbolListMgr::SaveSymbolList() {
  std::string path = ListsPath();
  if (path.empty()) return FALSE;
  std::ofstream out(path, std::ios::trunc);
  if (!out) return FALSE;
  auto it = m_lists.find(1);
  if (it != m_lists.end())
    for (auto& l : it->second)
      out << l->GetID().GetString() << '\t' << l->GetName().GetString() << '\t' << l->GetSymbolsText().GetString() << '\n';
  return bool(out);
}

BOOL CKOSymbolListMgr::UpdateKOSymbolList(int reload) {
  if (reload) {
    LoadLists();
    BuildGroups();
  }
  return TRUE;
}

std::vector<std::shared_ptr<CSymbolList>>* CKOSymbolListMgr::ListsOf(int kind) {
  auto it = m_lists.find(kind);
  return it == m_lists.end() ? nullptr : &it->second;
}

const std::vector<std::shared_ptr<CSymbolList>>* CKOSymbolListMgr::ListsOf(int kind) const {
  auto it = m_lists.find(kind);
  return it == m_lists.end() ? nullptr : &it->second;
}

int CKOSymbolListMgr::GetKOSymbolListCount(int kind) const {
  auto* v = ListsOf(kind);
  return v ? int(v->size()) : 0;
}

BOOL CKOSymbolListMgr::GetKOSymbolListInfo(int index, KOSymbolListInfo* info, int kind) const {
  auto* v = ListsOf(kind);
  if (!v || !info || index < 0 || index >= int(v->size())) return FALSE;
  const CSymbolList& l = *(*v)[size_t(index)];
  std::memset(info, 0, sizeof *info);
  CopyText(info->szListID, sizeof info->szListID, l.GetID().str());
  CopyText(info->szName, sizeof info->szName, l.GetName().str());
  info->nType = kind;
  info->nCount = l.GetCount();
  return TRUE;
}

CSymbolList* CKOSymbolListMgr::GetSymbolList(LPCSTR id, int kind) const {
  auto* v = ListsOf(kind);
  if (!v || !id) return nullptr;
  for (auto& l : *v)
    if (l->GetID() == id) return l.get();
  return nullptr;
}

BOOL CKOSymbolListMgr::GetSymbolList(LPCSTR id, CSymbolList** list, int kind) const {
  CSymbolList* l = GetSymbolList(id, kind);
  if (list) *list = l;
  return l != nullptr;
}

int CKOSymbolListMgr::GetSymbolList(std::vector<std::shared_ptr<CSymbolList>>& lists, int kind) const {
  lists.clear();
  if (auto* v = ListsOf(kind)) lists = *v;
  return int(lists.size());
}

BOOL CKOSymbolListMgr::GetKOSymbolListName(LPCSTR id, CString& name, int kind) const {
  CSymbolList* l = GetSymbolList(id, kind);
  if (!l) return FALSE;
  name = l->GetName();
  return TRUE;
}

int CKOSymbolListMgr::GetKOSymbolCount(LPCSTR id, int kind) const {
  CSymbolList* l = GetSymbolList(id, kind);
  return l ? l->GetCount() : 0;
}

BOOL CKOSymbolListMgr::GetKOSymbolInfo(LPCSTR id, int index, SymbolInfo* info, int kind) const {
  CSymbolList* l = GetSymbolList(id, kind);
  if (!l || index < 0 || index >= l->GetCount()) return FALSE;
  return FillSymbolInfo(l->GetAt(index), info);
}

void CKOSymbolListMgr::GetDefaultListIdx(int& index) const { index = GetKOSymbolListCount(1) > 0 ? 0 : -1; }

BOOL CKOSymbolListMgr::GetSymoblIDListNoSubTitle(LPCSTR id, CString& symbols, int kind) const {
  CSymbolList* l = GetSymbolList(id, kind);
  if (!l) return FALSE;
  symbols = l->GetSymbolsText();
  return TRUE;
}

BOOL CKOSymbolListMgr::GetNameAndIsSystem(LPCSTR id, int kind, CString& name, BOOL* isSystem) const {
  CSymbolList* l = GetSymbolList(id, kind);
  if (!l) return FALSE;
  name = l->GetName();
  if (isSystem) *isSystem = l->GetID().Left(9) == "ZRSYSLIST";
  return TRUE;
}

int CKOSymbolListMgr::GetSymbolListIDs(std::vector<CString>& ids, int kind) const {
  ids.clear();
  if (auto* v = ListsOf(kind))
    for (auto& l : *v) ids.push_back(l->GetID());
  return int(ids.size());
}

BOOL CKOSymbolListMgr::AddSymbolList(LPCSTR id, int type, LPCSTR name, LPCSTR symbols, int a, int b, int c) {
  return AddSymbolListV2(id, type, name, symbols, a, -1, c + 0 * b);
}

BOOL CKOSymbolListMgr::AddSymbolListV2(LPCSTR id, int type, LPCSTR name, LPCSTR symbols, int, int index, int) {
  if (!id || !*id || type != 1) return FALSE;
  std::vector<std::shared_ptr<CSymbolList>>& v = m_lists[1];
  if (CSymbolList* l = GetSymbolList(id, 1)) {
    if (name && *name) l->SetName(name);
    l->SetSymbols(symbols);
    return TRUE;
  }
  auto l = std::make_shared<CSymbolList>(id, name ? name : id, 1);
  l->SetSymbols(symbols);
  if (index >= 0 && index < int(v.size()))
    v.insert(v.begin() + index, l);
  else
    v.push_back(l);
  return TRUE;
}

BOOL CKOSymbolListMgr::DeleteSymbolList(LPCSTR id) {
  auto* v = ListsOf(1);
  if (!v || !id) return FALSE;
  auto it = std::find_if(v->begin(), v->end(), [&](auto& l) { return l->GetID() == id; });
  if (it == v->end()) return FALSE;
  v->erase(it);
  return TRUE;
}

BOOL CKOSymbolListMgr::IsAlertSymbolList(LPCSTR id) const { return GetSymbolList(id, 9) != nullptr; }
BOOL CKOSymbolListMgr::IsCloudSymbolList(LPCSTR) const { return FALSE; }

void CKOSymbolListMgr::WriteLog(LPCSTR text, int level) const {
  if (!text) return;
  CKOLog log;
  log.storage("", "KO", "koSymbol", TRUE, FALSE);
  log(level).Write(text);
}

// ---- Groups ----

struct CKOSymbolListMgr::Group {
  GroupInfo info;
  std::vector<std::string> symbols;
  std::vector<Group*> children;
  Group* parent = nullptr;
};

void CKOSymbolListMgr::BuildGroups() {
  m_groups.clear();
  const market::Universe& u = market::Universe::Get();
  auto make = [&](int kind, const std::string& id, const std::string& name) {
    auto g = std::make_unique<Group>();
    std::memset(&g->info, 0, sizeof g->info);
    g->info.nKind = kind;
    CopyText(g->info.szID, sizeof g->info.szID, id);
    CopyText(g->info.szName, sizeof g->info.szName, name);
    Group* p = g.get();
    m_groups[kind].push_back(std::move(g));
    return p;
  };
  for (const market::IndustryDef& i : u.Industries()) {
    Group* g = make(1, i.code, i.name);
    for (const market::SymbolDef* s : u.All())
      if (s->industry == i.code) g->symbols.push_back(s->id);
  }
  {
    Group* etf = make(3, "SP_ETF", "ETF");
    Group* war = make(3, "SP_WARRANT", "權證");
    Group* idx = make(3, "SP_INDEX", "指數");
    for (const market::SymbolDef* s : u.All()) {
      if (s->type == 1 && s->subType == 3) etf->symbols.push_back(s->id);
      if (s->warrant) war->symbols.push_back(s->id);
      if (s->type == 2) idx->symbols.push_back(s->id);
    }
  }
  for (const market::ExchangeDef& e : u.Exchanges()) {
    Group* g = make(4, std::to_string(e.id), e.name);
    for (const market::SymbolDef* s : u.OfExchange(e.id))
      if (s->quoted && !s->warrant && !s->option) g->symbols.push_back(s->id);
  }
  for (const market::SymbolDef* s : u.All())
    if (s->type == 6 && s->id.find('*') != std::string::npos) {
      Group* g = make(30, s->code.substr(0, s->code.find('*')), s->cname);
      g->symbols.push_back(s->id);
      for (const market::SymbolDef* m : u.FuturesMonths(s->id)) g->symbols.push_back(m->id);
    }
  for (const market::SymbolDef* s : u.All())
    if (s->type == 1 && s->subType != 4) {
      std::vector<const market::SymbolDef*> w = u.WarrantsOf(s->id);
      if (w.empty()) continue;
      Group* g = make(101, s->id, s->cname + "權證");
      for (const market::SymbolDef* x : w) g->symbols.push_back(x->id);
    }
  // Signal markets and their alert lists.
  const std::pair<int, const char*> markets[] = {{1, "台股"}, {7, "港股"}, {8, "滬股"}, {9, "深股"}};
  for (auto& [exch, name] : markets) {
    Group* m = make(12, std::to_string(exch), name);
    for (const market::SymbolDef* s : u.All())
      if (s->type == 98 && s->exch == exch) {
        Group* c = make(102, s->id, s->cname);
        c->parent = m;
        c->symbols.push_back(s->id);
        m->children.push_back(c);
      }
  }
  for (auto& [kind, groups] : m_groups)
    for (auto& g : groups) {
      g->info.nSymbolCount = int(g->symbols.size());
      g->info.nChildCount = int(g->children.size());
    }
}

int CKOSymbolListMgr::GetGroupCount(int kind, HANDLE parent) const {
  if (parent) {
    const Group* p = static_cast<const Group*>(parent);
    return int(std::count_if(p->children.begin(), p->children.end(), [&](const Group* c) { return c->info.nKind == kind || kind == 0; }));
  }
  auto it = m_groups.find(kind);
  if (it == m_groups.end()) return 0;
  return int(std::count_if(it->second.begin(), it->second.end(), [](auto& g) { return g->parent == nullptr; }));
}

BOOL CKOSymbolListMgr::GetGroupInfo(int kind, HANDLE parent, int index, GroupInfo* info) const {
  if (!info || index < 0) return FALSE;
  std::vector<const Group*> list;
  if (parent) {
    for (const Group* c : static_cast<const Group*>(parent)->children)
      if (c->info.nKind == kind || kind == 0) list.push_back(c);
  } else {
    auto it = m_groups.find(kind);
    if (it != m_groups.end())
      for (auto& g : it->second)
        if (!g->parent) list.push_back(g.get());
  }
  if (index >= int(list.size())) return FALSE;
  *info = list[size_t(index)]->info;
  return TRUE;
}

BOOL CKOSymbolListMgr::GetGroupHandle(int kind, LPCSTR id, HANDLE& handle, int) const {
  auto it = m_groups.find(kind);
  if (it == m_groups.end() || !id) return FALSE;
  for (auto& g : it->second)
    if (strcasecmp(g->info.szID, id) == 0) {
      handle = g.get();
      return TRUE;
    }
  return FALSE;
}

BOOL CKOSymbolListMgr::GetGroupName(int kind, LPCSTR id, CString& name, int) const {
  HANDLE h = nullptr;
  if (!GetGroupHandle(kind, id, h)) return FALSE;
  name = static_cast<const Group*>(h)->info.szName;
  return TRUE;
}

int CKOSymbolListMgr::GetGroupSymbolCount(HANDLE handle) const {
  return handle ? int(static_cast<const Group*>(handle)->symbols.size()) : 0;
}

BOOL CKOSymbolListMgr::GetGroupSymbolInfo(HANDLE handle, int index, SymbolInfo* info) const {
  if (!handle || index < 0) return FALSE;
  const Group* g = static_cast<const Group*>(handle);
  if (index >= int(g->symbols.size())) return FALSE;
  return FillSymbolInfo(g->symbols[size_t(index)].c_str(), info);
}

BOOL CKOSymbolListMgr::GetGroupListIDs(HANDLE handle, CString& ids) const {
  if (!handle) return FALSE;
  const Group* g = static_cast<const Group*>(handle);
  std::string out;
  for (size_t i = 0; i < g->symbols.size(); ++i) out += (i ? "," : "") + g->symbols[i];
  ids = out.c_str();
  return TRUE;
}

BOOL CKOSymbolListMgr::UpdateGroup(int) {
  BuildGroups();
  return TRUE;
}

// ---- Exchanges and symbols ----

int CKOSymbolListMgr::GetUserExchOrder(std::vector<int>& order) const {
  order = m_exchOrder;
  return int(order.size());
}

int CKOSymbolListMgr::LoadDefExchOrder(const CUIntArray& order) {
  std::vector<int> v;
  for (INT_PTR i = 0; i < order.GetSize(); ++i)
    if (market::Universe::Get().FindExchange(int(order[i]))) v.push_back(int(order[i]));
  if (!v.empty()) {
    m_exchOrder = v;
    m_table.SetExchOrder(v);
  }
  return int(m_exchOrder.size());
}

int CKOSymbolListMgr::GetDefExchOrder(CUIntArray& order) const {
  order.RemoveAll();
  for (int e : m_exchOrder) order.Add(UINT(e));
  return int(order.GetSize());
}

BOOL CKOSymbolListMgr::IsDefaultExchange(int exch) const { return !m_exchOrder.empty() && (exch == m_exchOrder.front() || exch == 3); }

BOOL CKOSymbolListMgr::ReLoadDefaultExch(int) {
  m_exchOrder = {1, 3, 4, 2, 7, 8, 9, 12, 20};
  m_table.SetExchOrder(m_exchOrder);
  return TRUE;
}

BOOL CKOSymbolListMgr::UpdateExchSymbolChange(int exch, LPCSTR, int, int) {
  if (!market::Universe::Get().FindExchange(exch)) return FALSE;
  BuildGroups();
  return TRUE;
}

BOOL CKOSymbolListMgr::GetSymbolInfo(LPCSTR id, const ExchInfo*, int, SymbolInfo* info) const {
  if (!id || !info) return FALSE;
  // A bare code is looked up on its default exchange.
  CString full = id;
  CString exch;
  if (!std::strchr(id, '.') && m_table.GetDefaultExchange(id, exch)) full.Format("%s.%s", id, exch.GetString());
  SymbolInfo tmp;
  if (!FillSymbolInfo(full, &tmp)) return FALSE;
  *info = tmp;
  return TRUE;
}

int CKOSymbolListMgr::GetTradeLotSize(LPCSTR id) const {
  const market::SymbolDef* d = id ? market::Universe::Get().Find(id) : nullptr;
  return d ? d->tradeUnit : 0;
}
