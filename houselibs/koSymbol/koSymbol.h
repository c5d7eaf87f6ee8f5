// koSymbol, data parts: list ids, the symbol-list manager (lists, groups,
// exchange order) and the symbol-table manager (lookups by field). The
// dialogs of the library come with the UI libraries.
//
// List types (CListID): 0 none, 1 user list, 2/3/7/10/12/13/15 groups of the
// group kinds 1/3/101/30/106/103/104, 4 all symbols, 5 an explicit list
// (the id is the comma-separated symbols), 6 holdings, 8 daily selections,
// 9 daily alert lists.
// Group kinds: 1 industries, 3 special groups, 4 exchanges, 12 signal
// markets (their children, kind 102, are the alert lists), 30 futures
// products, 101 warrants by underlying, 103/104/106 have no groups here.
//
// The user lists live in "KOSymbolList.txt" of the folder given to Init
// (UTF-8, one list a line: id TAB name TAB comma-separated symbols). A new
// folder starts with the default lists "ZRSYSLIST1".."ZRSYSLIST6" named
// "自選一".."自選六", each holding the default symbol ("2809.TW").
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "afx.h"

#pragma pack(push, 1)
// A symbol's record, 100 bytes.
struct SymbolInfo {
  int nExchID;          // 0: exchange (0 unknown)
  char szSymbolID[20];  // 4: "2330.TW"
  char szAltCode[20];   // 24: the code ("2330")
  char szName[52];      // 44: display name
  int nValue;           // 96: symbol type
};
// A group's record.
struct GroupInfo {
  int nKind;         // group kind
  char szID[37];     // group id
  char szName[65];   // group name
  int nSymbolCount;
  int nChildCount;
};
// A list's information record: id and name first.
struct KOSymbolListInfo {
  char szListID[37];
  char szName[65];
  int nType;
  int nCount;
};
#pragma pack(pop)
static_assert(sizeof(SymbolInfo) == 100, "SymbolInfo is 100 bytes");

struct ExchInfo;
class CKOSymbolListMgr;
class CSymbolTableMgr;
namespace ZRAPPV2 {
class IZRAppV2;
}

// Restricts the choices of the symbol search dialog. Sub-groups are
// symbol types, each alone ("6") or with a sub-type ("1:3"), separated by
// commas; the group flag says what they do: 0 nothing, 1 only symbols of
// the sub-groups are offered, 2 symbols of the sub-groups are left out;
// without sub-groups every symbol passes.
class SymbolSearchDlgFilter {
 public:
  void SetFilterSubGroups(LPCSTR text);
  void SetFilterGroup(int flag) { m_group = flag; }
  CString GetFilterSubGroups() const { return m_text; }
  int GetFilterGroup() const { return m_group; }
  // Whether a symbol of this type and sub-type passes.
  BOOL Accepts(int type, int subType) const;

 private:
  CString m_text;
  std::vector<std::pair<int, int>> m_subGroups;  // (type, sub-type or -1)
  int m_group = 0;
};

class CListID {
 public:
  CListID() = default;
  CListID(int type, LPCSTR id) { SetData(type, id, 1); }
  int GetType() const { return m_type; }
  CString GetID() const { return m_id; }
  CString GetName() const { return m_name; }
  // The list's symbols as one comma-separated text (after SetNameAndList).
  CString GetSymbolList() const { return m_symbols; }
  void SetData(int type, LPCSTR id, int flag = 1);
  void SetOrgType(int type) { m_orgType = type; }
  void SetOrgID(LPCSTR id) { m_orgId = id ? id : ""; }
  // Fills the name and the symbols from the list manager; FALSE when the
  // list is unknown.
  BOOL SetNameAndList(const CKOSymbolListMgr* mgr);
  // "type,id".
  CString ToString() const;
  BOOL FromString(LPCSTR text);
  // The package form: type, id, name and symbols separated by "|".
  CString ToStringForList() const;
  BOOL FromStringForList(LPCSTR text);
  // A group list id from a group kind and id.
  BOOL ConvertFromGroupID(int groupKind, LPCSTR groupId);
  BOOL IsEqualGroup(const CListID& other) const;
  bool operator==(const CListID& o) const { return m_type == o.m_type && m_id == o.m_id; }
  bool operator!=(const CListID& o) const { return !(*this == o); }
  // The list type of a group kind (0 when none) and back.
  static int ListTypeOfGroupKind(int kind);
  static int GroupKindOfListType(int type);

