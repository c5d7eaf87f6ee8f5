#include "core/util/SymbolInput.h"

#include <strings.h>

#include <string>

#include "app/StockMgr.h"
#include "koStock/koStock.h"
#include "koSymbol/koSymbol.h"
#include "koSymbolStore/koSymbolStore.h"
#include "koSymbolStoreBridge/koSymbolStoreBridge.h"
#include "KOSProxy/KOSProxy.h"
#include "koUtil/Split.h"
#include "settings/SysParam.h"

namespace {

CKOSymbolListMgr* ListMgr() { return g_pStkMgr ? g_pStkMgr->GetSymbolListMgr() : nullptr; }
CSymbolTableMgr* TableMgr() { return g_pStkMgr ? g_pStkMgr->GetSymbolTableMgr() : nullptr; }

struct TypedParts {
  CString code, exch, name;
};

TypedParts SplitTyped(const CString& text) {
  TypedParts p;
  int s = text.Find(' ');
  CString first = s >= 0 ? text.Left(s) : text;
  if (CSymbolTableMgr* t = TableMgr()) {
    auto pair = t->GetSymbolAndExchID(first);
    p.code = pair.first;
    p.exch = pair.second;
    p.name = s >= 0 ? text.Mid(s + 1) : p.code;
    return p;
  }
  int d = text.ReverseFind('.');
  if (d > 0 && s >= 0 && d < s) {
    p.code = text.Left(d);
    p.exch = text.Mid(d + 1, s - d - 1);
    p.name = text.Mid(s + 1);
  } else if (s >= 0) {
    p.code = text.Left(s);
    p.name = text.Mid(s + 1);
  } else {
    p.code = p.name = text;
  }
  return p;
}

// True only when the code names exactly one symbol in the exchanges: two
// hits are for the user to choose between.
bool ExactSearch(const CString& code, const std::vector<int>& order, CString& id) {
  std::vector<std::shared_ptr<symbolstore::CSymbol>> found;
  if (symbolstore::CDirectory::instance().SearchExactSymbol(found, code.GetString(), order) != 0) return false;
  if (found.size() != 1) return false;
  id = found.front()->GetID().c_str();
  return true;
}

std::vector<int> UserOrder(const CUIntArray* given) {
  std::vector<int> order;
  if (given && given->GetSize() > 0) {
    for (INT_PTR i = 0; i < given->GetSize(); ++i) order.push_back(int((*given)[i]));
  } else if (CKOSymbolListMgr* l = ListMgr()) {
    l->GetUserExchOrder(order);
  }
  return order;
}

// Steps 2 to 4: the lookups before the search dialog.
bool Lookup(const CString& text, const CUIntArray* givenOrder, bool exchangeOnly, CString& answer) {
  TypedParts p = SplitTyped(text);
  if (!p.exch.IsEmpty() || exchangeOnly) {
    CString exch = p.exch;
    exch.MakeUpper();
    int number = 0;
    if (exch.IsEmpty() || symbolstore::CDirectory::instance().FindExchangeID(exch.GetString(), number) != 0)
      return false;
    return ExactSearch(p.code, {number}, answer);
  }
  std::vector<int> order = UserOrder(givenOrder);
  if (ExactSearch(p.code, order, answer)) return true;

  std::vector<std::string> ids;
  if (RH::koSymbolStoreBridge::FindSymbol(p.code, std::vector<int>(), 200, ids) == 0 && !ids.empty()) {
    int count = 0;
    CString last;
    for (const std::string& id : ids) {
      SymbolInfo info = {};
      if (!FillSymbolInfo(id.c_str(), &info)) continue;
      CString name(info.szName), rid(info.szSymbolID);
      bool match;
      if (p.name.IsEmpty()) {
        match = name.CompareNoCase(p.code) == 0 || rid.CompareNoCase(p.code) == 0;
      } else {
        match = name.CompareNoCase(p.name) == 0 && rid.Left(p.code.GetLength()) == p.code;
      }
      if (match) {
        ++count;
        last = rid;
      }
    }
    if (count == 1) {
      answer = last;
      return true;
    }
    // The bridge may have made the directory know more symbols.
    if (ExactSearch(p.code, order, answer)) return true;
  }
  return false;
}

// Step 5: the symbol library's search dialog, with the default exchange
// order of the caller, else the user's, else the session's.
bool SearchDialog(HWND parent, const CString& text, const CUIntArray* givenOrder, int dialogArg,
                  const CString& subGroups, BOOL groupFlag, CString& answer) {
  CKOSymbolListMgr* lists = ListMgr();
  if (!lists) return false;
  CUIntArray order;
  if (givenOrder && givenOrder->GetSize() > 0) {
    order.Copy(*givenOrder);
  } else {
    if (g_pSysData) g_pSysData->GetUserDefExchOrder(order);
    if (order.GetSize() == 0) {
      char buf[1024] = {};
      if (KOSGetUserInfo(0, buf, "", sizeof buf)) {
        buf[sizeof buf - 1] = 0;
        koUtil_fnSplit(CString(buf), order, ',', TRUE);
      }
    }
  }
  lists->LoadDefExchOrder(order);
  SymbolSearchDlgFilter filter;
  filter.SetFilterSubGroups(subGroups);
  filter.SetFilterGroup(groupFlag);
  SymbolInfo info = {};
  if (!CKOSymbolListMgr::DoSearchUI(lists, TableMgr(), parent, text, info, dialogArg, nullptr, false, filter))
    return false;
  answer = info.szSymbolID;
  return true;
}

int Parse(HWND parent, const CString& typed, CString& outID, const CUIntArray* order, bool exchangeOnly,
          int dialogArg, const CString& subGroups, BOOL groupFlag) {
  if (!ListMgr()) return 0;
  CString text = typed;
  text.Trim(" ");
  CString answer;
  if (!Lookup(text, order, exchangeOnly, answer) &&
      !SearchDialog(parent, text, order, dialogArg, subGroups, groupFlag, answer))
    return 0;
  outID = answer;
  return 1;
}

int ChooseThrough(CWnd* parent, const CString& text, CString& outID, CString& outText, const CUIntArray* order) {
  CString id, display;
  HWND hwnd = parent ? parent->GetSafeHwnd() : nullptr;
  int found = order ? ParseSymbolInputInExchanges(hwnd, text, id, *order, CString(), TRUE)
                    : ParseSymbolInput(hwnd, text, id, CString(), TRUE);
  if (!found) return 0;
  if (!GetSymbolInfoText(id, display)) return 0;
  outID = id;
  outText = display;
  return 1;
}

int ChooseFromEdit(CWnd* edit, CWnd* parent, CString text, CString& outID, CString& outText,
                   const CUIntArray* order) {
  if (edit && !edit->GetSafeHwnd()) return 0;
  if (text.IsEmpty() && edit) edit->GetWindowText(text);
  if (!ChooseThrough(parent, text, outID, outText, order)) return 0;
  if (edit) edit->SetWindowText(outText);
  return 1;
}

}  // namespace

