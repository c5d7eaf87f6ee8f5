#include <algorithm>
#include <cstring>
#include <mutex>

#include "koStock/koStock.h"
#include "market/feed.h"
#include "market/universe.h"

struct CStockkeyPoolMgr::Pool {
  std::string name;
  struct Entry {
    std::unique_ptr<CTAStockKey> key;
    int refs = 0;
  };
  std::map<std::string, Entry> keys;  // upper-case id
};

namespace {

std::mutex g_poolsMutex;
std::map<std::string, std::weak_ptr<CStockkeyPoolMgr::Pool>>& Pools() {
  static std::map<std::string, std::weak_ptr<CStockkeyPoolMgr::Pool>> pools;
  return pools;
}
LONG g_nextListHandle = 0;

std::vector<std::string> SplitIds(LPCSTR ids) {
  std::vector<std::string> out;
  if (!ids) return out;
  std::string s(ids), cur;
  for (char c : s) {
    if (c == ',' || c == ';') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else if (c != ' ') {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

}  // namespace

CStockkeyPoolMgr::CStockkeyPoolMgr() = default;

CStockkeyPoolMgr::~CStockkeyPoolMgr() { ClearPoolStockKey(); }

BOOL CStockkeyPoolMgr::Init(LPCSTR poolName) {
  ClearPoolStockKey();
  std::string name = poolName ? poolName : "";
  std::lock_guard<std::mutex> lock(g_poolsMutex);
  std::shared_ptr<Pool> pool = Pools()[name].lock();
  if (!pool) {
    pool = std::make_shared<Pool>();
    pool->name = name;
    Pools()[name] = pool;
  }
  m_pool = pool;
  return TRUE;
}

BOOL CStockkeyPoolMgr::AddPoolStockKey(LPCSTR id, bool, bool quote, bool) {
  if (!id || !*id) return FALSE;
  if (!m_pool) Init("");
  std::string key = market::UpperId(id);
  std::lock_guard<std::mutex> lock(g_poolsMutex);
  auto it = m_pool->keys.find(key);
  if (it == m_pool->keys.end()) {
    auto k = std::make_unique<CTAStockKey>(RHRequestPriority);
    if (!k->Setup(id)) return FALSE;
    it = m_pool->keys.emplace(key, Pool::Entry{std::move(k), 0}).first;
  }
  if (quote) it->second.key->UpdateQuote();
  ++it->second.refs;
  m_mine.insert(key);
  return TRUE;
}

CStockKey* CStockkeyPoolMgr::GetPoolStockKey(LPCSTR id) const {
  if (!m_pool || !id) return nullptr;
  std::lock_guard<std::mutex> lock(g_poolsMutex);
  auto it = m_pool->keys.find(market::UpperId(id));
  return it == m_pool->keys.end() ? nullptr : it->second.key.get();
}

BOOL CStockkeyPoolMgr::DelPoolStockKey(LPCSTR id) {
  if (!m_pool || !id) return FALSE;
  std::string key = market::UpperId(id);
  auto mine = m_mine.find(key);
  if (mine == m_mine.end()) return FALSE;
  m_mine.erase(mine);
  std::lock_guard<std::mutex> lock(g_poolsMutex);
  auto it = m_pool->keys.find(key);
  if (it != m_pool->keys.end() && --it->second.refs <= 0) m_pool->keys.erase(it);
  return TRUE;
}

BOOL CStockkeyPoolMgr::DelPoolStockKey(CStockKey* key) {
  if (!key || !key->Def()) return FALSE;
  return DelPoolStockKey(key->Def()->id.c_str());
}

void CStockkeyPoolMgr::ClearPoolStockKey() {
  if (!m_pool) return;
  std::vector<std::string> all(m_mine.begin(), m_mine.end());
  for (auto& [h, ids] : m_lists) all.insert(all.end(), ids.begin(), ids.end());
  m_mine.clear();
  m_lists.clear();
  std::lock_guard<std::mutex> lock(g_poolsMutex);
  for (const std::string& key : all) {
    auto it = m_pool->keys.find(key);
    if (it != m_pool->keys.end() && --it->second.refs <= 0) m_pool->keys.erase(it);
  }
}

int CStockkeyPoolMgr::GetCount() const {
  if (!m_pool) return 0;
  std::lock_guard<std::mutex> lock(g_poolsMutex);
  return int(m_pool->keys.size());
}

LONG CStockkeyPoolMgr::AddQuoteListWithData(LPCSTR ids, bool, bool, bool) {
  std::vector<std::string> list;
  for (const std::string& id : SplitIds(ids)) {
    if (!AddPoolStockKey(id.c_str(), false, true, true)) continue;
    std::string key = market::UpperId(id);
    m_mine.erase(m_mine.find(key));  // held by the list, not by the manager
    list.push_back(key);
  }
  if (list.empty()) return 0;
  LONG handle;
  {
    std::lock_guard<std::mutex> lock(g_poolsMutex);
    handle = ++g_nextListHandle;
  }
  m_lists[handle] = std::move(list);
  return handle;
}

BOOL CStockkeyPoolMgr::UpdateQuoteListWithData(LONG handle, LPCSTR ids, bool a, bool b) {
  auto it = m_lists.find(handle);
  if (it == m_lists.end()) return FALSE;
  std::vector<std::string> old = std::move(it->second);
  std::vector<std::string> list;
  for (const std::string& id : SplitIds(ids)) {
    if (!AddPoolStockKey(id.c_str(), false, true, true)) continue;
    std::string key = market::UpperId(id);
    m_mine.erase(m_mine.find(key));
    list.push_back(key);
  }
  it->second = std::move(list);
  std::lock_guard<std::mutex> lock(g_poolsMutex);
  for (const std::string& key : old) {
    auto k = m_pool->keys.find(key);
    if (k != m_pool->keys.end() && --k->second.refs <= 0) m_pool->keys.erase(k);
  }
  (void)a;
  (void)b;
  return TRUE;
}

BOOL CStockkeyPoolMgr::RemoveQuoteListWithData(LONG handle) {
  auto it = m_lists.find(handle);
  if (it == m_lists.end()) return FALSE;
  std::vector<std::string> old = std::move(it->second);
  m_lists.erase(it);
  std::lock_guard<std::mutex> lock(g_poolsMutex);
  for (const std::string& key : old) {
    auto k = m_pool->keys.find(key);
    if (k != m_pool->keys.end() && --k->second.refs <= 0) m_pool->keys.erase(k);
  }
  return TRUE;
}

BOOL CStockkeyPoolMgr::UpdateStocksData(int, LPCSTR ids) {
  BOOL any = FALSE;
  for (const std::string& id : SplitIds(ids))
    if (CStockKey* k = GetPoolStockKey(id.c_str())) any |= k->UpdateQuote();
  return any;
}

bool CStockkeyPoolMgr::CheckPoolNotify(WPARAM kind, LPARAM data) const {
  if (!m_pool) return false;
  std::lock_guard<std::mutex> lock(g_poolsMutex);
  switch (kind) {
    case 54:
      return !m_pool->keys.empty();
    case 1:
    case 2: {
      if (!data) return !m_pool->keys.empty();
      int exch;
      std::memcpy(&exch, reinterpret_cast<const void*>(data), 4);
      for (auto& [id, e] : m_pool->keys)
        if (e.key->GetExchID() == exch) return true;
      return false;
    }
    case 3: case 4: case 5: case 6: case 8: case 10: case 44: case 57: {
      if (!data) return false;
      std::string id = market::UpperId(market::RecordId(reinterpret_cast<const void*>(data)));
      if (m_pool->keys.count(id)) return true;
      for (auto& [k, e] : m_pool->keys)
        if (e.key->IsMyID(id.c_str())) return true;
      return false;
    }
    default:
      return false;
  }
}

int CStockkeyPoolMgr::DoRHSDataNotify(WPARAM kind, LPARAM data) {
  if (!m_pool) return 0;
  std::vector<CStockKey*> keys;
  {
    std::lock_guard<std::mutex> lock(g_poolsMutex);
    for (auto& [id, e] : m_pool->keys) keys.push_back(e.key.get());
  }
  int taken = 0;
  for (CStockKey* k : keys) taken += k->OnRHSDataNotify(kind, data) ? 1 : 0;
  return taken;
}
