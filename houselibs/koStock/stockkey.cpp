#include <algorithm>
#include <cmath>
#include <cstring>

#include "koStock/key_state.h"
#include "market/feed.h"

using market::Feed;

namespace {
const market::Snapshot& EmptySnapshot() {
  static const market::Snapshot empty;
  return empty;
}
}  // namespace

CStockKey::CStockKey(int priority) : m_state(std::make_unique<State>()), m_priority(priority) {}

CStockKey::~CStockKey() {
  if (!m_def) return;
  Feed& feed = Feed::Get();
  for (auto& [list, windows] : m_state->tickWindows)
    for (HWND w : windows) feed.UnsubscribeTicks(m_def, list, w);
  for (int list : m_state->tickInterest) feed.UnsubscribeTicks(m_def, list, nullptr);
  if (m_state->quoteInterest) feed.RemoveQuoteInterest(m_def);
  std::lock_guard<std::mutex> lock(m_state->callbacks->mutex);
  m_state->callbacks->hist.clear();
  m_state->callbacks->ta.clear();
}

void CStockKey::Bind(const market::SymbolDef* def) {
  if (m_def && m_def != def) {
    // A key moved to another symbol gives up what it asked for.
    Feed& feed = Feed::Get();
    for (auto& [list, windows] : m_state->tickWindows)
      for (HWND w : windows) feed.UnsubscribeTicks(m_def, list, w);
    for (int list : m_state->tickInterest) feed.UnsubscribeTicks(m_def, list, nullptr);
    if (m_state->quoteInterest) feed.RemoveQuoteInterest(m_def);
    m_state = std::make_unique<State>();
  }
  m_def = def;
  m_state->snap = market::Snapshot(def, market::NowAbs());
}

void CStockKey::Refresh() {
  if (m_def) m_state->snap.Refresh(market::NowAbs());
}

const market::Snapshot& CStockKey::Snap() const { return m_def ? m_state->snap : EmptySnapshot(); }

BOOL CStockKey::Setup(LPCSTR id, int, const void*, LPCSTR, int, bool) {
  if (!id || !*id) return FALSE;
  const market::SymbolDef* def = market::Universe::Get().Find(id);
  if (!def) return FALSE;
  Bind(def);
  return TRUE;
}

BOOL CStockKey::SetupFixPage(LPCSTR id, LPCSTR version) { return Setup(id, 0, nullptr, version); }

BOOL CStockKey::fnDupCopy(const CStockKey* other) {
  if (!other || !other->m_def) return FALSE;
  Bind(other->m_def);
  m_state->snap = other->m_state->snap;
  m_state->ints = other->m_state->ints;
  return TRUE;
}

void CStockKey::Release() { delete this; }

// ---- Quote ----

BOOL CStockKey::IsQuoteValid() const { return m_def && m_state->snap.IsValid(); }

BOOL CStockKey::IsQuoteUpdated() {
  if (!IsQuoteValid()) return FALSE;
  const market::Snapshot& s = m_state->snap;
  uint64_t stamp = market::Hash(uint64_t(s.TradeIndex() + 2), uint64_t(int64_t(s.Status())),
                                uint64_t(int64_t(s.Pos().date)), uint64_t(int64_t(s.Field(467))));
  bool changed = stamp != m_state->quoteStamp;
  m_state->quoteStamp = stamp;
  return changed;
}

BOOL CStockKey::UpdateQuote() {
  if (!m_def) return FALSE;
  Refresh();
  if (!m_state->quoteInterest && m_def->quoted) {
    Feed::Get().AddQuoteInterest(m_def);
    m_state->quoteInterest = true;
  }
  return m_state->snap.IsValid();
}

BOOL CStockKey::UpdateOtherQuote() {
  if (!m_def) return FALSE;
  Refresh();
  return TRUE;
}

BOOL CStockKey::UpdateData(int) { return UpdateQuote(); }

BOOL CStockKey::ClearBuffer(int) {
  if (!m_def) return FALSE;
  m_state->histCache.clear();
  m_state->minTicks.clear();
  m_state->seenCounts.clear();
  Refresh();
  return TRUE;
}

BOOL CStockKey::RefreshReload(int, int frequency) {
  if (!m_def) return FALSE;
  Refresh();
  std::vector<int> freqs;
  {
    std::lock_guard<std::mutex> lock(m_state->callbacks->mutex);
    for (auto& [f, cb] : m_state->callbacks->hist)
      if (frequency < 0 || f == frequency) freqs.push_back(f);
  }
  if (frequency < 0)
    m_state->histCache.clear();
  else
    m_state->histCache.erase(frequency);
  for (int f : freqs) kostock::CallHistLater(m_state->callbacks, f);
  return TRUE;
}

LONG CStockKey::GetField(int field) const {
  if (!m_def) return KOSTOCK_MISSING;
  return m_state->snap.Field(field);
}

double CStockKey::GetDoubleField(int field) const {
  if (!m_def) return KOSTOCK_MISSING_DOUBLE;
  return m_state->snap.DoubleField(field);
}

