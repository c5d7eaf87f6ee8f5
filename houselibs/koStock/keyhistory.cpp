// History, technical data, one past day and the minute series of a key.
#include <algorithm>
#include <cstring>

#include "koStock/key_state.h"
#include "market/feed.h"

namespace kostock {

namespace {

// Runs the callback kept under `key` in one of the box's maps on the
// library thread, when the box and the callback are still there by then.
template <class Key>
void CallLater(const std::shared_ptr<CallbackBox>& box, std::map<Key, CStockKeyCallback> CallbackBox::*callbacks,
               Key key) {
  std::weak_ptr<CallbackBox> weak = box;
  market::Feed::Get().Post([weak, callbacks, key = std::move(key)] {
    std::shared_ptr<CallbackBox> b = weak.lock();
    if (!b) return;
    CStockKeyCallback cb;
    {
      std::lock_guard<std::mutex> lock(b->mutex);
      auto& map = (*b).*callbacks;
      auto it = map.find(key);
      if (it == map.end()) return;
      cb = it->second;
    }
    if (cb) cb();
  });
}

}  // namespace

void CallHistLater(const std::shared_ptr<CallbackBox>& box, int frequency) {
  CallLater(box, &CallbackBox::hist, frequency);
}

void CallTALater(const std::shared_ptr<CallbackBox>& box, std::tuple<int, int, std::string> key) {
  CallLater(box, &CallbackBox::ta, std::move(key));
}

}  // namespace kostock

namespace {

KOHistData ToRecord(const market::HistBar& b) {
  KOHistData r;
  static_assert(sizeof(r) == sizeof(b), "same record");
  std::memcpy(&r, &b, sizeof r);
  return r;
}

bool KeyLess(const KOHistData& a, int date, int date2, int time, int seq) {
  if (a.nDate != date) return a.nDate < date;
  if (a.nDate2 != date2) return a.nDate2 < date2;
  if (a.nTime != time) return a.nTime < time;
  return a.nSeq < seq;
}

bool KeyEqual(const KOHistData& a, int date, int date2, int time, int seq) {
  return a.nDate == date && a.nDate2 == date2 && a.nTime == time && a.nSeq == seq;
}

KOHistData* CopyOut(const std::vector<KOHistData>& v, size_t from, size_t to, int* n) {
  if (n) *n = 0;
  if (from >= to || to > v.size()) return nullptr;
  KOHistData* out = new KOHistData[to - from];
  std::copy(v.begin() + long(from), v.begin() + long(to), out);
  if (n) *n = int(to - from);
  return out;
}

}  // namespace

const std::vector<KOHistData>& CStockKey::HistBars(int frequency) {
  State& st = *m_state;
  const market::SymbolDef* def = m_def;
  int64_t at = st.snap.Pos().abs;
  auto it = st.histCache.find(frequency);
  if (it != st.histCache.end() && st.histCacheAt[frequency] == at) return it->second;
  std::vector<market::HistBar> bars = market::HistoryBars(*def, frequency, at);
  std::vector<KOHistData>& out = st.histCache[frequency];
  out.clear();
  out.reserve(bars.size());
  for (const market::HistBar& b : bars) out.push_back(ToRecord(b));
  st.histCacheAt[frequency] = at;
  return out;
}

KOHistData* CStockKey::GetNewKData(int frequency, int anchorDate, int anchorDate2, int anchorTime, int anchorSeq,
                                   int count, bool older, bool inclusive, int* n) {
  if (n) *n = 0;
  if (!IsQuoteValid() || count <= 0 || !market::IsHistoryFrequency(frequency)) return nullptr;
  const std::vector<KOHistData>& v = HistBars(frequency);
  if (v.empty()) return nullptr;
  if (anchorDate == -1) return CopyOut(v, v.size() - std::min<size_t>(v.size(), size_t(count)), v.size(), n);
  if (anchorDate2 == 0 || anchorDate2 == 19700101) {
    // Without a calendar date the anchor is the trading date's first bar at
    // that time, whatever its calendar date.
    auto it = std::find_if(v.begin(), v.end(), [&](const KOHistData& b) {
      return b.nDate > anchorDate || (b.nDate == anchorDate && b.nTime == anchorTime && b.nSeq >= anchorSeq);
    });
    if (it != v.end() && it->nDate == anchorDate) anchorDate2 = it->nDate2;
    else anchorDate2 = anchorDate;
  }
  auto pos = std::lower_bound(v.begin(), v.end(), 0, [&](const KOHistData& b, int) {
    return KeyLess(b, anchorDate, anchorDate2, anchorTime, anchorSeq);
  });
  size_t p = size_t(pos - v.begin());
  bool exact = pos != v.end() && KeyEqual(*pos, anchorDate, anchorDate2, anchorTime, anchorSeq);
  if (older) {
    size_t end = exact && inclusive ? p + 1 : p;
    size_t begin = end - std::min<size_t>(end, size_t(count));
    return CopyOut(v, begin, end, n);
  }
  size_t begin = exact && !inclusive ? p + 1 : p;
  size_t end = std::min(v.size(), begin + size_t(count));
  return CopyOut(v, begin, end, n);
}