 private:
  int m_type = 0;
  CString m_id;
  CString m_name;
  CString m_symbols;
  int m_orgType = 0;
  CString m_orgId;
};

// A user list.
class CSymbolList {
 public:
  CSymbolList(LPCSTR id, LPCSTR name, int type = 1) : m_id(id), m_name(name), m_type(type) {}
  CString GetID() const { return m_id; }
  CString GetName() const { return m_name; }
  int GetType() const { return m_type; }
  int GetCount() const { return int(m_symbols.size()); }
  CString GetAt(int i) const { return i >= 0 && i < GetCount() ? CString(m_symbols[size_t(i)].c_str()) : CString(); }
  BOOL HasSymbol(LPCSTR id) const;
  BOOL AddSymbol(LPCSTR id);
  BOOL RemoveSymbol(LPCSTR id);
  void SetSymbols(LPCSTR commaText);
  CString GetSymbolsText() const;
  void SetName(LPCSTR name) { m_name = name; }

 private:
  CString m_id, m_name;
  int m_type;
  std::vector<std::string> m_symbols;
};

class CSymbolTableMgr {
 public:
  // (code, exchange suffix) of an id: "2330.TW" -> ("2330", "TW"); an id
  // without a point names no exchange: ("2330", "").
  std::pair<CString, CString> GetSymbolAndExchID(LPCSTR id) const;
  // Lookups of a field of a symbol given by code and exchange suffix (or a
  // whole id with an empty exchange). Non-zero when found. Fields: 1 id,
  // 2 name, 109 board text, 110 type, 111 sub-type, 112 exchange, 155-157
  // and 164 names, 172 colour category, 178 average volume, 186 trading
  // unit, 466 issuer, 3006 decimals, 3007 tick table.
  int LookUpSymbolGetString(int field, LPCSTR code, LPCSTR exch, CString& out) const;
  int LookUpSymbolGetInt(int field, LPCSTR code, LPCSTR exch, int& out) const;
  int LookUpSymbolGetValue(int field, LPCSTR code, LPCSTR exch, long& out) const;
  // An extended attribute text ("<Ext .../>") of the symbol.
  int LookUpSymbolGetExAttr(int attr, LPCSTR code, LPCSTR exch, CString& out) const;
  // The first symbol whose short name is the text; non-zero when found.
  int LookUpNameGetSymbolID(LPCSTR name, CString& id) const;
  // The exchange suffix a bare code belongs to by the exchange order.
  BOOL GetDefaultExchange(LPCSTR code, CString& exch) const;
  // The short code of an id: the id without its exchange suffix when that
  // exchange is the code's default exchange ("2330.TW" -> "2330" while TW
  // comes first for 2330 in the exchange order); any other text unchanged.
  CString HandleDefaultExchangeSymbol(LPCSTR text) const;
  BOOL FindExchCode(LPCSTR suffix, int& exch) const;
  BOOL RebuildSymbolTable(LPCSTR reserved, int exch);
  void SetExchOrder(const std::vector<int>& order) { m_order = order; }

 private:
  std::vector<int> m_order{1, 3, 4, 2, 7, 8, 9, 12, 20};
};

class CKOSymbolListMgr {
 public:
  CKOSymbolListMgr();
  ~CKOSymbolListMgr();

  // folder: the user data folder; defaultIds: comma-separated default
  // symbols for new lists.
  BOOL Init(LPCSTR folder, int reserved = 0, int option = 0, int sw = 0, LPCSTR defaultIds = nullptr,
            int a = 0, int b = 1, int maxSymbols = 1000);
  void Fini();
  CSymbolTableMgr* GetSymbolTableMgr() { return &m_table; }

