#include "hk/ResultHKOrder.h"

#include <cstdlib>

CString& CResultHKOrder::Text(int n) {
  if (n < 1 || n > 30) AfxThrowInvalidArgException();
  return m_text[n - 1];
}

int CResultHKOrder::GetCreateDate() { return std::atoi(Text(13)); }
int CResultHKOrder::GetCreateTime() { return std::atoi(Text(14)); }