KOHistData* CStockKey::GetNewKData(int frequency, int first, int count, int* n) {
  if (n) *n = 0;
  if (!IsQuoteValid() || first < 0 || count <= 0 || !market::IsHistoryFrequency(frequency)) return nullptr;
  const std::vector<KOHistData>& v = HistBars(frequency);
  size_t begin = std::min(v.size(), size_t(first));
  return CopyOut(v, begin, std::min(v.size(), begin + size_t(count)), n);
}

int CStockKey::GetHistDataCount(int frequency) {
  if (!IsQuoteValid() || !market::IsHistoryFrequency(frequency)) return 0;
  return int(HistBars(frequency).size());
}

LONG CStockKey::GetHistAckDate(int frequency) {
  if (!IsQuoteValid() || !market::IsHistoryFrequency(frequency)) return 0;
  const market::Snapshot& s = m_state->snap;
  if (s.SessionState() == 4) return s.Pos().date;
  return market::PrevTradingDay(m_def->region, s.Pos().date);
}

LONG CStockKey::GetDBLotSize(int) const { return m_def ? m_def->volumeUnit : 1; }

BOOL CStockKey::IsAdjustDataAvailable() const { return m_def && m_def->type == 1 && m_def->dividend > 0; }

BOOL CStockKey::AddHistDataType(int frequency, CStockKeyCallback callback) {
  if (!m_def || !m_def->quoted || !market::IsHistoryFrequency(frequency)) return FALSE;
  {
    std::lock_guard<std::mutex> lock(m_state->callbacks->mutex);
    m_state->callbacks->hist[frequency] = std::move(callback);
  }
  kostock::CallHistLater(m_state->callbacks, frequency);
  return TRUE;
}

BOOL CStockKey::RemoveHistDataType(int frequency) {
  if (!m_def) return FALSE;
  m_state->histCache.erase(frequency);
  std::lock_guard<std::mutex> lock(m_state->callbacks->mutex);
  return m_state->callbacks->hist.erase(frequency) > 0;
}

void CStockKey::ClearMinTickCache() {
  if (!m_def) return;
  m_state->minTicks.clear();
  m_state->newMinTicks.clear();
}

// ---- Technical data ----

BOOL CStockKey::IsTADataTypeSupported(int type, int frequency, int& valueCount) const {
  valueCount = 0;
  if (!m_def || !m_def->quoted || frequency < 8 || frequency > 16) return FALSE;
  int t = m_def->type;
  if (t != 1 && t != 2 && t != 6 && t != 9 && t != 16) return FALSE;
  if (type == 131 && t != 1) return FALSE;
  int n = market::TADataValueCount(type);
  if (n <= 0) return FALSE;
  valueCount = n;
  return TRUE;
}

BOOL CStockKey::AddTADataType(int type, int frequency, LPCSTR name, CStockKeyCallback callback, int) {
  int n;
  if (!IsTADataTypeSupported(type, frequency, n)) return FALSE;
  auto key = std::make_tuple(type, frequency, std::string(name ? name : ""));
  {
    std::lock_guard<std::mutex> lock(m_state->callbacks->mutex);
    m_state->callbacks->ta[key] = std::move(callback);
  }
  kostock::CallTALater(m_state->callbacks, key);
  return TRUE;
}

BOOL CStockKey::RemoveTADataType(int type, int frequency, LPCSTR name) {
  if (!m_def) return FALSE;
  std::lock_guard<std::mutex> lock(m_state->callbacks->mutex);
  auto& ta = m_state->callbacks->ta;
  size_t before = ta.size();
  for (auto it = ta.begin(); it != ta.end();) {
    if (std::get<0>(it->first) == type && std::get<1>(it->first) == frequency &&
        (!name || std::get<2>(it->first) == name))
      it = ta.erase(it);
    else
      ++it;
  }
  return ta.size() != before;
}