int ParseSymbolInput(HWND parent, const CString& text, CString& outID, CString subGroups, BOOL groupFlag) {
  return Parse(parent, text, outID, nullptr, false, 1, subGroups, groupFlag);
}

int ParseSymbolInputInExchanges(HWND parent, const CString& text, CString& outID, const CUIntArray& order,
                                CString subGroups, BOOL groupFlag) {
  return Parse(parent, text, outID, &order, false, 1, subGroups, groupFlag);
}

int ParseSymbolWithExchange(HWND parent, const CString& text, CString& outID, BYTE dialogMode, CString subGroups,
                            BOOL groupFlag) {
  return Parse(parent, text, outID, nullptr, true, dialogMode, subGroups, groupFlag);
}

int ShowSymbolSearchDialog(HWND parent, const CString& text, CString& outID, CString subGroups, BOOL groupFlag) {
  if (!ListMgr()) return 0;
  CString trimmed = text;
  trimmed.Trim(" ");
  CString answer;
  if (!SearchDialog(parent, trimmed, nullptr, 1, subGroups, groupFlag, answer)) return 0;
  outID = answer;
  return 1;
}

int ChooseSymbol(CWnd* parent, CString text, CString& outID, CString& outText) {
  return ChooseThrough(parent, text, outID, outText, nullptr);
}

int ChooseSymbolInExchanges(CWnd* parent, CString text, CString& outID, CString& outText, const CUIntArray& order) {
  return ChooseThrough(parent, text, outID, outText, &order);
}

int ChooseSymbolFromEdit(CWnd* edit, CWnd* parent, CString text, CString& outID, CString& outText) {
  return ChooseFromEdit(edit, parent, text, outID, outText, nullptr);
}

int ChooseSymbolFromEditInExchanges(CWnd* edit, CWnd* parent, CString text, CString& outID, CString& outText,
                                    const CUIntArray& order) {
  return ChooseFromEdit(edit, parent, text, outID, outText, &order);
}

