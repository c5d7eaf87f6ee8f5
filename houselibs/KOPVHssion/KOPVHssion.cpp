#include "KOPVHssion/KOPVHssion.h"

#include <algorithm>
#include <numeric>

CSession::CSession(long nPrice, long nBound2, long nBound3, double dVolume, double dInner, double dOuter)
    : m_price(nPrice), m_volume(dVolume), m_inner(dInner), m_outer(dOuter) {
  m_high = std::max({nPrice, nBound2, nBound3});
  m_low = std::min({nPrice, nBound2, nBound3});
}

const CSession& CSessionArray::fnGetSession(int index, int order) const {
  static const CSession empty;
  if (index < 0 || index >= int(m_sessions.size())) return empty;
  if (order == 0 && m_volumeOrder.size() == m_sessions.size()) return m_sessions[size_t(m_volumeOrder[size_t(index)])];
  return m_sessions[size_t(index)];
}

void CSessionArray::fnRemoveAll() {
  m_sessions.clear();
  m_volumeOrder.clear();
}

int CSessionArray::Put(const CSession& s, bool replace) {
  if (s.m_volume < 0) return 0;
  m_volumeOrder.clear();
  auto it = std::lower_bound(m_sessions.begin(), m_sessions.end(), s.m_price,
                             [](const CSession& a, long p) { return a.m_price < p; });
  if (it != m_sessions.end() && it->m_price == s.m_price && !it->IsRange() && !s.IsRange()) {
    if (replace) {
      bool inDB = it->m_inDB;
      *it = s;
      it->m_inDB = inDB && s.m_inDB;
    } else {
      it->m_volume += s.m_volume;
      it->m_inner += s.m_inner;
      it->m_outer += s.m_outer;
    }
    return 1;
  }
  m_sessions.insert(it, s);
  return 1;
}

int CSessionArray::fnReplaceTick(long nPrice, double dVolume, double dInner, double dOuter) {
  return Put(CSession(nPrice, nPrice, nPrice, dVolume, dInner, dOuter), true);
}

int CSessionArray::fnReplaceTickVerT(long nPrice, double dVolume, double dInner, double dOuter) {
  if (nPrice <= 0) return 0;
  return fnReplaceTick(nPrice, dVolume, dInner, dOuter);
}

int CSessionArray::fnAddRange(const CSession& session) { return Put(session, false); }

int CSessionArray::fnAddRangeVerT(const CSession& session) {
  if (session.GetPrice() <= 0) return 0;
  return fnAddRange(session);
}

void CSessionArray::fnAppendArray(const CSessionArray& other) {
  for (const CSession& s : other.m_sessions) Put(s, false);
}

void CSessionArray::fnShrink(int n) {
  if (n <= 0) {
    fnRemoveAll();
    return;
  }
  m_volumeOrder.clear();
  while (int(m_sessions.size()) > n) {
    // Merge the neighbouring pair with the smallest joint volume.
    size_t best = 0;
    double bestVol = -1;
    for (size_t i = 0; i + 1 < m_sessions.size(); ++i) {
      double v = m_sessions[i].m_volume + m_sessions[i + 1].m_volume;
      if (bestVol < 0 || v < bestVol) bestVol = v, best = i;
    }
    CSession& a = m_sessions[best];
    const CSession& b = m_sessions[best + 1];
    a.m_low = std::min(a.m_low, b.m_low);
    a.m_high = std::max(a.m_high, b.m_high);
    if (b.m_volume > a.m_volume) a.m_price = b.m_price;
    a.m_volume += b.m_volume;
    a.m_inner += b.m_inner;
    a.m_outer += b.m_outer;
    a.m_inDB = a.m_inDB && b.m_inDB;
    m_sessions.erase(m_sessions.begin() + long(best) + 1);
  }
}

void CSessionArray::fnSortByVolumeEx() {
  m_volumeOrder.resize(m_sessions.size());
  std::iota(m_volumeOrder.begin(), m_volumeOrder.end(), 0);
  std::stable_sort(m_volumeOrder.begin(), m_volumeOrder.end(),
                   [&](int a, int b) { return m_sessions[size_t(a)].m_volume > m_sessions[size_t(b)].m_volume; });
}

double CSessionArray::fnGetMaxVolume() const {
  double m = 0;
  for (const CSession& s : m_sessions) m = std::max(m, s.m_volume);
  return m;
}

double CSessionArray::fnGetTotalVolume() const {
  double m = 0;
  for (const CSession& s : m_sessions) m += s.m_volume;
  return m;
}
