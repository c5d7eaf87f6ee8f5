#include "core/util/EmgPrice.h"

#include "koStock/koStock.h"

long GetPriceDenominator(CStockKey* key) {
  if (!key) return long(int(0x80000000));
  CString unused = "--";
  return long(key->GetFieldString(key->GetSymbolType() == 12 ? 176 : 128, unused, 0));
}

CString& FormatEmgPrice(CString& out, const CStockAttr* attr, int field, long value) {
  out.Empty();
  if (attr && attr->GetSymbolType() == 12) attr->GetEMGStockFormat(field, LONG(value), out);
  return out;
}

CString& GetEmgFieldFormat(CString& out, int symbolType, int subType, int field, double value) {
  out.Empty();
  if (symbolType != 12) return out;
  int decimals = -1;
  bool thousandths = field == 13 || (field >= 22 && field <= 26) || (field >= 32 && field <= 36) || field == 51 ||
                     field == 52 || field == 72 || field == 74 || field == 101 || field == 102 || field == 106 ||
                     field == 107 || field == 163 || (field >= 675 && field <= 679) || (field >= 685 && field <= 689);
  if (subType == 602) {
    decimals = 0;
  } else if (thousandths) {
    int scaled = int(value * 1000);
    decimals = scaled % 1000 != 0 ? 3 : 0;
  } else if (field == 180 || field == 181) {
    decimals = 2;
  }
  if (decimals >= 0) out.Format("%%.%df", decimals);
  return out;
}

CString& GetEmgTitleUnit(CString& out, CStockKey* key) {
  out.Empty();
  if (key && key->GetSymbolType() == 12) out = key->GetEMGStockTitleUnit();
  return out;
}
