// Chart frequency types in display order, validity tests of quote values,
// the symbol kinds that carry limit-price marks, and byte-class tests.
#pragma once

#include <vector>

#include "afx.h"

// The quote data's missing-value marks.
const int KO_MISSING_INT = int(0x80000000);
const double KO_MISSING_DOUBLE = -2147483648.0;

// Walks the 25 frequency types in display order; 26 is the end.
class CFreqTypeIterator {
 public:
  explicit CFreqTypeIterator(int type = 26) : m_type(type) {}
  CFreqTypeIterator(const CFreqTypeIterator& other) = default;
  CFreqTypeIterator& operator=(CFreqTypeIterator other) {
    swap(other);
    return *this;
  }
  ~CFreqTypeIterator() = default;
  void swap(CFreqTypeIterator& other) noexcept { std::swap(m_type, other.m_type); }

  static CFreqTypeIterator Begin() { return CFreqTypeIterator(1); }
  static CFreqTypeIterator End() { return CFreqTypeIterator(26); }
  bool operator!=(const CFreqTypeIterator& other) const { return m_type != other.m_type; }
  int& operator*() { return m_type; }
  CFreqTypeIterator& operator++();
  int GetIndex() const;

 private:
  int m_type;
};

const std::vector<int>& GetFreqTypeDisplayOrder();

bool IsDateValid(int yyyymmdd);
bool IsValidSecondsOfDay(int seconds);
inline bool IsValidDouble(double value) { return value != KO_MISSING_DOUBLE; }
inline bool IsValidPrice(double value, int symbolType, int subType) {
  if (symbolType == 6 && subType == 1) return value != KO_MISSING_DOUBLE;
  // A NaN is not the mark and fails the greater-than test.
  return value != KO_MISSING_DOUBLE && value > 0.0;
}
bool IsLimitMarkType(int symbolType);
bool IsLimitMarkSubType(int symbolType, int subType);
bool HasLimitPriceMarks(int symbolType, int subType);

// Texts are UTF-8 in memory: every byte of a multi-byte character lies in
// the Big5 lead-byte range, so any such character counts.
bool HasNoDbcsLeadByte(const char* text);
bool HasNoPunctOrSpace(const char* text);
bool IsPlainWord(const char* text);
