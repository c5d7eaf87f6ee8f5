// Typed symbol text to one symbol id, and symbol ids to the texts windows
// show. All symbol knowledge comes from the symbol libraries through the
// stock manager.
#pragma once

#include <vector>

#include "afx.h"

class CStockAttr;
class CStockMgrUtil;
class CWnd;
struct SymbolInfo;

// 1 when the text names one symbol or the user picks one in the symbol
// library's search dialog, which opens when the lookups find no single
// symbol (out id set); else 0 (out id untouched). The sub-groups and the
// group flag restrict the dialog's choices.
int ParseSymbolInput(HWND parent, const CString& text, CString& outID, CString subGroups, BOOL groupFlag);
// As ParseSymbolInput with a caller's exchange order in place of the user's.
int ParseSymbolInputInExchanges(HWND parent, const CString& text, CString& outID, const CUIntArray& order,
                                CString subGroups, BOOL groupFlag);
// Only the search in the typed exchange, then the dialog (in its mode).
int ParseSymbolWithExchange(HWND parent, const CString& text, CString& outID, BYTE dialogMode, CString subGroups,
                            BOOL groupFlag);
// The search dialog at once with the trimmed text; 0 without a list manager.
int ShowSymbolSearchDialog(HWND parent, const CString& text, CString& outID, CString subGroups, BOOL groupFlag);
// ParseSymbolInput, then the display text of the id; 1 only when both work.
int ChooseSymbol(CWnd* parent, CString text, CString& outID, CString& outText);
int ChooseSymbolInExchanges(CWnd* parent, CString text, CString& outID, CString& outText, const CUIntArray& order);
// ChooseSymbol on the text, or on the edit control's text when the text is
// empty; the display text then replaces the control's. 0 for an edit
// control without a window.
int ChooseSymbolFromEdit(CWnd* edit, CWnd* parent, CString text, CString& outID, CString& outText);
int ChooseSymbolFromEditInExchanges(CWnd* edit, CWnd* parent, CString text, CString& outID, CString& outText,
                                    const CUIntArray& order);

int GetSymbolInfoText(const CString& id, CString& outText);
CString FormatSymbolInfoText(const SymbolInfo& info);
// The name, or with the code "%s(%s)" of the name and the short code.
CString FormatSymbolNameText(const CStockAttr* attr, const CString& id, CString exch, BOOL withCode,
                             BOOL needExchange);
CString GetSymbolExchangePart(const CString& id);
int IsKnownSymbol(CStockMgrUtil* stockMgr, const CString& id);
// "-" becomes "." in every item that is not a Taiwan futures id (".TF").
CString ConvertSymbolListSeparators(const CString& list);
void TakeTextBeforeSpace(const CString& text, CString& out);

// The symbol library's searches of the quote library's information tables:
// financial indicators, commodity indicators (two titles and the
// information type) and international futures (with a number text). 0
// without a list manager; else 1 whatever the user did (a cancelled search
// leaves the outs as they were).
int SearchFinancialIndicator(HWND parent, const CString& text, CString& outName, CString& outCode);
int SearchCommodityIndicator(HWND parent, const CString& text, CString& outName, CString& outCode,
                             const CString& title, const CString& nameTitle, int infoType);
int SearchOptionIndicator(HWND parent, const CString& text, CString& outName, CString& outCode, CString& outNumber);
