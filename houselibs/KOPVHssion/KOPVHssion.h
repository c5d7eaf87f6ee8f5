// KOPVHssion: price-volume sessions. A session is one price (or a merged
// price range) with its volume, inner and outer volume. The array keeps its
// sessions in price order and, after fnSortByVolumeEx, also in volume
// order (largest first).
//
// The plain operations (fnReplaceTick, fnAddRange) are for futures: their
// prices are whole points and a repeated price merges. The VerT variants
// are for the other symbols: the same, and they refuse entries without a
// positive price. Each returns 0 to end the caller's loop (a bad entry).
#pragma once

#include <vector>

class CSession {
 public:
  CSession() = default;
  CSession(long nPrice, long nBound2, long nBound3, double dVolume, double dInner, double dOuter);
  long GetPrice() const { return m_price; }
  long GetHigh() const { return m_high; }
  long GetLow() const { return m_low; }
  double GetVolume() const { return m_volume; }
  double GetInner() const { return m_inner; }
  double GetOuter() const { return m_outer; }
  bool IsRange() const { return m_high != m_low; }
  void SetInDB(bool inDB) { m_inDB = inDB; }
  bool IsInDB() const { return m_inDB; }

 private:
  friend class CSessionArray;
  long m_price = 0, m_high = 0, m_low = 0;
  double m_volume = 0, m_inner = 0, m_outer = 0;
  bool m_inDB = false;
};

class CSessionArray {
 public:
  int fnGetSize() const { return int(m_sessions.size()); }
  // order 1: price order (lowest first); 0: the order of the last
  // fnSortByVolumeEx (price order before any).
  const CSession& fnGetSession(int index, int order) const;
  void fnRemoveAll();
  // A price-volume entry of today: the price's session takes these values
  // (given again, it stays as if given once).
  int fnReplaceTick(long nPrice, double dVolume, double dInner, double dOuter);
  int fnReplaceTickVerT(long nPrice, double dVolume, double dInner, double dOuter);
  // A history session: adds to the session of its price.
  int fnAddRange(const CSession& session);
  int fnAddRangeVerT(const CSession& session);
  void fnAppendArray(const CSessionArray& other);
  // Merges neighbours until at most n sessions remain.
  void fnShrink(int n);
  void fnSortByVolumeEx();
  double fnGetMaxVolume() const;
  double fnGetTotalVolume() const;

 private:
  int Put(const CSession& s, bool replace);
  std::vector<CSession> m_sessions;  // price order
  std::vector<int> m_volumeOrder;
};