namespace {
uint8_t* CopyTA(const std::vector<uint8_t>& all, int n, size_t from, size_t to, int* recordCount) {
  size_t rec = 8 + 8 * size_t(n);
  if (recordCount) *recordCount = 0;
  if (from >= to) return nullptr;
  uint8_t* out = new uint8_t[(to - from) * rec];
  std::memcpy(out, all.data() + from * rec, (to - from) * rec);
  if (recordCount) *recordCount = int(to - from);
  return out;
}
int RecordDate(const std::vector<uint8_t>& all, int n, size_t i) {
  int d;
  std::memcpy(&d, all.data() + i * (8 + 8 * size_t(n)), 4);
  return d;
}
}  // namespace

uint8_t* CStockKey::GetNewTAData(int type, int frequency, LPCSTR, int fromDate, int toDate, int* valueCount,
                                 int* recordCount) {
  if (valueCount) *valueCount = 0;
  if (recordCount) *recordCount = 0;
  int n;
  if (!IsTADataTypeSupported(type, frequency, n)) return nullptr;
  int count = 0;
  std::vector<uint8_t> all = market::TAData(*m_def, type, frequency, m_state->snap.Pos().abs, n, count);
  if (valueCount) *valueCount = n;
  size_t from = 0, to = size_t(count);
  while (from < to && RecordDate(all, n, from) < fromDate) ++from;
  while (to > from && toDate > 0 && RecordDate(all, n, to - 1) > toDate) --to;
  return CopyTA(all, n, from, to, recordCount);
}

uint8_t* CStockKey::GetNewTAData(int type, int frequency, LPCSTR, int endDate, int count, bool older,
                                 int* valueCount, int* recordCount) {
  if (valueCount) *valueCount = 0;
  if (recordCount) *recordCount = 0;
  int n;
  if (count <= 0 || !IsTADataTypeSupported(type, frequency, n)) return nullptr;
  int total = 0;
  std::vector<uint8_t> all = market::TAData(*m_def, type, frequency, m_state->snap.Pos().abs, n, total);
  if (valueCount) *valueCount = n;
  size_t end = size_t(total);
  if (endDate > 0) {
    size_t p = 0;
    while (p < size_t(total) && RecordDate(all, n, p) <= endDate) ++p;
    end = p;
  }
  if (older) return CopyTA(all, n, end - std::min(end, size_t(count)), end, recordCount);
  size_t begin = 0;
  if (endDate > 0)
    while (begin < size_t(total) && RecordDate(all, n, begin) < endDate) ++begin;
  return CopyTA(all, n, begin, std::min(size_t(total), begin + size_t(count)), recordCount);
}

int CStockKey::GetSymbolTADataHeader(int type, int frequency, LPCSTR, int, int* headerDate, int* headerCount,
                                     int* flag) {
  int n;
  if (headerDate) *headerDate = 0;
  if (headerCount) *headerCount = 0;
  if (flag) *flag = 0;
  if (!IsTADataTypeSupported(type, frequency, n)) return 0;
  int count = 0;
  std::vector<uint8_t> all = market::TAData(*m_def, type, frequency, m_state->snap.Pos().abs, n, count);
  if (headerCount) *headerCount = count;
  if (headerDate && count > 0) *headerDate = RecordDate(all, n, size_t(count - 1));
  if (flag) *flag = 1;
  return 1;
}

// ---- One past day ----

BOOL CStockKey::AddHistDailyDataRequest(int, int date) {
  if (!m_def || !m_def->quoted || !market::IsTradingDay(m_def->region, date)) return FALSE;
  if (date < market::FirstTradingDay(*m_def)) return FALSE;
  m_state->histDay = date;
  market::SessionDay sd = market::SessionOf(*m_def, date);
  int64_t end = int64_t(market::DateToDays(date)) * 86400 + sd.dayEnd + 3600;
  m_state->histSnap = std::make_unique<market::Snapshot>(m_def, end);
  std::string id = m_def->id;
  market::Feed::Get().Post([id, date] {
    uint8_t rec[24] = {};
    market::PutId(rec, id);
    std::memcpy(rec + 20, &date, 4);
    market::Feed::Get().Emit(44, rec, sizeof rec);
    market::Feed::Get().Emit(57, rec, sizeof rec);
  });
  return TRUE;
}

BOOL CStockKey::UpdateHistDailyData() { return m_def && m_state->histSnap != nullptr; }
BOOL CStockKey::UpdateHistDailyTAData() { return m_def && m_state->histSnap != nullptr; }