  // ---- Lists ----
  int GetKOSymbolListCount(int kind = 1) const;
  BOOL GetKOSymbolListInfo(int index, KOSymbolListInfo* info, int kind = 1) const;
  BOOL GetKOSymbolListName(LPCSTR id, CString& name, int kind = 1) const;
  int GetKOSymbolCount(LPCSTR id, int kind = 1) const;
  BOOL GetKOSymbolInfo(LPCSTR id, int index, SymbolInfo* info, int kind = 1) const;
  void GetDefaultListIdx(int& index) const;
  CSymbolList* GetSymbolList(LPCSTR id, int kind = 1) const;
  BOOL GetSymbolList(LPCSTR id, CSymbolList** list, int kind = 1) const;
  int GetSymbolList(std::vector<std::shared_ptr<CSymbolList>>& lists, int kind = 1) const;
  BOOL GetSymoblIDListNoSubTitle(LPCSTR id, CString& symbols, int kind = 1) const;
  BOOL GetNameAndIsSystem(LPCSTR id, int kind, CString& name, BOOL* isSystem) const;
  int GetSymbolListIDs(std::vector<CString>& ids, int kind = 1) const;
  BOOL AddSymbolList(LPCSTR id, int type, LPCSTR name, LPCSTR symbols, int a = 1, int b = 0, int c = 1);
  BOOL AddSymbolListV2(LPCSTR id, int type, LPCSTR name, LPCSTR symbols, int a = 1, int index = -1, int flag = 1);
  BOOL DeleteSymbolList(LPCSTR id);
  BOOL SaveSymbolList();
  BOOL UpdateKOSymbolList(int reload);
  BOOL IsAlertSymbolList(LPCSTR id) const;
  BOOL IsCloudSymbolList(LPCSTR id) const;
  BOOL IsSymbolListSyncFinish_ForLogin(BOOL login = TRUE) const { return TRUE; }
  int GetSymbolListSyncStatus() const { return m_syncStatus; }
  void SetSymbolListSyncStatus(int status) { m_syncStatus = status; }
  void Before_ModifySymbolList() {}
  BOOL After_ModifySymbolListV2(bool save, bool, bool) { return save ? SaveSymbolList() : TRUE; }
  void WriteLog(LPCSTR text, int level = 64) const;

  // ---- Groups ----
  int GetGroupCount(int kind, HANDLE parent = nullptr) const;
  BOOL GetGroupInfo(int kind, HANDLE parent, int index, GroupInfo* info) const;
  BOOL GetGroupHandle(int kind, LPCSTR id, HANDLE& handle, int flag = 1) const;
  BOOL GetGroupName(int kind, LPCSTR id, CString& name, int flag = 1) const;
  int GetGroupSymbolCount(HANDLE handle) const;
  BOOL GetGroupSymbolInfo(HANDLE handle, int index, SymbolInfo* info) const;
  BOOL GetGroupListIDs(HANDLE handle, CString& ids) const;
  BOOL UpdateGroup(int kind);
  BOOL UpdateGroupType(int kind) { return UpdateGroup(kind); }

  // ---- Exchanges and symbols ----
  int GetUserExchOrder(std::vector<int>& order) const;
  int LoadDefExchOrder(const CUIntArray& order);
  int GetDefExchOrder(CUIntArray& order) const;
  BOOL IsDefaultExchange(int exch) const;
  BOOL ReLoadDefaultExch(int reserved);
  BOOL UpdateExchSymbolChange(int exch, LPCSTR symbol, int type, int updateType);
  // A symbol's record; FALSE for an unknown symbol (info untouched).
  BOOL GetSymbolInfo(LPCSTR id, const ExchInfo* exchanges, int count, SymbolInfo* info) const;
  int GetTradeLotSize(LPCSTR id) const;

