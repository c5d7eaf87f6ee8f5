// Price texts of symbol type 12, whose prices are a whole part and a
// fraction over a denominator, and the display formats of its fields.
#pragma once

#include "afx.h"

class CStockAttr;
class CStockKey;

// The denominator of the symbol's fractional prices (field 176 for type 12,
// field 128 for the others); 0x80000000 without a key.
long GetPriceDenominator(CStockKey* key);
CString& FormatEmgPrice(CString& out, const CStockAttr* attr, int field, long value);
CString& GetEmgFieldFormat(CString& out, int symbolType, int subType, int field, double value);
CString& GetEmgTitleUnit(CString& out, CStockKey* key);