LONG CStockKey::GetFieldString(int field, CString& text, int flag) const {
  if (!m_def) {
    text = "--";
    return KOSTOCK_MISSING;
  }
  std::string t;
  if (m_state->snap.TextField(field, t)) {
    text = t.c_str();
    return 0;
  }
  return FormatField(field, GetField(field), text, flag);
}

double CStockKey::GetDoubleFieldString(int field, CString& text, int flag) const {
  LONG v = GetFieldString(field, text, flag);
  return v == KOSTOCK_MISSING ? KOSTOCK_MISSING_DOUBLE : double(v);
}

BOOL CStockKey::GetStockValue(double& value) const {
  if (!IsQuoteValid() || m_state->snap.TradeIndex() < 0) return FALSE;
  const market::DaySeries* d = m_state->snap.Day();
  const market::Trade& tr = d->trades[size_t(m_state->snap.TradeIndex())];
  double scale = std::pow(10.0, m_def->decimals);
  value = double(tr.amount) / scale * (m_def->type == 2 ? 1.0 : m_def->tradeUnit);
  return TRUE;
}

BOOL CStockKey::IsShowStockValueFieldAsVol(int symbolType) { return symbolType == 2 || symbolType == 3 || symbolType == 4; }

BOOL CStockKey::SetQuoteData(void* data, const QuoteAttr*, int length, bool copy) {
  if (!m_def || length < 0) return FALSE;
  if (data && length > 0) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_state->quoteData.assign(p, p + length);
  } else {
    m_state->quoteData.clear();
  }
  // The key owns a block it did not copy.
  if (!copy) delete[] static_cast<char*>(data);
  Refresh();
  return TRUE;
}

// ---- Ticks ----

BOOL CStockKey::UpdateTick(int list, int, int, BOOL notify, HWND hwnd) {
  if (!m_def) return FALSE;
  Refresh();
  if (!m_def->quoted) return FALSE;
  if (notify && hwnd) {
    m_state->tickWindows[list].insert(hwnd);
    Feed::Get().SubscribeTicks(m_def, list, hwnd);
    Feed::Get().Start();
  } else if (!m_state->tickInterest.count(list)) {
    m_state->tickInterest.insert(list);
    Feed::Get().SubscribeTicks(m_def, list, nullptr);
  }
  return m_state->snap.HasTickKind(list);
}

BOOL CStockKey::UpdateNotsequenceTick(int list) { return UpdateTick(list, 0, 0, FALSE, nullptr); }

BOOL CStockKey::RemoveTickID(int list, BOOL all, HWND hwnd, int) {
  if (!m_def) return FALSE;
  Feed& feed = Feed::Get();
  bool removed = false;
  if (hwnd) {
    auto it = m_state->tickWindows.find(list);
    if (it != m_state->tickWindows.end()) {
      auto range = it->second.equal_range(hwnd);
      for (auto w = range.first; w != range.second;) {
        feed.UnsubscribeTicks(m_def, list, hwnd);
        w = it->second.erase(w);
        removed = true;
        if (!all) break;
      }
      if (it->second.empty()) m_state->tickWindows.erase(it);
    }
  } else {
    if (m_state->tickInterest.erase(list)) {
      feed.UnsubscribeTicks(m_def, list, nullptr);
      removed = true;
    }
    if (all) {
      auto it = m_state->tickWindows.find(list);
      if (it != m_state->tickWindows.end()) {
        for (HWND w : it->second) feed.UnsubscribeTicks(m_def, list, w);
        m_state->tickWindows.erase(it);
        removed = true;
      }
    }
  }
  return removed;
}

BOOL CStockKey::IsTickUpdated(int list) {
  if (!IsQuoteValid()) return FALSE;
  int n = m_state->snap.TickCount(list);
  auto it = m_state->seenCounts.find(list);
  bool changed = it == m_state->seenCounts.end() ? n > 0 : it->second != n;
  m_state->seenCounts[list] = n;
  return changed;
}

int CStockKey::GetTickCurrentIndex(int list, int) const {
  if (!m_def) return 0;
  return m_state->snap.TickCount(list);
}

LONG CStockKey::GetTickField(int list, int index, int field) const {
  if (!m_def) return KOSTOCK_MISSING;
  return m_state->snap.TickField(list, index, field);
}

double CStockKey::GetDoubleTickField(int list, int index, int field) const {
  if (!m_def) return KOSTOCK_MISSING_DOUBLE;
  return m_state->snap.DoubleTickField(list, index, field);
}

LONG CStockKey::GetTickFieldString(int list, int index, int field, CString& text, int flag) const {
  if (!m_def) {
    text = "--";
    return KOSTOCK_MISSING;
  }
  if (list == 9 && field == 68) {
    std::string t;
    if (!m_state->snap.TickText(list, index, field, t)) {
      text = "--";
      return KOSTOCK_MISSING;
    }
    text = t.c_str();
    return std::atoi(t.c_str());
  }
  return FormatField(field, GetTickField(list, index, field), text, flag);
}

