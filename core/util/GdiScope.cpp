#include "util/GdiScope.h"

#include <algorithm>

#include "RHProxy/RHProxy.h"
#include "koStock/koStock.h"

void ClampRect(CRect& rect, const CRect& bound, int nTopLimit) {
  if ((rect.Width() == 0 && rect.Height() == 0) || (bound.Width() == 0 && bound.Height() == 0)) return;
  int left = std::min(rect.left, rect.right);
  int right = std::max(rect.left, rect.right);
  int top = std::min(rect.top, rect.bottom);
  int bottom = std::max(rect.top, rect.bottom);
  bool changed = left != rect.left || top != rect.top;
  if (left < bound.left) {
    left = bound.left;
    changed = true;
  }
  if (right > bound.right) {
    right = bound.right;
    changed = true;
  }
  if (bottom > bound.bottom) {
    bottom = bound.bottom;
    changed = true;
  }
  if (top < nTopLimit) {
    top = nTopLimit;
    changed = true;
  }
  if (changed) rect.SetRect(left, top, right, bottom);
}

void GetExchangeTipText(const CStockAttr* symbol, CString& text) {
  if (!symbol) return;
  RHExchInfo* table = nullptr;
  int count = 0;
  if (RHGetExch(&table, &count, 1) == 0) return;
  int exchange = symbol->GetExchID();
  for (int i = 0; i < count; ++i) {
    if (table[i].nExchID == exchange) {
      text = table[i].szName;
      break;
    }
  }
  delete[] table;
}
