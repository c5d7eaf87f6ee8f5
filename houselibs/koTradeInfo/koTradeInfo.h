// koTradeInfo: trading information of the quote library for the trade
// side: symbol fields by exchange and code, and the markets' trading
// state, which follows the data notices (kind 33: a market's trading
// information changed, int16 exchange in the record).
#pragma once

#include "afx.h"

namespace TradeInfo {

// A quote field of the symbol "code.<exchange suffix>"; its text in out.
// KOSTOCK_MISSING (and "--") when unknown.
LONG koStockGetFieldString(int field, int exch, LPCSTR code, CString& out);
// Takes a data notice (WM_USER+100) or a system notice (WM_USER+110);
// non-zero when it concerned trading information.
LRESULT koStockRHSDataNotify(HWND hwnd, WPARAM kind, LPARAM data);
// How many trading-information changes of an exchange were seen.
int ChangeCount(int exch);

}  // namespace TradeInfo