double CStockKey::GetDoubleTickFieldString(int list, int index, int field, CString& text, int flag, bool) const {
  LONG v = GetTickFieldString(list, index, field, text, flag);
  return v == KOSTOCK_MISSING ? KOSTOCK_MISSING_DOUBLE : double(v);
}

int CStockKey::GetTickType(int list) const { return m_def && m_state->snap.HasTickKind(list) ? list : 0; }

int CStockKey::ModifyHKTickID(int list) const {
  if (!m_def || m_def->exch != 7) return -1;
  return list == 9 && m_state->snap.BookDepth() == 10 ? 9 : list;
}

LONG CStockKey::GetFundFlowTickField(int field) const { return GetField(field); }

// ---- Sessions ----

LONG CStockKey::GetTradeTime(int i) const {
  if (!m_def) return KOSTOCK_MISSING;
  if (i < 0 || i > 3) return KOSTOCK_MISSING;
  return market::TradeTime(*m_def, i);
}

int CStockKey::GetSegDataParam(SegDataParam* segments, int max) const {
  if (!IsQuoteValid() || !segments) return 0;
  int date = m_state->snap.Pos().date;
  market::SessionDay sd = market::SessionOf(*m_def, date);
  int n = 0;
  for (const market::Segment& g : sd.segments) {
    if (n >= max || n >= 3) break;
    int cd, s0, s1;
    market::SplitTime(date, g.start, cd, s0);
    int cd1;
    int32_t end = sd.closeAuctionEnd && &g == &sd.segments.back() ? sd.closeAuctionEnd : g.end - 1;
    market::SplitTime(date, end, cd1, s1);
    segments[n++] = SegDataParam{s0 % 86400, s1, cd};
  }
  return n;
}

int CStockKey::GetStartDate() const { return m_def && m_def->quoted ? market::FirstTradingDay(*m_def) : 0; }

int CStockKey::GetEndDate() const {
  if (!m_def || !m_def->quoted) return 0;
  int last = market::LastTradingDay(*m_def);
  return last ? last : GetTradingDate();
}

int CStockKey::GetTradingDate() const { return IsQuoteValid() ? m_state->snap.Pos().date : 0; }

char CStockKey::GetExChar() const {
  if (!m_def) return 0;
  const market::ExchangeDef* e = market::Universe::Get().FindExchange(m_def->exch);
  return e ? e->marketCode : 0;
}

BOOL CStockKey::IsSupportOddTrade() const { return m_def && m_def->oddLot; }

CString CStockKey::GetEMGStockTitleUnit() const { return CString(); }

// ---- Notices ----

int CStockKey::OnRHSDataNotify(WPARAM kind, LPARAM data) {
  int mine = CStockAttr::OnRHSDataNotify(kind, data);
  if (!mine) return 0;
  if (kind == 8 || kind == 54) {
    m_state->dbItems.clear();
    m_state->pvh.clear();
  }
  if (kind == 4 || kind == 54 || kind == 10) m_state->histCache.clear();
  Refresh();
  return mine;
}

int CStockKey::DoStockAttrOnRHSDataNotify(WPARAM kind, LPARAM data, HWND, int) { return OnRHSDataNotify(kind, data); }

// ---- Per-key values ----

BOOL CStockKey::fnStockDataSetInt(LPCSTR name, int value) {
  if (!name) return FALSE;
  m_state->ints[name] = value;
  return TRUE;
}

BOOL CStockKey::fnStockDataGetInt(LPCSTR name, int& value) const {
  if (!name) return FALSE;
  auto it = m_state->ints.find(name);
  if (it == m_state->ints.end()) return FALSE;
  value = it->second;
  return TRUE;
}

BOOL CStockKey::fnStockDataRemoveInt(LPCSTR name) { return name && m_state->ints.erase(name) > 0; }

namespace {
std::mutex g_typeIntsMutex;
std::map<std::string, int>& TypeInts() {
  static std::map<std::string, int> m;
  return m;
}
}  // namespace

BOOL CStockKey::fnSymbolTypeSetInt(LPCSTR name, int value) {
  if (!name) return FALSE;
  std::lock_guard<std::mutex> lock(g_typeIntsMutex);
  TypeInts()[name] = value;
  return TRUE;
}

BOOL CStockKey::fnSymbolTypeGetInt(LPCSTR name, int& value) {
  if (!name) return FALSE;
  std::lock_guard<std::mutex> lock(g_typeIntsMutex);
  auto it = TypeInts().find(name);
  if (it == TypeInts().end()) return FALSE;
  value = it->second;
  return TRUE;
}

// ---- CStaticKey ----

CStaticKey::CStaticKey(LPCSTR id) : CStockKey(RHRequestPriority) { Setup(id); }

LONG CStaticKey::GetFieldValue(int field, CString& text) const { return GetFieldString(field, text, 0); }