void CStockKey::ClearHistDailyData() {
  if (!m_def) return;
  m_state->histSnap.reset();
  m_state->histDay = 0;
}

int CStockKey::GetHistDailyTickCurrentIndex(int list) const {
  return m_def && m_state->histSnap ? m_state->histSnap->TickCount(list) : 0;
}

LONG CStockKey::GetHistDailyTickField(int list, int index, int field) const {
  if (!m_def || !m_state->histSnap) return KOSTOCK_MISSING;
  return m_state->histSnap->TickField(list, index, field);
}

double CStockKey::GetHistDailyDoubleTickField(int list, int index, int field) const {
  LONG v = GetHistDailyTickField(list, index, field);
  return v == KOSTOCK_MISSING ? KOSTOCK_MISSING_DOUBLE : double(v);
}

LONG CStockKey::GetHistDailyTickFieldString(int list, int index, int field, CString& text, int flag) const {
  return FormatField(field, GetHistDailyTickField(list, index, field), text, flag);
}

// ---- CTAStockKey ----

BOOL CTAStockKey::UpdateMinTickData(int frequency, bool) {
  if (!IsQuoteValid()) return FALSE;
  Refresh();
  int minutes = market::FrequencyMinutes(frequency);
  if (minutes <= 0) return FALSE;
  std::vector<market::HistBar> bars = market::HistoryBars(*m_def, frequency, m_state->snap.Pos().abs);
  std::vector<KOMinTick>& out = m_state->minTicks[frequency];
  out.clear();
  int today = m_state->snap.Pos().date;
  const market::DaySeries* day = m_state->snap.Day();
  int tradeNo = 0;
  for (const market::HistBar& b : bars) {
    if (b.date != today) continue;
    tradeNo += int(b.volume > 0);
    KOMinTick t;
    t.nDate = b.calDate;
    t.nTime = b.time / 10000 * 3600 + b.time / 100 % 100 * 60 + b.time % 100;
    t.nOpen = b.open;
    t.nHigh = b.high;
    t.nLow = b.low;
    t.nClose = b.close;
    t.nVolume = int(b.volume);
    t.nSeq = 0;
    out.push_back(t);
  }
  // The sequence of a minute is the number of its last trade.
  if (day) {
    size_t k = 0;
    for (KOMinTick& t : out) {
      while (k < day->trades.size() && int(k) <= m_state->snap.TradeIndex()) {
        int cd, sec;
        market::SplitTime(today, day->trades[k].t, cd, sec);
        if (cd > t.nDate || (cd == t.nDate && sec > t.nTime)) break;
        ++k;
      }
      t.nSeq = int(k);
    }
  }
  return TRUE;
}

const std::vector<KOMinTick>& CTAStockKey::GetMinTickData(int frequency) {
  auto it = m_state->minTicks.find(frequency);
  if (it == m_state->minTicks.end()) {
    UpdateMinTickData(frequency, true);
    it = m_state->minTicks.find(frequency);
    if (it == m_state->minTicks.end()) it = m_state->minTicks.emplace(frequency, std::vector<KOMinTick>()).first;
  }
  return it->second;
}

int CTAStockKey::GetNewMinTickData(int type, int frequency, KOMinTick** records, bool all) {
  if (records) *records = nullptr;
  if (!IsQuoteValid() || type < 1) return 0;
  UpdateMinTickData(frequency, all);
  m_state->newMinTicks = m_state->minTicks[frequency];
  if (records && !m_state->newMinTicks.empty()) *records = m_state->newMinTicks.data();
  return int(m_state->newMinTicks.size());
}

BOOL CTAStockKey::GetInstant_OpenBidAsk(OpenBidAsk& item, bool withoutWarrants) {
  if (!IsQuoteValid() || m_def->type != 2) return FALSE;
  Refresh();
  const market::Snapshot& s = m_state->snap;
  int kind = withoutWarrants ? 44 : 2;
  if (s.TickCount(kind) < 1) return FALSE;
  item.nTime = s.TickField(kind, 0, 47);
  item.nBidLots = s.TickField(kind, 0, 40);
  item.nBidCount = s.TickField(kind, 0, 41);
  item.nAskLots = s.TickField(kind, 0, 42);
  item.nAskCount = s.TickField(kind, 0, 43);
  return item.nBidLots != KOSTOCK_MISSING && item.nAskLots != KOSTOCK_MISSING;
}
