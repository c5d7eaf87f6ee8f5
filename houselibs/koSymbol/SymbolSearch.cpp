#include "koSymbol/SymbolSearch.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_set>

#include "koSearchPinYin/koSearchPinYin.h"
#include "market/universe.h"

namespace kosym {

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = char(toupper(static_cast<unsigned char>(c)));
  return s;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool IsAlnumText(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return isalnum(static_cast<unsigned char>(c)); });
}

// 0 exact code, 1 exact id, 2 code or id prefix, 3 whole name, 4 name
// part, 5 pinyin initials; -1 no match.
int Rank(const market::SymbolDef& d, const std::string& upper, bool alnum) {
  const std::string code = Upper(d.code), id = Upper(d.id);
  if (code == upper) return 0;
  if (id == upper) return 1;
  if (StartsWith(code, upper) || StartsWith(id, upper)) return 2;
  const std::string* names[] = {&d.cname, &d.cfull, &d.ename, &d.efull};
  for (const std::string* name : names)
    if (!name->empty() && Upper(*name) == upper) return 3;
  for (const std::string* name : names)
    if (!name->empty() && Upper(*name).find(upper) != std::string::npos) return 4;
  if (alnum && !d.cname.empty()) {
    std::string initials = CKoSearchPinYin::Initials(CString(d.cname.c_str())).str();
    if (StartsWith(initials, upper)) return 5;
  }
  return -1;
}

}  // namespace

std::vector<std::string> SplitIds(const CString& text) {
  std::vector<std::string> out;
  std::string s = text.str(), item;
  auto flush = [&] {
    size_t a = item.find_first_not_of(" \t\r\n"), b = item.find_last_not_of(" \t\r\n");
    if (a != std::string::npos) out.push_back(item.substr(a, b - a + 1));
    item.clear();
  };
  for (char c : s) {
    if (c == ',') flush();
    else item += c;
  }
  flush();
  return out;
}

int SearchSymbols(const CString& text, const SearchOptions& options, std::vector<SymbolInfo>& hits) {
  hits.clear();
  std::string t = text.str();
  size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
  if (a == std::string::npos) return 0;
  const std::string upper = Upper(t.substr(a, b - a + 1));
  const bool alnum = IsAlnumText(upper);

  std::unordered_set<std::string> within;
  if (options.within)
    for (const std::string& id : *options.within) within.insert(Upper(id));

  struct Hit {
    int rank, exchPos, ordinal;
    const market::SymbolDef* def;
  };
  std::vector<Hit> found;
  for (const market::SymbolDef* d : market::Universe::Get().All()) {
    if (!d->quoted && !options.withUnquoted) continue;
    if (options.exch && d->exch != options.exch) continue;
    if (options.within && !within.count(Upper(d->id))) continue;
    if (options.filter && !options.filter->Accepts(d->type, d->subType)) continue;
    int rank = Rank(*d, upper, alnum);
    if (rank < 0) continue;
    auto pos = std::find(options.exchOrder.begin(), options.exchOrder.end(), d->exch);
    found.push_back({rank, int(pos - options.exchOrder.begin()), d->ordinal, d});
  }
  std::stable_sort(found.begin(), found.end(), [](const Hit& x, const Hit& y) {
    if (x.rank != y.rank) return x.rank < y.rank;
    if (x.exchPos != y.exchPos) return x.exchPos < y.exchPos;
    return x.ordinal < y.ordinal;
  });
  if (found.size() > options.max) found.resize(options.max);
  for (const Hit& h : found) {
    SymbolInfo info;
    if (FillSymbolInfo(h.def->id.c_str(), &info)) hits.push_back(info);
  }
  return int(hits.size());
}

}  // namespace kosym

// ---- SymbolSearchDlgFilter ----

void SymbolSearchDlgFilter::SetFilterSubGroups(LPCSTR text) {
  m_text = text ? text : "";
  m_subGroups.clear();
  for (const std::string& item : kosym::SplitIds(m_text)) {
    size_t colon = item.find(':');
    char* end = nullptr;
    long type = strtol(item.c_str(), &end, 10);
    if (end == item.c_str()) continue;
    long sub = -1;
    if (colon != std::string::npos) {
      const char* s = item.c_str() + colon + 1;
      sub = strtol(s, &end, 10);
      if (end == s) continue;
    }
    m_subGroups.emplace_back(int(type), int(sub));
  }
}

BOOL SymbolSearchDlgFilter::Accepts(int type, int subType) const {
  // Without sub-groups the flag has nothing to restrict.
  if ((m_group != 1 && m_group != 2) || m_subGroups.empty()) return TRUE;
  bool listed = std::any_of(m_subGroups.begin(), m_subGroups.end(), [&](const std::pair<int, int>& g) {
    return g.first == type && (g.second < 0 || g.second == subType);
  });
  return m_group == 1 ? listed : !listed;
}