  // ---- Dialogs (SymbolListUI.cpp) ----
  // The symbol-list chooser. The kinds offered: the user's lists, the
  // holdings, the daily selections, and, when nWithGroups != 0, the groups
  // (industries, special groups, futures products, warrants by underlying)
  // and the daily alert lists; bAllSymbols adds the list of all symbols
  // (type 4), bAllowNone an entry for no list (type 0, empty id). The
  // current type and id are selected first. TRUE when the user confirmed:
  // type and id hold the choice; FALSE (also without a manager) leaves
  // both. The application service is not needed here.
  static BOOL DoSelectUI(ZRAPPV2::IZRAppV2* app, CKOSymbolListMgr* mgr, CSymbolTableMgr* table, HWND owner, int* type,
                         CString& id, int nWithGroups = 1, bool bAllSymbols = false, bool bAllowNone = false);
  // The symbol search dialog: the typed text is searched by code, full id,
  // name and pinyin initials (nSearchNow != 0: at once, else from the
  // first edit); with a list only that list's symbols are offered;
  // bWithUnquoted also offers directory entries without quotes (alert
  // lists); the filter restricts the symbol types. Non-zero when the user
  // picked a symbol: `info` then holds its record; else `info` is as it was.
  static int DoSearchUI(CKOSymbolListMgr* mgr, CSymbolTableMgr* table, HWND owner, LPCSTR text, SymbolInfo& info,
                        int nSearchNow = 1, CListID* list = nullptr, bool bWithUnquoted = false,
                        const SymbolSearchDlgFilter& filter = SymbolSearchDlgFilter());
  // Searches of the quote library's information tables, in one dialog:
  // the financial indicators (table 42), the commodity indicators of an
  // information type (10, 24; the title names the window and nameTitle the
  // name column, each with a default when empty) and the international
  // futures (table 11; the number is the symbol's exchange number). The
  // row of the current code comes selected; typing filters by code or
  // name. Non-zero when the user picked an item: its name, code (and
  // number) are then in the outs; else the outs are as they were.
  static int DoSearchFinIndi(HWND owner, CString text, CString& name, CString& code);
  static int DoSearchCommIndi(HWND owner, CString text, CString& name, CString& code, CString title,
                              CString nameTitle, int infoType);
  static int DoSearchOptionIndi(HWND owner, CString text, CString& name, CString& code, CString& number);
  // The add-to-list dialog for one symbol (DoSymbolAddUI) or several
  // (DoGroupSymbolAdd, comma-separated ids): the user's lists with a check
  // box each (those holding every symbol already checked and greyed), the
  // suggested list (by id or name) checked, and a box for a new list's
  // name. OK adds the symbols to the checked lists and saves them. TRUE
  // when something was added.
  BOOL DoSymbolAddUI(CSymbolTableMgr* table, HWND owner, LPCSTR symbolId, LPCSTR listIdOrName = nullptr);
  BOOL DoGroupSymbolAdd(CSymbolTableMgr* table, HWND owner, LPCSTR symbols);
  // The editor of one user list: its name and its symbols (add by search,
  // remove, move up and down). OK writes the list back and saves the lists;
  // TRUE then. A null list edits the first user list.
  BOOL DoGroupListUI(CSymbolTableMgr* table, CSymbolList* list, int reserved, HWND parent, int save = 1);
  // The message that the lists' cloud synchronisation has not finished.
  void ShowCloudSyncNotFinishMsg(HWND owner) const;

  struct Group;

 private:
  std::string ListsPath() const;
  void LoadLists();
  std::vector<std::shared_ptr<CSymbolList>>* ListsOf(int kind);
  const std::vector<std::shared_ptr<CSymbolList>>* ListsOf(int kind) const;

  CSymbolTableMgr m_table;
  std::string m_folder;
  std::string m_defaultSymbols = "2809.TW";
  std::map<int, std::vector<std::shared_ptr<CSymbolList>>> m_lists;
  std::vector<int> m_exchOrder{1, 3, 4, 2, 7, 8, 9, 12, 20};
  int m_syncStatus = 0;
  std::map<int, std::vector<std::unique_ptr<Group>>> m_groups;
  void BuildGroups();
};

// Fills a symbol record of an id; FALSE for an unknown id.
BOOL FillSymbolInfo(LPCSTR id, SymbolInfo* info);