int GetSymbolInfoText(const CString& id, CString& outText) {
  CKOSymbolListMgr* l = ListMgr();
  if (!l) return 0;
  SymbolInfo info = {};
  if (!l->GetSymbolInfo(id, nullptr, 0, &info)) return 0;
  outText = FormatSymbolInfoText(info);
  return 1;
}

CString FormatSymbolInfoText(const SymbolInfo& info) {
  CString id(info.szSymbolID), name(info.szName), text;
  CKOSymbolListMgr* l = ListMgr();
  if (l && l->IsDefaultExchange(info.nExchID)) {
    CString code;
    if (CSymbolTableMgr* t = TableMgr()) {
      code = t->GetSymbolAndExchID(id).first;
    } else {
      int d = id.ReverseFind('.');
      code = d > 0 ? id.Left(d) : id;
    }
    text.Format("%s %s", code.GetString(), name.GetString());
  } else {
    text.Format("%s %s", id.GetString(), name.GetString());
  }
  return text;
}

CString FormatSymbolNameText(const CStockAttr* attr, const CString& id, CString exch, BOOL withCode,
                             BOOL needExchange) {
  if (exch.IsEmpty() && needExchange) {
    if (CSymbolTableMgr* t = TableMgr()) {
      exch = t->GetSymbolAndExchID(id).second;
    } else {
      int d = id.Find('.');
      exch = d >= 0 ? id.Mid(d + 1) : CString();
    }
    if (exch.IsEmpty()) return id;
  }
  CString name;
  // With an exchange given the table is asked by code and exchange.
  CString symbol = id;
  if (!exch.IsEmpty() && id.GetLength() > exch.GetLength() + 1 && id.Right(exch.GetLength() + 1) == "." + exch)
    symbol = id.Left(id.GetLength() - exch.GetLength() - 1);
  if (attr) {
    attr->GetName(name);
  } else if (!g_pStkMgr || !g_pStkMgr->LookUpSymbolGetString(2, symbol, exch, name)) {
    return id;
  }
  if (!withCode) return name;
  CString code = g_pStkMgr ? g_pStkMgr->HandleDefaultExchangeSymbol(id) : id;
  CString text;
  if (!name.IsEmpty()) {
    text.Format("%s(%s)", name.GetString(), code.GetString());
  } else if (!code.IsEmpty()) {
    text.Format("%s(%s)", code.GetString(), code.GetString());
  }
  return text;
}

CString GetSymbolExchangePart(const CString& id) {
  if (id.IsEmpty()) return CString();
  if (CSymbolTableMgr* t = TableMgr()) return t->GetSymbolAndExchID(id).second;
  int d = id.ReverseFind('.');
  return d < 0 ? CString() : id.Mid(d + 1);
}

int IsKnownSymbol(CStockMgrUtil* stockMgr, const CString& id) {
  if (id.IsEmpty() || !stockMgr) return 0;
  CString name;
  return stockMgr->LookUpSymbolGetString(2, id, CString(), name) ? 1 : 0;
}

CString ConvertSymbolListSeparators(const CString& list) {
  if (list.IsEmpty()) return CString();
  CString out;
  int start = 0;
  for (;;) {
    int at = list.Find(',', start);
    CString item = at < 0 ? list.Mid(start) : list.Mid(start, at - start);
    if (item.Find(".TF") <= 0) item.Replace('-', '.');
    if (start > 0) out += ',';
    out += item;
    if (at < 0) break;
    start = at + 1;
  }
  out.TrimRight(',');
  return out;
}

void TakeTextBeforeSpace(const CString& text, CString& out) {
  int s = text.Find(' ');
  out = s > 0 ? text.Left(s) : text;
}

int SearchFinancialIndicator(HWND parent, const CString& text, CString& outName, CString& outCode) {
  if (!ListMgr()) return 0;
  CKOSymbolListMgr::DoSearchFinIndi(parent, text, outName, outCode);
  return 1;
}

int SearchCommodityIndicator(HWND parent, const CString& text, CString& outName, CString& outCode,
                             const CString& title, const CString& nameTitle, int infoType) {
  if (!ListMgr()) return 0;
  CKOSymbolListMgr::DoSearchCommIndi(parent, text, outName, outCode, title, nameTitle, infoType);
  return 1;
}

int SearchOptionIndicator(HWND parent, const CString& text, CString& outName, CString& outCode, CString& outNumber) {
  if (!ListMgr()) return 0;
  CKOSymbolListMgr::DoSearchOptionIndi(parent, text, outName, outCode, outNumber);
  return 1;
}
