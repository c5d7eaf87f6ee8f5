// koFindSymbol: the symbol query dialog of the web pages.
//
// DoQuery (owner, query, result) shows the query dialog: a market choice
// (all markets first), the query text, searched as typed by code, id, name
// and pinyin initials (the rules of koSymbol's search), and the hits. The
// text in `result` on entry is the default: its symbol is selected when it
// is among the hits. OK writes the picked symbol's id into `result` and
// answers TRUE; cancelling leaves `result` as it was and answers FALSE.
#pragma once

#include "afx.h"

BOOL DoQuery(HWND owner, const CString& query, CString& result);
