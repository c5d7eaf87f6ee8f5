#include "util/FreqValid.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "koKUtil/koKUtil.h"

namespace {

// A Big5 lead byte.
bool IsBig5Lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

const std::vector<int>& GetFreqTypeDisplayOrder() {
  static std::vector<int> order;
  static std::once_flag once;
  std::call_once(once, [] {
    order = {1, 2, 23, 18, 3, 4, 5, 17, 6, 19, 7, 20, 21, 24, 22, 25, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  });
  return order;
}

CFreqTypeIterator& CFreqTypeIterator::operator++() {
  const auto& order = GetFreqTypeDisplayOrder();
  auto it = std::find(order.begin(), order.end(), m_type);
  if (it == order.end() || ++it == order.end()) {
    m_type = 26;
  } else {
    m_type = *it;
  }
  return *this;
}

int CFreqTypeIterator::GetIndex() const {
  const auto& order = GetFreqTypeDisplayOrder();
  return int(std::find(order.begin(), order.end(), m_type) - order.begin());
}

bool IsDateValid(int yyyymmdd) { return KUtil::IsDateValid(yyyymmdd); }

bool IsValidSecondsOfDay(int seconds) { return seconds != KO_MISSING_INT && seconds >= 1 && seconds <= 86400; }

bool IsLimitMarkType(int symbolType) {
  return symbolType == 1 || symbolType == 6 || symbolType == 9 || symbolType == 12;
}

bool IsLimitMarkSubType(int symbolType, int subType) {
  switch (symbolType) {
    case 4: return subType == 0 || subType == 1;
    case 15: return subType == 1 || subType == 101;
    case 16: return subType == 1 || subType == 101 || subType == 102 || subType == 103 || subType == 108;
    case 28: return subType == 0;
    default: return false;
  }
}

bool HasLimitPriceMarks(int symbolType, int subType) {
  return IsLimitMarkType(symbolType) || IsLimitMarkSubType(symbolType, subType);
}

bool HasNoDbcsLeadByte(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p)
    if (IsBig5Lead(*p)) return false;
  return true;
}

bool HasNoPunctOrSpace(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p)
    if (std::ispunct(*p) || std::isspace(*p)) return false;
  return true;
}

bool IsPlainWord(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p)
    if (IsBig5Lead(*p) || std::ispunct(*p) || std::isspace(*p)) return false;
  return true;
}
